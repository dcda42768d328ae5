#pragma once
// Kinematic analysis of a linkage over all positions of its drive control, one element (the
// drive or one group) per step, so that a progress window can keep the interface alive.
#include <functional>
#include <string>

#include "selkan/engine/AnalyseDaten.h"

struct TGetriebeDaten;

// One element in one position. Code 0 on success; a failed element writes nothing. Without
// Betraege the magnitudes and directions of velocity and acceleration are left out.
void AntriebAnalyse(TAntriebErgebnis &Block, int k, int &Code, bool Betraege = true);
void DGBAnalyse(TDGBErgebnis &Block, int k, int &Code, bool Betraege = true);
// Loads the group's inputs at position k and at its plane-angle reference position.
void DGBEingangLaden(TDGBErgebnis &Block, int k);
// The point table of an input point code; nullptr for 0 or an unknown code.
TPunktTabelle *PunktTabelle(TAnalyseDaten &R, int Code);

// PolAnalyse is the program-wide pole switch of the calling program; the engine keeps no
// global state, so the caller hands it to every step.
void AnalyseVorbereiten(TGetriebeDaten &D, TAnalyseUmfang Umfang = TAnalyseUmfang::Vollstaendig);
void AnalyseSchritt(TGetriebeDaten &D, bool PolAnalyse = false);
// Called after every step of a run with the record; false stops the run after that step.
using TAnalyseWeiter = std::function<bool(const TGetriebeDaten &)>;
// The steps of a prepared run until it is done or Weiter says stop.
void AnalyseSchritte(TGetriebeDaten &D, bool PolAnalyse, const TAnalyseWeiter &Weiter);
// The whole run (only for valid data): prepare, steps, then the poles' completeness and the
// task's actual values. A stopped run leaves invalid results.
void AnalyseAusfuehren(TGetriebeDaten &D, bool PolAnalyse = false,
                       TAnalyseUmfang Umfang = TAnalyseUmfang::Vollstaendig, const TAnalyseWeiter &Weiter = {});
// Completes a finished run of the scope Kinematik: the transmission angles and the magnitudes
// and directions of every table the run wrote, and after a run without errors their continuous
// directions and maxima, exactly as a full run has them. Nothing for a full run.
void AnalyseBetraegeBerechnen(TGetriebeDaten &D);
bool StellungAnalysiert(const TGetriebeDaten &D, int k);
std::string AnalyseFehlerText(int Code);

// Angle table made continuous over positions 1 ... n, the first value in [0, 360).
void WinkelStetig(TGstDoubles &W, int n);
