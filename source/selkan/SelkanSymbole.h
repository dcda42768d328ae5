#pragma once
// The main program's own tool-bar pictures that the style has none for, drawn at 32 x 32 pixels:
// the schematic of a linkage, the colour settings and the movie tool bar.
#include <QIcon>

// A four-bar linkage on its frame, links in the schematic's colours.
QIcon GetriebeschemaSymbol();
// A painter's palette with colour spots.
QIcon FarbenSymbol();
// A strip of film with a linkage in its frames.
QIcon FilmSymbol();
