#pragma once
// Documents built by hand for the synthesis tests (structure, drive control and task only).
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiAufgabe.h"
#include "shared/TextDatei.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TGetriebeDaten> SyntheseDokument(int Antrieb, std::initializer_list<int> Gruppen,
                                                        int Stellungen, bool Diskret = true, bool PunktH = false)
{
    auto D = std::make_unique<TGetriebeDaten>();
    D->Struktur.Antrieb = Antrieb;
    int i = 0;
    for (int Typ : Gruppen)
        D->Struktur.DGBTyp[++i] = Typ;
    D->Struktur.DGBAnzahl = i;
    D->Struktur.AktDGB = i;
    D->Struktur.PunktH = PunktH;
    D->Struktur.Gueltig = true;
    D->Steuerung.Stellungen = Stellungen;
    D->Steuerung.Modus = Diskret ? 3 : 4;
    D->Steuerung.Gesetzt = true;
    AnalyseDatenNew(D->Analyse);
    PolTabelleNew(D->Pole);
    OptAufgabeInit(D->Aufgabe);
    OptAufgabeRegisterAufbauen(*D);
    return D;
}

// The lines of a section after its tag line.
inline TTextLeser SektionLeser(const std::vector<std::string> &Zeilen)
{
    return TTextLeser(Zeilen);
}
