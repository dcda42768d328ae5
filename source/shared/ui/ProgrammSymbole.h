// The programs' symbols: the launcher's button glyphs and the window icon of each program.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>

class QPainter;

// A transparent picture of W x H painted by Malen with antialiasing.
QImage TransparentPicture(int W, int H, const std::function<void(QPainter &)> &Malen);

// 32 x 32 pixels, transparent: a linkage (SELKAN) and a contour map with a search path (VORTAN).
// Drawn in white and colours for a dark ground.
QImage SelkanGlyph();
QImage VortanGlyph();

// The window icon of a program by its application name ("SELKANW", "VORTANW", "TSUVIEW",
// "BVKSTART"): its glyph on a dark rounded square, so that it reads on light title bars too.
QIcon ProgrammSymbol(const QString &ApplicationName);

// A tool-bar icon whose disabled look is faint grey, also for dark line art, which the style's
// generated disabled icon leaves almost black.
QIcon WerkzeugSymbol(const QIcon &Icon);
// A printer, for the print buttons of tool bars (the style has no printer icon).
QIcon DruckerSymbol();
