/*
 * Converts doubles to text and back without the process locale. Output starts from the exact
 * decimal expansion of the value, rounds that digit string half away from zero, then lays it out
 * in fixed or exponent form. Input is checked by hand, normalised to '.' and 'e', and then parsed
 * with from_chars.
 */
#include "shared/FlEditCo.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// Exact decimal digits of a finite non-zero |v|: value = d[0].d[1..] * 10^e, no trailing zeros.
struct Decimal {
    std::string d;
    int e = 0;
};

// to_chars with precision 770 writes the exact value as d.ddd…e±x; the digits without the point,
// and the exponent, go into Decimal.
Decimal ExactDigits(double a)
{
    // 767 significant digits are enough for the exact expansion of any double.
    char buf[800];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 770);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    Decimal dec;
    const size_t ePos = s.find('e');
    for (size_t i = 0; i < ePos; ++i)
        if (s[i] != '.') dec.d.push_back(s[i]);
    int exp = 0;
    // from_chars reads no leading '+', so that sign is skipped.
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exp);
    dec.e = exp;
    while (dec.d.size() > 1 && dec.d.back() == '0') dec.d.pop_back();
    return dec;
}

// Rounds to k significant digits, half away from zero. k <= 0 may give zero (empty d).
void RoundSignificant(Decimal &dec, int k)
{
    // A negative k means zero, but k = 0 still rounds: 0.7 (d "7", e -1) becomes "1" with e 0.
    if (k < 0) { dec.d.clear(); return; }
    if (static_cast<int>(dec.d.size()) <= k) return;
    const bool up = dec.d[static_cast<size_t>(k)] >= '5';
    dec.d.resize(static_cast<size_t>(k));
    // Carry: 2.999 to two digits keeps "29", turns the 9 into 0 and the 2 into 3, giving "3" once
    // trailing zeros go; all nines, as in 9.99, become "1" with e raised.
    if (up) {
        int i = k - 1;
        while (i >= 0 && dec.d[static_cast<size_t>(i)] == '9') {
            dec.d[static_cast<size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            dec.d.insert(dec.d.begin(), '1');
            dec.e += 1;
        } else {
            dec.d[static_cast<size_t>(i)]++;
        }
    }
    while (!dec.d.empty() && dec.d.back() == '0') dec.d.pop_back();
}

std::string FixedText(const Decimal &dec)
{
    if (dec.d.empty()) return "0";
    std::string s;
    const int n = static_cast<int>(dec.d.size());
    if (dec.e >= 0) {
        // Integer places beyond d are padded with zeros: d "125" with e 3 gives "1250", with e 0
        // gives "1.25".
        for (int i = 0; i <= dec.e; ++i) s.push_back(i < n ? dec.d[static_cast<size_t>(i)] : '0');
        if (n > dec.e + 1) {
            s.push_back('.');
            s.append(dec.d, static_cast<size_t>(dec.e + 1), std::string::npos);
        }
    } else {
        // A negative e puts -e - 1 zeros after the point: d "5", e -2 gives "0.05".
        s = "0.";
        s.append(static_cast<size_t>(-dec.e - 1), '0');
        s += dec.d;
    }
    return s;
}

std::string ExponentText(const Decimal &dec, size_t minMantissaDigits)
{
    std::string s(1, dec.d.empty() ? '0' : dec.d[0]);
    std::string rest = dec.d.size() > 1 ? dec.d.substr(1) : std::string();
    // Pads the mantissa: d "12", e 7 with six digits gives "1.20000E+7".
    if (rest.size() + 1 < minMantissaDigits) rest.append(minMantissaDigits - 1 - rest.size(), '0');
    if (!rest.empty()) s += "." + rest;
    s += dec.e < 0 ? "E-" : "E+";
    s += std::to_string(std::abs(dec.e));
    return s;
}

} // namespace

std::string FltToStr(double Value, int Digits)
{
    if (std::isnan(Value)) return "NAN";
    if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
    if (Value == 0) return "0";
    const double a = std::fabs(Value);
    const std::string sign = Value < 0 ? "-" : "";
    Decimal dec = ExactDigits(a);
    if (Digits == 5) {
        if (a >= 0.00001 && a <= 100000.0) {
            // e + 6 significant digits leave five decimal places: 123.456789 (e 2) keeps eight
            // digits and prints "123.45679".
            RoundSignificant(dec, dec.e + 6);
            std::string s = FixedText(dec);
            return s == "0" ? s : sign + s;
        }
        // Outside that range six significant digits are kept: 1234567 gives "1.23457E+6".
        RoundSignificant(dec, 6);
        return sign + ExponentText(dec, 6);
    }
    if (Digits < 2) Digits = 2;
    RoundSignificant(dec, Digits);
    // The fixed form is used only while the integer part fits the digits and the value is not
    // below 1e-5: with four digits, 12345 rounds to "1235" with e 4 and prints "1.235E+4".
    if (dec.e + 1 <= Digits && dec.e >= -5) return sign + FixedText(dec);
    return sign + ExponentText(dec, 1);
}

bool StrToFlt(std::string_view Text, double &Value)
{
    size_t b = 0, e = Text.size();
    while (b < e && (Text[b] == ' ' || Text[b] == '\t')) ++b;
    while (e > b && (Text[e - 1] == ' ' || Text[e - 1] == '\t')) --e;
    std::string_view s = Text.substr(b, e - b);
    if (s.empty()) return false;

    // Syntax check: [sign] digits [sep digits] [(e|E) [sign] digits], at least one mantissa digit.
    std::string norm;
    norm.reserve(s.size());
    size_t i = 0;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') { neg = s[i] == '-'; ++i; }
    int intDigits = 0, leadingZeros = 0, fracDigits = 0;
    bool nonzeroSeen = false, inFraction = false;
    int firstNonzeroPos = 0; // decimal position of the first non-zero digit (1 = units)
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            norm.push_back(c);
            if (inFraction) {
                ++fracDigits;
                if (!nonzeroSeen && c != '0') { nonzeroSeen = true; firstNonzeroPos = -fracDigits + 1; }
            } else {
                ++intDigits;
                if (!nonzeroSeen && c == '0') ++leadingZeros;
                else nonzeroSeen = true;
            }
        } else if ((c == ',' || c == '.') && !inFraction) {
            // Both separators become '.', the only one from_chars reads; a second separator ends
            // the mantissa and then fails the exponent check.
            inFraction = true;
            norm.push_back('.');
        } else {
            break;
        }
    }
    // A sign or separator alone, such as "-" or ".", is refused.
    if (intDigits + fracDigits == 0) return false;
    int exponent = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return false;
        ++i;
        bool expNeg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) { expNeg = s[i] == '-'; ++i; }
        // An exponent needs digits: "1e" and "1e+" are refused.
        if (i >= s.size()) return false;
        long long ex = 0;
        for (; i < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            // Digits after the exponent passes 100000 are ignored, so it stays below a million and
            // fits in int while still lying far beyond the double range.
            if (ex < 100000) ex = ex * 10 + (s[i] - '0');
        }
        exponent = static_cast<int>(expNeg ? -ex : ex);
        norm += 'e';
        norm += std::to_string(exponent);
    }
    // An all-zero mantissa reads as zero for any exponent and keeps its sign.
    if (!nonzeroSeen) { Value = neg ? -0.0 : 0.0; return true; }
    double v = 0;
    auto r = std::from_chars(norm.data(), norm.data() + norm.size(), v, std::chars_format::general);
    if (r.ptr != norm.data() + norm.size()) return false;
    if (r.ec == std::errc::result_out_of_range) {
        // Underflow reads as zero; overflow is refused.
        const int magnitude = (intDigits - leadingZeros > 0 ? intDigits - leadingZeros : firstNonzeroPos) + exponent;
        // The magnitude counts the places above the units: "5e400" gives 1 + 400 and is refused,
        // while "0.003e-400" gives -2 - 400 and reads as zero.
        if (magnitude > 0) return false;
        v = 0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v)) return false;
    Value = neg ? -v : v;
    return true;
}
