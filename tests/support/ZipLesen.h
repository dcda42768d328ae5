/*
 * Reads one zip member by finding the end record near the file's end, walking the central
 * directory until an entry's name matches exactly, then locating the data through that entry's
 * local header. Stored data (method 0) is copied and deflated data (method 8) is inflated with
 * zlib.
 */
#pragma once
// Reads one member of a zip file (stored or deflated) for tests that look inside a workbook.
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace ZipLesen {

// Little-endian reads at byte offset P.
inline uint32_t U16(const std::string &B, size_t P)
{
    return uint8_t(B[P]) | uint32_t(uint8_t(B[P + 1])) << 8;
}
inline uint32_t U32(const std::string &B, size_t P) { return U16(B, P) | U16(B, P + 2) << 16; }

// The member's bytes; false when the file, the member or its data are not readable.
inline bool Member(const std::string &ZipFile, const std::string &Name, std::string &Out)
{
    std::ifstream F(ZipFile, std::ios::binary);
    const std::string B((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    if (B.size() < 22)
        return false;
    // The 22-byte end record can sit before a trailing archive comment, so the search steps
    // backward from the latest start it could have, down to offset 0.
    size_t E = B.size() - 22;
    while (E > 0 && U32(B, E) != 0x06054b50)
        --E;
    // The loop also stops at offset 0 without a match.
    if (U32(B, E) != 0x06054b50)
        return false;
    const uint32_t Count = U16(B, E + 10);
    size_t P = U32(B, E + 16);
    for (uint32_t i = 0; i < Count && P + 46 <= B.size() && U32(B, P) == 0x02014b50; ++i) {
        const uint32_t Method = U16(B, P + 10), Packed = U32(B, P + 20), Size = U32(B, P + 24);
        const uint32_t NLen = U16(B, P + 28), XLen = U16(B, P + 30), CLen = U16(B, P + 32);
        const uint32_t Local = U32(B, P + 42);
        if (B.compare(P + 46, NLen, Name) == 0 && NLen == Name.size()) {
            if (Local + 30 > B.size())
                return false;
            // The local header's own name and extra lengths set the data offset.
            const size_t Data = Local + 30 + U16(B, Local + 26) + U16(B, Local + 28);
            if (Data + Packed > B.size())
                return false;
            if (Method == 0) {
                Out = B.substr(Data, Packed);
                return true;
            }
            if (Method != 8)
                return false;
            Out.assign(Size, '\0');
            z_stream Z{};
            // Negative window bits select raw deflate without a zlib header.
            if (inflateInit2(&Z, -MAX_WBITS) != Z_OK)
                return false;
            Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(B.data() + Data));
            Z.avail_in = Packed;
            Z.next_out = reinterpret_cast<Bytef *>(Out.data());
            Z.avail_out = Size;
            const int R = inflate(&Z, Z_FINISH);
            inflateEnd(&Z);
            return R == Z_STREAM_END;
        }
        P += 46 + NLen + XLen + CLen;
    }
    return false;
}

} // namespace ZipLesen
