#pragma once
// The launcher's own pictures, drawn at start: the background (a four-bar linkage with its
// coupler curve over a drawing grid) and the logo; the button glyphs are the programs' symbols.
#include <QImage>
#include <QSize>

#include "shared/ui/ProgrammSymbole.h"

// 1500 x 1000 pixels.
QImage BackgroundPicture();
// 206 x 60 pixels, transparent.
QImage LogoPicture();

// The picture scaled to Size (smoothly); a null image for an empty size.
QImage ScaleBackground(const QImage &Picture, QSize Size);
