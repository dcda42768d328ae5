#include "PolDatei.h"

#include "GetriebeDaten.h"
#include "SafeFile.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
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

namespace {

int GliederAnzahl(const TGetriebeStruktur &S)
{
    return 2 * S.DGBAnzahl + 2 + (S.Antrieb == 6 ? 1 : 0);
}

// Pair index 1 … 105 of links a, b in either order; 0 for an invalid pair.
int PaarIndex(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    if (a < 1 || b > MaxGlieder || a == b)
        return 0;
    return b + (29 - a) * a / 2 - 15;
}

// Direction at infinity of (x, y): the angle by the half-angle form, then the unit vector of that
// angle turned into the upper half plane.
void Unendlich(TPolEintrag &P, double x, double y)
{
    const double r = std::sqrt(x * x + y * y);
    const double Winkel = x + r <= 1e-10 ? std::numbers::pi : 2 * std::atan(y / (x + r));
    double ex = std::cos(Winkel), ey = std::sin(Winkel);
    if (ey < 0) {
        ex = -ex;
        ey = -ey;
    }
    P = TPolEintrag{};
    P.Definiert = true;
    P.Unendlich = true;
    P.x = ex;
    P.y = ey;
}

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

} // namespace

bool PolDateiSchreiben(const TGetriebeDaten *D, const std::string &FileName)
{
    if (D == nullptr || FileName.empty())
        return false;
    const int n = GliederAnzahl(D->Struktur);
    int Stellungen = D->Steuerung.Stellungen;
    if (Stellungen > MaxStellungen)
        Stellungen = MaxStellungen;
    std::vector<std::string> Zeilen;
    Zeilen.push_back("1");
    Zeilen.push_back(IntText(n));
    Zeilen.push_back(IntText(Stellungen));
    for (int k = 1; k <= Stellungen; ++k) {
        Zeilen.push_back("# Es folgt GST " + IntText(k));
        const TPolBlock *B = D->Pole.Block[k].get();
        for (int i = 1; B && i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                const int Paar = PaarIndex(i, j);
                if (Paar == 0)
                    continue;
                const TPolEintrag &P = (*B)[Paar];
                if (!P.Definiert)
                    continue;
                Zeilen.push_back(IntText(i) + ":" + IntText(j) + " " + PolZahlText(P.x) + ";" + PolZahlText(P.y) +
                                 (P.Unendlich ? " 1" : " 0"));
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
    if (!ReadTextLines(FileName, Zeilen))
        return PolImpNichtGeoeffnet;
    size_t Pos = 0;
    if (!ZahlZeile(Zeilen, Pos, 1))
        return PolImpErsteZeile;
    if (!ZahlZeile(Zeilen, Pos, GliederAnzahl(D->Struktur)))
        return PolImpGliederzahl;
    const int Stellungen = D->Steuerung.Stellungen;
    if (!ZahlZeile(Zeilen, Pos, Stellungen))
        return PolImpStellungszahl;

    // The poles are collected apart and replace the document's only when the whole file read well.
    std::vector<TPolBlock> Neu(MaxStellungen);
    for (int e = 1; e <= Stellungen && e <= MaxStellungen; ++e) {
        TPolBlock &B = Neu[e - 1];
        for (;;) {
            std::string_view Z;
            TPolZeile L{};
            if (!InhaltsZeile(Zeilen, Pos, Z) || !PolZeileLesen(Z, L))
                return PolImpPolsatz;
            if (L.Schluss)
                break;
            const int Paar = PaarIndex(L.i, L.j);
            if (Paar == 0)
                continue;
            TPolEintrag &P = B[Paar];
            if (L.Unendlich) {
                Unendlich(P, L.x, L.y);
            } else {
                P = TPolEintrag{};
                P.Definiert = true;
                P.x = L.x;
                P.y = L.y;
            }
        }
    }
    for (int k = 1; k <= MaxStellungen; ++k) {
        if (!D->Pole.Block[k])
            continue;
        *D->Pole.Block[k] = Neu[k - 1];
    }
    return PolImpOk;
}
