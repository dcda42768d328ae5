#pragma once
// One linkage document: everything its file holds, the analysis results over all positions,
// the instantaneous poles and the synthesis task.
#include <cstdint>
#include <memory>
#include <string>

#include "selkan/engine/Abmessungen.h"
#include "selkan/engine/AeussereKraefte.h"
#include "selkan/engine/AnalyseDaten.h"
#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetrStruktur.h"
#include "selkan/engine/GrafikOptionen.h"
#include "selkan/engine/ModellKonstanten.h"
#include "selkan/engine/OptiAufgabe.h"
#include "selkan/engine/PolTabelle.h"

constexpr int MaxDateiInfoLaenge = 64;

struct TDateiInfo {
    std::string Bearbeiter;
    RangeArray<std::string, 1, 5> Vermerk;  // Vermerk1 … Vermerk5
};

// Display settings of the schematic, per document.
struct TAnalyseOptionen {
    // [kind 1 … 6][element 0 drive, 1 … 6 groups]; bits 0, 1, 2 = the element's three points.
    RangeArray<RangeArray<uint8_t, 0, MaxDGB>, 1, 6> Anzeige{};
    double GeschwMassstab = 1.0;  // s
    double BeschlMassstab = 1.0;  // s²
    double KraftMassstab = 1.0;   // mm/N
    double Faktor = 20.0;
    RangeArray<bool, 1, 10> GrafikOptionen{};
    RangeArray<uint8_t, 1, MaxPolPaare> PolAuswahl{};
    uint8_t KoordinatenModus = 0;  // 0 … 3
};

// A value: a copy holds copies of every part, its own result and pole blocks included, and
// refers to nothing of its original. Parts that need another part of the record are handed
// the record where they are used.
struct TGetriebeDaten {
    TAeussereKraefte Kraefte;
    TAnalyseOptionen Optionen;
    std::string DateiName;
    TDateiInfo DateiInfo;
    TGetriebeStruktur Struktur;
    TAntriebSteuerung Steuerung;
    TAbmessungen Abmessungen;
    bool DatenGueltig = false;
    bool Geaendert = false;
    bool AnalyseGueltig = false;
    bool PoleVollstaendig = false;
    TAnalyseDaten Analyse;
    TPolTabelle Pole;
    TOptimierungsAufgabe Aufgabe;
};

// A zero-filled record with its blocks allocated; nullptr when an allocation failed.
// Not yet cleared: the owner calls GetriebeDatenClear before use.
std::unique_ptr<TGetriebeDaten> GetriebeDatenNew();
bool GetriebeDatenInit(TGetriebeDaten &D);
// Resets to an empty document. The display options take a copy of Programm, the program-wide
// graphics options (their defaults when none are given).
void GetriebeDatenClear(TGetriebeDaten &D, const TGrafikOptionen *Programm = nullptr);
void GetriebeDatenDone(TGetriebeDaten &D);
void GetriebeDatenDispose(std::unique_ptr<TGetriebeDaten> &D);

// Copies the document parts (forces, display options, file name and information, structure,
// drive control with its texts, dimensions, state flags, task) but not the result and pole
// blocks.
void GetriebeDatenInhaltCopy(TGetriebeDaten &Dest, const TGetriebeDaten &Src);

void AnalyseOptionenInit(TAnalyseOptionen &O, const TGrafikOptionen *Programm = nullptr);
void AnalyseOptionenMaskieren(TAnalyseOptionen &O, const TGetriebeStruktur &S);
