#pragma once
// Where the labels of a dimension drawing go: as near to the place wished for as they can stand
// without touching a drawn shape or another label, near what they name and inside the picture.
// Picture pixels, y downwards.
#include <cstdint>
#include <span>
#include <vector>

struct TBildPunkt {
    double x = 0, y = 0;
};

struct TBildRechteck {
    double Links = 0, Oben = 0, Rechts = 0, Unten = 0;
    TBildRechteck Verschoben(double dx, double dy) const { return {Links + dx, Oben + dy, Rechts + dx, Unten + dy}; }
    bool operator==(const TBildRechteck &) const = default;
};

// A drawn shape: a stroke between two points, a circle (a joint, a circled link number) or a
// filled convex polygon (a slider block, the triangle of a pivot).
struct TBildForm {
    enum TArt : uint8_t { Strich, Kreis, Flaeche };
    TArt Art = Strich;
    std::vector<TBildPunkt> Punkte;  // Strich: both ends; Kreis: the centre; Flaeche: the corners in order
    double Mass = 0;                 // Strich: half the line width; Kreis: the radius; Flaeche: half its outline's width
};

// The distance between the box and the shape; 0 when they overlap.
double BildAbstand(const TBildForm &F, const TBildRechteck &R);

// A label of a picture: where it is wished and which shapes it names (indices into the shapes). A
// circled link number stands on its link: its centre on the first shape named when that is a line,
// its box inside it, off its outline, when it is a block (close beside it, clear of it, only where
// the block has no room); it may cover the other shapes it names.
struct TBeschriftung {
    TBildRechteck Wunsch;
    std::vector<int> Bezug;
    bool AufBezug = false;
};

struct TPlatzRegeln {
    double Abstand = 2;   // from every shape; above 0
    double Luecke = 6;    // between two labels, so that none reads as part of another
    double Naehe = 10;    // farthest a label beside what it names stands from it
    int Reichweite = 30;  // farthest a label moves from its wish, in whole pixels
};

// Where the labels of a whole picture stand. A label free where it is wished stays there (in the
// order given); each of the others then takes, in order, the free place nearest to its wish (ties:
// upwards first, then to the left) that keeps it near what it names, or its wish when nothing
// within reach is. Free means inside Rahmen, Abstand away from every shape it may not cover and
// Luecke away from every label placed.
std::vector<TBildRechteck> BeschriftungenPlatzieren(std::span<const TBeschriftung> Texte,
                                                    std::span<const TBildForm> Formen, const TBildRechteck &Rahmen,
                                                    const TPlatzRegeln &Regeln);
