/*
 * Shows the structure thumbnail as a frameless tool window. Its TStrukturZeilen child paints the
 * seven text rows of a TStrukturBild, greys out some rows and marks the row Marke with a yellow
 * triangle. One instance lives in a file-level QPointer. ShowGetriebestrukturForm creates or frees
 * it. UpdateGetriebestrukturForm rebuilds the picture and schedules a repaint.
 * GetriebestrukturForm hands out the pointer. After the window is deleted, the QPointer reads null
 * and these functions do nothing with it.
 */
#include "selkan/fmForm260.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "selkan/EingabeHilfe.h"
#include "ui_fmForm260.h"

namespace {
// QPointer turns null when the window is destroyed, including when its parent deletes it.
QPointer<TForm260> Vorschau;
}

TStrukturZeilen::TStrukturZeilen(QWidget *Parent) : QWidget(Parent)
{
    setAccessibleName(QStringLiteral("Getriebestruktur"));
}

void TStrukturZeilen::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    P.fillRect(rect(), palette().color(QPalette::Button));
    P.setFont(DesignFont("Courier New", 9));
    const QFontMetrics Fm(P.font());
    // Rows 0 to 6 lie 16 px apart from y = 5. For example, row 3 starts at y = 53, and its text
    // baseline sits one font ascent lower.
    for (int z = 0; z <= 6; ++z) {
        const int y = 5 + 16 * z;
        P.setPen(StrukturBildZeileGrau(Bild, z) ? QColor(128, 128, 128) : QColor(Qt::black));
        P.drawText(16, y + Fm.ascent(), Q(StrukturBildText(Bild, z)));
    }
    // A Marke outside 0 to 6 draws no marker. The triangle's tip is at x = 12, left of the text at
    // x = 16, and its base is at x = 4, spanning y + 4 to y + 12.
    if (Bild.Marke >= 0 && Bild.Marke <= 6) {
        const int x = 16, y = 5 + 16 * Bild.Marke;
        QPolygon T;
        T << QPoint(x - 4, y + 8) << QPoint(x - 12, y + 4) << QPoint(x - 12, y + 12);
        P.setPen(Qt::black);
        P.setBrush(Qt::yellow);
        P.drawPolygon(T);
    }
}

TForm260::TForm260(QWidget *Parent) : QWidget(Parent, Qt::Tool | Qt::FramelessWindowHint), ui(std::make_unique<Ui::TForm260>())
{
    ui->setupUi(this);
    // Showing the window neither activates it nor lets it take focus, so the keyboard stays with
    // the main window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // The size is fixed first so that height() is final when the window is centred vertically, 3
    // px from the left of the available screen area.
    adjustSize();
    if (QScreen *Sc = QGuiApplication::primaryScreen()) {
        const QRect A = Sc->availableGeometry();
        move(A.x() + 3, A.y() + (A.height() - height()) / 2);
    }
}

TForm260::~TForm260() = default;

const TStrukturBild &TForm260::Bild() const
{
    return ui->Zeilen->Bild;
}

void TForm260::Aktualisieren(const TGetriebeStruktur &S, int Element)
{
    StrukturBildAktualisieren(ui->Zeilen->Bild, S, Element);
    ui->Zeilen->update();
}

void TForm260::paintEvent(QPaintEvent *)
{
    // Borderless: the frame is painted.
    QPainter P(this);
    // R is one pixel smaller so drawRect's outline stays inside the widget. The light top and left
    // lines and the dark bottom and right lines inside it give a raised look.
    const QRect R = rect().adjusted(0, 0, -1, -1);
    P.fillRect(rect(), palette().color(QPalette::Button));
    P.setPen(palette().color(QPalette::ButtonText));
    P.drawRect(R);
    P.setPen(palette().color(QPalette::Light));
    P.drawLine(1, 1, R.right() - 1, 1);
    P.drawLine(1, 1, 1, R.bottom() - 1);
    P.setPen(palette().color(QPalette::Dark));
    P.drawLine(1, R.bottom() - 1, R.right() - 1, R.bottom() - 1);
    P.drawLine(R.right() - 1, 1, R.right() - 1, R.bottom() - 1);
}

void ShowGetriebestrukturForm(QWidget *MainForm, bool Show)
{
    if (Show) {
        // Only the first call creates the window; later calls show the same one again.
        if (!Vorschau) Vorschau = new TForm260(MainForm);
        Vorschau->show();
        return;
    }
    // Deleting a null pointer does nothing; deleting the window also clears Vorschau.
    delete Vorschau.data();
}

void UpdateGetriebestrukturForm(const TGetriebeStruktur &S, int Element)
{
    if (Vorschau) Vorschau->Aktualisieren(S, Element);
}

TForm260 *GetriebestrukturForm()
{
    return Vorschau.data();
}
