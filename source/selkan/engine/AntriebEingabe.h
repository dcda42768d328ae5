#pragma once
// The drive control input without windows: the working record of the value grid, the block
// codes check, the even distribution of values in a column and the chain of the drive control
// step, which asks through TAntriebDialoge.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "selkan/engine/AntriebSteuerung.h"

using TGstTexte = RangeArray<std::string, 1, MaxGSTText>;

// The working record of the value grid.
struct TAntriebsgroessenEingabe {
    int32_t Anzahl = 0;
    TGstDoubles Lage{};
    TGstDoubles Geschw{};
    TGstDoubles Beschl{};
    TGstInts Block{};
    TGstTexte Text;
    int32_t Antrieb = 1;  // 1 or 2
    bool Linear = false;
};

void AntriebsgroessenEingabeInit(TAntriebsgroessenEingabe &E);
// Values, code and text up to the count; the defaults (0, 1.0, 0, 0, "") beyond it.
void AntriebsgroessenEingabeCopy(TAntriebsgroessenEingabe &Dest, const TAntriebsgroessenEingabe &Src);
// Linear drives: types 2, 4 and 5.
bool AntriebLinear(int Antrieb);
// Fills E from a drive table, the block codes and the texts of the document being edited.
void AntriebsgroessenLaden(TAntriebsgroessenEingabe &E, const TAntriebTabelle &T, const TGstInts &Block,
                           const TGstTexte &Texte, int n, int Nummer, int Antrieb);
// Copies the table and codes back for all positions, the texts for positions 1 … count only.
void AntriebsgroessenZurueck(const TAntriebsgroessenEingabe &E, TAntriebTabelle &T, TGstInts &Block,
                             TGstTexte &Texte);

// Valid: every code 0 or one of 1 … m without gaps, each used at least twice. Negative codes
// are invalid.
bool BlockCodesGueltig(const TGstInts &Block, int n);

// An even distribution between two rows of a column.
struct TVerteilung {
    int VonZeile = 1, BisZeile = 1;
    double VonWert = 0, BisWert = 0;
};
// The row number of the range dialog: an integer clamped into 1 … n; false for text that is no
// integer.
bool VerteilZeileLesen(std::string_view Text, int n, int &Zeile);
// Reads the two rows and values the range dialog returned; false when a row number is no integer
// or a value does not parse (the distribution is then cancelled).
bool VerteilungLesen(std::string_view VonZeile, std::string_view VonWert, std::string_view BisZeile,
                     std::string_view BisWert, int n, TVerteilung &V);
// The rows and their values, FromRow first (rows swapped with their values when To < From);
// empty when both rows are equal.
std::vector<std::pair<int, double>> VerteilungWerte(const TVerteilung &V);

class TAntriebDialoge {
public:
    virtual ~TAntriebDialoge() = default;
    // On OK writes Modus, KonstanteUebersetzung and C.Stellungen.
    virtual bool Antriebssteuerung(uint8_t &Modus, int Antrieb, bool &KonstanteUebersetzung,
                                   TAntriebSteuerung &C) = 0;
    virtual bool Antriebspolynom(double &Intervall, double &Lage, double &Geschw, double &Beschl,
                                 int Antrieb) = 0;
    virtual bool KonstanteUebersetzung(double &Startwinkel, double &Uebersetzung) = 0;
    // The value grid on a filled working record.
    virtual bool Antriebsgroessen(TAntriebsgroessenEingabe &E) = 0;
};

// The drive control step on C for drive type Antrieb. Texte are the per-position texts of the
// document being edited: a confirmed value grid writes its texts there at once (and into C).
bool AntriebSteuerungBearbeiten(TAntriebSteuerung &C, int Antrieb, TAntriebDialoge &Dlg, TGstTexte *Texte);
