#pragma once
// The synthesis task of a document: varied values with bounds, the requirements catalogue and
// the actual values of the last analysis.
#include <cstdint>
#include <string>

#include "ModellKonstanten.h"
#include "VariablenRegister.h"

class TTextLeser;
class TTextSchreiber;
struct TGetriebeDaten;
struct TDGBErgebnis;
struct TOptimierungsAufgabe;

constexpr int MaxOptVariablen = 250;

struct TForderungskatalog {
    int16_t Klasse = 0;
    int16_t Anzahl = 0;
    bool Zurueckgesetzt = false;
    bool HatDaten = false;
    RangeArray<TGstDoubles, 0, 7> T{};  // T0 … T7
    double MueMinSoll = 0;
};

struct TIstWerte {
    TOptimierungsAufgabe *Aufgabe = nullptr;
    TGetriebeDaten *Dokument = nullptr;
    uint16_t Klasse = 0;
    int32_t Stellungen = 0;
    int32_t AktDGB = 0;
    int32_t DGBTyp = 0;
    const TDGBErgebnis *Ergebnis = nullptr;
    bool AnalyseGueltig = false;
    bool SchieberAbtrieb = false;
    bool Gueltig = false;
    bool FehlerBerechnet = false;
    double Fehler = 0;
    RangeArray<TGstDoubles, 1, 3> Tabelle{};
    double MueMin = 0;
};

// The task's variable registry is the embedded Register (no separate reference).
struct TOptimierungsAufgabe {
    uint16_t Klasse = 0;
    uint16_t Anzahl = 0;
    TGetriebeDaten *Dokument = nullptr;
    TForderungskatalog Katalog;
    RangeArray<TOptVariable, 1, MaxOptVariablen> Variablen;
    bool Definiert = false;
    TIstWerte IstWerte;
    bool MueMinSollRestriktEnabled = false;
    TVariablenRegister Register;
};

void OptAufgabeInit(TOptimierungsAufgabe &T, TGetriebeDaten *Dokument);
void OptAufgabeClear(TOptimierungsAufgabe &T);

// The section ":OptiDat" after its tag line.
bool OptiDatLesen(TOptimierungsAufgabe &T, TTextLeser &Datei);
bool OptiDatSchreiben(const TOptimierungsAufgabe &T, TTextSchreiber &Datei);
