/*
 * Stores one iteration path as a start marker, an end marker and the points between. Each marker
 * has its own valid flag, and the getters check that flag before copying the marker out.
 */
#include "vortan/graphic/Iso3DVerlauf.h"

#include <utility>

void TIso3DVerlauf::Clear()
{
    FPoints.clear();
    // Only the flags are cleared; the old marker coordinates stay but are never returned.
    FStartValid = FEndValid = false;
}

void TIso3DVerlauf::SetStart(bool Valid, double X, double Y, double Z)
{
    FStartValid = Valid;
    FStart = {X, Y, Z};
}

void TIso3DVerlauf::SetEnd(bool Valid, double X, double Y, double Z)
{
    FEndValid = Valid;
    FEnd = {X, Y, Z};
}

void TIso3DVerlauf::SetPoints(std::vector<TIsoPathPoint> Points) { FPoints = std::move(Points); }

bool TIso3DVerlauf::GetStart(TIsoPathPoint &P) const
{
    if (FStartValid) P = FStart;
    return FStartValid;
}

bool TIso3DVerlauf::GetEnd(TIsoPathPoint &P) const
{
    if (FEndValid) P = FEnd;
    return FEndValid;
}
