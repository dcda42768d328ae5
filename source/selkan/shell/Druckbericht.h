#pragma once
// The text report of a document: the print selection's rules, the report file with its
// sections, the synthesis-task sections and the pole table of one position. Lines are UTF-8 in
// memory and saved as Windows-1252 with CR LF.
#include <array>
#include <string>
#include <vector>

class TTextSchreiber;
struct TGetriebeDaten;
struct TPolTabelle;

struct TDruckBox {
    bool Enabled = false;
    bool Checked = false;
};

// The check boxes of the print selection and the rules between them.
struct TDruckAuswahl {
    enum { SeiteEingabeAnalyse = 0, SeiteOptimierung = 1 };
    int Seite = SeiteEingabeAnalyse;
    bool Analysiert = false;
    int Gruppen = 0;
    TDruckBox EinWerte, AnaWerte, Koord, Geschw, Beschl, Abtr;
    std::array<TDruckBox, 6> DGB;
    // "Syntheseaufgabe", "Forderungskatalog/ Übertragungswinkel", "Variablenvektor", "Schranken".
    std::array<TDruckBox, 4> Aufgabe;
    bool AufgabeLabelEnabled = false;

    // A: analysed, n groups, g output group, whether a task is defined.
    void Vorbereiten(bool A, int n, int g, bool AufgabeDefiniert);
    void Vorbereiten(const TGetriebeDaten &D);
    // Whether the showing page chooses something to write.
    bool AbschnittGewaehlt() const;
    void AllesMarkieren();
    void AllesLoeschen();
};

// Writes the chosen sections of the showing page, after the comment block when Kommentar holds
// text (lines split at line breaks). False when a line could not be written.
bool DruckberichtSchreiben(const TGetriebeDaten &D, const TDruckAuswahl &A, const std::string &Kommentar,
                           TTextSchreiber &F);
// The whole report file, saved safely. False for an empty name or a failed write.
bool DruckdateiErstellen(const std::string &FileName, const TGetriebeDaten &D, const TDruckAuswahl &A,
                         const std::string &Kommentar);

bool SynthAufgabeDrucken(TTextSchreiber &F, const TGetriebeDaten &D);
bool ForderungskatalogDrucken(TTextSchreiber &F, const TGetriebeDaten &D);
bool VarVektorDrucken(TTextSchreiber &F, const TGetriebeDaten &D);
bool SchrankenDrucken(TTextSchreiber &F, const TGetriebeDaten &D);

bool PolTabelleSchreiben(TTextSchreiber &F, const TPolTabelle &T, int Position);
// False for an empty name or a file that could not be written.
bool PolTabelleDrucken(const std::string &FileName, const TPolTabelle &T, int Position);

// Text helpers of the report: width counts characters, not bytes.
std::string LinksBuendig(const std::string &S, int Breite);   // pads, never cuts
std::string RechtsBuendig(const std::string &S, int Breite);  // pads, never cuts
std::string FestText(double V, int Breite, int Stellen);      // "%Breite.Stellenf" with "."
