/*
 * Keeps a plot's search box or step line on screen by XOR drawing. A toggle draws or erases the
 * figure and flips Shown. A redraw puts the figure back after a repaint and leaves Shown as it is.
 */
#include "vortan/graphic/uGrafSuchgeb.h"

void GrafSuchgebietInit(TGrafSuchgebiet &G)
{
    G = TGrafSuchgebiet{};
}

void GrafSuchgebietToggleBox(TGrafSuchgebiet &G, TWCGraphic &WC)
{
    if (G.Valid)
        WCRectXor(WC, G.A.X, G.A.Y, G.B.X, G.B.Y);
    G.Shown = !G.Shown;
}

void GrafSuchgebietToggleLine(TGrafSuchgebiet &G, TWCGraphic &WC)
{
    if (G.Valid)
        WCLineXor(WC, G.A.X, G.A.Y, G.B.X, G.B.Y);
    G.Shown = !G.Shown;
}

void GrafSuchgebietRedrawBox(TGrafSuchgebiet &G, TWCGraphic &WC)
{
    // Only for a picture the repaint cleared: a figure still on screen would be erased instead.
    if (G.Valid && G.Shown)
        WCRectXor(WC, G.A.X, G.A.Y, G.B.X, G.B.Y);
}

void GrafSuchgebietRedrawLine(TGrafSuchgebiet &G, TWCGraphic &WC)
{
    if (G.Valid && G.Shown)
        WCLineXor(WC, G.A.X, G.A.Y, G.B.X, G.B.Y);
}
