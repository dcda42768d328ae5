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

void SchrankenDatenSammeln(const TOptimierungsAufgabe &T, TSchrankenDaten &S)
{
    SchrankenDatenClear(S);
    S.Anzahl = static_cast<int16_t>(T.Anzahl < MaxOptVariablen ? T.Anzahl : MaxOptVariablen);
    OptVarNamenUndIds(T, S.Name, S.Id);
    TOptimierungsAufgabe Kopie(T);
    OptVarBinden(Kopie);
    OptVarWerte(Kopie, S.Wert);
    OptVarLoesen(Kopie);
    OptVarUntereSchranken(T, S.Untere);
    OptVarObereSchranken(T, S.Obere);
}
