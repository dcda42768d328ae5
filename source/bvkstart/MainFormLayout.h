#pragma once
// Placement of the launcher window's components, as one function of the client size and the
// sizes that the components bring along. No widgets: the window only applies the result.
#include <QPoint>
#include <QRect>
#include <QSize>

struct TMainFormLayoutInput {
    QSize Client;      // client width and height
    QSize Picture;     // unscaled background picture
    QSize Logo;        // logo size (stretched to it)
    int FakHeight = 0; // height of the first header label
    int TitleHeight = 0;
    QSize Button;      // size of both start buttons
};

struct TMainFormLayout {
    QRect Background; // the picture scaled to cover the client area, proportions kept
    QRect Logo;
    QRect LinieOben;
    QRect LinieUnten;
    QPoint Fak;
    QPoint Inst;
    QRect Title;
    QRect StartSelkan;
    QRect StartVortan;
};

// The resize rules of the launcher window. Never divides by an empty size: an empty client or
// picture gives an empty background rectangle; widths below zero become zero.
TMainFormLayout MainFormLayout(const TMainFormLayoutInput &In);
