#pragma once
// The launcher's own pictures, drawn at start: the background (a four-bar linkage with its
// coupler curve over a drawing grid), the logo and the two button glyphs.
#include <QImage>
#include <QSize>

// 1500 x 1000 pixels.
QImage BackgroundPicture();
// 206 x 60 pixels, transparent.
QImage LogoPicture();
// 32 x 32 pixels, transparent: a linkage (SELKAN) and a contour map with a search path (VORTAN).
QImage SelkanGlyph();
QImage VortanGlyph();

// The picture scaled to Size (smoothly); a null image for an empty size.
QImage ScaleBackground(const QImage &Picture, QSize Size);
