#pragma once
// The document file (*.skn): signature, header, drive block, group blocks and the sections
// ":Kin", ":OptiDat", ":GSTTextInfo", closed by ":Ende".
//
// Reading rules where old files leave a choice:
// - Files are read as UTF-8 when valid, else Windows-1252, with CR LF, LF or CR line ends; they
//   are written as Windows-1252 with CR LF. Length cuts count characters.
// - Header keys and block entry names are exact: case counts and "r3 = 5" names "r3 ", which no
//   block knows (the line is skipped). Integers may carry a sign ("+1"); blanks around numbers
//   are ignored. Text after a block header's last ":" and after a table's "]" is ignored.
// - An empty scalar value is skipped; an empty table value continues on the next content line.
// - "_end" entries of law 0 exist only with more than one position, for every drive type.
// - The line after ":GSTTextInfo" that is not "{" is not consumed. A line beginning with ":"
//   ends the texts and is read as the next section. A text that begins with ":" or "\" or is "}"
//   is written with a leading "\", which the reader removes. Lines beyond the 250 text slots
//   are skipped.
#include <string>
#include <string_view>

#include "selkan/engine/GetriebeDaten.h"
#include "shared/SafeFile.h"
#include "shared/TextDatei.h"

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

// The largest document (two cranks, six groups, 181 positions each with a text of 255
// characters, forces on all twelve points, a task of 250 variables) is 216 kB in 5,500 lines of
// at most 255 characters; a file far beyond that is no document.
inline constexpr TTextBounds GetriebeDateiGrenzen{size_t(4) << 20, size_t(64) << 10, size_t(128) << 10};

// Whole files: read through ReadTextLines within GetriebeDateiGrenzen, saved through
// SaveTextLines (temporary file and rename; a failed save keeps the old file).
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
