#pragma once
// The synthesis task of a document: varied values with bounds, the requirements catalogue and
// the actual values of the last analysis.
#include <cstdint>
#include <string>

#include "selkan/engine/ModellKonstanten.h"
#include "selkan/engine/VariablenRegister.h"

class TTextLeser;
class TTextSchreiber;
struct TGetriebeDaten;
struct TDGBErgebnis;

constexpr int MaxOptVariablen = 250;

// Task classes: 1 … 8 transmission (only 4 and 8 are kept after reading; 5 … 8 measure the output
// from its smallest value), 128 … 135 guidance with the bits 1 = rocker point S instead of the
// coupler point K, 2 = plane positions, 4 = one common weight.
inline bool KlasseUebertragung(int Klasse) { return Klasse >= 1 && Klasse <= 8; }
inline bool KlasseFuehrung(int Klasse) { return Klasse >= 128 && Klasse <= 135; }

struct TForderungskatalog {
    int16_t Klasse = 0;
    int16_t Anzahl = 0;
    bool Zurueckgesetzt = false;
    bool HatDaten = false;
    // T0, T2, T4 prescribed values, T1, T3, T5 their weights, T6 the prescribed speed of the
    // guided point and T7 its weight.
    RangeArray<TGstDoubles, 0, 7> T{};
    double MueMinSoll = 0;
};

// The actual values of the task of a document; the result block they were taken from is the
// document's block of group AktDGB (IstWerteErgebnis).
struct TIstWerte {
    uint16_t Klasse = 0;
    int32_t Stellungen = 0;
    int32_t AktDGB = 0;
    int32_t DGBTyp = 0;
    bool AnalyseGueltig = false;
    bool SchieberAbtrieb = false;  // the output is a path (group types 2, 4, 8)
    bool Gueltig = false;
    bool FehlerBerechnet = false;  // both set only by the error measure of the optimisation
    double Fehler = 0;
    RangeArray<TGstDoubles, 1, 3> Tabelle{};
    double MueMin = 0;
};

// The task of a document (its last part) is a plain value: the registry is embedded, variables
// name their document values by identifier, and whatever needs the document (its positions,
// structure, values or analysis) takes it as a parameter. A copy shares nothing with its original.
struct TOptimierungsAufgabe {
    uint16_t Klasse = 0;
    uint16_t Anzahl = 0;
    TForderungskatalog Katalog;
    RangeArray<TOptVariable, 1, MaxOptVariablen> Variablen;
    bool Definiert = false;
    TIstWerte IstWerte;
    bool MueMinSollRestriktEnabled = false;
    TVariablenRegister Register;
};

void OptAufgabeInit(TOptimierungsAufgabe &T);
// No class, no variables, catalogue and actual values cleared, not defined.
void OptAufgabeClear(TOptimierungsAufgabe &T);
int OptAufgabeStellungen(const TGetriebeDaten &D);  // the document's positions
bool OptAufgabeDefiniert(const TOptimierungsAufgabe &T);
int OptAufgabeKlasse(const TOptimierungsAufgabe &T);
void OptAufgabeSetModified(TGetriebeDaten &D);
// The registry of D's task for D's structure and drive control.
bool OptAufgabeRegisterAufbauen(TGetriebeDaten &D);

// Arrays over the 250 variable slots; slots beyond Anzahl give 0 or "".
using TOptVarDoubles = RangeArray<double, 1, MaxOptVariablen>;
void OptVarUntereSchranken(const TOptimierungsAufgabe &T, TOptVarDoubles &Werte);
void OptVarObereSchranken(const TOptimierungsAufgabe &T, TOptVarDoubles &Werte);
void OptVarWerte(const TOptimierungsAufgabe &T, const TGetriebeDaten &D, TOptVarDoubles &Werte);
void OptVarNamenUndIds(const TOptimierungsAufgabe &T, RangeArray<std::string, 1, MaxOptVariablen> &Namen,
                       RangeArray<uint16_t, 1, MaxOptVariablen> &Ids);
int OptVarAnzahl(const TOptimierungsAufgabe &T);  // Anzahl when defined, else 0
// A bound changes only when it differs from the new value by 1e-9 or more; Changed is then set.
void OptVarSchrankenSetzen(TOptimierungsAufgabe &T, const TOptVarDoubles &Untere, const TOptVarDoubles &Obere,
                           bool &Changed);
void OptVarBinden(TOptimierungsAufgabe &T);
void OptVarLoesen(TOptimierungsAufgabe &T);
// After the registry was rebuilt: keeps the variables it still names, in order; returns the
// number dropped.
int OptVarNachStrukturAendern(TOptimierungsAufgabe &T);
void IstwerteUebernehmen(TOptimierungsAufgabe &T);
void ForderungskatalogBezugSetzen(TOptimierungsAufgabe &T, const TGetriebeDaten &D);

// The section ":OptiDat" of a document with Stellungen positions. The reader starts after its tag
// line and fails on anything malformed, leaving the task cleared; the writer writes the tag line
// and the section, nothing when the task is not defined.
bool OptiDatLesen(TOptimierungsAufgabe &T, TTextLeser &Datei, int Stellungen);
bool OptiDatSchreiben(const TOptimierungsAufgabe &T, TTextSchreiber &Datei, int Stellungen);

// Requirements catalogue.
void ForderungskatalogClear(TForderungskatalog &C);
void ForderungskatalogWerteClear(TForderungskatalog &C);
void ForderungskatalogKlasseSetzen(TForderungskatalog &C, int NeueKlasse);
void ForderungskatalogAnzahlSetzen(TForderungskatalog &C, int n);
int ForderungskatalogAnzahl(const TForderungskatalog &C);
void ForderungskatalogResetFlagClear(TForderungskatalog &C);
bool ForderungskatalogSchreiben(const TForderungskatalog &C, TTextSchreiber &Datei);
// One line per position; False when a line is missing or does not read as numbers.
bool ForderungskatalogLesen(TForderungskatalog &C, TTextLeser &Datei);
// The tables of a position line in file order for a class; n is the number of them.
int ForderungskatalogSpalten(int Klasse, int Spalten[8]);

// Actual values.
void IstWerteInit(TIstWerte &I);
void IstWerteClear(TIstWerte &I);
// The actual values of D's task from D's analysis.
void IstWerteBerechnen(TGetriebeDaten &D);
// The result block of D the valid values I were taken from; nullptr when there is none.
const TDGBErgebnis *IstWerteErgebnis(const TIstWerte &I, const TGetriebeDaten &D);
bool IstWerteGueltig(const TIstWerte &I);
int IstWerteAnzahl(const TIstWerte &I);  // positions when valid, else 0
bool IstWerteSchieberAbtrieb(const TIstWerte &I);
const TGstDoubles &IstWerteTabelle1(const TIstWerte &I);
const TGstDoubles &IstWerteTabelle2(const TIstWerte &I);
const TGstDoubles &IstWerteTabelle3(const TIstWerte &I);
