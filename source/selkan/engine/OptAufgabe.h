#pragma once
// Synthesis task of a document: task class, variables with bounds, requirements catalogue,
// required minimum transmission angle and the actual values of the last analysis.
//
// Every record here is flat and holds no reference into itself, so a task is copied by value
// (plain assignment or a byte copy) and the copy shares nothing with its original; the only
// references lead into the owning document (document, bound values, result block).
#include "VarRegister.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TGetriebeDaten;
struct TDGBErgebnis;

constexpr int FoKatStellungenMax = 181;
constexpr int OptVarMax = 250;

// Task classes: 1 … 8 transmission (4 and 8 kept after reading), 128 … 135 guidance with the bits
// 1 = rocker point S, 2 = plane positions, 4 = one common weight.
inline bool KlasseUebertragung(int Klasse) { return Klasse >= 1 && Klasse <= 8; }
inline bool KlasseFuehrung(int Klasse) { return Klasse >= 128 && Klasse <= 135; }

struct TForderungskatalog {
    int16_t Klasse;
    int16_t Anzahl;       // positions 1 … 181
    bool Zurueckgesetzt;  // values discarded by a change of the task kind
    bool HatDaten;
    // T[0], T[2], T[4] prescribed values, T[1], T[3], T[5] their weights, T[6] the prescribed
    // speed of the guided point and T[7] its weight; position k at index k − 1.
    double T[8][FoKatStellungenMax];
    double MueMinSoll;    // degrees, 0 = none
};

struct TIstWerte {
    uint16_t Klasse;
    int32_t Stellungen;
    int32_t AktDGB;
    int32_t DGBTyp;
    const TDGBErgebnis *Ergebnis; // result block of the output group in the document
    bool AnalyseGueltig;
    bool SchieberAbtrieb;         // the output is a path (group types 2, 4, 8)
    bool Gueltig;
    bool FehlerBerechnet;         // both set only by the error measure of the optimisation
    double Fehler;
    double Tabelle[3][FoKatStellungenMax];
    double MueMin;
};

struct TOptimierungsAufgabe {
    uint16_t Klasse;
    uint16_t Anzahl;              // variables, at most 250
    TGetriebeDaten *Dokument;
    TForderungskatalog Katalog;
    TOptVariable Variablen[OptVarMax]; // variable i at index i − 1
    bool Definiert;
    TIstWerte IstWerte;
    bool MueMinSollRestriktEnabled; // not stored in the document file
    TVariablenRegister Register;
};

// Task.
void OptAufgabeInit(TOptimierungsAufgabe &T, TGetriebeDaten *D);
void OptAufgabeClear(TOptimierungsAufgabe &T);
TGetriebeDaten *OptAufgabeDokument(const TOptimierungsAufgabe &T);
int OptAufgabeStellungen(const TOptimierungsAufgabe &T);
bool OptAufgabeDefiniert(const TOptimierungsAufgabe &T);
int OptAufgabeKlasse(const TOptimierungsAufgabe &T);
void OptAufgabeSetModified(TOptimierungsAufgabe &T);
bool OptAufgabeRegisterAufbauen(TOptimierungsAufgabe &T);

// Arrays over the 250 variable slots; slots beyond Anzahl give 0 or empty.
void OptVarUntereSchranken(const TOptimierungsAufgabe &T, double Werte[OptVarMax]);
void OptVarObereSchranken(const TOptimierungsAufgabe &T, double Werte[OptVarMax]);
void OptVarWerte(const TOptimierungsAufgabe &T, double Werte[OptVarMax]);
void OptVarNamenUndIds(const TOptimierungsAufgabe &T, std::string Namen[OptVarMax], uint16_t Ids[OptVarMax]);
int OptVarAnzahl(const TOptimierungsAufgabe &T);
void OptVarSchrankenSetzen(TOptimierungsAufgabe &T, const double Untere[OptVarMax], const double Obere[OptVarMax],
                           bool &Changed);
void OptVarBinden(TOptimierungsAufgabe &T);
void OptVarLoesen(TOptimierungsAufgabe &T);
int OptVarNachStrukturAendern(TOptimierungsAufgabe &T);
void IstwerteUebernehmen(TOptimierungsAufgabe &T);
void ForderungskatalogBezugSetzen(TOptimierungsAufgabe &T, const TGetriebeDaten &D);

// Section ":OptiDat" after its tag line. The reader takes lines from NaechsteZeile (False at the
// end of the file) and fails on anything malformed; the task is then left cleared. The writer
// appends its lines (nothing when the task is not defined).
bool OptiDatLesen(TOptimierungsAufgabe &T, const std::function<bool(std::string &)> &NaechsteZeile);
bool OptiDatSchreiben(const TOptimierungsAufgabe &T, std::vector<std::string> &Zeilen);

// Requirements catalogue.
void ForderungskatalogClear(TForderungskatalog &C);
void ForderungskatalogWerteClear(TForderungskatalog &C);
void ForderungskatalogKlasseSetzen(TForderungskatalog &C, int NeueKlasse);
void ForderungskatalogAnzahlSetzen(TForderungskatalog &C, int n);
int ForderungskatalogAnzahl(const TForderungskatalog &C);
void ForderungskatalogResetFlagClear(TForderungskatalog &C);
void ForderungskatalogSchreiben(const TForderungskatalog &C, std::vector<std::string> &Zeilen);
// One line per position; False when a line is missing or does not read as numbers.
bool ForderungskatalogLesen(TForderungskatalog &C, const std::function<bool(std::string &)> &NaechsteZeile);
// The tables of a position line in file order (T3 and T5 copied from T1 where the class says so).
std::vector<int> ForderungskatalogSpalten(int Klasse);

// Actual values.
void IstWerteInit(TIstWerte &I);
void IstWerteClear(TIstWerte &I);
void IstWerteBerechnen(TOptimierungsAufgabe &T);
bool IstWerteGueltig(const TIstWerte &I);
int IstWerteAnzahl(const TIstWerte &I);
bool IstWerteSchieberAbtrieb(const TIstWerte &I);
const double *IstWerteTabelle1(const TIstWerte &I);
const double *IstWerteTabelle2(const TIstWerte &I);
const double *IstWerteTabelle3(const TIstWerte &I);
