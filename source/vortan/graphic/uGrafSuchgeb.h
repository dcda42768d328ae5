#pragma once
// The run's search box and step line over a plot: drawn by inverting the pixels, so that a second
// drawing removes them again.
#include "vortan/graphic/WCGraphic.h"

struct TGrafPunkt {
    double X = 0, Y = 0;
};

struct TGrafSuchgebiet {
    TGrafPunkt A{-1, -1};
    TGrafPunkt B{1, 1};
    bool Shown = false;
    bool Valid = false;
};

// A = (-1, -1), B = (1, 1), neither shown nor valid.
void GrafSuchgebietInit(TGrafSuchgebiet &G);
// Draws (or removes) the figure when Valid, with a white one-pixel pen, and flips Shown.
void GrafSuchgebietToggleBox(TGrafSuchgebiet &G, TWCGraphic &WC);
void GrafSuchgebietToggleLine(TGrafSuchgebiet &G, TWCGraphic &WC);
// After the picture was repainted: draws the figure again when Valid and Shown; Shown stays set.
void GrafSuchgebietRedrawBox(TGrafSuchgebiet &G, TWCGraphic &WC);
void GrafSuchgebietRedrawLine(TGrafSuchgebiet &G, TWCGraphic &WC);
