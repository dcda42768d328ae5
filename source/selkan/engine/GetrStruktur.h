#pragma once
// Topology of one linkage: drive type, up to six two-link groups and their coupling points,
// and its short code text, the structure string (e.g. "RR_RRR_RRP_1*$").
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "selkan/engine/ModellKonstanten.h"

// The drive types and group types: the numbers of the document file, kept as int.
namespace Antriebsart {
constexpr int Keiner = 0;
constexpr int Kurbel = 1;       // "RR_"
constexpr int Gleitstein = 2;   // "PR_"
constexpr int Kulisse = 3;      // "RP_", not analysed
constexpr int Kreuzstein = 4;   // "PP_", not analysed
constexpr int Kolben = 5;       // "TRR"
constexpr int ZweiKurbeln = 6;  // "ZRR", two drives
} // namespace Antriebsart
namespace DGBArt {
constexpr int Keine = 0;
constexpr int RRR = 1;
constexpr int RRP = 2;
constexpr int RPR = 3;
constexpr int RPP = 4;
constexpr int ZRRR = 5;  // RRR coupled at two points
constexpr int ZRPR = 6;  // RPR coupled at two points
constexpr int PRR = 7;   // 7 … 9 are not analysed
constexpr int PRP = 8;
constexpr int PPR = 9;
} // namespace DGBArt

struct TGetriebeStruktur {
    int32_t AktDGB = 0;                       // output group 1 … DGBAnzahl, 0 while not valid
    int32_t DGBAnzahl = 0;                    // 0 … 6
    int32_t Antrieb = 0;                      // drive type 1 … 6, 0 = none
    RangeArray<int32_t, 1, MaxDGB> DGBTyp{};  // 1 … 9, 0 = absent
    RangeArray<int32_t, 2, MaxDGB> Anschluss1{};
    RangeArray<int32_t, 2, MaxDGB> Anschluss2{};  // only group types 5 and 6
    bool PunktH = false;
    bool Gueltig = false;
};

void GetrStrukturInit(TGetriebeStruktur &S);
void GetrStrukturCopy(TGetriebeStruktur &Dest, const TGetriebeStruktur *Src);
// False when B is missing or not valid; True when A is not valid; else whether they differ.
bool GetrStrukturChanged(const TGetriebeStruktur &A, const TGetriebeStruktur *B);
std::string GetrStrukturToString(const TGetriebeStruktur &S);
void GetrStrukturFromString(TGetriebeStruktur &S, std::string_view Text);

// Flags 1 … 9: A(2), H(2), A(5), then the inner joint D of groups 1 … 6 is a point of its own.
using TStrukturElemente = RangeArray<bool, 1, 9>;
TStrukturElemente GetrStrukturElemente(const TGetriebeStruktur &S);
// 21 entries 0 … 20, −1 = element absent, 0 = present.
std::array<int, 21> GetrStrukturAnzeigeMaske(const TGetriebeStruktur &S);

// Group types with two coupling points.
inline bool DGBZweiPunkte(int Typ) { return Typ == DGBArt::ZRRR || Typ == DGBArt::ZRPR; }

// Link numbers: 1 frame, 2 drive link, 5 the second crank of drive type 6.
int DGBKoppelGlied(int Antrieb, int Gruppe);
int DGBSchwingeGlied(int Antrieb, int Gruppe);
int GetriebeGliedAnzahl(const TGetriebeStruktur &S);
// The link that carries the coupling point of a connection code (codes 1, 2 → 2; −1, −2 → 5).
int AnschlussGlied(int Antrieb, int Code);

// Code tables: the text functions give "" outside the table, the value functions 0 for an
// unknown text and compare at most as many characters as the code has.
std::string AntriebCodeText(int Typ);
int AntriebCodeWert(std::string_view Text);
std::string DGBCodeText(int Typ);
int DGBCodeWert(std::string_view Text);
std::string AnschlussCodeText(int Code);
int AnschlussCodeWert(std::string_view Text);
std::string KraftPunktCodeText(int Code);
int KraftPunktCodeWert(std::string_view Text);

std::string AntriebKurzname(int Typ);
std::string AntriebName(int Typ);
std::string DGBKurzname(int Typ);
std::string DGBNummerName(int Nummer);
std::string AnschlussPunktName(int Antrieb, int Code);

// The pattern with its first run of "?" replaced by Text.
std::string ReplacePlaceholder(std::string_view Pattern, std::string_view Text);
