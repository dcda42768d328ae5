#pragma once
// Where the labels of a dimension drawing go: as near to the place wished for as they can stand
// without touching a drawn shape or a label placed before, and inside the picture. Picture pixels,
// y downwards.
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

// The box of a label that would stand at Wunsch: Wunsch itself when it is free, else the free box
// nearest to it, shifted by whole pixels at most Reichweite far (ties: upwards first, then to the
// left). Free means inside Rahmen and at least Abstand (above 0) away from every shape and every
// box of Belegt. Wunsch when nothing within reach is free.
TBildRechteck BeschriftungPlatzieren(const TBildRechteck &Wunsch, std::span<const TBildForm> Formen,
                                     std::span<const TBildRechteck> Belegt, const TBildRechteck &Rahmen, double Abstand,
                                     int Reichweite);
