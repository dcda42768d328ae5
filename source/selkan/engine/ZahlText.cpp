/*
 * Converts between document-file text and numbers: doubles are read without accepting ",",
 * integers with at most one leading "+", and doubles are written with 15 digits through FltToStr.
 */
#include "selkan/engine/ZahlText.h"

#include <charconv>

#include "shared/FlEditCo.h"
#include "shared/TextCodec.h"

bool DateiTextZuDouble(std::string_view Text, double &Wert)
{
    Text = TrimBlanks(Text);
    // The float text also reads "," as separator; the file never does.
    if (Text.empty() || Text.find(',') != std::string_view::npos) return false;
    return StrToFlt(Text, Wert);
}

bool DateiTextZuInt(std::string_view Text, int32_t &Wert)
{
    Text = TrimBlanks(Text);
    // from_chars rejects a leading '+', so one is removed here; "+5" reads 5, while "+-5" and
    // "++5" fail.
    if (!Text.empty() && Text[0] == '+') {
        Text.remove_prefix(1);
        if (!Text.empty() && Text[0] == '-') return false;
    }
    if (Text.empty() || Text[0] == '+') return false;
    int32_t v = 0;
    const auto [Ende, Fehler] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // Trailing characters as in "12a" or an out-of-range value fail, and Wert keeps its old value
    // on failure.
    if (Fehler != std::errc() || Ende != Text.data() + Text.size()) return false;
    Wert = v;
    return true;
}

std::string DateiDoubleText(double Wert)
{
    return FltToStr(Wert, 15);
}
