#pragma once
// The bounds of a synthesis task gathered into one record: names, identifiers, current values of
// the bound document values and both bounds (the bounds dialog and the workbook read it).
#include <cstdint>
#include <string>

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiAufgabe.h"

struct TSchrankenDaten {
    int16_t Anzahl = 0;
    RangeArray<uint16_t, 1, MaxOptVariablen> Id{};
    RangeArray<std::string, 1, MaxOptVariablen> Name;
    TOptVarDoubles Wert{};
    TOptVarDoubles Untere{};
    TOptVarDoubles Obere{};
};

void SchrankenDatenClear(TSchrankenDaten &S);
// Fills S from the document's task: count, names and identifiers, the current document values
// the variables name, and the bounds.
void SchrankenDatenSammeln(const TGetriebeDaten &D, TSchrankenDaten &S);
// The same for a task being edited (a copy of the document's), with the values of D.
void SchrankenDatenSammeln(const TOptimierungsAufgabe &T, const TGetriebeDaten &D, TSchrankenDaten &S);
