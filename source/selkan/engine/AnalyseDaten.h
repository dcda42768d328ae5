#pragma once
// Analysis state and the result blocks of the drive and the groups over all positions.
#include <cstdint>
#include <memory>

#include "selkan/engine/Abmessungen.h"
#include "selkan/engine/KinLoeser.h"
#include "selkan/engine/ModellKonstanten.h"

// The results of one point over all positions.
struct TPunktTabelle {
    int32_t Benutzt = 0;  // number of group inputs linked to this point
    TGstDoubles x{}, y{};
    TGstDoubles vx{}, vy{}, v{}, vRichtung{};
    TGstDoubles ax{}, ay{}, a{}, aRichtung{};
    double vMax = 0;
    double aMax = 0;
    TGstDoubles beta{};  // plane angle, points K and S only
};

struct TAntriebErgebnis {
    int32_t Typ = 0;  // drive type; 1 for the second crank of drive type 6
    TAntriebAbm Abm;
    TGstDoubles Lage{}, Geschw{}, Beschl{};
    TPunktTabelle A;
    TPunktTabelle H;
    // Stroke of a slider drive.
    double HubX = 0, HubY = 0, HubRichtung = 0, HubLaenge = 0;
    // Cylinder lengths of a piston drive.
    double ZylinderMin = 0, ZylinderMax = 0;
    // Fixed geometry, taken once per run: the guide of a slider drive; H in the crank frame,
    // or A0 - H0 of a piston drive.
    TFuehrung Fuehrung;
    TPolarFest Fest;
    // The crank angle of each position with its cosine and sine, kept from run to run.
    RangeArray<TKurbelWinkel, 1, MaxStellungen> Winkel{};
};

// An input of a group: its point code, the linked table and its values at the current position.
struct TDGBEingang {
    int32_t Code = 0;  // 0 fixed pivot, 1 A, 2 H, −1/−2 second crank, n ≥ 3 K/S of group (n−1) div 2
    TPunktTabelle *Tabelle = nullptr;
    double x = 0, y = 0;
    double x1 = 0, y1 = 0;  // at position 1
    double vx = 0, vy = 0;
    double ax = 0, ay = 0;
};

struct TDGBErgebnis {
    int32_t Typ = 0;
    TDGBAbm Abm;
    TDGBEingang Eingang1;
    TDGBEingang Eingang2;
    TGstDoubles Lage{}, Geschw{}, Beschl{};  // the output
    TPunktTabelle K;
    TPunktTabelle S;
    TPunktTabelle D;
    TGstDoubles Mue{};  // transmission angle 0 … 90
    TGstDoubles MueTan{};  // its tangent (see TDGBLoesung); the angle is taken from it later
    double MueMin = 0;
    TGstDoubles Schieberweg{};  // types 3, 4, 6
    double SchieberMin = 0, SchieberMax = 0;
    // Stroke of D along the guide (types 2 and 4).
    double HubX = 0, HubY = 0, HubRichtung = 0, HubLaenge = 0;
    // The position of this run the plane angles refer to: the first one in which the group was
    // solved (position 1 when it succeeded there); 0 until then. With the directions of D - Q1
    // and D - Q2 there, degrees.
    int32_t Bezug = 0;
    double BezugRichtungK = 0, BezugRichtungS = 0;
    TFuehrung Fuehrung;  // the guide of gamma4 (types 2 and 4), taken once per run
};

// What a run computes: everything, or the kinematics without the magnitudes and directions of
// velocities and accelerations and their maxima and without the transmission angle of each
// position (only its smallest), which only windows, reports and exports read (an objective
// evaluates thousands of runs and reads none of them). AnalyseBetraegeBerechnen completes such a
// run afterwards.
enum class TAnalyseUmfang : uint8_t { Vollstaendig, Kinematik };

// Per position, which tables a run wrote (TAnalyseDatenTeile::Geloest): the first crank, the
// whole drive, then group i at GeloestAntrieb + i.
inline constexpr uint8_t GeloestErsteKurbel = 1;
inline constexpr uint8_t GeloestAntrieb = 2;

// The parts of TAnalyseDaten, copied member by member.
struct TAnalyseDatenTeile {
    int32_t DGBAnzahl = 0;
    int32_t AktDGB = 0;
    int32_t Stellungen = 0;
    RangeArray<TEigenerBlock<TAntriebErgebnis>, 1, 2> Antrieb;  // drive, second crank
    RangeArray<TEigenerBlock<TDGBErgebnis>, 1, MaxDGB> DGB;
    double MueMin = 0;
    int32_t Element = 0;
    int32_t Stellung = 0;
    float Fortschritt = 0;
    int16_t Fehlerzahl = 0;
    RangeArray<uint8_t, 1, MaxStellungen> Marke{};  // 0 not done, 1 ok, 2 error
    RangeArray<int32_t, 0, MaxDGB> Fehlercode{};
    bool Fertig = false;
    bool StellungFertig = false;
    bool ExtremaGueltig = false;
    TAnalyseUmfang Umfang = TAnalyseUmfang::Vollstaendig;
    RangeArray<uint8_t, 1, MaxStellungen> Geloest{};
};

// The group inputs' table links follow from their point codes: a copy links them into its own
// blocks, so it refers to nothing of its original.
struct TAnalyseDaten : TAnalyseDatenTeile {
    TAnalyseDaten() = default;
    TAnalyseDaten(const TAnalyseDaten &A);
    TAnalyseDaten(TAnalyseDaten &&) noexcept = default;
    TAnalyseDaten &operator=(const TAnalyseDaten &A);
    TAnalyseDaten &operator=(TAnalyseDaten &&) noexcept = default;
};

// Allocates the 2 drive and 6 group result blocks, all or nothing.
bool AnalyseDatenNew(TAnalyseDaten &A);
void AnalyseDatenDispose(TAnalyseDaten &A);
