/*
 * Runs the position analysis in a modal progress window and draws its state. TAnalyseForm starts
 * the run once, after its first show. The run calls NachSchritt after every step; NachSchritt
 * copies the element codes, asks for repaints of only the changed areas and lets pending events
 * through, so "Stop", closing and painting still work. TAnalysePaintBox reads the positions, codes
 * and marks from the form and the document. MitFenster creates, executes and deletes the window
 * for both public entry points.
 */
#include "selkan/fmAnalyseForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

#include "selkan/EingabeHilfe.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/FlEditCo.h"
#include "ui_fmAnalyseForm.h"

namespace {

constexpr QColor Gruen(0, 255, 0);
constexpr QColor Rot(255, 0, 0);
constexpr QColor Grau(128, 128, 128);

int Runden(double v)
{
    return int(std::lround(v));
}

// A sunken frame: grey top-left, white bottom-right inside the box.
void Eingesenkt(QPainter &P, const QRect &R)
{
    P.setPen(Grau);
    P.drawLine(R.left(), R.top(), R.right(), R.top());
    P.drawLine(R.left(), R.top(), R.left(), R.bottom());
    P.setPen(Qt::white);
    P.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
    P.drawLine(R.right(), R.top(), R.right(), R.bottom());
}

}  // namespace

TAnalysePaintBox::TAnalysePaintBox(QWidget *Parent) : QWidget(Parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Analysefortschritt"));
}

// The usable width Width − 21 is shared into Positions cells, and the tick sits at the middle of
// cell k: Width 201 and 18 positions give cells of 10 and x = 10 + 5 + 1 = 16 for k = 1.
int TAnalysePaintBox::TickX(int k, int Positions, int Width)
{
    const double Cell = double(Width - 21) / double(std::max(1, Positions));
    return 10 + Runden((k - 0.5) * Cell) + 1;
}

// Same cell width as TickX: for Width 201 and 18 positions, mark 1 starts at 11 and mark 2 at 21,
// so MarkRect(1) is 10 pixels wide.
int TAnalysePaintBox::MarkLeft(int k, int Positions, int Width)
{
    const double c = double(Width - 21) / double(std::max(1, Positions));
    return 11 + Runden((k - 1) * c);
}

// Up to 10 positions every tick is long and numbered. Up to 50, every fifth is long and the rest
// short. Above 50, every tenth is long, odd ones are hidden and the other even ones short: with
// 100 positions, 10 is long, 4 short and 3 hidden.
int TAnalysePaintBox::TickKind(int k, int Positions)
{
    if (Positions <= 10) return 1;
    const int Lang = Positions <= 50 ? 5 : 10;
    if (k % Lang == 0) return 1;
    if (Positions > 50 && k % 2 != 0) return -1;
    return 0;
}

QRect TAnalysePaintBox::StatusRect(int Row, int Width)
{
    // Row text starts at y = 53 + 14 * Row; the rectangle starts 2 pixels higher to take in the
    // box frame.
    return QRect(0, 53 + 14 * Row - 2, Width, 14);
}

QRect TAnalysePaintBox::MarkRect(int k) const
{
    // Without a form it counts one position so the width division stays defined.
    const int n = FForm ? FForm->Positions() : 1;
    const int L = MarkLeft(k, n, width());
    const int R = MarkLeft(k + 1, n, width());
    return QRect(L, 7, std::max(1, R - L), 20);
}

QRect TAnalysePaintBox::BarRect() const
{
    // 80 x 20 in the middle of the scale, where paintEvent draws the percentage label.
    return QRect(width() / 2 - 40, 7, 80, 20);
}

void TAnalysePaintBox::paintEvent(QPaintEvent *E)
{
    QPainter P(this);
    const QColor Face = palette().color(QPalette::Button);
    const QRect Clip = E->rect();
    // With the opaque-paint attribute set, the widget fills its area itself even when it has no
    // form.
    if (!FForm) {
        P.fillRect(rect(), Face);
        return;
    }
    const TGetriebeDaten &D = FForm->Document();
    const int n = FForm->Positions();
    const int W = width();
    auto MarkColor = [&](int k) {
        const int m = D.Analyse.Marke[k];
        // Marke 1 is green, 2 red, anything else the plain face colour.
        return m == 1 ? Gruen : m == 2 ? Rot : Face;
    };
    auto Marks = [&](int Links, int Rechts) {
        for (int k = 1; k <= n; ++k) {
            const QRect R = MarkRect(k);
            // Skips marks wholly outside the given horizontal span.
            if (R.right() < Links || R.left() > Rechts) continue;
            P.fillRect(R, MarkColor(k));
        }
    };

    P.fillRect(Clip, Face);
    // Scale with ticks and numbers.
    if (Clip.intersects(QRect(0, 0, W, 53))) {
        Eingesenkt(P, QRect(10, 6, W - 20, 21));
        Marks(Clip.left(), Clip.right());
        P.setFont(DesignFont("Arial", 8));
        const QFontMetrics Fm(P.font());
        for (int k = 1; k <= n; ++k) {
            const int Art = TickKind(k, n);
            if (Art < 0) continue;
            const int x = TickX(k, n, W);
            P.setPen(Qt::black);
            P.drawLine(x, 28, x, Art == 1 ? 33 : 30);
            if (Art == 1) {
                const QString T = QString::number(k);
                P.drawText(x - Fm.horizontalAdvance(T) / 2, 34 + Fm.ascent(), T);
            }
        }
        // Percentage: a shadowed label over the marks.
        const QString T = Q(FltToStr(std::round(double(D.Analyse.Fortschritt)), 15)).rightJustified(4) +
                          QStringLiteral("%");
        P.setFont(DesignFont("Arial", 10, true));
        const QFontMetrics Fb(P.font());
        const int Tw = Fb.horizontalAdvance(T);
        const int x = W / 2 - Tw / 2;
        // The marks under the label are painted again before the label is drawn over them.
        Marks(x - 1, x + Tw + 1);
        P.setPen(Qt::black);
        // Black one pixel down and right, then white on top, gives the shadow.
        P.drawText(x + 1, 22, T);
        P.setPen(Qt::white);
        P.drawText(x, 21, T);
    }
    // The seven element rows.
    P.setFont(DesignFont("Arial", 8, true));
    for (int i = 0; i <= 6; ++i) {
        const QRect Zeile = StatusRect(i, W);
        if (!Clip.intersects(Zeile)) continue;
        const int y = 53 + 14 * i;
        const int Code = FForm->Codes()[size_t(i)];
        const QRect Box(10, y, 9, 9);
        Eingesenkt(P, Box);
        // A negative code gives an empty box, grey label and no message; 0 gives green and "keine
        // Fehler"; anything else red and the text for that code.
        P.fillRect(Box.adjusted(1, 1, -1, -1), Code < 0 ? Face : Code == 0 ? Gruen : Rot);
        P.setFont(DesignFont("Arial", 8, true));
        const QFontMetrics Fm(P.font());
        P.setPen(Code < 0 ? Grau : QColor(Qt::black));
        P.drawText(30, y + Fm.ascent() - 1, i == 0 ? QStringLiteral("Antrieb") : QStringLiteral("DGB %1").arg(i));
        if (Code >= 0) {
            P.setFont(DesignFont("Arial", 8));
            P.setPen(Qt::black);
            P.drawText(86, y + Fm.ascent() - 1,
                       Code == 0 ? QStringLiteral("keine Fehler") : Q(AnalyseFehlerText(Code)));
        }
    }
    // Only a full-window paint counts, because NachSchritt's partial updates rely on the whole
    // picture having been drawn once.
    if (Clip == rect()) FForm->SetPainted();
}

TAnalyseForm::TAnalyseForm(QWidget *Owner, bool AutoClose, TGetriebeDaten &Document, bool PolAnalyse, TLauf Lauf)
    : QDialog(Owner), ui(std::make_unique<Ui::TAnalyseForm>()), FDoc(Document), FLauf(std::move(Lauf)),
      FAutoClose(AutoClose), FPolAnalyse(PolAnalyse)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->PaintBox1->SetForm(this);
    // Positions are held between 1 and 181 whatever the document holds.
    FPositions = std::clamp(int(FDoc.Analyse.Stellungen), 1, 181);
    FCodes.fill(-1);
    for (int i = 0; i <= 6; ++i) FCodes[size_t(i)] = FDoc.Analyse.Fehlercode[i];
    connect(ui->Butt_OK, &QPushButton::clicked, this, &TAnalyseForm::ButtonClick);
}

TAnalyseForm::~TAnalyseForm() = default;

QWidget *TAnalyseForm::PaintBox() const
{
    return ui->PaintBox1;
}

QString TAnalyseForm::ButtonText() const
{
    return ui->Butt_OK->text();
}

void TAnalyseForm::RequestStop()
{
    FStop = true;
}

void TAnalyseForm::showEvent(QShowEvent *E)
{
    QDialog::showEvent(E);
    if (!FFirstActivation) return;
    FFirstActivation = false;
    // Deferred by a zero timer so the blocking run starts only after the first show has finished
    // and exec's event loop is running; later shows do not start it again.
    QTimer::singleShot(0, this, &TAnalyseForm::Run);
}

void TAnalyseForm::Run()
{
    if (!isVisible()) return;  // closed before the run began
    ui->Butt_OK->setText(QStringLiteral("Stop"));
    FRunning = true;
    FStop = false;
    // processEvents during the run may delete the window with its owner; the guarded pointer tells
    // afterwards whether the object is still alive.
    QPointer<TAnalyseForm> Self(this);
    TAnalysePaintBox *Box = ui->PaintBox1;
    auto &R = FDoc.Analyse;
    QElapsedTimer Uhr;
    Uhr.start();
    bool Erster = true;
    // Every step goes through NachSchritt; its false return ends the run.
    const TAnalyseWeiter Weiter = [&](const TGetriebeDaten &) { return NachSchritt(Erster, Uhr, Self); };
    try {
        if (FLauf)
            FLauf(Weiter);
        else
            AnalyseSchritte(FDoc, FPolAnalyse, Weiter);
    } catch (...) {
        // An exception ends the run like "Stop", and the window still reaches its final state.
        FStop = true;
    }
    if (!Self) return;  // the window went with its owner: touch nothing
    FRunning = false;
    for (int i = 0; i <= 6; ++i) FCodes[size_t(i)] = R.Fehlercode[i];
    Box->update();
    ui->Butt_OK->setText(QStringLiteral("OK"));
    // Re-enables the button that "Stop" disabled.
    ui->Butt_OK->setEnabled(true);
    ui->Butt_OK->setFocus();
    if (FCloseAfterRun) {
        // A close asked for during the run is done now that FRunning is false, so reject no longer
        // defers.
        reject();
        return;
    }
    // Auto-close happens only when the analysis gave valid extrema, and is deferred until Run has
    // returned.
    if (R.ExtremaGueltig && FAutoClose) QTimer::singleShot(0, this, &TAnalyseForm::accept);
}

bool TAnalyseForm::NachSchritt(bool &Erster, QElapsedTimer &Uhr, const QPointer<TAnalyseForm> &Self)
{
    TAnalysePaintBox *Box = ui->PaintBox1;
    const auto &R = FDoc.Analyse;
    // With a supplied run the counts are known only after it has prepared the document, so the
    // first notice takes them and repaints everything.
    if (Erster && FLauf) {
        // The run was prepared after the window was made: its positions and rows count now.
        FPositions = std::clamp(int(R.Stellungen), 1, 181);
        for (int i = 0; i <= 6; ++i) FCodes[size_t(i)] = R.Fehlercode[i];
        Box->update();
    } else if (R.StellungFertig && FPainted) {
        // Rows run from 0 (the drive) up to DGBAnzahl, at most the 7 rows shown.
        for (int i = 0; i <= std::min(6, int(R.DGBAnzahl)); ++i)
            if (FCodes[size_t(i)] != R.Fehlercode[i]) {
                FCodes[size_t(i)] = R.Fehlercode[i];
                Box->update(TAnalysePaintBox::StatusRect(i, Box->width()));
            }
        Box->update(Box->MarkRect(R.Stellung - 1));
        Box->update(Box->BarRect());
    }
    if (R.Fertig || FStop) return false;
    // Pending messages after the first step and then every few milliseconds, so that the window
    // repaints and "Stop" works without slowing the analysis down.
    if (Erster || Uhr.elapsed() >= 15) {
        Erster = false;
        QCoreApplication::processEvents();
        // The window may have been deleted while events ran: stop without touching members.
        if (!Self) return false;  // the window went with its owner
        Uhr.restart();
    }
    return true;
}

void TAnalyseForm::ButtonClick()
{
    if (FRunning) {
        FStop = true;
        // Disabled so a second click cannot land during the stop; Run enables it again at the end.
        ui->Butt_OK->setEnabled(false);
        return;
    }
    accept();
}

void TAnalyseForm::closeEvent(QCloseEvent *E)
{
    if (FRunning) {
        // Stop first and let the run return; the window closes afterwards.
        FStop = true;
        FCloseAfterRun = true;
        // While a run is going, the close is refused and only recorded; Run closes the window when
        // it returns.
        E->ignore();
        return;
    }
    QDialog::closeEvent(E);
}

void TAnalyseForm::reject()
{
    // Escape and rejection during a run behave like the close button: stop now, close after the
    // run.
    if (FRunning) {
        FStop = true;
        FCloseAfterRun = true;
        return;
    }
    QDialog::reject();
}

namespace {
void MitFenster(TGetriebeDaten &D, QWidget *DocForm, bool AutoClose, bool PolAnalyse, TAnalyseForm::TLauf Lauf)
{
    // Nothing to run: no window either.
    if (!D.DatenGueltig) return;
    QPointer<TAnalyseForm> F = new TAnalyseForm(DocForm, AutoClose, D, PolAnalyse, std::move(Lauf));
    // exec blocks until the dialog ends, so the references the run captures outlive it.
    F->exec();
    // If the owner already deleted the window, the guarded pointer is null and the delete does
    // nothing.
    delete F.data();
}
}  // namespace

void AnalyseAusfuehrenMitFenster(TGetriebeDaten &D, QWidget *DocForm, bool AutoClose, bool PolAnalyse,
                                 const std::function<void(TDokZustand)> &Zustand)
{
    MitFenster(D, DocForm, AutoClose, PolAnalyse,
               [&](const TAnalyseWeiter &W) { AnalyseLauf(D, PolAnalyse, W, Zustand); });
}

void AnalyseAusfuehrenMitFenster(TSknDokument &Dok, QWidget *DocForm, bool AutoClose, bool PolAnalyse)
{
    MitFenster(Dok.Daten(), DocForm, AutoClose, PolAnalyse,
               [&](const TAnalyseWeiter &W) { Dok.Analyse(PolAnalyse, W); });
}
