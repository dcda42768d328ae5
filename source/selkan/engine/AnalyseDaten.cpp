/*
 * Allocates, frees and copies the analysis result blocks. A copy first copies the parts member by
 * member, then relinks each group input's table pointer into its own blocks through PunktTabelle
 * and the input's point code, so it points at nothing of its source.
 */
#include "selkan/engine/AnalyseDaten.h"

#include <new>

#include "selkan/engine/GetrAnalyse.h"

namespace {

void EingaengeVerbinden(TAnalyseDaten &A)
{
    for (auto &G : A.DGB) {
        if (!G) continue;
        // Only linked inputs are relinked; an unlinked input stays null.
        for (TDGBEingang *E : {&G->Eingang1, &G->Eingang2})
            if (E->Tabelle) E->Tabelle = PunktTabelle(A, E->Code);
    }
}

} // namespace

TAnalyseDaten::TAnalyseDaten(const TAnalyseDaten &A) : TAnalyseDatenTeile(A)
{
    EingaengeVerbinden(*this);
}

TAnalyseDaten &TAnalyseDaten::operator=(const TAnalyseDaten &A)
{
    if (this == &A) return *this;
    TAnalyseDatenTeile::operator=(A);
    EingaengeVerbinden(*this);
    return *this;
}

bool AnalyseDatenNew(TAnalyseDaten &A)
{
    AnalyseDatenDispose(A);
    try {
        for (auto &B : A.Antrieb) B = std::make_unique<TAntriebErgebnis>();
        for (auto &B : A.DGB) B = std::make_unique<TDGBErgebnis>();
    } catch (const std::bad_alloc &) {
        AnalyseDatenDispose(A);
        return false;
    }
    return true;
}

void AnalyseDatenDispose(TAnalyseDaten &A)
{
    for (auto &B : A.DGB) B.reset();
    for (auto &B : A.Antrieb) B.reset();
}
