/*
 * Stores the instantaneous poles of every link pair for every position, with each position's 105
 * entries in its own block that is allocated up front. PolPaarIndex maps an unordered link pair to
 * a slot. The accessors, setters and counters all reach entries through PolTabelleEintrag. Each
 * non-const access marks the position in Belegt, which PoleLoeschen uses to clear only the blocks
 * that may have been written.
 */
#include "selkan/engine/PolTabelle.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

bool PolTabelleNew(TPolTabelle &T)
{
    // Freeing first lets a table be allocated again without leaking. After a bad_alloc the second
    // dispose leaves no half-built table behind, only empty blocks.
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
    T.Belegt.Fill(false);
}

void PolTabelleClear(TPolTabelle &T, int k)
{
    if (!T.Block.Contains(k) || !T.Block[k]) return;
    T.Block[k]->Fill(TPolEintrag{});
    T.Belegt[k] = false;
}

void PoleLoeschen(TPolTabelle &T)
{
    for (int k = 1; k <= MaxStellungen; ++k)
        if (T.Belegt[k]) PolTabelleClear(T, k);
}

// Rows are ordered by the smaller link number, so (1,2) gives 2 + 14 - 15 = 1, (1,15) gives 14,
// (2,3) gives 3 + 27 - 15 = 15, and (14,15) gives 105. Reversed pairs map to the same slot.
int PolPaarIndex(int a, int b)
{
    if (a > b) std::swap(a, b);
    if (a < 1 || b > MaxGlieder || a == b) return 0;
    return b + (29 - a) * a / 2 - 15;
}

TPolEintrag *PolTabelleEintrag(TPolTabelle &T, int k, int a, int b)
{
    const int i = PolPaarIndex(a, b);
    // Even a read through this non-const overload marks the position, so PoleLoeschen clears it
    // later.
    if (i == 0 || !T.Block.Contains(k) || !T.Block[k]) return nullptr;
    T.Belegt[k] = true;
    return &(*T.Block[k])[i];
}

const TPolEintrag *PolTabelleEintrag(const TPolTabelle &T, int k, int a, int b)
{
    const int i = PolPaarIndex(a, b);
    if (i == 0 || !T.Block.Contains(k) || !T.Block[k]) return nullptr;
    return &(*T.Block[k])[i];
}

bool PolDefiniert(const TPolTabelle &T, int k, int a, int b)
{
    const TPolEintrag *P = PolTabelleEintrag(T, k, a, b);
    return P && P->Definiert;
}

bool PolPrimaer(const TPolTabelle &T, int a, int b)
{
    // Primary poles are judged from position 1 only, whatever position is being worked on.
    const TPolEintrag *P = PolTabelleEintrag(T, 1, a, b);
    return P && P->Definiert && P->Schritt == 0;
}

int PolAnzahl(const TPolTabelle &T, int k, bool Alle)
{
    if (!T.Block.Contains(k) || !T.Block[k]) return 0;
    int n = 0;
    for (const TPolEintrag &P : *T.Block[k])
        if (P.Definiert && (Alle || P.Schritt > 0)) ++n;
    return n;
}

void PolSetzen(TPolTabelle &T, int k, int a, int b, double x, double y)
{
    TPolEintrag *P = PolTabelleEintrag(T, k, a, b);
    if (!P) return;
    *P = TPolEintrag{};
    P->Definiert = true;
    P->x = x;
    P->y = y;
}

void PolUnendlichSetzen(TPolTabelle &T, int k, int a, int b, double WinkelGrad)
{
    TPolEintrag *P = PolTabelleEintrag(T, k, a, b);
    if (!P) return;
    const double w = WinkelGrad * std::numbers::pi / 180.0;
    double x = std::cos(w), y = std::sin(w);
    // A direction and its opposite are stored the same way: 270 degrees turns into roughly (0, 1),
    // the same as 90 degrees.
    if (y < 0) {
        x = -x;
        y = -y;
    }
    *P = TPolEintrag{};
    P->Definiert = true;
    P->Unendlich = true;
    P->x = x;
    P->y = y;
}

std::string PolName(int a, int b, bool Unendlich)
{
    if (a == b || a < 1 || b < 1) return "";
    if (a > b) std::swap(a, b);
    std::string s = std::to_string(a);
    // The slash keeps two-digit numbers apart: (3,12,true) gives "3/12*" but (3,4,false) gives
    // "34". No upper bound is checked here.
    if (b >= 10) s += '/';
    s += std::to_string(b);
    if (Unendlich) s += '*';
    return s;
}

std::string PolGeradeName(const TPolTabelle &T, int k, int a, int b, int c, int d)
{
    if (PolPaarIndex(a, b) == 0 || PolPaarIndex(c, d) == 0) return "";
    const TPolEintrag *P = PolTabelleEintrag(T, k, a, b);
    const TPolEintrag *Q = PolTabelleEintrag(T, k, c, d);
    const std::string n1 = PolName(a, b, P && P->Definiert && P->Unendlich);
    const std::string n2 = PolName(c, d, Q && Q->Definiert && Q->Unendlich);
    if (n1.empty() || n2.empty()) return "";
    return n1 + "-" + n2;
}

std::array<std::pair<int, int>, 4> PolGeradenBilden(int a, int b, int c, int d)
{
    // For example, (1,2,3,4) gives (1,3), (2,3), (1,4), (2,4).
    auto paar = [](int x, int y) { return x < y ? std::pair{x, y} : std::pair{y, x}; };
    return {paar(a, c), paar(b, c), paar(a, d), paar(b, d)};
}
