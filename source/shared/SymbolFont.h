#pragma once
// Texts written for the Windows "Symbol" font put Greek letters on Latin codes. Linux has no such
// font, so these texts are drawn with a normal font after mapping the letters to Unicode Greek.
#include <string>
#include <string_view>

// UTF-8 in, UTF-8 out: ASCII letters with a Greek twin become that Greek letter, the rest stays.
std::string SymbolToUnicode(std::string_view Text);
