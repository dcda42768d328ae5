/*
 * Paints tool-bar icons in code instead of loading image files. Each public function passes a
 * painting lambda to SymbolGemalt, which runs it on a 32 × 32 picture and makes a tool icon from
 * the result. The linkage pictures share SymbolLager for fixed pivots and SymbolTinte for
 * outlines, so the icons match. Coordinates are in pixels with y growing downwards.
 */
#include "selkan/SelkanSymbole.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <functional>
#include <utility>

#include "shared/ui/ProgrammSymbole.h"

namespace {

// The common outline colour of every icon.
const QColor SymbolTinte(40, 40, 60);

QIcon SymbolGemalt(const std::function<void(QPainter &)> &Malen)
{
    // The painting callback runs on a 32 × 32 picture, which is turned into a pixmap icon and
    // passed through WerkzeugSymbol.
    return WerkzeugSymbol(QIcon(QPixmap::fromImage(TransparentPicture(32, 32, Malen))));
}

// A fixed pivot: a small triangle on a hatched ground.
void SymbolLager(QPainter &P, QPointF G)
{
    P.setPen(QPen(SymbolTinte, 1.3));
    P.setBrush(QColor(230, 230, 235));
    P.drawPolygon(QPolygonF({G, G + QPointF(-3.5, 5), G + QPointF(3.5, 5)}));
    P.drawLine(G + QPointF(-5.5, 5), G + QPointF(5.5, 5));
    // Hatch strokes start at x = -5, -2, 1 and 4, each running 2.5 px right and down from the
    // ground line.
    for (double x = -5; x <= 4; x += 3) P.drawLine(G + QPointF(x, 5), G + QPointF(x + 2.5, 7.5));
}

}  // namespace

QIcon GetriebeschemaSymbol()
{
    return SymbolGemalt([](QPainter &P) {
        // Fixed pivots A0 and B0 share the bottom line y = 22; A0–A is the crank, A–B the coupler,
        // B–B0 the rocker.
        const QPointF A0(7, 22), A(5, 9), B(26, 4), B0(24, 22);
        SymbolLager(P, A0);
        SymbolLager(P, B0);
        // SymbolLager left a fill brush set; lines need none.
        P.setBrush(Qt::NoBrush);
        P.setPen(QPen(QColor(30, 140, 60), 2.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(A0, A);
        P.setPen(QPen(QColor(40, 70, 200), 2.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(A, B);
        P.setPen(QPen(QColor(200, 40, 40), 2.6, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(B, B0);
        P.setPen(QPen(SymbolTinte, 1.2));
        P.setBrush(Qt::white);
        // Joints come last, filled white, so they cover the link ends.
        for (QPointF G : {A0, A, B, B0}) P.drawEllipse(G, 2.2, 2.2);
    });
}

QIcon FarbenSymbol()
{
    return SymbolGemalt([](QPainter &P) {
        // The palette with its thumb hole cut out.
        QPainterPath Palette;
        Palette.addEllipse(QRectF(2, 5, 28, 23));
        QPainterPath Loch;
        // Subtracting the hole leaves it transparent instead of painting over it.
        Loch.addEllipse(QPointF(10, 21), 3.2, 3.2);
        P.setPen(QPen(SymbolTinte, 1.5));
        P.setBrush(QColor(222, 184, 135));
        P.drawPath(Palette.subtracted(Loch));
        // Five spots, each a 3 px radius circle in its own colour.
        const std::pair<QPointF, QColor> Kleckse[] = {{{9, 12}, QColor(210, 40, 40)},  {{16, 9.5}, QColor(245, 200, 40)},
                                                       {{23, 11}, QColor(40, 160, 60)}, {{25, 18}, QColor(40, 80, 210)},
                                                       {{19, 23}, QColor(150, 60, 190)}};
        P.setPen(QPen(SymbolTinte, 0.8));
        for (const auto &[Ort, Farbe] : Kleckse) {
            P.setBrush(Farbe);
            P.drawEllipse(Ort, 3, 3);
        }
    });
}

QIcon FilmSymbol()
{
    return SymbolGemalt([](QPainter &P) {
        P.setPen(QPen(SymbolTinte, 1.2));
        P.setBrush(QColor(45, 45, 55));
        P.drawRect(QRectF(1.5, 5.5, 29, 21));
        // Sprocket holes along both edges, two frames between.
        P.setPen(Qt::NoPen);
        P.setBrush(QColor(245, 245, 240));
        // Holes start at x = 3, 7.5, 12, 16.5, 21 and 25.5: six on each edge, since 30 ends the
        // loop.
        for (double x = 3; x < 30; x += 4.5) {
            P.drawRect(QRectF(x, 7, 2.5, 2.5));
            P.drawRect(QRectF(x, 22.5, 2.5, 2.5));
        }
        for (int i = 0; i < 2; ++i) {
            // Frames start at x = 3.5 and 16.5 and are 12 px wide, ending at 15.5 and 28.5 inside
            // the strip.
            const double x = 3.5 + i * 13;
            P.setBrush(QColor(200, 225, 250));
            P.drawRect(QRectF(x, 11, 12, 10));
            // The crank turned on from one frame to the next.
            const QPointF A0(x + 3, 19), A = A0 + (i == 0 ? QPointF(0, -5) : QPointF(3.5, -3.5)), B0(x + 10, 19);
            P.setPen(QPen(SymbolTinte, 1.2, Qt::SolidLine, Qt::RoundCap));
            P.drawLine(A0, A);
            P.drawLine(A, QPointF(x + 8, 13.5));
            P.drawLine(QPointF(x + 8, 13.5), B0);
            // Clears the pen so the next frame's fill gets no outline.
            P.setPen(Qt::NoPen);
        }
    });
}
