// The benchmarks' large document: six groups chained to the crank, 181 positions 2° apart.
#pragma once

#include <memory>

#include "selkan/engine/GetriebeDaten.h"

// Builds a six-group document and marks its structure, dimensions, control table and data as
// valid, but sets no dimension values and no analysis results.
inline std::unique_ptr<TGetriebeDaten> SechsgliedrigesGetriebe()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    TGetriebeStruktur &S = D->Struktur;
    S.Antrieb = 1;
    S.DGBAnzahl = 6;
    S.AktDGB = 6;
    // Group types cycle 2, 3, 1, 2, 3, 1 for i = 1 to 6.
    for (int i = 1; i <= 6; ++i) S.DGBTyp[i] = 1 + (i % 3);
    for (int i = 2; i <= 6; ++i) S.Anschluss1[i] = 1;
    S.Gueltig = true;
    D->Abmessungen.Gueltig = true;
    D->Steuerung.Stellungen = MaxStellungen;
    D->Steuerung.Modus = 3;
    D->Steuerung.Gesetzt = true;
    // Position k lies at 2(k − 1) degrees: k = 1 gives 0 and k = 181 gives 360.
    for (int k = 1; k <= MaxStellungen; ++k) D->Steuerung.Tabelle1.Lage[k] = (k - 1) * 2.0;
    D->Analyse.Stellungen = MaxStellungen;
    D->DatenGueltig = D->AnalyseGueltig = true;
    return D;
}
