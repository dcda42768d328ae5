#include "selkan/engine/SchrankenDaten.h"

void SchrankenDatenClear(TSchrankenDaten &S)
{
    S.Anzahl = 0;
    S.Id.Fill(0);
    S.Name.Fill(std::string());
    S.Wert.Fill(0);
    S.Untere.Fill(0);
    S.Obere.Fill(0);
}

void SchrankenDatenSammeln(const TGetriebeDaten &D, TSchrankenDaten &S)
{
    SchrankenDatenSammeln(D.Aufgabe, D, S);
}

void SchrankenDatenSammeln(const TOptimierungsAufgabe &T, const TGetriebeDaten &D, TSchrankenDaten &S)
{
    SchrankenDatenClear(S);
    S.Anzahl = static_cast<int16_t>(T.Anzahl < MaxOptVariablen ? T.Anzahl : MaxOptVariablen);
    OptVarNamenUndIds(T, S.Name, S.Id);
    // Bound on a copy, as the bounds dialog binds them, so the task keeps its own state.
    TOptimierungsAufgabe Kopie(T);
    OptVarBinden(Kopie);
    OptVarWerte(Kopie, D, S.Wert);
    OptVarUntereSchranken(T, S.Untere);
    OptVarObereSchranken(T, S.Obere);
}
