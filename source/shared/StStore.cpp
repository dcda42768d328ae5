/*
 * Reads a whole file into one byte string and indexes its lines as position and length pairs into
 * it, so GetLine decodes only the line asked for. The encoding is chosen once per load: lines of a
 * valid UTF-8 file are copied, those of any other file go through the Windows-1252 conversion.
 */
#include "shared/StStore.h"

#include "shared/SafeFile.h"
#include "shared/TextCodec.h"

#include <string_view>

void TStringStorage::Clear()
{
    FBytes.clear();
    FBytes.shrink_to_fit();
    FLines.clear();
    FLines.shrink_to_fit();
    FUtf8 = false;
}

int TStringStorage::LoadFromFile(const std::string &FileName)
{
    Clear();
    std::string Bytes;
    if (FileName.empty() || !ReadFileBytes(FileName, Bytes, MaxFileBytes) || Bytes.empty())
        return 0;
    FBytes = std::move(Bytes);
    size_t Start = 0;
    const size_t N = FBytes.size();
    // 'a\r\nb' gives two lines, 'a' and 'b': a last line without a line feed still counts, while a
    // final line feed adds no empty line.
    for (size_t i = 0; i < N; ++i)
        if (FBytes[i] == '\n') {
            FLines.push_back({Start, i - Start});
            Start = i + 1;
        }
    if (Start < N)
        FLines.push_back({Start, N - Start});
    // A carriage return before the line feed is not part of the line.
    for (TLine &L : FLines)
        while (L.Len > 0 && FBytes[L.Pos + L.Len - 1] == '\r')
            --L.Len;
    bool Ascii = true;
    for (unsigned char C : FBytes)
        if (C >= 0x80) {
            Ascii = false;
            break;
        }
    // A pure ASCII file skips the UTF-8 check; its lines then go through Cp1252ToUtf8, which
    // leaves ASCII bytes unchanged.
    FUtf8 = !Ascii && IsValidUtf8(FBytes);
    return Count();
}

std::string TStringStorage::GetLine(int Index) const
{
    if (Index < 1 || Index > Count())
        return {};
    const TLine &L = FLines[size_t(Index - 1)];
    const std::string_view Raw(FBytes.data() + L.Pos, L.Len);
    return FUtf8 ? std::string(Raw) : Cp1252ToUtf8(Raw);
}
