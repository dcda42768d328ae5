#pragma once
// Number text of the whole suite: "." is always written, "," or "." is read,
// independent of the process locale.
#include <string>
#include <string_view>

// Accepts "," and then "." as decimal separator, blanks around, a sign and an exponent.
// Refuses thousands separators, "inf", "nan", hex floats and values beyond the double range.
bool StrToFlt(std::string_view Text, double &Value);

// Digits = 5: "0.#####" between 1e-5 and 1e5, else "d.dddddE±x"; other Digits: general
// form with Digits significant digits (at least 2). Ties round away from zero.
std::string FltToStr(double Value, int Digits);
