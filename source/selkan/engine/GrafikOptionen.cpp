/*
 * Fills the ten display options from a built-in table and clears the changed flag.
 */
#include "selkan/engine/GrafikOptionen.h"

void GrafikOptionenDefault(TGrafikOptionen &O)
{
    static constexpr bool Vorgabe[10] = {true, true, true, false, false, true, false, true, true, true};
    for (int i = 1; i <= 10; ++i) O.Option[i] = Vorgabe[i - 1];
    O.Geaendert = false;
}
