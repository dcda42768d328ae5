#include "PolDatei.h"

#include <charconv>
#include <cmath>

namespace {

bool IstZiffer(char c)
{
    return c >= '0' && c <= '9';
}

std::string IntText(long long Value)
{
    char Buf[24];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value);
    return std::string(Buf, Res.ptr);
}

// A run of digits at P; its value when it names a possible link, else 0. Digits holds the run
// without leading zeros, so that two runs can be compared whatever their length.
bool ZiffernLesen(std::string_view S, size_t &P, int &Value, std::string_view &Digits)
{
    const size_t Start = P;
    while (P < S.size() && IstZiffer(S[P]))
        ++P;
    if (P == Start)
        return false;
    size_t First = Start;
    while (First + 1 < P && S[First] == '0')
        ++First;
    Digits = S.substr(First, P - First);
    Value = 0;
    if (Digits.size() <= 4)
        for (char c : Digits)
            Value = Value * 10 + (c - '0');
    return true;
}

// Optional "-", digits, optionally "." and digits; no exponent, no leading ".".
bool ZahlLesen(std::string_view S, size_t &P, double &Value)
{
    const size_t Start = P;
    if (P < S.size() && S[P] == '-')
        ++P;
    const size_t IntStart = P;
    while (P < S.size() && IstZiffer(S[P]))
        ++P;
    if (P == IntStart)
        return false;
    if (P < S.size() && S[P] == '.') {
        const size_t FracStart = ++P;
        while (P < S.size() && IstZiffer(S[P]))
            ++P;
        if (P == FracStart)
            return false;
    }
    auto Res = std::from_chars(S.data() + Start, S.data() + P, Value);
    return Res.ec == std::errc() && Res.ptr == S.data() + P && std::isfinite(Value);
}

bool BlanksLesen(std::string_view S, size_t &P)
{
    const size_t Start = P;
    while (P < S.size() && S[P] == ' ')
        ++P;
    return P > Start;
}

} // namespace

std::string PolZahlText(double Value)
{
    if (!std::isfinite(Value))
        return "0.0";
    char Buf[400];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, 8);
    std::string T(Buf, Res.ptr);
    // The 15-character cut only ever shortens the decimals: the integer part, the point and
    // one decimal always stay.
    const size_t Punkt = T.find('.');
    size_t Laenge = T.size() > 15 ? 15 : T.size();
    if (Punkt != std::string::npos && Laenge < Punkt + 2)
        Laenge = Punkt + 2;
    T.resize(Laenge);
    while (T.size() > Punkt + 2 && T.back() == '0')
        T.pop_back();
    return T;
}

bool PolZeileLesen(std::string_view Line, TPolZeile &Z)
{
    size_t P = 0;
    std::string_view DigI, DigJ, DigF;
    int i = 0, j = 0, f = 0;
    double x = 0, y = 0;
    if (!ZiffernLesen(Line, P, i, DigI) || P >= Line.size() || Line[P] != ':')
        return false;
    ++P;
    if (!ZiffernLesen(Line, P, j, DigJ) || !BlanksLesen(Line, P))
        return false;
    if (!ZahlLesen(Line, P, x) || P >= Line.size() || Line[P] != ';')
        return false;
    ++P;
    if (!ZahlLesen(Line, P, y) || !BlanksLesen(Line, P))
        return false;
    if (!ZiffernLesen(Line, P, f, DigF) || P != Line.size())
        return false;
    Z.i = i;
    Z.j = j;
    Z.Schluss = DigI == DigJ;
    Z.x = x;
    Z.y = y;
    Z.Unendlich = DigF != "0";
    return true;
}

std::string PolImpFehlerText(int Code)
{
    switch (Code) {
    case PolImpOk:
        return "";
    case PolImpKeinDokument:
    case PolImpKeinName:
        return "Aufrufparameter sind fehlerhaft.";
    case PolImpNichtGeoeffnet:
        return "Poldatei konnte nicht geöffnet werden.";
    case PolImpErsteZeile:
        return "Lesefehler in der ersten Zeile.";
    case PolImpGliederzahl:
        return "Anzahl der Getriebeglieder stimmt nicht.";
    case PolImpStellungszahl:
        return "Anzahl der Getriebestellungen stimmt nicht.";
    case PolImpPolsatz:
        return "Lesefehler innerhalb der Poldatensätze.";
    default:
        // Negative codes do not occur; they are shown like any other unknown code.
        return "Fehlerkode: " + IntText(Code);
    }
}
