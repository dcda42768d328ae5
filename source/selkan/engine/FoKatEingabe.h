#pragma once
// The requirements catalogue as the catalogue dialog edits it: the working record, the grid
// columns per task class, the tables derived from the common weight, filling and taking back,
// and the weight checks of its OK.
#include <string>
#include <vector>

#include "selkan/engine/OptiAufgabe.h"

struct TGetriebeDaten;

struct TFoKatEingabe {
    int16_t Anzahl = 0;
    int16_t Klasse = 0;
    TGstDoubles Antrieb{};  // drive position of each row
    RangeArray<TGstDoubles, 0, 7> T{};
    bool Linear = false;  // the drive position is a path
};

void FoKatEingabeClear(TFoKatEingabe &E);

// An editable column of the catalogue grid.
struct TFoKatSpalte {
    std::string Kopf;
    int Tabelle = 0;  // T0 … T7
    bool Gewicht = false;
};

// The value columns of a class in grid order (transmission classes all show the columns of 4).
std::vector<TFoKatSpalte> FoKatSpalten(int Klasse);
// "Antr.-Weg" for a path, else "Antr.-Winkel".
std::string FoKatAntriebKopf(bool Linear);

// Tables that follow from others for a class: the common weight W fills the other weights,
// unused tables are 0. Applied on filling and again on taking back.
void FoKatAbgeleiteteTabellen(TFoKatEingabe &E);

// The record from a catalogue and (when given) the document's drive positions.
void FoKatEingabeFuellen(TFoKatEingabe &E, const TForderungskatalog &C, const TGetriebeDaten *D);
// Takes the dialog's values into the catalogue; Zurueckgesetzt is set when anything changed by
// 1e-9 or more, and for a catalogue that had no data yet.
void FoKatEingabeUebernehmen(const TFoKatEingabe &E, TForderungskatalog &C);

// The message of the first weight error, empty when the weights are acceptable.
std::string FoKatWichtungPruefen(const TFoKatEingabe &E);

// The positions of the drive a catalogue dialog shows (count capped at 181).
int FoKatZeilen(const TFoKatEingabe &E);
