#pragma once
// How strongly an icon marks its ground: the mean of opacity times darkness over its pixels
// (0 nothing, 1 an opaque black square).
#include <QIcon>
#include <QImage>
#include <QString>

#include <algorithm>

inline double SymbolDeckung(const QIcon &Icon, QIcon::Mode Mode, int Seite = 32)
{
    const QImage Bild = Icon.pixmap(QSize(Seite, Seite), Mode).toImage().convertToFormat(QImage::Format_ARGB32);
    if (Bild.isNull()) return 0;
    double Summe = 0;
    for (int y = 0; y < Bild.height(); ++y)
        for (int x = 0; x < Bild.width(); ++x) {
            const QRgb c = Bild.pixel(x, y);
            Summe += qAlpha(c) / 255.0 * (255 - qGray(c)) / 255.0;
        }
    return Summe / (Bild.width() * Bild.height());
}

// The part of an icon's picture at Seite x Seite that it draws on (pixels not nearly transparent),
// in a picture of the size the icon gives for that request.
inline QRect SymbolUmriss(const QIcon &Icon, int Seite, QSize *Groesse = nullptr)
{
    const QImage Bild = Icon.pixmap(QSize(Seite, Seite)).toImage().convertToFormat(QImage::Format_ARGB32);
    if (Groesse) *Groesse = Bild.size();
    QRect R;
    for (int y = 0; y < Bild.height(); ++y)
        for (int x = 0; x < Bild.width(); ++x)
            if (qAlpha(Bild.pixel(x, y)) > 24) R |= QRect(x, y, 1, 1);
    return R;
}

// Empty when the icon, asked for at Seite x Seite, comes at that size and draws over at least
// 9/16 of it, as a tool-bar picture should; else what it draws on what.
inline QString SymbolFuelltNicht(const QIcon &Icon, int Seite)
{
    QSize Groesse;
    const QRect R = SymbolUmriss(Icon, Seite, &Groesse);
    if (Groesse == QSize(Seite, Seite) && std::max(R.width(), R.height()) >= Seite * 9 / 16) return {};
    return QStringLiteral("%1 x %2 drawn on %3 x %4").arg(R.width()).arg(R.height()).arg(Groesse.width()).arg(Groesse.height());
}
