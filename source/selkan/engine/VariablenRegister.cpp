#include "VariablenRegister.h"

void VarRegInit(TVariablenRegister &R)
{
    R = TVariablenRegister{};
}

// Placeholder until the registry lists its entries: takes the drive type and positions only.
bool VarRegAufbauen(TVariablenRegister &R, const TGetriebeStruktur &Struktur,
                    const TAntriebSteuerung &Steuerung)
{
    R.Anzahl = 0;
    R.Antrieb = Struktur.Antrieb;
    R.Stellungen = Steuerung.Modus == 3 ? Steuerung.Stellungen : 0;
    return true;
}
