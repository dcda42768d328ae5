#include "PolTabelle.h"

#include <new>

bool PolTabelleNew(TPolTabelle &T)
{
    PolTabelleDispose(T);
    try {
        for (auto &B : T.Block) B = std::make_unique<TPolBlock>();
    } catch (const std::bad_alloc &) {
        PolTabelleDispose(T);
        return false;
    }
    return true;
}

void PolTabelleDispose(TPolTabelle &T)
{
    for (auto &B : T.Block) B.reset();
}

void PolTabelleClear(TPolTabelle &T, int k)
{
    if (!T.Block.Contains(k) || !T.Block[k]) return;
    T.Block[k]->Fill(TPolEintrag{});
}
