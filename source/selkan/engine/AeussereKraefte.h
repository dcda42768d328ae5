#pragma once
// External forces on the points K and S of every group, per position, and the drive force
// that balances them.
#include <cstdint>

#include "ModellKonstanten.h"

class TTextLeser;
class TTextSchreiber;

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

// The section ":Kin" after its tag line.
bool KinLesen(TAeussereKraefte &F, int Gruppen, int Stellungen, TTextLeser &Datei);
bool KinSchreiben(const TAeussereKraefte &F, TTextSchreiber &Datei);
