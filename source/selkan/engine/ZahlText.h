#pragma once
// Number text of the document file: "." is the only decimal separator, integers are plain
// decimal with an optional sign; blanks around are ignored.
#include <cstdint>
#include <string>
#include <string_view>

bool DateiTextZuDouble(std::string_view Text, double &Wert);
bool DateiTextZuInt(std::string_view Text, int32_t &Wert);
// Numbers are written with 15 significant digits.
std::string DateiDoubleText(double Wert);
