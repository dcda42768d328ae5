#pragma once
// The largest document the program writes: two cranks, six groups coupled at two points each,
// 181 positions with a text of full length each, forces with their own direction on all twelve
// points, and a task of 250 variables with the widest catalogue and a minimum transmission angle.
// Every number is a 15-digit one of the longest written form.
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptiAufgabe.h"
#include "selkan/engine/VariablenRegister.h"

#include <memory>
#include <string>
#include <vector>

inline std::unique_ptr<TGetriebeDaten> GroessterEntwurf()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    GetrStrukturFromString(D->Struktur, "ZRRZRRRZRRR1*1+ZRRR2*2+ZRRR3*3+ZRRR4*4+ZRRR5*5+$");
    if (!D->Struktur.Gueltig) return nullptr;
    D->Struktur.AktDGB = MaxDGB;
    const double Lang = -1.23456789012345e-300;
    TAntriebSteuerung &C = D->Steuerung;
    C.Stellungen = MaxStellungen;
    C.Modus = 3;
    C.KonstanteUebersetzung = false;
    C.Gesetzt = true;
    for (int k = 1; k <= MaxStellungen; ++k) {
        for (TAntriebTabelle *T : {&C.Tabelle1, &C.Tabelle2}) {
            T->Lage[k] = Lang;
            T->Geschw[k] = Lang;
            T->Beschl[k] = Lang;
        }
        C.blkdef[k] = -1;
        C.GSTText[k] = std::string(MaxGSTTextLaenge, 'W');
    }
    D->DateiInfo.Bearbeiter = std::string(64, 'B');
    for (int i = 1; i <= 5; ++i) D->DateiInfo.Vermerk[i] = std::string(64, 'V');
    D->Abmessungen.Gueltig = true;

    TAeussereKraefte &F = D->Kraefte;
    F.Definiert = true;
    F.Stellungen = MaxStellungen;
    F.DGBAnzahl = MaxDGB;
    F.Punkte = 2 * MaxDGB;
    for (int g = 1; g <= MaxDGB; ++g)
        for (int p : {KraftK, KraftS}) {
            TKraftAngriff &A = F.Angriff[g][p];
            A.Gesetzt = true;
            for (int k = 1; k <= MaxStellungen; ++k) A.Betrag[k] = A.Richtung[k] = Lang;
        }

    OptAufgabeRegisterAufbauen(*D);
    TOptimierungsAufgabe &T = D->Aufgabe;
    T.Klasse = 131;
    T.Anzahl = MaxOptVariablen;
    // The linkage offers fewer identifiers than a task may hold: the longest ones are repeated,
    // which the reader accepts.
    std::vector<uint16_t> Ids;
    for (uint16_t Id = 0xFFFF; Id > 0; --Id)
        if (VarRegGueltig(T.Register, Id)) Ids.push_back(Id);
    if (Ids.empty()) return nullptr;
    for (int i = 1; i <= MaxOptVariablen; ++i) {
        const uint16_t Id = Ids[static_cast<size_t>(i - 1) % Ids.size()];
        OptVarIdSetzen(T.Variablen[i], Id);
        OptVarNameSetzen(T.Variablen[i], VarRegKurzname(T.Register, Id));
        OptVarGrenzenSetzen(T.Variablen[i], Lang, -Lang);
    }
    ForderungskatalogKlasseSetzen(T.Katalog, T.Klasse);
    ForderungskatalogAnzahlSetzen(T.Katalog, MaxStellungen);
    for (int t = 0; t <= 7; ++t)
        for (int k = 1; k <= MaxStellungen; ++k) T.Katalog.T[t][k] = Lang;
    T.Katalog.HatDaten = true;
    T.Katalog.MueMinSoll = 89.1234567890123;
    T.Definiert = true;
    return D;
}
