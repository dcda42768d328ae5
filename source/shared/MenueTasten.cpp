/*
 * Remembers whether Alt has stayed alone since it went down; another key, a click or leaving the
 * window clears that, so the following Alt release opens nothing.
 */
#include "shared/MenueTasten.h"

bool TMenueTasten::Ereignis(TEreignis E, bool Andere)
{
    switch (E) {
    case AltDrueck:
        FAltAllein = !Andere;
        return false;
    case AltLos: {
        const bool Oeffnen = FAltAllein && !Andere;
        FAltAllein = false;
        return Oeffnen;
    }
    case F10Drueck:
        FAltAllein = false;
        return !Andere;
    case AndereTaste:
    case Maus:
    case Verlassen:
        FAltAllein = false;
        return false;
    }
    return false;
}
