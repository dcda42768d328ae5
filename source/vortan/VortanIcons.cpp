/*
 * Paints the workbench's toolbar icons at run time on a transparent, antialiased 32 x 32 pixmap.
 * VortanActionIcon admits only known action names, Draw picks a drawing per name, and small
 * helpers supply the shared pieces: a page with a folded corner, centred text, nested contour
 * ellipses and a labelled column vector. All coordinates are pixels of that 32 x 32 box.
 */
#include "vortan/VortanIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QStringList>

namespace {

const QColor Ink(40, 40, 60);
const QColor Paper(250, 250, 240);
const QColor Blue(40, 90, 180);
const QColor Green(30, 140, 60);
const QColor Red(190, 40, 40);
const QColor Yellow(235, 190, 60);

// The polygon cuts the top-right corner from (20,3) to (26,9), and the polyline draws the fold
// over it.
void Page(QPainter &P)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(Paper);
    P.drawPolygon(QPolygonF({{7, 3}, {20, 3}, {26, 9}, {26, 29}, {7, 29}}));
    P.drawPolyline(QPolygonF({{20, 3}, {20, 9}, {26, 9}}));
}

// Pixel size rather than point size keeps the text fitted to the 32-pixel box; the painter's font
// and pen stay changed afterwards.
void Text(QPainter &P, const QRectF &R, const QString &T, int Size, const QColor &C, bool Bold = true)
{
    QFont F(QStringLiteral("DejaVu Sans"));
    F.setPixelSize(Size);
    F.setBold(Bold);
    P.setFont(F);
    P.setPen(C);
    P.drawText(R, Qt::AlignCenter, T);
}

// Five nested ellipses around C with radii (3 + 2.6 i) x (2 + 1.8 i) times Scale; at Scale 1, i =
// 4 gives 13.4 x 9.2 and i = 0 gives 3 x 2.
void Contours(QPainter &P, const QPointF &C, double Scale)
{
    P.setBrush(Qt::NoBrush);
    const QColor Rings[] = {QColor(40, 60, 200), QColor(40, 170, 200), QColor(60, 190, 80), QColor(230, 180, 40),
                            QColor(210, 60, 40)};
    // The outermost ring comes first in Rings[0], and each smaller one is drawn over it, down to
    // Rings[4] at the centre.
    for (int i = 4; i >= 0; --i) {
        P.setPen(QPen(Rings[4 - i], 2));
        P.drawEllipse(C, (3 + 2.6 * i) * Scale, (2 + 1.8 * i) * Scale);
    }
}

void Vector(QPainter &P, const QString &Label, const QColor &C)
{
    P.setPen(QPen(Ink, 1.5));
    P.setBrush(Paper);
    P.drawRect(QRectF(9, 2, 14, 28));
    P.setPen(QPen(C, 2));
    // Four short lines at y = 7, 13, 19 and 25 inside the frame.
    for (int y = 7; y <= 25; y += 6)
        P.drawLine(QPointF(12, y), QPointF(20, y));
    // The label spans the full width from y = 18 down to the bottom edge, over the lower lines.
    Text(P, QRectF(0, 18, 32, 14), Label, 10, C);
}

void Draw(QPainter &P, const QString &A)
{
    // A name not matched here leaves the pixmap transparent; VortanActionIcon's list keeps such
    // names out.
    if (A == QLatin1String("aFileNew")) {
        Page(P);
        P.setPen(QPen(Yellow, 2.5));
        // A yellow plus at the page's lower right corner.
        P.drawLine(QPointF(24, 18), QPointF(24, 30));
        P.drawLine(QPointF(18, 24), QPointF(30, 24));
    } else if (A == QLatin1String("aFileOpen")) {
        P.setPen(QPen(Ink, 1.5));
        P.setBrush(Yellow.darker(115));
        P.drawPolygon(QPolygonF({{2, 8}, {11, 8}, {14, 11}, {28, 11}, {28, 27}, {2, 27}}));
        P.setBrush(Yellow);
        // The front flap is drawn over the back, and both share the bottom edge at y = 27.
        P.drawPolygon(QPolygonF({{5, 15}, {31, 15}, {28, 27}, {2, 27}}));
    } else if (A == QLatin1String("aFileSave")) {
        P.setPen(QPen(Ink, 1.5));
        P.setBrush(Blue);
        P.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        P.setBrush(Paper);
        P.drawRect(QRectF(8, 3, 16, 10));
        P.setBrush(QColor(200, 200, 210));
        P.drawRect(QRectF(9, 19, 14, 10));
    } else if (A == QLatin1String("aInputZF")) {
        Page(P);
        Text(P, QRectF(6, 8, 22, 18), QStringLiteral("f(x)"), 9, Blue, false);
    } else if (A == QLatin1String("aNewGraphicWindow")) {
        P.setPen(QPen(Ink, 1.5));
        P.setBrush(Paper);
        P.drawRect(QRectF(2, 3, 28, 26));
        Contours(P, QPointF(16, 16), 1.0);
    } else if (A == QLatin1String("aShowX0")) {
        Vector(P, QStringLiteral("X0"), Green);
    } else if (A == QLatin1String("aShowXOpti")) {
        Vector(P, QStringLiteral("X*"), Red);
    } else if (A == QLatin1String("aOptiUndo")) {
        // A thick curved stroke, with a filled triangular head drawn near its start at (9,12).
        P.setPen(QPen(Blue, 3.5, Qt::SolidLine, Qt::RoundCap));
        P.setBrush(Qt::NoBrush);
        QPainterPath Path;
        Path.moveTo(9, 12);
        Path.cubicTo(22, 2, 32, 16, 24, 26);
        P.drawPath(Path);
        P.setBrush(Blue);
        P.setPen(Qt::NoPen);
        P.drawPolygon(QPolygonF({{3, 14}, {13, 5}, {14, 18}}));
    } else if (A == QLatin1String("aOptiStart")) {
        P.setPen(QPen(Green.darker(130), 1.5));
        P.setBrush(Green);
        P.drawPolygon(QPolygonF({{7, 4}, {28, 16}, {7, 28}}));
    } else if (A == QLatin1String("aAbout")) {
        P.setPen(QPen(Blue.darker(130), 1.5));
        P.setBrush(Blue);
        P.drawEllipse(QRectF(3, 3, 26, 26));
        Text(P, QRectF(3, 3, 26, 26), QStringLiteral("i"), 20, Qt::white, true);
    } else if (A == QLatin1String("aStartSelkan")) {
        // A four-bar linkage.
        P.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        const QPointF A0(5, 26), B0(27, 26), Aa(9, 10), Bb(24, 14);
        P.drawLine(A0, Aa);
        P.drawLine(Aa, Bb);
        P.drawLine(Bb, B0);
        P.setPen(QPen(Ink, 1.5));
        P.setBrush(Yellow);
        // The joints are drawn after the bars so that their circles cover the bar ends.
        for (const QPointF &Pt : {A0, B0, Aa, Bb})
            P.drawEllipse(Pt, 2.5, 2.5);
        P.setPen(QPen(Ink, 1));
        // A thin ground line under the two fixed pivots at y = 26.
        P.drawLine(QPointF(1, 30), QPointF(31, 30));
    } else if (A == QLatin1String("aStartTSU")) {
        P.setPen(QPen(Ink, 1.5));
        P.setBrush(QColor(30, 30, 120));
        P.drawRect(QRectF(2, 3, 28, 26));
        Contours(P, QPointF(17, 16), 1.0);
        P.setPen(QPen(Qt::white, 1.5));
        // A white path that ends at the contours' centre (17,16).
        P.drawPolyline(QPolygonF({{5, 26}, {10, 20}, {13, 21}, {17, 16}}));
    }
}

} // namespace

QIcon VortanActionIcon(const QString &Action)
{
    static const QStringList Drawn = {"aFileNew",   "aFileOpen", "aFileSave",    "aInputZF",     "aNewGraphicWindow",
                                      "aShowX0",    "aShowXOpti", "aOptiUndo",   "aOptiStart",   "aAbout",
                                      "aStartSelkan", "aStartTSU"};
    // Unknown names get a null QIcon instead of a blank image.
    if (!Drawn.contains(Action))
        return {};
    QPixmap Pix(32, 32);
    // A transparent fill lets only the drawn shapes show.
    Pix.fill(Qt::transparent);
    QPainter P(&Pix);
    P.setRenderHint(QPainter::Antialiasing);
    Draw(P, Action);
    // Painting is ended before the pixmap is handed to QIcon.
    P.end();
    return QIcon(Pix);
}
