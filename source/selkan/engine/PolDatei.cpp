#include "selkan/engine/PolDatei.h"

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/KinLoeser.h"
#include "shared/SafeFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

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
    // A value that needs no more than eight decimals keeps its own digits: a text read back
    // then gives the same text, where rounding its binary value to eight decimals and cutting
    // could lower the last digit on every save.
    char Buf[400];
    auto Res = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed);
    std::string T(Buf, Res.ptr);
    const size_t Komma = T.find('.');
    if (Komma == std::string::npos) {
        T += ".0";
    } else if (T.size() - Komma - 1 > 8) {
        Res = std::to_chars(Buf, Buf + sizeof Buf, Value, std::chars_format::fixed, 8);
        T.assign(Buf, Res.ptr);
    }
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

namespace {

// The next line that is neither empty nor a comment, without its leading blanks.
bool InhaltsZeile(const std::vector<std::string> &Zeilen, size_t &Pos, std::string_view &Zeile)
{
    while (Pos < Zeilen.size()) {
        std::string_view Z = Zeilen[Pos++];
        while (!Z.empty() && Z.front() == ' ')
            Z.remove_prefix(1);
        if (Z.empty() || Z.front() == '#')
            continue;
        Zeile = Z;
        return true;
    }
    return false;
}

// The run of digits at the start of a number line equals Erwartet.
bool ZahlZeile(const std::vector<std::string> &Zeilen, size_t &Pos, long Erwartet)
{
    std::string_view Z;
    if (!InhaltsZeile(Zeilen, Pos, Z))
        return false;
    size_t P = 0;
    long Wert = 0;
    while (P < Z.size() && IstZiffer(Z[P])) {
        if (Wert < 100000000)
            Wert = Wert * 10 + (Z[P] - '0');
        ++P;
    }
    return P > 0 && Wert == Erwartet;
}

// A direction at infinity as the file gives it, only scaled to length one and turned into the
// upper half plane. Going through its angle would snap directions within about 8e-4 degrees of
// the x-axis to exactly 180 degrees and lose the user's value.
void UnendlichAusDatei(TPolTabelle &T, int k, int a, int b, double x, double y)
{
    const double Laenge = std::hypot(x, y);
    if (!(Laenge > 0.0) || !std::isfinite(Laenge)) {
        PolUnendlichSetzen(T, k, a, b, Richtung(x, y));
        return;
    }
    x /= Laenge;
    y /= Laenge;
    if (y < 0) {
        x = -x;
        y = -y;
    }
    TPolEintrag *P = PolTabelleEintrag(T, k, a, b);
    if (!P)
        return;
    *P = TPolEintrag{};
    P->Definiert = true;
    P->Unendlich = true;
    P->x = x;
    P->y = std::fabs(y); // no "-0.0" for a direction along the x-axis
}

} // namespace

bool PolDateiSchreiben(const TGetriebeDaten *D, const std::string &FileName)
{
    if (D == nullptr || FileName.empty())
        return false;
    const int n = GetriebeGliedAnzahl(D->Struktur);
    int Stellungen = D->Steuerung.Stellungen;
    if (Stellungen > MaxStellungen)
        Stellungen = MaxStellungen;
    std::vector<std::string> Zeilen;
    Zeilen.push_back("1");
    Zeilen.push_back(IntText(n));
    Zeilen.push_back(IntText(Stellungen));
    for (int k = 1; k <= Stellungen; ++k) {
        Zeilen.push_back("# Es folgt GST " + IntText(k));
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                const TPolEintrag *P = PolTabelleEintrag(D->Pole, k, i, j);
                if (P == nullptr || !P->Definiert)
                    continue;
                Zeilen.push_back(IntText(i) + ":" + IntText(j) + " " + PolZahlText(P->x) + ";" + PolZahlText(P->y) +
                                 (P->Unendlich ? " 1" : " 0"));
            }
        Zeilen.push_back("0:0 0.0;0.0 0");
    }
    return SaveTextLines(FileName, Zeilen);
}

int PolDateiLesen(TGetriebeDaten *D, const std::string &FileName)
{
    if (D == nullptr)
        return PolImpKeinDokument;
    if (FileName.empty())
        return PolImpKeinName;
    std::vector<std::string> Zeilen;
    if (!ReadTextLines(FileName, Zeilen, PolDateiGrenzen))
        return errno == EFBIG ? PolImpErsteZeile : PolImpNichtGeoeffnet;
    size_t Pos = 0;
    if (!ZahlZeile(Zeilen, Pos, 1))
        return PolImpErsteZeile;
    const int Glieder = GetriebeGliedAnzahl(D->Struktur);
    if (!ZahlZeile(Zeilen, Pos, Glieder))
        return PolImpGliederzahl;
    const int Stellungen = D->Steuerung.Stellungen;
    if (!ZahlZeile(Zeilen, Pos, Stellungen))
        return PolImpStellungszahl;

    // The poles are collected apart and replace the document's only when the whole file read well.
    TPolTabelle Neu;
    if (!PolTabelleNew(Neu))
        return PolImpNichtGeoeffnet;
    for (int e = 1; e <= Stellungen && e <= MaxStellungen; ++e) {
        for (;;) {
            std::string_view Z;
            TPolZeile L{};
            if (!InhaltsZeile(Zeilen, Pos, Z) || !PolZeileLesen(Z, L))
                return PolImpPolsatz;
            if (L.Schluss)
                break;
            // A pair of a link the linkage does not have is no pole of it.
            if (L.i > Glieder || L.j > Glieder)
                continue;
            if (L.Unendlich)
                UnendlichAusDatei(Neu, e, L.i, L.j, L.x, L.y);
            else
                PolSetzen(Neu, e, L.i, L.j, L.x, L.y);
        }
    }
    PoleLoeschen(D->Pole);
    for (int k = 1; k <= MaxStellungen; ++k) {
        if (!Neu.Belegt[k])
            continue;
        for (int a = 1; a < MaxGlieder; ++a)
            for (int b = a + 1; b <= MaxGlieder; ++b) {
                const TPolEintrag *P = PolTabelleEintrag(static_cast<const TPolTabelle &>(Neu), k, a, b);
                if (P && P->Definiert)
                    if (TPolEintrag *Ziel = PolTabelleEintrag(D->Pole, k, a, b))
                        *Ziel = *P;
            }
    }
    return PolImpOk;
}
