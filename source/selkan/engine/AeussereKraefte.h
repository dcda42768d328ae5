#pragma once
// External forces on the points K and S of every group, per position, and the drive force
// that balances them.
#include <cstdint>

#include "selkan/engine/ModellKonstanten.h"

class TTextLeser;
class TTextSchreiber;
struct TAnalyseDaten;
struct TPunktTabelle;

// Index of the point of application within a group.
constexpr int KraftK = 0;
constexpr int KraftS = 1;

struct TKraftAngriff {
    TGstDoubles Betrag{};    // N
    TGstDoubles Richtung{};  // degrees
    bool Gesetzt = false;
    bool Tangential = false;
};

struct TAeussereKraefte {
    int32_t Stellungen = 0;
    int32_t DGBAnzahl = 0;
    int32_t Punkte = 0;
    RangeArray<RangeArray<TKraftAngriff, KraftK, KraftS>, 1, MaxDGB> Angriff;  // [group][K, S]
    TGstDoubles Antriebskraft{};
    TGstDoubles AntriebskraftRichtung{};
    bool Definiert = false;
};

void KraftAngriffClear(TKraftAngriff &P);
void AeussereKraefteClear(TAeussereKraefte &F);

// a brought into 0 <= a < 360 degrees.
double Winkel0bis360(double a);

// Keeps the forces valid after the number of groups or positions changed.
void AeussereKraefteAnpassen(TAeussereKraefte &F, int NeueGruppen, int NeueStellungen);

// Power of one point of application at position k, the point moving as its table says.
// A tangential force first turns its stored direction against the motion.
double KraftLeistung(TKraftAngriff &P, const TPunktTabelle &T, int k);

// The force the drive exerts along its direction of motion to balance the external forces at
// position k (whose kinematics succeeded). Code 5 when the drive stands.
void AntriebskraftBerechnen(TAeussereKraefte &F, const TAnalyseDaten &R, int k, int &Code);

// The section ":Kin" after its tag line.
bool KinLesen(TAeussereKraefte &F, int Gruppen, int Stellungen, TTextLeser &Datei);
bool KinSchreiben(const TAeussereKraefte &F, TTextSchreiber &Datei);
