#pragma once
// The variable identifiers a linkage offers to a synthesis task, and one optimisation variable.
#include <cstdint>
#include <string>

#include "AntriebSteuerung.h"
#include "GetrStruktur.h"
#include "ModellKonstanten.h"

constexpr int MaxVarRegEintraege = 100;

struct TVarRegEintrag {
    uint16_t Id = 0;
    std::string Kurzname;  // at most 9 characters
    std::string Langname;  // at most 31 characters
};

struct TVariablenRegister {
    int32_t Antrieb = 0;
    int32_t Stellungen = 0;  // drive-table positions offered (0 for a polynomial)
    int32_t Anzahl = 0;
    RangeArray<TVarRegEintrag, 1, MaxVarRegEintraege> Eintrag;
};

struct TOptVariable {
    double *Wert = nullptr;  // the bound document value
    int32_t Bindung = 0;     // 0 unbound, 1 a dimension, 2 a drive-table position
    double Untere = 0;
    double Obere = 0;
    uint16_t Id = 0;
    std::string Name;  // at most 9 characters
};

void VarRegInit(TVariablenRegister &R);
bool VarRegAufbauen(TVariablenRegister &R, const TGetriebeStruktur &Struktur,
                    const TAntriebSteuerung &Steuerung);
