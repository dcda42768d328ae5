#include "shared/ui/ProgrammSymbole.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

QImage TransparentPicture(int W, int H, const std::function<void(QPainter &)> &Malen)
{
    QImage Bild(W, H, QImage::Format_ARGB32_Premultiplied);
    Bild.fill(Qt::transparent);
    QPainter P(&Bild);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::TextAntialiasing);
    Malen(P);
    P.end();
    return Bild;
}

QImage SelkanGlyph()
{
    return TransparentPicture(32, 32, [](QPainter &P) {
        const QPointF A0(6, 26), A(9, 12), B(25, 9), B0(25, 26);
        P.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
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
    const bool Vortan = ApplicationName == QLatin1String("VORTANW") || ApplicationName == QLatin1String("TSUVIEW");
    const QImage Glyph = Vortan ? VortanGlyph() : SelkanGlyph();
    QIcon Symbol;
    for (int Seite : {16, 32, 64}) {
        const QImage Bild = TransparentPicture(Seite, Seite, [&](QPainter &P) {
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
