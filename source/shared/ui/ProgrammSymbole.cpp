/*
 * Paints the programs' symbols in code. TransparentPicture gives every drawing a cleared,
 * antialiased canvas, on which the two glyphs are drawn at 32 pixels. ProgrammSymbol puts a glyph
 * on a dark rounded square at three sizes. WerkzeugSymbol adds a faint grey disabled picture at
 * each tool-bar size, which DruckerSymbol uses for its printer.
 */
#include "shared/ui/ProgrammSymbole.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

QImage TransparentPicture(int W, int H, const std::function<void(QPainter &)> &Malen)
{
    QImage Bild(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to transparent first.
    Bild.fill(Qt::transparent);
    QPainter P(&Bild);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    Malen(P);
    // Ending the painter before returning makes sure every stroke is in the image.
    P.end();
    return Bild;
}

QImage SelkanGlyph()
{
    return TransparentPicture(32, 32, [](QPainter &P) {
        const QPointF A0(6, 26), A(9, 12), B(25, 9), B0(25, 26);
        P.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Three links through four joints, anchored above a ground line; the joints are filled
        // circles drawn last, so they cover the link ends.
        P.drawLine(A0, A);
        P.drawLine(A, B);
        P.drawLine(B, B0);
        P.setPen(QPen(Qt::white, 1.5));
        P.drawLine(QPointF(2, 29.5), QPointF(30, 29.5));
        P.setBrush(QColor(255, 214, 90));
        for (QPointF Q : {A0, A, B, B0})
            P.drawEllipse(Q, 2.6, 2.6);
    });
}

QImage VortanGlyph()
{
    return TransparentPicture(32, 32, [](QPainter &P) {
        const QColor Farben[] = {QColor(40, 90, 220), QColor(40, 180, 200), QColor(90, 200, 90),
                                 QColor(240, 210, 60), QColor(230, 90, 50)};
        for (int i = 0; i < 5; ++i) {
            // Radii shrink by 2.7 from 14 down to 3.2, drawn largest first so each ring stays
            // visible around the next.
            const double R = 14 - i * 2.7;
            P.setPen(Qt::NoPen);
            P.setBrush(Farben[i]);
            P.drawEllipse(QPointF(18, 16), R * 1.1, R * 0.85);
        }
        // A search path towards the minimum.
        P.setPen(QPen(Qt::white, 1.8));
        const QPolygonF Pfad{QPointF(3, 4), QPointF(9, 9), QPointF(12, 15), QPointF(16, 15), QPointF(18, 16)};
        P.drawPolyline(Pfad);
        P.setBrush(Qt::white);
        P.drawEllipse(QPointF(18, 16), 1.8, 1.8);
    });
}

QIcon ProgrammSymbol(const QString &ApplicationName)
{
    // Only VORTANW and TSUVIEW get the contour map; any other name, even an empty one, gets the
    // linkage.
    const bool Vortan = ApplicationName == QLatin1String("VORTANW") || ApplicationName == QLatin1String("TSUVIEW");
    const QImage Glyph = Vortan ? VortanGlyph() : SelkanGlyph();
    QIcon Symbol;
    for (int Seite : {16, 32, 64}) {
        const QImage Bild = TransparentPicture(Seite, Seite, [&](QPainter &P) {
            // The design is 36 units square, scaled to each size: at 16 pixels by 16/36, with the
            // 32-unit glyph inset 2 units.
            P.scale(Seite / 36.0, Seite / 36.0);
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(24, 52, 96));
            P.drawRoundedRect(QRectF(0, 0, 36, 36), 6, 6);
            P.setRenderHint(QPainter::SmoothPixmapTransform);
            P.drawImage(QRectF(2, 2, 32, 32), Glyph);
        });
        Symbol.addPixmap(QPixmap::fromImage(Bild));
    }
    return Symbol;
}

QIcon WerkzeugSymbol(const QIcon &Icon)
{
    QIcon Ergebnis;
    for (int Seite : {16, 24, 32, 48}) {
        QPixmap Bild = Icon.pixmap(QSize(Seite, Seite));
        // Sizes the icon cannot supply are skipped.
        if (Bild.isNull()) continue;
        // An icon that has only smaller pictures would stand small in the middle of its button.
        if (Bild.width() < Seite && Bild.height() < Seite)
            Bild = Bild.scaled(Seite, Seite, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        Ergebnis.addPixmap(Bild, QIcon::Normal);
        // Non-premultiplied ARGB32 lets the colour channels be rewritten regardless of alpha.
        QImage Grau = Bild.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < Grau.height(); ++y) {
            auto *Zeile = reinterpret_cast<QRgb *>(Grau.scanLine(y));
            for (int x = 0; x < Grau.width(); ++x) {
                // Lightened grey at a third of the opacity.
                const int G = 128 + qGray(Zeile[x]) / 2;
                // Black becomes 128 and white 255, so every pixel lands between mid-grey and
                // white; an opaque pixel gets alpha 85.
                Zeile[x] = qRgba(G, G, G, qAlpha(Zeile[x]) / 3);
            }
        }
        Ergebnis.addPixmap(QPixmap::fromImage(Grau), QIcon::Disabled);
    }
    return Ergebnis;
}

QIcon DruckerSymbol()
{
    const QImage Bild = TransparentPicture(32, 32, [](QPainter &P) {
        const QColor Tinte(40, 40, 60), Papier(250, 250, 245), Gehaeuse(170, 175, 185);
        P.setPen(QPen(Tinte, 1.5));
        // Paper going in at the top, the body, the printed sheet coming out in front.
        P.setBrush(Papier);
        P.drawRect(QRectF(9, 3, 14, 10));
        P.setBrush(Gehaeuse);
        P.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
        P.setBrush(QColor(60, 170, 80));
        P.drawEllipse(QPointF(25, 15), 1.3, 1.3);
        P.setBrush(Papier);
        P.drawRect(QRectF(8, 19, 16, 10));
        P.setPen(QPen(Tinte, 1));
        for (double y : {22.5, 25.5}) P.drawLine(QPointF(11, y), QPointF(21, y));
    });
    // Going through WerkzeugSymbol gives the printer the faint disabled picture too.
    return WerkzeugSymbol(QIcon(QPixmap::fromImage(Bild)));
}
