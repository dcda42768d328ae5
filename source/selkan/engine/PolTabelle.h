#pragma once
// Instantaneous poles of all link pairs over all positions.
#include <cstdint>
#include <memory>

#include "ModellKonstanten.h"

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

struct TPolTabelle {
    RangeArray<std::unique_ptr<TPolBlock>, 1, MaxStellungen> Block;
};

bool PolTabelleNew(TPolTabelle &T);
void PolTabelleDispose(TPolTabelle &T);
void PolTabelleClear(TPolTabelle &T, int k);
