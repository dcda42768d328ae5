#include "selkan/SelkanBilder.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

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
// the labels wait for Beschriften, which places all of them together, each near what it names,
// off every shape it does not stand on and apart from the others.
class TZeichner {
public:
    TZeichner(QImage &Bild, double Massstab, QPointF Ursprung) : P(&Bild), M(Massstab), O(Ursprung), FBild(&Bild)
    {
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(QPen(Qt::black, std::max(1.0, M * 0.8)));
    }
    QPointF Pt(double x, double y) const { return O + QPointF(x * M, y * M); }
    int Glied(double x1, double y1, double x2, double y2)
    {
        const double w = std::max(1.5, M * 1.2);
        P.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        FGlieder.push_back(FormLinie(Pt(x1, y1), Pt(x2, y2), w));
        return int(FFormen.size()) - 1;
    }
    int Strich(double x1, double y1, double x2, double y2, Qt::PenStyle S = Qt::DashLine)
    {
        P.setPen(QPen(Qt::black, 1, S));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        FormLinie(Pt(x1, y1), Pt(x2, y2), 1);
        return int(FFormen.size()) - 1;
    }
    void Gelenk(double x, double y)
    {
        const double w = std::max(1.0, M * 0.7);
        P.setPen(QPen(Qt::black, w));
        P.setBrush(Qt::white);
        P.drawEllipse(Pt(x, y), 2.6 * M, 2.6 * M);
        P.setBrush(Qt::NoBrush);
        FormRund(Pt(x, y), 2.6 * M + w / 2);
    }
    // A fixed pivot: joint on a small triangle over a hatched ground, the ground Hoehe away in the
    // direction Richtung (degrees, 90 downwards).
    int Gestell(double x, double y, double Richtung = 90, double Hoehe = 8)
    {
        const double w = std::max(1.0, M * 0.7);
        const double a = Richtung * std::numbers::pi / 180, dx = std::cos(a), dy = std::sin(a);
        const double bx = x + Hoehe * dx, by = y + Hoehe * dy;  // the middle of the ground
        P.setPen(QPen(Qt::black, w));
        QPolygonF T;
        T << Pt(x, y) << Pt(bx + 5 * dy, by - 5 * dx) << Pt(bx - 5 * dy, by + 5 * dx);
        P.drawPolygon(T);
        FormFlaeche(T, w);
        // The hatch slants away from the pivot, at 45 degrees to the ground.
        const int B = Boden(bx + 8 * dy, by - 8 * dx, bx - 8 * dy, by + 8 * dx, 2.5 * (dx - dy), 2.5 * (dy + dx));
        Gelenk(x, y);
        return B;
    }
    // A hatched ground, its strokes sx, sy long; the index of its line.
    int Boden(double x1, double y1, double x2, double y2, double sx = -2.5, double sy = 2.5)
    {
        const double w = std::max(1.0, M * 0.7);
        P.setPen(QPen(Qt::black, w));
        P.drawLine(Pt(x1, y1), Pt(x2, y2));
        FBoeden.push_back(FormLinie(Pt(x1, y1), Pt(x2, y2), w));
        const int Linie = int(FFormen.size()) - 1;
        const double L = std::hypot(x2 - x1, y2 - y1);
        const int n = std::max(2, int(L / 3));
        for (int i = 0; i <= n; ++i) {
            const double t = double(i) / n;
            const double x = x1 + (x2 - x1) * t, y = y1 + (y2 - y1) * t;
            P.drawLine(Pt(x, y), Pt(x + sx, y + sy));
            FBoeden.push_back(FormLinie(Pt(x, y), Pt(x + sx, y + sy), w));
        }
        return Linie;
    }
    // A slider block centred at x, y along the direction w (degrees).
    int Block(double x, double y, double w, double l = 12, double h = 7)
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
        FBloecke.push_back(FormFlaeche(R, b, Pt(x, y)));
        return int(FFormen.size()) - 1;
    }
    // Coordinate axes at a pivot: x to the right, y upwards, each labelled at its end.
    void Achsen(double x, double y, const QString &Idx)
    {
        for (const QPointF E : {QPointF(x + 22, y), QPointF(x, y - 22)}) {
            P.setPen(QPen(Qt::black, 1));
            P.drawLine(Pt(x, y), Pt(E.x(), E.y()));
            FAchsen.push_back(FormLinie(Pt(x, y), Pt(E.x(), E.y()), 1));
        }
        Achse(x + 22, y + 4, Idx, {AmStrich(x, y, x + 22, y)});
        AchseY(x - 7, y - 22, Idx, {AmStrich(x, y, x, y - 22)});
    }

    // A single axis from x, y to the right.
    void AchseX(double x, double y, double Laenge)
    {
        P.setPen(QPen(Qt::black, 1));
        P.drawLine(Pt(x, y), Pt(x + Laenge, y));
        FAchsen.push_back(FormLinie(Pt(x, y), Pt(x + Laenge, y), 1));
    }

    // What a label names: the shape drawn with these coordinates.
    int AmGelenk(double x, double y) const { return Suche(TBildForm::Kreis, Pt(x, y), Pt(x, y)); }
    int AmStrich(double x1, double y1, double x2, double y2) const
    {
        const int i = Suche(TBildForm::Strich, Pt(x1, y1), Pt(x2, y2));
        return i >= 0 ? i : Suche(TBildForm::Strich, Pt(x2, y2), Pt(x1, y1));
    }
    int AmBlock(double x, double y) const { return Suche(TBildForm::Flaeche, Pt(x, y), Pt(x, y)); }

    // A link number in a white circle standing on the first shape it names.
    void GliedNr(double x, double y, int Nr, std::vector<int> Bezug) { Nummer(x, y, Nr, std::move(Bezug), true); }
    // The frame's number beside its ground.
    void GestellNr(double x, double y, std::vector<int> Bezug) { Nummer(x, y, 1, std::move(Bezug), false); }
    // A letter with an index written 2 pixels behind it and half its height lower.
    void Index(double x, double y, const QString &Buchstabe, const QString &Idx, const QFont &F,
               std::vector<int> Bezug)
    {
        const QFont Fi = DesignFont("Times New Roman", 8, F.bold());
        const QFontMetrics Fm(F);
        TText T;
        T.Basis = Pt(x, y);
        T.Hinten = QPointF(Fm.horizontalAdvance(Buchstabe) + 2, Fm.ascent() / 2.0);
        T.Buchstabe = Buchstabe;
        T.Idx = Idx;
        T.F = F;
        T.Fi = Fi;
        T.Kasten = QFontMetricsF(F).tightBoundingRect(Buchstabe);
        if (!Idx.isEmpty()) T.Kasten |= QFontMetricsF(Fi).tightBoundingRect(Idx).translated(T.Hinten);
        T.Kasten.translate(T.Basis);
        T.Bezug = std::move(Bezug);
        FTexte.push_back(std::move(T));
    }
    void Achse(double x, double y, const QString &Idx, std::vector<int> Bezug)
    {
        Index(x, y, "x", Idx, DesignFont("Times New Roman", 10), std::move(Bezug));
    }
    void AchseY(double x, double y, const QString &Idx, std::vector<int> Bezug)
    {
        Index(x, y, "y", Idx, DesignFont("Times New Roman", 10), std::move(Bezug));
    }
    void Punkt(double x, double y, const QString &Name, const QString &Idx, std::vector<int> Bezug)
    {
        Index(x, y, Name, Idx, DesignFont("Times New Roman", 12, true), std::move(Bezug));
    }
    void Laenge(double x, double y, const QString &Idx, std::vector<int> Bezug)
    {
        Index(x, y, "l", Idx, DesignFont("Times New Roman", 11, true), std::move(Bezug));
    }
    void Mass(double x, double y, const QString &Buchstabe, const QString &Idx, std::vector<int> Bezug)
    {
        Index(x, y, Buchstabe, Idx, DesignFont("Times New Roman", 11, true), std::move(Bezug));
    }
    // A Greek letter centred on its point.
    void Griechisch(double x, double y, char Symbol, std::vector<int> Bezug)
    {
        Zentriert(x, y, Q(SymbolToUnicode(std::string(1, Symbol))), DesignFont("Symbol", 14), std::move(Bezug));
    }
    // A link number of a choice sketch: plain, on a white ground that hides its link's line under
    // it; by a slider block too small to hold it, clear beside the block.
    void AuswahlNr(double x, double y, int Nr, std::vector<int> Bezug)
    {
        TText &T = Zentriert(x, y, QString::number(Nr), DesignFont("Arial", 8), std::move(Bezug));
        T.AufBezug = true;
        T.Grund = true;
    }

    // Places and draws all labels. E, when given, gets the picture without them, where each one
    // went and what it names, and the parts of the drawing.
    void Beschriften(TBeschriftetesBild *E = nullptr)
    {
        if (E) {
            E->Formen = FBild->copy();
            E->Glieder = FGlieder;
            E->Achsen = FAchsen;
            E->Bloecke = FBloecke;
            E->Boeden = FBoeden;
        }
        std::vector<TBeschriftung> Wuensche;
        for (const TText &T : FTexte) {
            // Antialiased glyphs reach a pixel beyond their outline.
            const QRectF K = T.Radius > 0 ? T.Kasten : T.Kasten.adjusted(-1, -1, 1, 1);
            Wuensche.push_back({{K.left(), K.top(), K.right(), K.bottom()}, T.Bezug, T.AufBezug});
        }
        // Off the picture's edge, where a label would read as cut off.
        const double Rand = 8;
        const TBildRechteck Rahmen{Rand, Rand, FBild->width() - Rand, FBild->height() - Rand};
        const std::vector<TBildRechteck> Platz = BeschriftungenPlatzieren(Wuensche, FFormen, Rahmen, {2, 6, 10, 30});
        for (size_t i = 0; i < FTexte.size(); ++i) {
            const TText &T = FTexte[i];
            const QPointF d(Platz[i].Links - Wuensche[i].Wunsch.Links, Platz[i].Oben - Wuensche[i].Wunsch.Oben);
            P.setPen(QPen(Qt::black, 1));
            if (T.Radius > 0) {
                const QPointF Mitte = T.Kasten.center() + d;
                P.setBrush(Qt::white);
                P.drawEllipse(Mitte, T.Radius, T.Radius);
                P.setBrush(Qt::NoBrush);
                P.setFont(T.F);
                P.drawText(QRectF(Mitte - QPointF(60, 30), QSizeF(120, 60)), Qt::AlignCenter, T.Buchstabe);
            } else {
                if (T.Grund)
                    P.fillRect(QRectF(QPointF(Platz[i].Links, Platz[i].Oben), QPointF(Platz[i].Rechts, Platz[i].Unten)),
                               Qt::white);
                P.setFont(T.F);
                P.drawText(T.Basis + d, T.Buchstabe);
                if (!T.Idx.isEmpty()) {
                    P.setFont(T.Fi);
                    P.drawText(T.Basis + d + T.Hinten, T.Idx);
                }
            }
            if (E) {
                const QRectF K(QPointF(Platz[i].Links, Platz[i].Oben), QPointF(Platz[i].Rechts, Platz[i].Unten));
                TBildText Z{K, {}, T.AufBezug};
                for (int f : T.Bezug)
                    if (f >= 0 && size_t(f) < FFormen.size()) Z.Bezug.push_back(FFormen[f]);
                E->Texte.push_back(std::move(Z));
            }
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
        std::vector<int> Bezug;
        bool AufBezug = false;
        double Radius = 0;  // of a link number's circle
        bool Grund = false;  // drawn on a white ground
    };
    TText &Zentriert(double x, double y, const QString &Text, const QFont &F, std::vector<int> Bezug)
    {
        TText T;
        T.F = T.Fi = F;
        T.Buchstabe = Text;
        const QRectF K = QFontMetricsF(F).tightBoundingRect(Text);
        T.Basis = Pt(x, y) - K.center();
        T.Kasten = K.translated(T.Basis);
        T.Bezug = std::move(Bezug);
        FTexte.push_back(std::move(T));
        return FTexte.back();
    }
    void Nummer(double x, double y, int Nr, std::vector<int> Bezug, bool Auf)
    {
        TText T;
        T.F = DesignFont("Times New Roman", 8);
        T.Buchstabe = QString::number(Nr);
        const QFontMetrics Fm(T.F);
        T.Radius = int(1.2 * std::max(Fm.horizontalAdvance(T.Buchstabe), Fm.height()) / 2.0);
        // The pen half a pixel beyond the radius, antialiasing one more.
        const double r = T.Radius + 1;
        T.Kasten = QRectF(Pt(x, y) - QPointF(r, r), QSizeF(2 * r, 2 * r));
        T.Bezug = std::move(Bezug);
        T.AufBezug = Auf;
        FTexte.push_back(std::move(T));
    }
    // The shapes as they cover pixels: half the pen and the pixel of antialiasing around it.
    TBildForm FormLinie(QPointF A, QPointF B, double Breite)
    {
        return Merken({TBildForm::Strich, {{A.x(), A.y()}, {B.x(), B.y()}}, Breite / 2 + 0.5}, A, B);
    }
    void FormRund(QPointF Mitte, double r)
    {
        Merken({TBildForm::Kreis, {{Mitte.x(), Mitte.y()}}, r + 0.5}, Mitte, Mitte);
    }
    TBildForm FormFlaeche(const QPolygonF &Ecken, double Breite, QPointF Mitte = {})
    {
        TBildForm F{TBildForm::Flaeche, {}, Breite / 2 + 0.5};
        for (const QPointF &E : Ecken) F.Punkte.push_back({E.x(), E.y()});
        // A closed polygon repeats its first corner.
        if (F.Punkte.size() > 3 && F.Punkte.front().x == F.Punkte.back().x && F.Punkte.front().y == F.Punkte.back().y)
            F.Punkte.pop_back();
        return Merken(std::move(F), Mitte, Mitte);
    }
    TBildForm Merken(TBildForm F, QPointF A, QPointF B)
    {
        FFormen.push_back(F);
        FSchluessel.push_back({A, B});
        return F;
    }
    // The last shape of that kind drawn between those points; -1 when none was (a label naming
    // nothing then).
    int Suche(TBildForm::TArt Art, QPointF A, QPointF B) const
    {
        for (size_t i = FFormen.size(); i-- > 0;)
            if (FFormen[i].Art == Art && FSchluessel[i].first == A && FSchluessel[i].second == B) return int(i);
        return -1;
    }
    QImage *FBild;
    std::vector<TBildForm> FFormen;
    std::vector<std::pair<QPointF, QPointF>> FSchluessel;  // where each shape was asked for
    std::vector<TBildForm> FGlieder, FAchsen, FBloecke, FBoeden;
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
        // The block long enough to hold its link number beside the joint.
        Z.Boden(10, 63, 90, 63);
        Z.Block(55, 55, 0, 26, 12);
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
        // The second crank leans away from the y axis at its pivot.
        Z.Glied(22, 70, 50, 40);
        Z.Gestell(22, 70);
        Z.Gelenk(50, 40);
        Z.Glied(78, 70, 90, 42);
        Z.Gestell(78, 70);
        Z.Gelenk(90, 42);
        break;
    default: break;
    }
}

// The coupler's and the rocker's shapes (the rocker's slider block first where it has one).
struct TGruppenGlieder {
    std::vector<int> Koppel, Schwinge;
    std::vector<int> Eingang;  // the dashed links the group is driven by
    int Gestell = -1;          // the ground's line
};

// Input joints Q (or Q1, Q2), links 3 and 4 through the label points of the choice table. In a
// dimension drawing (Zeichnung) the RRP group's block holds its link number; in the small choice
// sketch the RPR group's frame stands well off its block.
TGruppenGlieder DGBSkizze(TZeichner &Z, int Typ, bool Zeichnung = false)
{
    TGruppenGlieder G;
    switch (Typ) {
    case 1:  // coupler 14,31 – 84,4; rocker to the pivot 58,72, leaning off the pivot's y axis
        G.Eingang = {Z.Strich(0, 45, 14, 31)};
        G.Koppel = {Z.Glied(14, 31, 84, 4)};
        G.Schwinge = {Z.Glied(84, 4, 58, 72)};
        Z.Gelenk(14, 31);
        Z.Gelenk(84, 4);
        G.Gestell = Z.Gestell(58, 72);
        break;
    case 2:  // coupler 10,30 – 58,46; slider 4 on a guide through 82,64
        G.Eingang = {Z.Strich(0, 44, 10, 30)};
        G.Koppel = {Z.Glied(10, 30, 58, 46)};
        G.Gestell = Z.Boden(40, 42, 98, 86);
        G.Schwinge = {Z.Glied(58, 46, 82, 64)};
        G.Schwinge.insert(G.Schwinge.begin(), Z.Block(82, 64, 37, Zeichnung ? 20 : 16, Zeichnung ? 12 : 8));
        Z.Gelenk(10, 30);
        Z.Gelenk(58, 46);
        break;
    case 3: {  // rod 3 from 30,-12 through 47,13; block 4 at 58,30 on the pivot
        const double w = std::atan2(62, 42) * 180 / std::numbers::pi;
        G.Eingang = {Z.Strich(14, -4, 30, -12)};
        G.Koppel = {Z.Glied(30, -12, 72, 50)};
        // The ground stands off the block's side, clear of it.
        G.Gestell = Z.Gestell(58, 30, 90 + w, Zeichnung ? 12 : 20);
        G.Schwinge = {Z.Block(58, 30, w, 16, 9)};
        Z.Gelenk(58, 30);
        Z.Gelenk(30, -12);
        break;
    }
    case 4:  // coupler 3 through 6,10; slider 4 at 80,65 on the frame guide
        G.Eingang = {Z.Strich(-14, 12, -10, 0)};
        G.Koppel = {Z.Glied(-10, 0, 40, 30), Z.Block(40, 30, 90, 12, 7)};
        G.Schwinge = {Z.Glied(40, 20, 40, 65), Z.Glied(40, 65, 80, 65)};
        G.Gestell = Z.Boden(50, 74, 100, 74);
        G.Schwinge.insert(G.Schwinge.begin(), Z.Block(80, 65, 0, 18, 10));
        Z.Gelenk(-10, 0);
        break;
    case 5:  // coupler Q1 16,40 – 72,8; rocker 72,8 – Q2 74,76
        G.Eingang = {Z.Strich(2, 52, 16, 40), Z.Strich(74, 76, 88, 90)};
        G.Koppel = {Z.Glied(16, 40, 72, 8)};
        G.Schwinge = {Z.Glied(72, 8, 74, 76)};
        Z.Gelenk(16, 40);
        Z.Gelenk(72, 8);
        Z.Gelenk(74, 76);
        break;
    case 6:  // rod from Q1 32,4 through 49,17; block 4 at 66,30 on Q2, the inputs off the rod's line
        G.Eingang = {Z.Strich(20, 14, 32, 4), Z.Strich(66, 30, 57, 42)};
        G.Koppel = {Z.Glied(32, 4, 83, 43)};
        G.Schwinge = {Z.Block(66, 30, 37, 16, 9)};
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
    return G;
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
    return DGBAuswahlZeichnen(Typ, Antrieb, Gruppe).Bild;
}

TBeschriftetesBild DGBAuswahlZeichnen(int Typ, int Antrieb, int Gruppe)
{
    TBeschriftetesBild E{Weiss(145, 193), {}, {}, {}, {}, {}, {}};
    const QPointF O((145 - 100) / 2, (193 - 100) / 2);
    TZeichner Z(E.Bild, 1.0, O);
    const TGruppenGlieder G = DGBSkizze(Z, Typ);
    // Wished where the choice table puts them; the rocker's number moves off its block.
    if (Typ >= 1 && Typ <= 6)
        for (int i = 0; i < 2; ++i) {
            const QPoint L = DGBAuswahlLabel(Typ, i);
            Z.AuswahlNr(L.x(), L.y(), DGBBildKoppel(Antrieb, Gruppe) + i, i == 0 ? G.Koppel : G.Schwinge);
        }
    Z.Beschriften(&E);
    return E;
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
    TBeschriftetesBild E{Weiss(300, 300), {}, {}, {}, {}, {}, {}};
    TZeichner Z(E.Bild, 2.6, {20, 10});
    switch (Kind) {
    case 1: {
        AntriebSkizze(Z, 1);
        Z.Achsen(30, 70, "Ao");
        Z.Strich(70, 35, 58, 22);
        Z.Gelenk(70, 35);  // over the line's end
        Z.Gelenk(58, 22);
        const int L2 = Z.AmStrich(30, 70, 70, 35);
        Z.GliedNr(50, 52.5, 2, {L2});
        Z.GestellNr(44, 84, {Z.AmStrich(22, 78, 38, 78)});
        Z.Punkt(74, 30, "A(2)", {}, {Z.AmGelenk(70, 35)});
        Z.Punkt(18, 64, "A", "0", {Z.AmGelenk(30, 70)});
        Z.Punkt(58, 14, "H(2)", {}, {Z.AmGelenk(58, 22)});
        Z.Laenge(46, 46, "2", {L2});
        Z.Achse(66, 30, "2", {L2});
        break;
    }
    case 2: {
        AntriebSkizze(Z, 2);
        Z.AchseX(55, 55, 22);  // the slider's own x axis, along the guide
        Z.Strich(55, 55, 70, 30);
        Z.Strich(10, 40, 10, 63, Qt::DotLine);
        Z.Strich(10, 58, 55, 58, Qt::DotLine);
        Z.Gelenk(55, 55);  // over the lines' ends
        Z.Gelenk(70, 30);
        const int Stein = Z.AmBlock(55, 55);
        Z.GestellNr(20, 71, {Z.AmStrich(10, 63, 90, 63)});
        Z.GliedNr(55, 55, 2, {Stein});
        Z.Punkt(60, 46, "A(2)", {}, {Z.AmGelenk(55, 55), Stein});
        Z.Punkt(72, 26, "H(2)", {}, {Z.AmGelenk(70, 30)});
        Z.Achse(78, 59, "2", {Z.AmStrich(55, 55, 77, 55)});
        Z.Mass(12, 52, "e", "2", {Z.AmStrich(10, 40, 10, 63)});
        Z.Mass(30, 56, "s", "2", {Z.AmStrich(10, 58, 55, 58)});
        break;
    }
    case 5: {
        AntriebSkizze(Z, 5);
        Z.Achsen(20, 70, "Ho");
        Z.Achsen(80, 70, "Ao");
        const int L2 = Z.AmStrich(80, 70, 50, 45), Zylinder = Z.AmBlock(38, 55);
        Z.GestellNr(8, 88, {Z.AmStrich(12, 78, 28, 78)});
        Z.GestellNr(92, 88, {Z.AmStrich(72, 78, 88, 78)});
        Z.GliedNr(65, 57.5, 2, {L2});
        Z.Punkt(8, 66, "H", "0", {Z.AmGelenk(20, 70)});
        Z.Punkt(84, 66, "A", "0", {Z.AmGelenk(80, 70)});
        Z.Punkt(44, 36, "A(2)", {}, {Z.AmGelenk(50, 45)});
        Z.Punkt(26, 48, "H(2)", {}, {Z.AmGelenk(50, 45), Zylinder});
        Z.Laenge(71, 60, "2", {L2});
        Z.Laenge(44, 66, "H", {Zylinder});
        break;
    }
    case 6: {
        AntriebSkizze(Z, 6);
        Z.Achsen(22, 70, "Ao");
        Z.Achsen(78, 70, "Bo");
        Z.Strich(50, 40, 38, 28);
        Z.Gelenk(50, 40);  // over the line's end
        Z.Gelenk(38, 28);
        const int L2 = Z.AmStrich(22, 70, 50, 40), L5 = Z.AmStrich(78, 70, 90, 42);
        Z.GestellNr(10, 88, {Z.AmStrich(14, 78, 30, 78)});
        Z.GestellNr(66, 88, {Z.AmStrich(70, 78, 86, 78)});
        Z.GliedNr(36, 55, 2, {L2});
        Z.GliedNr(84, 56, 5, {L5});
        Z.Punkt(10, 66, "A", "0", {Z.AmGelenk(22, 70)});
        Z.Punkt(64, 66, "B", "0", {Z.AmGelenk(78, 70)});
        Z.Punkt(52, 36, "A(2)", {}, {Z.AmGelenk(50, 40)});
        Z.Punkt(86, 36, "A(5)", {}, {Z.AmGelenk(90, 42)});
        Z.Punkt(26, 22, "H(2)", {}, {Z.AmGelenk(38, 28)});
        Z.Achse(56, 44, "2", {L2});
        Z.Laenge(30, 50, "2", {L2});
        Z.Laenge(90, 58, "5", {L5});
        break;
    }
    default: break;
    }
    Z.Beschriften(&E);
    return E;
}

TBeschriftetesBild DGBBildZeichnen(int Typ, int Antrieb, int Gruppe)
{
    TBeschriftetesBild E{Weiss(300, 300), {}, {}, {}, {}, {}, {}};
    if (Typ < 1 || Typ > 6) {
        E.Formen = E.Bild;
        return E;
    }
    // The two sketches of a rod through a block take less room: drawn larger, centred.
    const QPointF O = Typ == 3 ? QPointF(9, 96) : Typ == 6 ? QPointF(-6, 84) : Typ == 4 ? QPointF(52, 45) : QPointF(40, 45);
    TZeichner Z(E.Bild, Typ == 3 || Typ == 6 ? 3.0 : 2.3, O);
    const TGruppenGlieder G = DGBSkizze(Z, Typ, true);
    const int k = DGBBildKoppel(Antrieb, Gruppe), s = k + 1;
    const QString K = QString::number(k), Sn = QString::number(s);
    const QString L(QChar('A' + std::clamp(Gruppe, 1, 25)));
    const char Greek = Gruppe <= 1 ? 'y' : 'c';  // psi for the first group, chi for the others
    const std::vector<int> &Kg = G.Koppel, &Sg = G.Schwinge;
    // K and S sit in the planes of their links, whose numbers are wished at Kz and Sz. A point
    // drawn off its link's line is tied to it by a thin line ending there; the number may cover
    // the tie.
    auto Punkte = [&](QPointF Kp, QPointF Kz, QPointF Sp, QPointF Sz, bool KBand = true, bool SBand = true) {
        std::vector<int> KBezug = Kg, SBezug = Sg;
        if (KBand) {
            Z.Strich(Kp.x(), Kp.y(), Kz.x(), Kz.y(), Qt::SolidLine);
            KBezug.push_back(Z.AmStrich(Kp.x(), Kp.y(), Kz.x(), Kz.y()));
        }
        if (SBand) {
            Z.Strich(Sp.x(), Sp.y(), Sz.x(), Sz.y(), Qt::SolidLine);
            SBezug.push_back(Z.AmStrich(Sp.x(), Sp.y(), Sz.x(), Sz.y()));
        }
        Z.Gelenk(Kp.x(), Kp.y());
        Z.Gelenk(Sp.x(), Sp.y());
        Z.GliedNr(Kz.x(), Kz.y(), k, KBezug);
        Z.GliedNr(Sz.x(), Sz.y(), s, SBezug);
    };
    auto PunktK = [&](QPointF Kp, double x, double y) {
        Z.Punkt(x, y, "K(" + K + ")", {}, {Z.AmGelenk(Kp.x(), Kp.y())});
    };
    auto PunktS = [&](QPointF Sp, double x, double y) {
        Z.Punkt(x, y, "S(" + Sn + ")", {}, {Z.AmGelenk(Sp.x(), Sp.y())});
    };
    switch (Typ) {
    case 1: {
        Z.Achsen(58, 72, L + "o");
        const QPointF Kp(32, 10), Sp(78, 50);
        Punkte(Kp, {42, 20.2}, Sp, {71, 38});
        Z.GestellNr(72, 86, {G.Gestell});
        Z.Punkt(42, 80, L, "0", {Z.AmGelenk(58, 72)});
        Z.Punkt(2, 28, "Q", {}, {Z.AmGelenk(14, 31)});
        Z.Punkt(88, 2, L, {}, {Z.AmGelenk(84, 4)});
        PunktK(Kp, Kp.x() - 4, Kp.y() - 5);
        PunktS(Sp, Sp.x() + 4, Sp.y() + 6);
        Z.Achse(26, 34, K, Kg);
        Z.Achse(60, 42, Sn, Sg);
        Z.Laenge(56, 12, K, Kg);
        Z.Laenge(80, 30, Sn, Sg);
        Z.Griechisch(75, 14, Greek, {Kg.front(), Sg.front()});
        break;
    }
    case 2: {
        const QPointF Kp(22, 18), Sp(88, 70);
        Punkte(Kp, {34, 38}, Sp, {82, 64});
        Z.GestellNr(58, 66, {G.Gestell});
        Z.Punkt(0, 26, "Q", {}, {Z.AmGelenk(10, 30)});
        Z.Punkt(56, 40, L, {}, {Z.AmGelenk(58, 46)});
        PunktK(Kp, Kp.x() + 3, Kp.y() - 3);
        PunktS(Sp, Sp.x() + 3, Sp.y() + 8);
        Z.Achse(20, 44, K, Kg);
        Z.Achse(90, 76, Sn, Sg);
        Z.Mass(90, 60, "s", Sn, Sg);
        Z.Mass(62, 56, "e", Sn, Sg);
        Z.Laenge(30, 30, K, Kg);
        break;
    }
    case 3: {
        Z.Achsen(58, 30, L + "o");
        const QPointF Kp(36, 12), Sp(72, 16);
        Punkte(Kp, {47, 13}, Sp, {61.2, 26.65});
        Z.GestellNr(42, 40, {G.Gestell});
        Z.Punkt(18, -14, "Q", {}, {Z.AmGelenk(30, -12)});
        Z.Punkt(64, 40, L, "0", {Z.AmGelenk(58, 30), Sg.front()});
        PunktK(Kp, Kp.x() - 14, Kp.y() + 2);
        PunktS(Sp, Sp.x() + 4, Sp.y() - 3);
        Z.Achse(40, -6, K, Kg);
        Z.Achse(60, 50, Sn, Sg);
        Z.Mass(42, 22, "e", Sn, {Kg.front(), Sg.front()});
        Z.Griechisch(28, -4, Greek, {Kg.front(), G.Eingang.front()});
        break;
    }
    case 4: {
        const QPointF Kp(18, 2), Sp(60, 65);
        Punkte(Kp, {6, 9.6}, Sp, {80, 65}, true, false);
        Z.GestellNr(62, 82, {G.Gestell});
        Z.Punkt(-16, -4, "Q", {}, {Z.AmGelenk(-10, 0)});
        Z.Punkt(44, 28, L, {}, {Kg.back()});
        PunktK(Kp, Kp.x() + 3, Kp.y() - 3);
        PunktS(Sp, Sp.x() - 4, Sp.y() - 5);
        Z.Achse(16, 22, K, Kg);
        Z.Achse(86, 56, Sn, Sg);
        Z.Mass(90, 58, "s", Sn, Sg);
        Z.Mass(46, 50, "e", Sn, Sg);
        break;
    }
    case 5: {
        const QPointF Kp(30, 32), Sp(73.5, 60);
        Punkte(Kp, {44, 24}, Sp, {73, 42}, false, false);
        Z.Punkt(2, 36, "Q", "1", {Z.AmGelenk(16, 40)});
        Z.Punkt(78, 86, "Q", "2", {Z.AmGelenk(74, 76)});
        Z.Punkt(76, 2, L, {}, {Z.AmGelenk(72, 8)});
        PunktK(Kp, Kp.x() + 1, Kp.y() + 10);
        PunktS(Sp, Sp.x() + 3, Sp.y() + 8);
        Z.Achse(20, 32, K, Kg);
        Z.Achse(80, 60, Sn, Sg);
        Z.Laenge(48, 12, K, Kg);
        Z.Laenge(78, 30, Sn, Sg);
        Z.Griechisch(86, 16, Greek, {Kg.front(), Sg.front()});
        break;
    }
    case 6: {
        const QPointF Kp(44, -2), Sp(80, 22);
        Punkte(Kp, {49, 17.1}, Sp, {71.9, 28.8});
        Z.Punkt(18, 2, "Q", "1", {Z.AmGelenk(32, 4)});
        Z.Punkt(62, 48, "Q", "2", {Z.AmGelenk(66, 30), Sg.front()});
        PunktK(Kp, Kp.x() + 4, Kp.y() - 2);
        PunktS(Sp, Sp.x() + 4, Sp.y() - 2);
        Z.Achse(42, 20, K, Kg);
        Z.Achse(82, 37, Sn, Sg);
        Z.Mass(56, 12, "e", Sn, {Kg.front(), Sg.front()});
        Z.Griechisch(31, 13, Greek, {Kg.front(), G.Eingang.front()});
        break;
    }
    default: break;
    }
    Z.Beschriften(&E);
    return E;
}
