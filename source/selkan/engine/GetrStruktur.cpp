/*
 * Converts a linkage topology between its fields and the structure string. It also maps type
 * numbers and connection codes to code texts, names and link numbers. Every table lookup is
 * 1-based and gives 0 or "" outside the table. GetrStrukturFromString checks the string piece by
 * piece and sets Gueltig only when it reaches the closing "$", and GetrStrukturToString writes the
 * same layout back. The element and mask functions derive from a structure which points and
 * display elements exist. The link functions number each group's coupler and rocker after the
 * previous group's, keeping link 5 for the second crank of drive type 6.
 */
#include "selkan/engine/GetrStruktur.h"

#include <algorithm>

namespace {

// An entry's position in its table plus one is the number stored in the structure, so the text and
// value functions depend on this order.
constexpr const char *AntriebCodes[] = {"RR_", "PR_", "RP_", "PP_", "TRR", "ZRR"};
constexpr const char *AntriebKurznamen[] = {"RR", "PR", "RP", "PP", "TR", "RR RR"};
constexpr const char *AntriebNamen[] = {"Kurbel", "Gleitstein", "Kulisse", "Kreuzstein", "Kolben", "Kurbel/Kurbel"};
constexpr const char *DGBCodes[] = {"RRR_", "RRP_", "RPR_", "RPP_", "ZRRR", "ZRPR", "PRR_", "PRP_", "PPR_"};
constexpr const char *DGBKurznamen[] = {"RRR", "RRP", "RPR", "RPP", "RRR", "RPR", "PRR", "PRP", "PPR"};
constexpr const char *DGBNummerNamen[] = {"Erster Dreigelenkbogen",  "Zweiter Dreigelenkbogen",
                                          "Dritter Dreigelenkbogen", "Vierter Dreigelenkbogen",
                                          "Fünfter Dreigelenkbogen", "Sechster Dreigelenkbogen"};
// Codes 1 and 2 are the drive link's points, and codes 2g+1 ("g*") and 2g+2 ("g+") are the points
// of group g's coupler and rocker; for example, 5 is "2*".
constexpr const char *AnschlussCodes[] = {"0A", "0H", "1*", "1+", "2*", "2+", "3*", "3+", "4*", "4+", "5*", "5+"};
constexpr const char *KraftPunktCodes[] = {"1*", "1+", "2*", "2+", "3*", "3+", "4*", "4+", "5*", "5+", "6*", "6+"};

template <std::size_t N>
std::string TabellenText(const char *const (&Tabelle)[N], int Wert)
{
    // Wert is 1-based, so 0, negative values and N+1 all give "".
    if (Wert < 1 || Wert > int(N)) return {};
    return Tabelle[Wert - 1];
}

// Compares at most Laenge characters, like the codes are stored at fixed widths.
template <std::size_t N>
int TabellenWert(const char *const (&Tabelle)[N], std::string_view Text, std::size_t Laenge)
{
    // substr clips Laenge to the text, so a shorter text is compared whole and can only match an
    // entry of its own length, while a longer text's tail is ignored; for example, "RRR_RRP_" with
    // Laenge 4 gives 1.
    const std::string_view Kopf = Text.substr(0, Laenge);
    for (std::size_t i = 0; i < N; ++i)
        if (Kopf == Tabelle[i]) return int(i) + 1;
    return 0;
}

// The first-group types each drive accepts: drives 1, 2 and 5 take types 1–4, drives 3 and 4 take
// 7–9, and drive 6 takes only the two-point types 5 and 6.
bool GruppeFuerAntrieb(int Antrieb, int Typ)
{
    switch (Antrieb) {
    case 1: case 2: case 5: return Typ >= 1 && Typ <= 4;
    case 3: case 4: return Typ >= 7 && Typ <= 9;
    case 6: return Typ == 5 || Typ == 6;
    default: return false;
    }
}

} // namespace

void GetrStrukturInit(TGetriebeStruktur &S)
{
    S = TGetriebeStruktur{};
}

void GetrStrukturCopy(TGetriebeStruktur &Dest, const TGetriebeStruktur *Src)
{
    if (Src) Dest = *Src;
}

bool GetrStrukturChanged(const TGetriebeStruktur &A, const TGetriebeStruktur *B)
{
    // A missing or invalid B counts as no change, even when A is valid.
    if (!B || !B->Gueltig) return false;
    if (!A.Gueltig) return true;
    if (A.Antrieb != B->Antrieb || A.DGBAnzahl != B->DGBAnzahl || A.AktDGB != B->AktDGB) return true;
    // The counts are equal here, so n is that count capped at MaxDGB; group 1 has no connection
    // codes, hence the i >= 2 check.
    const int n = std::min(std::min(A.DGBAnzahl, B->DGBAnzahl), MaxDGB);
    for (int i = 1; i <= n; ++i) {
        if (A.DGBTyp[i] != B->DGBTyp[i]) return true;
        if (i >= 2) {
            if (A.Anschluss1[i] != B->Anschluss1[i]) return true;
            // The types are already equal, so the second code only matters for two-point groups,
            // and a leftover Anschluss2 in a one-point group is ignored.
            if (DGBZweiPunkte(A.DGBTyp[i]) && DGBZweiPunkte(B->DGBTyp[i]) && A.Anschluss2[i] != B->Anschluss2[i])
                return true;
        }
    }
    return false;
}

std::string GetrStrukturToString(const TGetriebeStruktur &S)
{
    if (!S.Gueltig) return {};
    // Group 1 writes no connection code; for example, drive 1 with RRR, then RRP on "1*", gives
    // "RR_" "RRR_" "RRP_" "1*" "$".
    std::string Text = AntriebCodeText(S.Antrieb) + DGBCodeText(S.DGBTyp[1]);
    // Writing stops at the first absent group, not at DGBAnzahl.
    for (int i = 2; i <= MaxDGB && S.DGBTyp[i] != 0; ++i) {
        Text += DGBCodeText(S.DGBTyp[i]);
        Text += AnschlussCodeText(S.Anschluss1[i]);
        if (DGBZweiPunkte(S.DGBTyp[i])) Text += AnschlussCodeText(S.Anschluss2[i]);
    }
    return Text + "$";
}

void GetrStrukturFromString(TGetriebeStruktur &S, std::string_view Text)
{
    GetrStrukturInit(S);
    RangeArray<bool, 1, 12> Belegt{};
    // Eight characters is the shortest valid string: 3 for the drive, 4 for group 1 and 1 for "$".
    if (Text.size() < 8) return;

    S.Antrieb = AntriebCodeWert(Text.substr(0, 3));
    if (S.Antrieb == 0) return;
    // Drives 3 and 4 mark codes 1 and 2 as used, so no later group can couple to the drive link's
    // points.
    if (S.Antrieb == 3 || S.Antrieb == 4) Belegt[1] = Belegt[2] = true;

    const int Typ1 = DGBCodeWert(Text.substr(3, 4));
    if (!GruppeFuerAntrieb(S.Antrieb, Typ1)) return;
    S.DGBTyp[1] = Typ1;
    S.DGBAnzahl = 1;
    std::size_t Pos = 7;  // 0-based read position

    // A connection code of the group Nummer: a point of the drive or of an earlier group, unused.
    auto Anschluss = [&](std::size_t At, int Nummer) -> int {
        if (At + 2 > Text.size()) return 0;
        const int c = AnschlussCodeWert(Text.substr(At, 2));
        // Group Nummer may use codes 1 … 2·Nummer, that is, the drive link's points and those of
        // earlier groups; group 3 accepts 1–6. Each code can be taken only once.
        if (c < 1 || c > 2 * Nummer || Belegt[c]) return 0;
        return c;
    };

    for (;;) {
        // Every early return leaves Gueltig false but keeps the fields already filled in.
        if (Pos >= Text.size()) return;  // ended before "$"
        if (Text[Pos] == '$') {
            S.AktDGB = S.DGBAnzahl;
            S.PunktH = false;
            for (int i = 2; i <= S.DGBAnzahl; ++i)
                if (S.Anschluss1[i] == 2 || (DGBZweiPunkte(S.DGBTyp[i]) && S.Anschluss2[i] == 2)) S.PunktH = true;
            S.Gueltig = true;
            return;
        }
        // After MaxDGB groups only "$" is accepted.
        if (S.DGBAnzahl >= MaxDGB) return;
        // The count rises before the group is read, so a failed group still counts in the partial
        // result.
        const int i = ++S.DGBAnzahl;
        if (Pos + 4 > Text.size()) return;
        const int Typ = DGBCodeWert(Text.substr(Pos, 4));
        if (Typ == 0) return;
        S.DGBTyp[i] = Typ;
        const int c1 = Anschluss(Pos + 4, i);
        if (c1 == 0) return;
        Belegt[c1] = true;
        S.Anschluss1[i] = c1;
        if (DGBZweiPunkte(Typ)) {
            const int c2 = Anschluss(Pos + 6, i);
            if (c2 == 0) return;
            // A two-point group may not couple to both points of the drive link.
            if ((c1 == 1 && c2 == 2) || (c1 == 2 && c2 == 1)) return;
            Belegt[c2] = true;
            S.Anschluss2[i] = c2;
            // A two-point group takes 4 + 2 + 2 = 8 characters, and a one-point group 4 + 2 = 6.
            Pos += 8;
        } else {
            Pos += 6;
        }
    }
}

TStrukturElemente GetrStrukturElemente(const TGetriebeStruktur &S)
{
    TStrukturElemente E{};
    // For example, drive 6 with groups RRR and RPR sets flags 1, 3 and 4, leaves flag 5 unset, and
    // sets flag 2 only with PunktH.
    E[1] = S.Antrieb == 1 || S.Antrieb == 2 || S.Antrieb == 5 || S.Antrieb == 6;
    E[2] = S.PunktH || S.Antrieb == 5;
    E[3] = S.Antrieb == 6;
    for (int i = 1; i <= std::min(S.DGBAnzahl, MaxDGB); ++i) {
        const int t = S.DGBTyp[i];
        E[3 + i] = t == 1 || t == 2 || t == 5;
    }
    return E;
}

std::array<int, 21> GetrStrukturAnzeigeMaske(const TGetriebeStruktur &S)
{
    const TStrukturElemente E = GetrStrukturElemente(S);
    std::array<int, 21> M;
    M.fill(-1);
    // Entries 0–2 follow flags 1–3, and group d owns entries 3d to 3d+2, the last following flag
    // 3+d; groups beyond DGBAnzahl stay −1.
    for (int j = 0; j < 3; ++j) M[j] = E[j + 1] ? 0 : -1;
    for (int d = 1; d <= MaxDGB; ++d) {
        if (d > S.DGBAnzahl) continue;
        M[3 * d] = 0;
        M[3 * d + 1] = 0;
        M[3 * d + 2] = E[3 + d] ? 0 : -1;
    }
    return M;
}

int DGBKoppelGlied(int Antrieb, int Gruppe)
{
    if (Gruppe < 1 || Gruppe > MaxDGB) return 0;
    // Group 1 always gets link 3, and group g from 2 on gets 2g+1, shifted by one for drive 6 so
    // link 5 stays the second crank; for example, group 2 gets 6.
    if (Gruppe == 1) return 3;
    return 2 * Gruppe + 1 + (Antrieb == 6 ? 1 : 0);
}

int DGBSchwingeGlied(int Antrieb, int Gruppe)
{
    const int k = DGBKoppelGlied(Antrieb, Gruppe);
    // The rocker is the link after the coupler, and 0 passes through for a group out of range.
    return k == 0 ? 0 : k + 1;
}

int GetriebeGliedAnzahl(const TGetriebeStruktur &S)
{
    // Frame and drive link, plus two links per group, plus the second crank for drive 6; for
    // example, 3 groups give 8 links, or 9 with drive 6.
    return 2 * S.DGBAnzahl + 2 + (S.Antrieb == 6 ? 1 : 0);
}

int AnschlussGlied(int Antrieb, int Code)
{
    if (Code == 1 || Code == 2) return 2;
    if (Code == -1 || Code == -2) return 5;
    // Codes 3 and 4 stay on group 1's links 3 and 4, while higher codes shift by one for drive 6
    // to match DGBKoppelGlied; for example, code 5 gives link 6.
    if (Code >= 3 && Code <= 12) return Code + (Antrieb == 6 && Code > 4 ? 1 : 0);
    return 0;
}

std::string AntriebCodeText(int Typ) { return TabellenText(AntriebCodes, Typ); }
int AntriebCodeWert(std::string_view Text) { return TabellenWert(AntriebCodes, Text, 3); }
std::string DGBCodeText(int Typ) { return TabellenText(DGBCodes, Typ); }
int DGBCodeWert(std::string_view Text) { return TabellenWert(DGBCodes, Text, 4); }
std::string AnschlussCodeText(int Code) { return TabellenText(AnschlussCodes, Code); }
int AnschlussCodeWert(std::string_view Text) { return TabellenWert(AnschlussCodes, Text, 2); }
std::string KraftPunktCodeText(int Code) { return TabellenText(KraftPunktCodes, Code); }
int KraftPunktCodeWert(std::string_view Text) { return TabellenWert(KraftPunktCodes, Text, 2); }

std::string AntriebKurzname(int Typ) { return TabellenText(AntriebKurznamen, Typ); }
std::string AntriebName(int Typ) { return TabellenText(AntriebNamen, Typ); }
std::string DGBKurzname(int Typ) { return TabellenText(DGBKurznamen, Typ); }
std::string DGBNummerName(int Nummer) { return TabellenText(DGBNummerNamen, Nummer); }

std::string AnschlussPunktName(int Antrieb, int Code)
{
    switch (Code) {
    case 1: return "A(2)";
    case 2: return "H(2)";
    case -1: return "A(5)";
    case -2: return "H(5)";
    default: break;
    }
    if (Code < 3 || Code > 12) return {};
    // Odd codes name the coupler point K and even codes the rocker point S, with the link from
    // AnschlussGlied; for example, code 6 with drive 1 gives "S(6)".
    return std::string(Code % 2 == 1 ? "K(" : "S(") + std::to_string(AnschlussGlied(Antrieb, Code)) + ")";
}

std::string ReplacePlaceholder(std::string_view Pattern, std::string_view Text)
{
    const std::size_t Anfang = Pattern.find('?');
    if (Anfang == std::string_view::npos) return std::string(Pattern);
    std::size_t Ende = Anfang;
    while (Ende < Pattern.size() && Pattern[Ende] == '?') ++Ende;
    std::string R(Pattern.substr(0, Anfang));
    R += Text;
    R += Pattern.substr(Ende);
    return R;
}
