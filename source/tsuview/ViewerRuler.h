#pragma once
// Where a ruler's scale starts and ends so that it lines up with the picture beside it.

// A ruler's distances from its two ends to its scale: the scale's first pixel is the picture's
// first pixel and its last the picture's last. Starts are in one coordinate system (the window's),
// lengths in pixels.
struct TViewerRulerDists {
    int Left = 0, Right = 0;
};
TViewerRulerDists ViewerRulerDists(int RulerStart, int RulerLength, int BoxStart, int BoxLength);
