#pragma once
// The ten options of the schematic display; every document takes a copy when it is cleared.
#include "shared/RangeArray.h"

struct TGrafikOptionen {
    RangeArray<bool, 1, 10> Option{};
    bool Geaendert = false;
};

// Defaults: options 1, 2, 3, 6, 8, 9, 10 on; changed flag False.
void GrafikOptionenDefault(TGrafikOptionen &O);
