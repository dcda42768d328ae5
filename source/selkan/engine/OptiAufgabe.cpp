#include "OptiAufgabe.h"

#include "TextDatei.h"

void OptAufgabeInit(TOptimierungsAufgabe &T, TGetriebeDaten *Dokument)
{
    T.MueMinSollRestriktEnabled = false;
    T.Dokument = Dokument;
    VarRegInit(T.Register);
    T.IstWerte = TIstWerte{};
    T.IstWerte.Aufgabe = &T;
    T.IstWerte.Dokument = Dokument;
    OptAufgabeClear(T);
}

void OptAufgabeClear(TOptimierungsAufgabe &T)
{
    T.Klasse = 0;
    TOptimierungsAufgabe *Aufgabe = T.IstWerte.Aufgabe;
    TGetriebeDaten *Dokument = T.IstWerte.Dokument;
    T.IstWerte = TIstWerte{};
    T.IstWerte.Aufgabe = Aufgabe;
    T.IstWerte.Dokument = Dokument;
    for (auto &V : T.Variablen) V = TOptVariable{};
    T.Anzahl = 0;
    const TGstDoubles T6 = T.Katalog.T[6], T7 = T.Katalog.T[7];
    T.Katalog = TForderungskatalog{};
    T.Katalog.T[6] = T6;
    T.Katalog.T[7] = T7;
    T.Definiert = false;
}

// Placeholder until the task section is read and written: reads nothing (the document reader
// skips the section's lines) and writes nothing.
bool OptiDatLesen(TOptimierungsAufgabe &T, TTextLeser &)
{
    OptAufgabeClear(T);
    return true;
}

bool OptiDatSchreiben(const TOptimierungsAufgabe &, TTextSchreiber &)
{
    return true;
}
