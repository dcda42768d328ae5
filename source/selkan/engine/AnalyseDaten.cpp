#include "selkan/engine/AnalyseDaten.h"

#include <new>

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
