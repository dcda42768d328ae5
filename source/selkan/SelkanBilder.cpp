#include "selkan/SelkanBilder.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "selkan/EingabeHilfe.h"
#include "selkan/shell/BildBeschriftung.h"
#include "shared/SymbolFont.h"

TBildFlaeche::TBildFlaeche(QWidget *Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBildFlaeche::SetBild(const QImage &B)
{
    FBild = B;
    update();
}

void TBildFlaeche::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.fillRect(rect(), Qt::white);
    if (FBild.isNull()) return;
    P.drawImage((width() - FBild.width()) / 2, (height() - FBild.height()) / 2, FBild);
}

namespace {

// Drawing in a box of 100 units, scaled onto the picture. The shapes are drawn at once and kept;
// the labels wait for Beschriften, which puts each where it touches no shape and no other label.
class TZeichner {
public:
    TZeichner(QImage &Bild, double Massstab, QPointF Ursprung) : P(&Bild), M(Massstab), O(Ursprung), FBild(&Bild)
    {
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(QPen(Qt::black, std::max(1.0, M * 0.8)));
    }
    QPointF Pt(double x, double y) const { return O + QPointF(x * M, y * M); }
    void Glied(double x1, double y1, double x2, double y2)
    {
        const double w = std::max(1.5, M * 1.2);
        P.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        Linie(Pt(x1, y1), Pt(x2, y2), w);
    }
    void Strich(double x1, double y1, double x2, double y2, Qt::PenStyle S = Qt::DashLine)
    {
        P.setPen(QPen(Qt::black, 1, S));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        Linie(Pt(x1, y1), Pt(x2, y2), 1);
    }
    void Gelenk(double x, double y)
    {
        const double w = std::max(1.0, M * 0.7);
        P.setPen(QPen(Qt::black, w));
        P.setBrush(Qt::white);
        P.drawEllipse(Pt(x, y), 2.6 * M, 2.6 * M);
        P.setBrush(Qt::NoBrush);
        Rund(Pt(x, y), 2.6 * M + w / 2);
    }
    // A fixed pivot: joint on a small triangle over a hatched ground.
    void Gestell(double x, double y)
    {
        const double w = std::max(1.0, M * 0.7);
        P.setPen(QPen(Qt::black, w));
        QPolygonF T;
        T << Pt(x, y) << Pt(x - 5, y + 8) << Pt(x + 5, y + 8);
        P.drawPolygon(T);
        Flaeche(T, w);
        Boden(x - 8, y + 8, x + 8, y + 8);
        Gelenk(x, y);
    }
    void Boden(double x1, double y1, double x2, double y2)
    {
        const double w = std::max(1.0, M * 0.7);
        P.setPen(QPen(Qt::black, w));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        Linie(Pt(x1, y1), Pt(x2, y2), w);
        const double L = std::hypot(x2 - x1, y2 - y1);
        const int n = std::max(2, int(L / 3));
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            const double x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
            P.drawLine(Pt(x, y), Pt(x - 2.5, y + 2.5));
            Linie(Pt(x, y), Pt(x - 2.5, y + 2.5), w);
        }
    }
    // A slider block centred at x, y along the direction w (degrees).
    void Block(double x, double y, double w, double l = 12, double h = 7)
    {
        QTransform T;
        T.translate(Pt(x, y).x(), Pt(x, y).y());
        T.rotate(w);
        const QPolygonF R = T.map(QPolygonF(QRectF(-l / 2 * M, -h / 2 * M, l * M, h * M)));
        const double b = std::max(1.0, M * 0.8);
        P.setPen(QPen(Qt::black, b));
        P.setBrush(Qt::white);
        P.drawPolygon(R);
        P.setBrush(Qt::NoBrush);
        Flaeche(R, b);
    }
    // A link number in a white circle.
    void GliedNr(double x, double y, int Nr)
    {
        const QFont F = DesignFont("Times New Roman", 8);
        const QFontMetrics Fm(F);
        const QString T = QString::number(Nr);
        const int r = int(1.2 * std::max(Fm.horizontalAdvance(T), Fm.height()) / 2.0);
        P.setPen(QPen(Qt::black, 1));
        P.setBrush(Qt::white);
        P.drawEllipse(Pt(x, y), r, r);
        P.setBrush(Qt::NoBrush);
        P.setFont(F);
        P.drawText(QRectF(Pt(x, y) - QPointF(60, 30), QSizeF(120, 60)), Qt::AlignCenter, T);
        Rund(Pt(x, y), r + 0.5);
    }
    // A letter with an index written 2 pixels behind it and half its height lower.
    void Index(double x, double y, const QString &Buchstabe, const QString &Idx, const QFont &F)
    {
        const QFont Fi = DesignFont("Times New Roman", 8, F.bold());
        const QFontMetrics Fm(F);
        TText T{Pt(x, y), QPointF(Fm.horizontalAdvance(Buchstabe) + 2, Fm.ascent() / 2.0), Buchstabe, Idx, F, Fi, {}};
        T.Kasten = QFontMetricsF(F).tightBoundingRect(Buchstabe);
        if (!Idx.isEmpty()) T.Kasten |= QFontMetricsF(Fi).tightBoundingRect(Idx).translated(T.Hinten);
        T.Kasten.translate(T.Basis);
        FTexte.push_back(std::move(T));
    }
    void Achse(double x, double y, const QString &Idx) { Index(x, y, "x", Idx, DesignFont("Times New Roman", 10)); }
    void AchseY(double x, double y, const QString &Idx) { Index(x, y, "y", Idx, DesignFont("Times New Roman", 10)); }
    void Punkt(double x, double y, const QString &Name, const QString &Idx = {})
    {
        Index(x, y, Name, Idx, DesignFont("Times New Roman", 12, true));
    }
    void Laenge(double x, double y, const QString &Idx) { Index(x, y, "l", Idx, DesignFont("Times New Roman", 11, true)); }
    // A Greek letter centred on its point.
    void Griechisch(double x, double y, char Symbol)
    {
        const QFont F = DesignFont("Symbol", 14);
        const QString T = Q(SymbolToUnicode(std::string(1, Symbol)));
        const QRectF K = QFontMetricsF(F).tightBoundingRect(T);
        FTexte.push_back({Pt(x, y) - K.center(), {}, T, {}, F, F, K.translated(Pt(x, y) - K.center())});
    }
    // Coordinate axes at a pivot: x to the right, y upwards.
    void Achsen(double x, double y, const QString &Idx)
    {
        Strich(x, y, x + 22, y, Qt::SolidLine);
        Strich(x, y, x, y - 22, Qt::SolidLine);
        Achse(x + 22, y + 4, Idx);
        AchseY(x - 7, y - 22, Idx);
    }
    // Draws the labels in the order given, each at the free place nearest to where it was asked
    // for. Formen gets the picture without them, Kaesten where each one went.
    void Beschriften(QImage *Formen = nullptr, std::vector<QRectF> *Kaesten = nullptr)
    {
        if (Formen) *Formen = FBild->copy();
        const TBildRechteck Rahmen{0, 0, double(FBild->width()), double(FBild->height())};
        std::vector<TBildRechteck> Belegt;
        for (const TText &T : FTexte) {
            // Antialiased glyphs reach a pixel beyond their outline.
            const QRectF K = T.Kasten.adjusted(-1, -1, 1, 1);
            const TBildRechteck Wunsch{K.left(), K.top(), K.right(), K.bottom()};
            const TBildRechteck Platz = BeschriftungPlatzieren(Wunsch, FFormen, Belegt, Rahmen, 2, 30);
            Belegt.push_back(Platz);
            const QPointF d(Platz.Links - Wunsch.Links, Platz.Oben - Wunsch.Oben);
            P.setPen(Qt::black);
            P.setFont(T.F);
            P.drawText(T.Basis + d, T.Buchstabe);
            if (!T.Idx.isEmpty()) {
                P.setFont(T.Fi);
                P.drawText(T.Basis + d + T.Hinten, T.Idx);
            }
            if (Kaesten) Kaesten->push_back(K.translated(d));
        }
        FTexte.clear();
    }
    QPainter P;
    double M;
    QPointF O;

private:
    struct TText {
        QPointF Basis;   // of the letter's base line
        QPointF Hinten;  // from there to the index's base line
        QString Buchstabe, Idx;
        QFont F, Fi;
        QRectF Kasten;  // the ink
    };
    // The shapes as they cover pixels: half the pen and the pixel of antialiasing around it.
    void Linie(QPointF A, QPointF B, double Breite)
    {
        FFormen.push_back({TBildForm::Strich, {{A.x(), A.y()}, {B.x(), B.y()}}, Breite / 2 + 0.5});
    }
    void Rund(QPointF Mitte, double r) { FFormen.push_back({TBildForm::Kreis, {{Mitte.x(), Mitte.y()}}, r + 0.5}); }
    void Flaeche(const QPolygonF &Ecken, double Breite)
    {
        TBildForm F{TBildForm::Flaeche, {}, Breite / 2 + 0.5};
        for (const QPointF &E : Ecken) F.Punkte.push_back({E.x(), E.y()});
        // A closed polygon repeats its first corner.
        if (F.Punkte.size() > 3 && F.Punkte.front().x == F.Punkte.back().x && F.Punkte.front().y == F.Punkte.back().y)
            F.Punkte.pop_back();
        FFormen.push_back(std::move(F));
    }
    QImage *FBild;
    std::vector<TBildForm> FFormen;
    std::vector<TText> FTexte;
};

QImage Weiss(int w, int h)
{
    QImage B(w, h, QImage::Format_RGB32);
    B.fill(Qt::white);
    return B;
}

// The sketches: the same geometry for the choice pictures and the dimension drawings.
void AntriebSkizze(TZeichner &Z, int Typ)
{
    switch (Typ) {
    case 1:
        Z.Glied(30, 70, 70, 35);
        Z.Gestell(30, 70);
        Z.Gelenk(70, 35);
        break;
    case 2:
        Z.Boden(10, 62, 90, 62);
        Z.Block(55, 55, 0, 18, 10);
        Z.Gelenk(55, 55);
        break;
    case 3:
        Z.Glied(30, 70, 75, 25);
        Z.Gestell(30, 70);
        Z.Block(58, 42, -45);
        Z.Gestell(70, 62);
        Z.Glied(58, 42, 70, 62);
        break;
    case 4:
        Z.Boden(10, 75, 90, 75);
        Z.Block(40, 68, 0);
        Z.Glied(40, 68, 40, 25);
        Z.Block(40, 35, 90);
        break;
    case 5:
        // Cylinder around H0, piston rod to A.
        Z.Gestell(20, 70);
        Z.Glied(20, 70, 50, 45);
        Z.Block(38, 55, -40, 26, 10);
        Z.Gelenk(50, 45);
        Z.Glied(80, 70, 50, 45);
        Z.Gestell(80, 70);
        break;
    case 6:
        Z.Glied(22, 70, 50, 40);
        Z.Gestell(22, 70);
        Z.Gelenk(50, 40);
        Z.Glied(78, 70, 82, 35);
        Z.Gestell(78, 70);
        Z.Gelenk(82, 35);
        break;
    default: break;
    }
}

// Input joints Q (or Q1, Q2), links 3 and 4 through the label points of the choice table.
void DGBSkizze(TZeichner &Z, int Typ)
{
    switch (Typ) {
    case 1:  // coupler 14,36 – 70,4; rocker to the pivot 72,72
        Z.Strich(0, 50, 14, 36);
        Z.Glied(14, 36, 70, 4);
        Z.Glied(70, 4, 72, 72);
        Z.Gelenk(14, 36);
        Z.Gelenk(70, 4);
        Z.Gestell(72, 72);
        break;
    case 2:  // coupler 10,30 – 58,46; slider 4 on a guide through 82,64
        Z.Strich(0, 44, 10, 30);
        Z.Glied(10, 30, 58, 46);
        Z.Boden(40, 42, 98, 86);
        Z.Glied(58, 46, 82, 64);
        Z.Block(82, 64, 37, 16, 8);
        Z.Gelenk(10, 30);
        Z.Gelenk(58, 46);
        break;
    case 3:  // rod 3 from 30,-12 through 47,13; block 4 at 58,30 on the pivot
        Z.Strich(14, -4, 30, -12);
        Z.Glied(30, -12, 72, 50);
        Z.Block(58, 30, 56, 16, 9);
        Z.Gelenk(30, -12);
        Z.Gestell(58, 30);
        break;
    case 4:  // coupler 3 through 6,10; slider 4 at 80,65 on the frame guide
        Z.Strich(-14, 12, -10, 0);
        Z.Glied(-10, 0, 40, 30);
        Z.Block(40, 30, 90, 12, 7);
        Z.Glied(40, 20, 40, 65);
        Z.Glied(40, 65, 80, 65);
        Z.Boden(50, 74, 100, 74);
        Z.Block(80, 65, 0, 18, 10);
        Z.Gelenk(-10, 0);
        break;
    case 5:  // coupler Q1 16,40 – 72,8; rocker 72,8 – Q2 74,76
        Z.Strich(2, 52, 16, 40);
        Z.Strich(74, 76, 88, 90);
        Z.Glied(16, 40, 72, 8);
        Z.Glied(72, 8, 74, 76);
        Z.Gelenk(16, 40);
        Z.Gelenk(72, 8);
        Z.Gelenk(74, 76);
        break;
    case 6:  // rod from Q1 32,4 through 49,17; block 4 at 66,30 on Q2
        Z.Strich(18, -6, 32, 4);
        Z.Strich(66, 30, 84, 46);
        Z.Glied(32, 4, 83, 43);
        Z.Block(66, 30, 37, 16, 9);
        Z.Gelenk(32, 4);
        Z.Gelenk(66, 30);
        break;
    case 7:
        Z.Boden(0, 70, 60, 70);
        Z.Block(30, 63, 0);
        Z.Glied(30, 63, 70, 20);
        Z.Glied(70, 20, 85, 70);
        Z.Gestell(85, 70);
        break;
    case 8:
        Z.Boden(0, 70, 50, 70);
        Z.Block(25, 63, 0);
        Z.Glied(25, 63, 60, 25);
        Z.Boden(70, 80, 100, 20);
        Z.Block(80, 45, -63);
        Z.Glied(60, 25, 80, 45);
        break;
    case 9:
        Z.Boden(0, 70, 50, 70);
        Z.Block(25, 63, 0);
        Z.Glied(25, 63, 60, 25);
        Z.Block(60, 25, 30);
        Z.Glied(50, 19, 90, 42);
        Z.Gestell(90, 42);
        break;
    default: break;
    }
}

constexpr QPoint Labels[6][2] = {{{42, 20}, {71, 38}}, {{34, 38}, {82, 64}}, {{47, 13}, {58, 30}},
                                 {{6, 10}, {80, 65}},  {{44, 24}, {73, 42}}, {{49, 17}, {66, 30}}};

}  // namespace

QPoint DGBAuswahlLabel(int Typ, int Welches)
{
    if (Typ < 1 || Typ > 6 || Welches < 0 || Welches > 1) return {};
    return Labels[Typ - 1][Welches];
}

int DGBBildKoppel(int Antrieb, int Gruppe)
{
    return (Gruppe <= 1 ? 3 : 2 * Gruppe + 1) + (Antrieb == 6 && Gruppe >= 2 ? 1 : 0);
}

QImage AntriebAuswahlBild(int Typ)
{
    QImage B = Weiss(100, 100);
    TZeichner Z(B, 1.0, {0, 0});
    AntriebSkizze(Z, Typ);
    return B;
}

QImage DGBAuswahlBild(int Typ, int Antrieb, int Gruppe)
{
    QImage B = Weiss(145, 193);
    const QPointF O((145 - 100) / 2, (193 - 100) / 2);
    {
        TZeichner Z(B, 1.0, O);
        DGBSkizze(Z, Typ);
    }
    if (Typ >= 1 && Typ <= 6) {
        QPainter P(&B);
        P.setFont(DesignFont("Arial", 8));
        P.setPen(Qt::black);
        const int k = DGBBildKoppel(Antrieb, Gruppe);
        for (int i = 0; i < 2; ++i) {
            const QPoint L = DGBAuswahlLabel(Typ, i) + O.toPoint();
            const QString T = QString::number(k + i);
            const QFontMetrics Fm(P.font());
            const QRect R(L.x() - Fm.horizontalAdvance(T) / 2 - 1, L.y() - Fm.height() / 2, Fm.horizontalAdvance(T) + 2,
                          Fm.height());
            P.fillRect(R, Qt::white);  // readable on the link it names
            P.drawText(R, Qt::AlignCenter, T);
        }
    }
    return B;
}

QImage AntriebBildErzeugen(int Kind)
{
    return AntriebBildZeichnen(Kind).Bild;
}

QImage DGBBildErzeugen(int Typ, int Antrieb, int Gruppe)
{
    return DGBBildZeichnen(Typ, Antrieb, Gruppe).Bild;
}

TBeschriftetesBild AntriebBildZeichnen(int Kind)
{
    TBeschriftetesBild E{Weiss(300, 300), {}, {}};
    TZeichner Z(E.Bild, 2.6, {20, 10});
    switch (Kind) {
    case 1:
        AntriebSkizze(Z, 1);
        Z.Achsen(30, 70, "Ao");
        Z.GliedNr(50, 52, 2);
        Z.GliedNr(14, 96, 1);
        Z.Punkt(74, 30, "A(2)");
        Z.Punkt(18, 64, "A", "0");
        Z.Gelenk(58, 22);
        Z.Strich(70, 35, 58, 22);
        Z.Punkt(58, 14, "H(2)");
        Z.Laenge(46, 46, "2");
        Z.Achse(66, 30, "2");
        break;
    case 2:
        AntriebSkizze(Z, 2);
        Z.GliedNr(20, 70, 1);
        Z.GliedNr(55, 55, 2);
        Z.Punkt(60, 46, "A(2)");
        Z.Gelenk(70, 30);
        Z.Strich(55, 55, 70, 30);
        Z.Punkt(72, 26, "H(2)");
        Z.Achse(80, 50, "2");
        Z.Strich(10, 40, 10, 62, Qt::DotLine);
        Z.Index(12, 52, "e", "2", DesignFont("Times New Roman", 11, true));
        Z.Strich(10, 58, 55, 58, Qt::DotLine);
        Z.Index(30, 56, "s", "2", DesignFont("Times New Roman", 11, true));
        break;
    case 5:
        AntriebSkizze(Z, 5);
        Z.GliedNr(8, 90, 1);
        Z.GliedNr(92, 90, 1);
        Z.GliedNr(65, 58, 2);
        Z.Achsen(20, 70, "Ho");
        Z.Achsen(80, 70, "Ao");
        Z.Punkt(8, 66, "H", "0");
        Z.Punkt(84, 66, "A", "0");
        Z.Punkt(44, 36, "A(2)");
        Z.Punkt(26, 48, "H(2)");
        Z.Laenge(68, 50, "2");
        Z.Laenge(44, 66, "H");
        break;
    case 6:
        AntriebSkizze(Z, 6);
        Z.GliedNr(50, 92, 1);
        Z.GliedNr(8, 92, 1);
        Z.GliedNr(36, 55, 2);
        Z.GliedNr(80, 52, 5);
        Z.Achsen(22, 70, "Ao");
        Z.Achsen(78, 70, "Bo");
        Z.Punkt(10, 66, "A", "0");
        Z.Punkt(86, 66, "B", "0");
        Z.Punkt(52, 36, "A(2)");
        Z.Punkt(84, 32, "A(5)");
        Z.Gelenk(38, 28);
        Z.Strich(50, 40, 38, 28);
        Z.Punkt(26, 22, "H(2)");
        Z.Achse(56, 44, "2");
        Z.Laenge(30, 50, "2");
        Z.Laenge(84, 56, "5");
        break;
    default: break;
    }
    Z.Beschriften(&E.Formen, &E.Texte);
    return E;
}

TBeschriftetesBild DGBBildZeichnen(int Typ, int Antrieb, int Gruppe)
{
    TBeschriftetesBild E{Weiss(300, 300), {}, {}};
    if (Typ < 1 || Typ > 6) {
        E.Formen = E.Bild;
        return E;
    }
    TZeichner Z(E.Bild, 2.3, {40, 45});
    DGBSkizze(Z, Typ);
    const int k = DGBBildKoppel(Antrieb, Gruppe), s = k + 1;
    const QString K = QString::number(k), Sn = QString::number(s);
    const QString L(QChar('A' + std::clamp(Gruppe, 1, 25)));
    const char Greek = Gruppe <= 1 ? 'y' : 'c';  // psi for the first group, chi for the others
    const QPoint A = DGBAuswahlLabel(Typ, 0), Bp = DGBAuswahlLabel(Typ, 1);
    Z.GliedNr(A.x(), A.y(), k);
    Z.GliedNr(Bp.x(), Bp.y(), s);
    // Points K and S on their links, with their local axes.
    // K and S sit in the planes of their links: a thin line ties each to the link it belongs to.
    auto KS = [&](double xk, double yk, double xs, double ys) {
        Z.Strich(xk, yk, A.x(), A.y(), Qt::SolidLine);
        Z.Strich(xs, ys, Bp.x(), Bp.y(), Qt::SolidLine);
        Z.GliedNr(A.x(), A.y(), k);
        Z.GliedNr(Bp.x(), Bp.y(), s);
        Z.Gelenk(xk, yk);
        Z.Punkt(xk + 3, yk - 3, "K(" + K + ")");
        Z.Gelenk(xs, ys);
        Z.Punkt(xs + 3, ys + 8, "S(" + Sn + ")");
    };
    switch (Typ) {
    case 1:
        Z.GliedNr(88, 84, 1);
        Z.Achsen(72, 72, L + "o");
        Z.Punkt(60, 90, L, "0");
        Z.Punkt(2, 40, "Q");
        Z.Punkt(74, 0, L);
        Z.Achse(30, 24, K);
        Z.Achse(58, 62, Sn);
        Z.Laenge(50, 30, K);
        Z.Laenge(76, 30, Sn);
        KS(34, 12, 71, 50);
        Z.Griechisch(84, 14, Greek);
        break;
    case 2:
        Z.GliedNr(66, 84, 1);
        Z.Punkt(0, 26, "Q");
        Z.Punkt(56, 40, L);
        Z.Achse(20, 44, K);
        Z.Achse(90, 76, Sn);
        Z.Index(90, 60, "s", Sn, DesignFont("Times New Roman", 11, true));
        Z.Index(62, 56, "e", Sn, DesignFont("Times New Roman", 11, true));
        Z.Laenge(30, 30, K);
        KS(22, 18, 88, 70);
        break;
    case 3:
        Z.GliedNr(40, 52, 1);
        Z.Achsen(58, 30, L + "o");
        Z.Punkt(20, -14, "Q");
        Z.Punkt(64, 44, L, "0");
        Z.Achse(36, 0, K);
        Z.Achse(70, 26, Sn);
        Z.Index(26, 20, "e", Sn, DesignFont("Times New Roman", 11, true));
        KS(40, 2, 72, 50);
        Z.Griechisch(14, 6, Greek);
        break;
    case 4:
        Z.GliedNr(60, 90, 1);
        Z.Punkt(-16, -4, "Q");
        Z.Punkt(44, 28, L);
        Z.Achse(16, 22, K);
        Z.Achse(86, 56, Sn);
        Z.Index(82, 84, "s", Sn, DesignFont("Times New Roman", 11, true));
        Z.Index(46, 50, "e", Sn, DesignFont("Times New Roman", 11, true));
        KS(20, 18, 60, 65);
        break;
    case 5:
        Z.Punkt(2, 36, "Q", "1");
        Z.Punkt(78, 86, "Q", "2");
        Z.Punkt(76, 2, L);
        Z.Achse(28, 42, K);
        Z.Achse(80, 60, Sn);
        Z.Laenge(48, 12, K);
        Z.Laenge(78, 30, Sn);
        KS(30, 32, 73, 60);
        Z.Griechisch(86, 16, Greek);
        break;
    case 6:
        Z.Punkt(16, 0, "Q", "1");
        Z.Punkt(70, 46, "Q", "2");
        Z.Achse(36, 22, K);
        Z.Achse(84, 34, Sn);
        Z.Index(52, 4, "e", Sn, DesignFont("Times New Roman", 11, true));
        KS(40, 10, 76, 38);
        Z.Griechisch(24, 24, Greek);
        break;
    default: break;
    }
    Z.Beschriften(&E.Formen, &E.Texte);
    return E;
}
