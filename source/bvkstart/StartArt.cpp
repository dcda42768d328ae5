/*
 * Draws the launcher's pictures with QPainter into new images. The background layers a sky
 * gradient, a drawing grid and a radial light, then a four-bar linkage. Lage solves the linkage
 * for a crank angle and is used for the coupler curve, for twelve ghost positions and for one
 * drawn pose. Angles at which the linkage cannot close are skipped. The logo is drawn into a
 * transparent image, and ScaleBackground makes the copies the window shows.
 */
#include "bvkstart/StartArt.h"

#include "shared/ui/ProgrammSymbole.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRadialGradient>

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString FontName = QStringLiteral("Liberation Sans");

struct TViergelenk {
    double A = 0, B = 0, C = 0, D = 0; // crank, coupler, rocker, frame
    // KU runs along the coupler from A towards B, and KV runs perpendicular to it, to the left of
    // that direction with y upwards.
    double KU = 0, KV = 0;             // coupler point in the coupler's own frame
};

struct TLage {
    QPointF A, B, K;
};

// Position of the four-bar for the crank angle Phi (open assembly); none where it cannot close.
std::optional<TLage> Lage(const TViergelenk &G, double Phi)
{
    // A is the crank pin on a circle of radius A about the origin. B0 is the second frame pivot,
    // on the x axis at distance D.
    const QPointF A(G.A * std::cos(Phi), G.A * std::sin(Phi));
    const QPointF B0(G.D, 0);
    const double Dx = B0.x() - A.x(), Dy = B0.y() - A.y();
    const double E = std::hypot(Dx, Dy);
    // There is no position when A coincides with B0, or when the distance E is too long or too
    // short for coupler and rocker to meet.
    if (E < 1e-9 || E > G.B + G.C || E < std::fabs(G.B - G.C))
        return std::nullopt;
    // Two-circle intersection: X is the distance along A to B0 at which B's foot point lies, and Y
    // is the height of B above that line. Positive Y picks the assembly to the left. For the
    // background's linkage at Phi 0, E is 205, X is about 151.3 and Y about 223.6.
    const double X = (G.B * G.B - G.C * G.C + E * E) / (2 * E);
    const double Y = std::sqrt(std::max(0.0, G.B * G.B - X * X));
    const QPointF Ux(Dx / E, Dy / E), Uy(-Dy / E, Dx / E);
    const QPointF B = A + X * Ux + Y * Uy;
    const QPointF Bx = (B - A) / G.B, By(-Bx.y(), Bx.x());
    return TLage{A, B, A + G.KU * Bx + G.KV * By};
}

void Gelenk(QPainter &P, QPointF Mitte, double R)
{
    P.drawEllipse(Mitte, R, R);
}

void Gestell(QPainter &P, QPointF Mitte, double R)
{
    // Draws a triangle with its apex at the pivot and five hatch strokes under its base, all
    // scaled by R.
    const QPolygonF Dreieck{Mitte, Mitte + QPointF(-1.6 * R, 2.6 * R), Mitte + QPointF(1.6 * R, 2.6 * R)};
    P.drawPolygon(Dreieck);
    for (int i = 0; i < 5; ++i) {
        const double X = Mitte.x() - 2.2 * R + i * 1.1 * R;
        P.drawLine(QPointF(X, Mitte.y() + 2.6 * R), QPointF(X - 0.8 * R, Mitte.y() + 3.4 * R));
    }
}

} // namespace

QImage BackgroundPicture()
{
    QImage Bild(1500, 1000, QImage::Format_RGB32);
    QPainter P(&Bild);
    P.setRenderHint(QPainter::Antialiasing);
    QLinearGradient Himmel(0, 0, 0, 1000);
    Himmel.setColorAt(0, QColor(12, 28, 58));
    Himmel.setColorAt(0.55, QColor(26, 62, 110));
    Himmel.setColorAt(1, QColor(44, 96, 150));
    P.fillRect(Bild.rect(), Himmel);

    // Drawing grid, fine and coarse.
    for (int i = 0; i <= 1500; i += 25) {
        // Every fifth line, one per 125 pixels, is brighter and forms the coarse grid. Horizontal
        // lines stop at 1000, the image height.
        P.setPen(QPen(QColor(255, 255, 255, i % 125 == 0 ? 34 : 14), 1));
        P.drawLine(QPointF(i + 0.5, 0), QPointF(i + 0.5, 1000));
        if (i <= 1000)
            P.drawLine(QPointF(0, i + 0.5), QPointF(1500, i + 0.5));
    }

    // A soft light behind the mechanism.
    QRadialGradient Licht(QPointF(980, 640), 620);
    Licht.setColorAt(0, QColor(120, 180, 230, 90));
    Licht.setColorAt(1, QColor(120, 180, 230, 0));
    P.fillRect(Bild.rect(), Licht);

    // The four-bar in image coordinates: frame pivots at A0 and B0, y upwards.
    const TViergelenk G{95, 270, 230, 300, 150, 95};
    const QPointF A0(760, 720);
    // Shifts to A0 and flips y, since image y grows downwards.
    auto Bildpunkt = [&](QPointF W) { return QPointF(A0.x() + W.x(), A0.y() - W.y()); };

    // Coupler curve of K, drawn as a closed path.
    QPainterPath Kurve;
    bool Erster = true;
    // Half-degree steps from 0 to a full turn; the last sample repeats the first. Erster is
    // cleared only after a position is found, so the path starts at the first angle that closes,
    // and skipped angles are bridged by straight lines.
    for (int i = 0; i <= 720; ++i) {
        const auto L = Lage(G, i * M_PI / 360);
        if (!L)
            continue;
        const QPointF K = Bildpunkt(L->K);
        if (Erster)
            Kurve.moveTo(K);
        else
            Kurve.lineTo(K);
        Erster = false;
    }
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(255, 214, 90, 200), 4));
    P.drawPath(Kurve);

    // Crank circle and a few ghost positions of the coupler.
    P.setPen(QPen(QColor(255, 255, 255, 60), 2, Qt::DashLine));
    P.drawEllipse(A0, G.A, G.A);
    // Twelve crank angles, thirty degrees apart.
    for (int i = 0; i < 12; ++i) {
        const auto L = Lage(G, i * M_PI / 6);
        if (!L)
            continue;
        QPolygonF Koppel{Bildpunkt(L->A), Bildpunkt(L->K), Bildpunkt(L->B)};
        P.setPen(QPen(QColor(255, 255, 255, 40), 2));
        P.setBrush(QColor(255, 255, 255, 12));
        P.drawPolygon(Koppel);
    }

    // The mechanism in one position.
    const auto L = Lage(G, 1.1);
    if (L) {
        const QPointF Pa = Bildpunkt(L->A), Pb = Bildpunkt(L->B), Pk = Bildpunkt(L->K);
        const QPointF Pb0 = Bildpunkt(QPointF(G.D, 0));
        P.setPen(QPen(QColor(235, 242, 250), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        P.setBrush(QColor(200, 220, 240, 70));
        P.drawPolygon(QPolygonF{Pa, Pk, Pb});
        P.drawLine(A0, Pa);
        P.drawLine(Pb0, Pb);
        P.setPen(QPen(QColor(235, 242, 250), 4));
        P.setBrush(QColor(30, 66, 112));
        Gestell(P, A0, 18);
        Gestell(P, Pb0, 18);
        // The joint circles are drawn after the links and frame symbols so that they cover the
        // link ends.
        for (QPointF Q : {A0, Pb0, Pa, Pb})
            Gelenk(P, Q, 13);
        P.setBrush(QColor(255, 214, 90));
        P.setPen(QPen(QColor(40, 40, 40), 3));
        Gelenk(P, Pk, 11);
    }

    // Ground line under the frame pivots.
    P.setPen(QPen(QColor(235, 242, 250, 160), 3));
    // y matches the base of the frame triangles: pivot y 720 plus 2.6 times the radius 18, which
    // is 766.8.
    P.drawLine(QPointF(620, 720 + 18 * 2.6), QPointF(1200, 720 + 18 * 2.6));
    // Painting must end before the image is returned.
    P.end();
    return Bild;
}

QImage LogoPicture()
{
    // The joints are drawn after the two links so they cover the line ends. The text fills the
    // area from x 66 to the right edge, centred vertically.
    return TransparentPicture(206, 60, [](QPainter &P) {
        // A small dyad: two links and three joints.
        P.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(10, 48), QPointF(26, 14));
        P.drawLine(QPointF(26, 14), QPointF(52, 40));
        P.setBrush(QColor(255, 214, 90));
        P.setPen(QPen(Qt::white, 2.5));
        for (QPointF Q : {QPointF(10, 48), QPointF(26, 14), QPointF(52, 40)})
            P.drawEllipse(Q, 5, 5);
        QFont F(FontName);
        F.setPixelSize(38);
        F.setBold(true);
        P.setFont(F);
        P.setPen(Qt::white);
        P.drawText(QRectF(66, 0, 140, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("BVK"));
    });
}

QImage ScaleBackground(const QImage &Picture, QSize Size)
{
    // A null picture or a size with a zero or negative side gives a null image. The aspect ratio
    // is ignored because the layout already chose a size with the picture's proportions, up to
    // rounding.
    if (Picture.isNull() || Size.isEmpty())
        return {};
    return Picture.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
