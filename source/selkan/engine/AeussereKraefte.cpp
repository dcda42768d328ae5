#include "AeussereKraefte.h"

#include "TextDatei.h"

void KraftAngriffClear(TKraftAngriff &P)
{
    P = TKraftAngriff{};
}

void AeussereKraefteClear(TAeussereKraefte &F)
{
    F = TAeussereKraefte{};
}

// Placeholder until the force section is read and written: reads nothing (the document reader
// skips the section's lines) and writes nothing.
bool KinLesen(TAeussereKraefte &F, int, int, TTextLeser &)
{
    AeussereKraefteClear(F);
    return true;
}

bool KinSchreiben(const TAeussereKraefte &, TTextSchreiber &)
{
    return true;
}
