#pragma once
// Text of files: exchanged as Windows-1252 with CR LF, kept in memory as UTF-8.
#include <string>
#include <string_view>
#include <vector>

bool IsValidUtf8(std::string_view Bytes);
// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
std::string DecodeFileText(std::string_view Bytes);
std::string Cp1252ToUtf8(std::string_view Bytes);
// Characters outside Windows-1252 become '?'.
std::string Utf8ToCp1252(std::string_view Text);
// Number of characters (code points) of a UTF-8 text.
size_t Utf8Length(std::string_view Text);
// The first N characters of a UTF-8 text.
std::string Utf8Left(std::string_view Text, size_t N);
// The last N characters of a UTF-8 text.
std::string Utf8Right(std::string_view Text, size_t N);
std::u16string Utf8ToUtf16(std::string_view Text);
// ASCII letters only.
std::string UpperAscii(std::string_view Text);
std::string LowerAscii(std::string_view Text);
std::string_view TrimBlanks(std::string_view Text);
// Splits text at CR LF, LF or lone CR; a final line end gives no empty last line.
std::vector<std::string> SplitLines(std::string_view Text);
