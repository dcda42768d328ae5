/*
 * Computes every component's rectangle from fixed pixel margins and the given sizes. The header
 * block is anchored at the top left, the buttons sit 24 pixels above the bottom edge, and the
 * background covers the client area. Negative client sizes are clamped to zero first.
 */
#include "bvkstart/MainFormLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// Round half to even, as the original rounding did.
int RoundEven(double V)
{
    return static_cast<int>(std::nearbyint(V));
}

// Example: a client of 800x400 and a picture of 1500x1000 give R 0.5, which is below P 0.667. The
// width is therefore full, Hd is 533 and y is -133, so the top 133 rows lie outside the client.
QRect CoverRect(QSize Client, QSize Picture)
{
    const double W = Client.width(), H = Client.height();
    const double PW = Picture.width(), PH = Picture.height();
    if (W <= 0 || H <= 0 || PW <= 0 || PH <= 0)
        return {};
    const double R = H / W, P = PH / PW;
    if (R >= P) {
        // Full height, centred, the sides cut.
        const double Wd = PW * H / PH;
        return {RoundEven((W - Wd) / 2), 0, RoundEven(Wd), static_cast<int>(H)};
    }
    // Full width, aligned to the bottom, the top cut.
    const double Hd = PH * W / PW;
    return {0, RoundEven(H - Hd), static_cast<int>(W), RoundEven(Hd)};
}

} // namespace

TMainFormLayout MainFormLayout(const TMainFormLayoutInput &In)
{
    const int W = std::max(0, In.Client.width());
    const int H = std::max(0, In.Client.height());
    TMainFormLayout L;
    L.Logo = QRect(QPoint(40, 24), In.Logo);
    L.LinieOben = QRect(40, 102, std::max(0, W - 80), 1);
    L.Fak = QPoint(40, L.LinieOben.top() + 2);
    L.Inst = QPoint(248, L.Fak.y());
    // The lower line follows the first label's height and sits two pixels under it.
    L.LinieUnten = QRect(40, L.Fak.y() + In.FakHeight + 2, L.LinieOben.width(), 1);
    L.Title = QRect(40, 160, std::max(0, W - 40), In.TitleHeight);
    const int Top = H - In.Button.height() - 24;
    L.StartSelkan = QRect(QPoint(40, Top), In.Button);
    // The second button is right-aligned with a 40 pixel margin. On a narrow client its x falls
    // below 40 or below zero.
    L.StartVortan = QRect(QPoint(W - In.Button.width() - 40, Top), In.Button);
    L.Background = CoverRect(QSize(W, H), In.Picture);
    return L;
}
