#include "tsuview/ViewerRuler.h"

#include <algorithm>

TViewerRulerDists ViewerRulerDists(int RulerStart, int RulerLength, int BoxStart, int BoxLength)
{
    // The ruler's scale ends at its length minus the right distance; the picture's last pixel
    // is its start plus its length minus one.
    const int First = BoxStart - RulerStart;
    const int Last = First + BoxLength - 1;
    return {std::max(0, First), std::max(0, RulerLength - Last)};
}
