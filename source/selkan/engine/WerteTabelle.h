#pragma once
// Value tables of the result windows: a title, one row per position and up to five columns of
// per-position values, the builders that fill them from a document, the text table written for
// printing, and the lines of the two pole windows.
#include <string>
#include <vector>

#include "selkan/engine/ModellKonstanten.h"

class TTextSchreiber;
struct TGetriebeDaten;
struct TOptimierungsAufgabe;
struct TPolTabelle;

// Does not own the data it shows: the columns refer into the document.
class TTabelleV1 {
public:
    static constexpr int MaxSpalten = 5;
    TTabelleV1(std::string Title, int Rows) : FTitle(std::move(Title)), FRows(Rows) {}

    // The new column count; 0 when Data or Header is missing or the table is full.
    int AddColumn(const TGstDoubles *Data, const std::string &Header);
    // Column 1 … Columns(); outside that range no data and an empty header.
    void GetColumn(int Index, const TGstDoubles *&Data, std::string &Header) const;
    const std::string &GetTitle() const { return FTitle; }
    int Rows() const { return FRows; }
    int Columns() const { return static_cast<int>(FSpalten.size()); }

private:
    struct TSpalte {
        const TGstDoubles *Data;
        std::string Header;
    };
    std::string FTitle;
    int FRows;
    std::vector<TSpalte> FSpalten;
};

// Header parts: the name before the first "|", the unit up to a further "|"; a header without
// "|" is its own unit.
std::string TabellenKopfName(const std::string &Header);
std::string TabellenKopfEinheit(const std::string &Header);

// The table builders of the document window. Drive columns come first (not for the drive
// quantities and the actual values).
TTabelleV1 TabelleUeGroessen(const TGetriebeDaten &D, int k);
// The smallest transmission angle of output group k over the positions and its position (the
// first of equal ones); GST 0 without positions.
void UeGroessenMueMin(const TGetriebeDaten &D, int k, double &MinWinkel, int &GST);
TTabelleV1 TabelleAntriebsgroessen(const TGetriebeDaten &D, int Antrieb);
TTabelleV1 TabelleAntriebPunkt(const TGetriebeDaten &D, int Art, int Antrieb);
TTabelleV1 TabelleDGBPunkt(const TGetriebeDaten &D, int i, int Art);
TTabelleV1 TabelleDGBLage(const TGetriebeDaten &D, int i, int Art);
TTabelleV1 TabelleAntriebskraft(const TGetriebeDaten &D);
// Rows 0 for the classes that have no actual values.
TTabelleV1 TabelleIstWerte(const TOptimierungsAufgabe &T);
// The guidance-quantity table of quantity q (0 … 2) and point code (1, 2, 3, 16 i + 1 … 3).
TTabelleV1 TabelleFuehrungsgroessen(const TGetriebeDaten &D, int q, int PunktCode);

// "Minimaler Übertragungswinkel:  12.3°  in GST = 4" (with "." whatever the locale).
std::string MinWinkelText(double MinWinkel, int GST);
// The cells of the table window: row k (1-based), the column values joined by "|".
std::string TabellenZeile(const TTabelleV1 &T, int k);

// The text table. False when a line could not be written.
bool WertetabelleSchreiben(TTextSchreiber &F, const TTabelleV1 &T);
// False without a name or when the file could not be written in full.
bool WertetabelleDrucken(const std::string &FileName, const TTabelleV1 *T);

// Lines of the pole coordinates window (defined poles in pair order) and of the pole sequence
// window (constructed poles in their construction order); fields joined by "|".
std::vector<std::string> MomentanPolZeilen(const TPolTabelle &T, int Position);
std::vector<std::string> PolFolgeZeilen(const TPolTabelle &T, int Position);

// Animation of the schematic: the position after a tick at Position of N positions. Backward is
// turned at the ends unless the direction is kept; Stop tells that the animation ends there.
struct TAnimSchritt {
    int Position = 1;
    bool Backward = false;
    bool Stop = false;
};
TAnimSchritt AnimationsSchritt(int Position, int N, bool Backward, bool RichtungBeibehalten,
                               bool StoppAmEnde);
// A step of the step buttons: wraps around at both ends.
int StellungSchritt(int Position, int N, bool Backward);
