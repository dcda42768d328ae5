/*
 * Replaces each ASCII letter by the code point at its place in a 26-entry table for its case and
 * writes that code point as UTF-8; all other bytes are copied.
 */
#include "shared/SymbolFont.h"

namespace {

// Code points for 'A'..'Z' and 'a'..'z' in the Symbol encoding; 0 keeps the Latin letter.
constexpr char32_t kUpper[26] = {
    0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C,
    0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396};
constexpr char32_t kLower[26] = {
    0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC,
    0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6};

// Writes one to three bytes. Both tables hold only code points from 0x80 to below 0x800, so each
// letter becomes two bytes, which the reserve below allows for.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

std::string SymbolToUnicode(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size() * 2);
    // Bytes of multibyte UTF-8 sequences are all 0x80 or above, so they never fall into the letter
    // ranges and pass through intact.
    for (char ch : Text) {
        if (ch >= 'A' && ch <= 'Z') AppendUtf8(out, kUpper[ch - 'A']);
        else if (ch >= 'a' && ch <= 'z') AppendUtf8(out, kLower[ch - 'a']);
        else out.push_back(ch);
    }
    return out;
}
