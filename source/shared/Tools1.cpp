/*
 * Holds small helpers of the programs: hex parsing, date and time texts, shortening and folder
 * cutting of texts, colour values, file identity and a guard list of files being loaded. Text
 * counting goes through the UTF-8 helpers, so lengths are in characters, not bytes.
 */
#include "shared/Tools1.h"

#include "shared/TextCodec.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

bool TryHexToInt(std::string_view text, int32_t &value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    uint32_t v = 0;
    bool any = false;
    // Digits run up to the first blank, and anything after it must be blanks only, so '1 2' fails.
    for (; i < text.size() && text[i] != ' '; ++i) {
        const char c = text[i];
        uint32_t d;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else return false;
        // A shift is refused when any of the top four bits is set, which caps the value at 8
        // significant digits. Leading zeros keep v at 0, so they do not count toward that limit.
        if (v > 0x0FFFFFFFu) return false;
        v = (v << 4) | d;
        any = true;
    }
    for (; i < text.size(); ++i)
        if (text[i] != ' ') return false;
    if (!any) return false;
    value = static_cast<int32_t>(v);
    return true;
}

char32_t FirstChar(std::string_view text)
{
    if (text.empty()) return 0;
    const std::u16string u = Utf8ToUtf16(Utf8Left(text, 1));
    if (u.empty()) return 0;
    // A surrogate pair is joined back into one code point above 0xFFFF.
    if (u.size() == 2) return 0x10000 + ((char32_t(u[0]) - 0xD800) << 10) + (char32_t(u[1]) - 0xDC00);
    return u[0];
}

void ExchangeDoubles(double &a, double &b)
{
    const double t = a;
    a = b;
    b = t;
}

namespace {
std::string TwoDigits(int v)
{
    // Keeps only the last two decimal digits, with a leading zero below 10.
    return std::string(1, static_cast<char>('0' + v / 10 % 10)) + static_cast<char>('0' + v % 10);
}
std::tm Now()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm {};
    localtime_r(&t, &tm);
    return tm;
}
} // namespace

std::string DateText()
{
    const std::tm tm = Now();
    return TwoDigits(tm.tm_mday) + "." + TwoDigits(tm.tm_mon + 1) + "." + std::to_string(tm.tm_year + 1900);
}

std::string TimeText()
{
    const std::tm tm = Now();
    return TwoDigits(tm.tm_hour) + ":" + TwoDigits(tm.tm_min) + ":" + TwoDigits(tm.tm_sec);
}

void StrToCharBuffer(std::string_view text, TCharBuffer &buffer)
{
    buffer.fill(0);
    const std::u16string u = Utf8ToUtf16(text);
    // A text longer than 255 UTF-16 units leaves the buffer zeroed, and a shorter text keeps at
    // least one zero after it.
    if (u.empty() || u.size() > 255) return;
    for (size_t i = 0; i < u.size(); ++i) buffer[i] = u[i];
}

std::string ShortenText(std::string_view text, int n)
{
    if (n < 1) return {};
    const size_t len = Utf8Length(text);
    if (len <= static_cast<size_t>(n)) return std::string(text);
    // For N = 20 and a 30-character text, 3 characters, '...' and the last 14 characters make
    // exactly 20.
    if (n >= 19) return Utf8Left(text, 3) + "..." + Utf8Right(text, static_cast<size_t>(n - 6));
    return Utf8Right(text, static_cast<size_t>(n));
}

std::string ExtractUpperDir(std::string_view path)
{
    const size_t pos = path.find_last_of("\\/");
    // A separator at index 0 or 1 yields '', so '/x' and 'a/b' have no folder here.
    if (pos == std::string_view::npos || pos < 2) return {};
    const bool afterDrive = path[pos - 1] == ':';
    // 'C:\x.skn' keeps the backslash after the colon, while '/home/u/f.skn' gives '/home/u'
    // without its slash.
    const std::string_view dir = path.substr(0, afterDrive ? pos + 1 : pos);
    // Linux paths keep their case: only a path with a drive letter compares without case.
    const bool drivePath = path.size() >= 2 && path[1] == ':';
    return drivePath ? UpperAscii(dir) : std::string(dir);
}

uint32_t ColorToRGBValue(int32_t color)
{
    if (color >= 0) return static_cast<uint32_t>(color) & 0xFFFFFFu;
    const auto u = static_cast<uint32_t>(color);
    // Only negative values whose high 16 bits are 0x8000 name system colours. 0x80000005 takes
    // entry 5 of the table, while higher indexes and other negatives give 0.
    if ((u >> 16) != 0x8000u) return 0;
    const uint32_t index = u & 0xFFFFu;
    // The classic system colour scheme as $00BBGGRR; there is no system palette to ask on Linux.
    static constexpr uint32_t kSystem[31] = {
        0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
        0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
        0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
        0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};
    return index <= 30 ? kSystem[index] : 0;
}

bool SameFile(std::string_view A, std::string_view B)
{
    if (A.empty() || B.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code Ea, Eb;
    const fs::path Pa = fs::weakly_canonical(fs::absolute(fs::path(A), Ea), Ea);
    const fs::path Pb = fs::weakly_canonical(fs::absolute(fs::path(B), Eb), Eb);
    // Any file-system error while resolving gives false, even for two equal names.
    if (Ea || Eb) return false;
    return Pa == Pb;
}

TFilesInLoad::THold::THold(TFilesInLoad &Files, std::string Path) : FFiles(Files), FPath(std::move(Path))
{
    FFiles.FPaths.push_back(FPath);
}

TFilesInLoad::THold::~THold()
{
    auto &P = FFiles.FPaths;
    // Removes one copy only, so two holds of the same path each take out their own entry.
    if (const auto I = std::find(P.begin(), P.end(), FPath); I != P.end()) P.erase(I);
}

bool TFilesInLoad::Contains(std::string_view Path) const
{
    return std::any_of(FPaths.begin(), FPaths.end(), [Path](const std::string &P) { return SameFile(P, Path); });
}

TWindowRect ClientRectInFrame(int Left, int Top, int Width, int Height, const TFrameMargins &Margins)
{
    // A frame at 100,50 of 800 x 600 with margins 4,30,4,4 gives the client rect 104,80 with a
    // size of 792 x 566.
    return {Left + Margins.Left, Top + Margins.Top, std::max(1, Width - Margins.Left - Margins.Right),
            std::max(1, Height - Margins.Top - Margins.Bottom)};
}
