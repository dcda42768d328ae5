#pragma once
// The document file (*.skn): signature, header, drive block, group blocks and the sections
// ":Kin", ":OptiDat", ":GSTTextInfo", closed by ":Ende".
#include <string>
#include <string_view>

#include "GetriebeDaten.h"
#include "TextDatei.h"

// The transient header record.
struct TDateiKopf {
    std::string Version;
    std::string Datum;
    std::string Zeit;
    TDateiInfo *Info = nullptr;
    std::string Struktur;
    int32_t Stellungen = 1;
    char Steuerung = '0';
    int32_t AktDGB = 1;
    double Intervall = 1.0;
    bool Polynom = false;
    bool KonstanteUebersetzung = false;
};

// Reads an opened file into D. On failure D is left exactly as it was; on success it holds the
// file's document (cleared first when Clear is set, else read over the old contents).
bool GetriebeDatenLesen(TGetriebeDaten &D, TTextLeser &Datei, bool Clear,
                        const TGrafikOptionen *Programm = nullptr);
bool GetriebeDatenSchreiben(const TGetriebeDaten &D, TTextSchreiber &Datei);

// Whole files: read through ReadTextLines, saved through SaveTextLines (temporary file and
// rename; a failed save keeps the old file).
bool GetriebeDatenLaden(TGetriebeDaten &D, const std::string &Pfad, bool Clear,
                        const TGrafikOptionen *Programm = nullptr);
bool GetriebeDatenSpeichern(const TGetriebeDaten &D, const std::string &Pfad);

// File version 1 ("SELKAN34"), 2 ("SELKAN40"), 3 ("SELKAN41"); 0 when unknown or at the end.
int DateiKennungLesen(TTextLeser &Datei);
bool DateiKennungSchreiben(TTextSchreiber &Datei);
bool DateiKopfLesen(TDateiKopf &Kopf, TTextLeser &Datei);
bool DateiKopfSchreiben(const TGetriebeDaten &D, TTextSchreiber &Datei);
bool GSTTextInfoLesen(TAntriebSteuerung &C, TTextLeser &Datei);
bool GSTTextInfoSchreiben(const TAntriebSteuerung &C, TTextSchreiber &Datei);
