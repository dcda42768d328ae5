#pragma once
// Instantaneous poles of all link pairs over all positions.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "selkan/engine/ModellKonstanten.h"

struct TPolEintrag {
    bool Definiert = false;
    bool Unendlich = false;
    double x = 0;
    double y = 0;
    int32_t HilfsgliedG = 0;
    int32_t HilfsgliedK = 0;
    int32_t Schritt = 0;
    int32_t Stufe = 0;
    int32_t Regel = 0;
};

// The 105 poles of one position in pair-index order.
using TPolBlock = RangeArray<TPolEintrag, 1, MaxPolPaare>;

// Entries are written through PolSetzen, PolUnendlichSetzen or PolTabelleEintrag, which note the
// position as holding poles, so that clearing the whole table touches only those positions.
struct TPolTabelle {
    RangeArray<TEigenerBlock<TPolBlock>, 1, MaxStellungen> Block;
    RangeArray<bool, 1, MaxStellungen> Belegt{};  // the position may hold defined poles
};

bool PolTabelleNew(TPolTabelle &T);
void PolTabelleDispose(TPolTabelle &T);
void PolTabelleClear(TPolTabelle &T, int k);
// All positions undefined; costs nothing for positions that never held a pole.
void PoleLoeschen(TPolTabelle &T);

// Pair index 1 … 105 of links a, b (either order); 0 for an invalid pair.
int PolPaarIndex(int a, int b);
TPolEintrag *PolTabelleEintrag(TPolTabelle &T, int k, int a, int b);
const TPolEintrag *PolTabelleEintrag(const TPolTabelle &T, int k, int a, int b);
bool PolDefiniert(const TPolTabelle &T, int k, int a, int b);
// The pole of (a, b) at position 1 is defined and was not constructed.
bool PolPrimaer(const TPolTabelle &T, int a, int b);
// Defined poles of position k; with Alle false only the constructed ones.
int PolAnzahl(const TPolTabelle &T, int k, bool Alle);
void PolSetzen(TPolTabelle &T, int k, int a, int b, double x, double y);
// At infinity in the direction of the angle (degrees), turned so that y is not negative.
void PolUnendlichSetzen(TPolTabelle &T, int k, int a, int b, double WinkelGrad);

std::string PolName(int a, int b, bool Unendlich);
std::string PolGeradeName(const TPolTabelle &T, int k, int a, int b, int c, int d);
// The pairs (a, c), (b, c), (a, d), (b, d), each with the smaller number first.
std::array<std::pair<int, int>, 4> PolGeradenBilden(int a, int b, int c, int d);
