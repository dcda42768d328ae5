#pragma once
// Plain-text listings of a linkage for the printed reports: structure, drive control,
// dimensions and the result tables of a group.
#include <string>

#include "selkan/engine/Abmessungen.h"
#include "selkan/engine/AnalyseDaten.h"
#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetrStruktur.h"

class TTextSchreiber;
struct TGetriebeDaten;

// Number cell: fixed point with four decimals; from a magnitude of 100000 on the exponent form
// "d.ddddddE+ee" (width 13 with its sign place); leading blanks removed. A value that rounds
// to zero is "0.0000".
std::string FloatToTableText(double Wert);

// Each returns False when a line could not be written.
bool GetrStrukturAusgabe(const TGetriebeStruktur &S, TTextSchreiber &F);
bool AntriebSteuerungAusgabe(const TAntriebSteuerung &C, TTextSchreiber &F, int Antrieb);
bool AbmessungenAusgabe(const TAbmessungen &D, const TGetriebeStruktur &S, TTextSchreiber &F);
// Kind 0 coordinates and plane angles of K and S, 1 velocities, 2 accelerations, 3 output.
bool ErgebnisTabelle(const TAnalyseDaten &Ergebnis, TTextSchreiber &F, int Art, const TGetriebeStruktur &S,
                     int Gruppe);
// Kind 0: structure, drive control, dimensions; kinds 1 ... 4: result table 0 ... 3 of Gruppe.
bool GetriebeDatenAusgabe(const TGetriebeDaten &D, TTextSchreiber &F, int Art, int Gruppe);
