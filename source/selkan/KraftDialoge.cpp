/*
 * Edits the external forces of an analysed linkage on two dialog levels. KinetostatikBearbeiten
 * opens the overview TForm700 on a working copy built from the forces and the analysis data. Each
 * point's check box and button lead to the value table TForm701, which edits its own copy of the
 * point and hands it back only on OK. The working copy reaches the document only when the overview
 * is accepted. TForm701 draws its cells in TKraftTabelle and edits one cell at a time through a
 * QLineEdit laid over it, while TKraftTabelleNav holds the current cell and scroll offset.
 */
#include "selkan/KraftDialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "selkan/AntriebDialoge.h"
#include "selkan/EingabeHilfe.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/FlEditCo.h"
#include "shared/ui/ZugangTabelle.h"
#include "ui_fmForm700.h"
#include "ui_fmForm701.h"

namespace {

// "." is the only decimal separator of the table.
bool TabellenWert(const QString &T, double &V)
{
    // A comma is rejected outright, so "1,5" fails here and never reaches StrToFlt.
    if (T.contains(QLatin1Char(','))) return false;
    return StrToFlt(S(T), V);
}

QString WertText(double v)
{
    // The same text goes into the editor and is compared in Uebernehmen, so an untouched cell
    // never counts as a parse error.
    return Q(FltToStr(v, 5)).left(20);
}

// The drawn table as assistive technology reads it: the positions as row headers under "GST".
class TKraftZugang : public TZugangQuelle {
public:
    explicit TKraftZugang(TKraftTabelle *T) : FTabelle(T) {}
    // With no form attached, the source reports zero rows.
    int Zeilen() const override { return F() ? F()->Nav.n() : 0; }
    int Spalten() const override { return 2; }
    // The accessible side counts rows and columns from 0, and the table counts them from 1 with
    // column 0 as the position column. Accessible cell (0, 0) is therefore value column 1, row 1:
    // the force at position 1.
    QString Zelle(int Zeile, int Spalte) const override { return WertText(F()->Wert(Spalte + 1, Zeile + 1)); }
    QString SpaltenKopf(int Spalte) const override { return TKraftTabelle::KopfText(Spalte + 1); }
    QString ZeilenKopf(int Zeile) const override { return QString::number(Zeile + 1); }
    QString Ecke() const override { return TKraftTabelle::KopfText(0); }
    QRect ZellRect(int Zeile, int Spalte) const override
    {
        // Rows scrolled out of view get an empty rectangle.
        return Sichtbar(Zeile + 1) ? FTabelle->ZellRect(Spalte + 1, Zeile + 1) : QRect();
    }
    QRect SpaltenKopfRect(int Spalte) const override { return FTabelle->KopfRect(Spalte + 1); }
    QRect ZeilenKopfRect(int Zeile) const override
    {
        return Sichtbar(Zeile + 1) ? FTabelle->ZellRect(0, Zeile + 1) : QRect();
    }
    QRect EckRect() const override { return FTabelle->KopfRect(0); }
    // With Tangential set, Nav has one column, so only the force column counts as editable.
    bool Editierbar(int, int Spalte) const override { return Spalte + 1 <= F()->Nav.Spalten(); }
    bool Aktuell(int Zeile, int Spalte) const override
    {
        return F()->Nav.Zeile() == Zeile + 1 && F()->Nav.Spalte() == Spalte + 1;
    }
    void Waehlen(int Zeile, int Spalte) override { F()->Gehe(Spalte + 1, Zeile + 1); }
    void Setzen(int Zeile, int Spalte, const QString &Text) override
    {
        // Takes the same path as typing: moving commits the old cell, then the text is put in the
        // editor and taken over, so text that does not parse beeps and leaves the value unchanged.
        F()->Gehe(Spalte + 1, Zeile + 1);
        F()->Editor()->setText(Text);
        F()->Uebernehmen();
    }

private:
    TForm701 *F() const { return FTabelle->Form(); }
    bool Sichtbar(int z) const
    {
        // Visible rows run from Oben to Oben + Sichtbar - 1 and never past n.
        return z >= F()->Nav.Oben() && z < F()->Nav.Oben() + TKraftTabelleNav::Sichtbar && z <= F()->Nav.n();
    }
    TKraftTabelle *FTabelle;
};

}  // namespace

// ---------------------------------------------------------------- table

TKraftTabelle::TKraftTabelle(QWidget *Parent) : QWidget(Parent)
{
    setAccessibleName(QStringLiteral("Wertetabelle"));
    // The accessibility source reads the form through this table on each query, so it follows
    // whatever SetForm attaches later.
    ZugangTabelleSetzen(this, new TKraftZugang(this));
}

QString TKraftTabelle::KopfText(int Spalte)
{
    switch (Spalte) {
    case 0: return QStringLiteral("GST");
    case 1: return QStringLiteral("Kraft in N");
    default: return QStringLiteral("Winkel in Grad");
    }
}

QRect TKraftTabelle::KopfRect(int Spalte) const
{
    // Headers sit at y = 2 with height KopfHoehe; only the x and width of the top visible row's
    // cell are used.
    const QRect Z = ZellRect(Spalte, FForm ? FForm->Nav.Oben() : 1);
    return QRect(Z.left(), 2, Z.width(), KopfHoehe);
}

QRect TKraftTabelle::ZellRect(int Spalte, int Zeile) const
{
    const int Oben = FForm ? FForm->Nav.Oben() : 1;
    // There is a 2-pixel margin, then the 51-pixel position column, then 115-pixel value columns,
    // so column 2 starts at 2 + 51 + 115 = 168. With Oben 5, row 7 lies at y = 2 + 24 + 2 × 23 =
    // 72; rows above Oben get negative offsets.
    const int x = 2 + (Spalte == 0 ? 0 : GstBreite + (Spalte - 1) * WertBreite);
    const int y = 2 + KopfHoehe + (Zeile - Oben) * ZeilenHoehe;
    return QRect(x, y, Spalte == 0 ? GstBreite : WertBreite, ZeilenHoehe);
}

void TKraftTabelle::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    // A sunken frame: grey top and left edges, white bottom and right; it is drawn even without a
    // form.
    P.fillRect(rect(), palette().color(QPalette::Button));
    P.setPen(QColor(128, 128, 128));
    P.drawLine(0, 0, width() - 1, 0);
    P.drawLine(0, 0, 0, height() - 1);
    P.setPen(Qt::white);
    P.drawLine(0, height() - 1, width() - 1, height() - 1);
    P.drawLine(width() - 1, 0, width() - 1, height() - 1);
    if (!FForm) return;
    const QFont Fett = DesignFont("Arial", 10, true), Normal = DesignFont("Arial", 10);
    P.setFont(Fett);
    P.setPen(Qt::black);
    // All three headers are drawn, and the angle column keeps showing values when Tangential makes
    // it read-only.
    for (int c = 0; c < 3; ++c) P.drawText(KopfRect(c).adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop, KopfText(c));
    // The last drawn row is the bottom visible row or n, whichever is smaller.
    const int Ende = std::min(FForm->Nav.n(), FForm->Nav.Oben() + TKraftTabelleNav::Sichtbar - 1);
    for (int z = FForm->Nav.Oben(); z <= Ende; ++z) {
        for (int c = 0; c < 3; ++c) {
            const QRect R = ZellRect(c, z);
            P.setPen(QColor(160, 160, 160));
            P.drawRect(R.adjusted(0, 0, -1, -1));
            P.setPen(Qt::black);
            P.setFont(c == 0 ? Fett : Normal);
            P.drawText(R, Qt::AlignCenter, c == 0 ? QString::number(z) : WertText(FForm->Wert(c, z)));
        }
    }
}

void TKraftTabelle::mousePressEvent(QMouseEvent *E)
{
    if (!FForm || E->button() != Qt::LeftButton) return;
    // Only visible rows and editable columns are hit-tested, so clicks on the position column or a
    // read-only angle column do nothing.
    for (int z = FForm->Nav.Oben(); z < FForm->Nav.Oben() + TKraftTabelleNav::Sichtbar && z <= FForm->Nav.n(); ++z)
        for (int c = 1; c <= FForm->Nav.Spalten(); ++c)
            if (ZellRect(c, z).contains(E->position().toPoint())) {
                FForm->Gehe(c, z);
                return;
            }
}

// ---------------------------------------------------------------- value table

TForm701::TForm701(QWidget *Owner, const TKraftPunkt &P, int Gruppe, const std::string &Name, int n)
    : QDialog(Owner), Punkt(P), ui(std::make_unique<Ui::TForm701>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui->LabelDGB->setText(QString::number(Gruppe));
    ui->LabelPunkt->setText(Q(Name));
    ui->Tabelle->SetForm(this);
    // Nav gets n rows, with one editable column for a tangential point and two otherwise.
    Nav.Setzen(n, Punkt.Tangential ? 1 : 2);
    ui->ChBox_Tang->setChecked(Punkt.Tangential);
    if (Punkt.Tangential)
        for (int k = 1; k <= n; ++k) Punkt.Richtung[k] = Punkt.Tangente[k];
    // The editor is a child of the table, so ZellRect positions apply to it directly.
    FEditor = new QLineEdit(ui->Tabelle);
    FEditor->setFixedSize(116, 24);
    FEditor->setAlignment(Qt::AlignCenter);
    FEditor->installEventFilter(this);
    ui->ScrollBar1->setRange(0, Nav.ScrollMax());
    ui->ScrollBar1->setPageStep(TKraftTabelleNav::Sichtbar);
    ui->ScrollBar1->setEnabled(Nav.ScrollAktiv());
    connect(ui->ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        // EditorPlatzieren sets the bar under a QSignalBlocker; this check drops any value Nav
        // already has. Otherwise the open edit is committed before the rows move.
        if (v == Nav.ScrollPosition()) return;
        Uebernehmen();
        Nav.Scrollen(v);
        EditorPlatzieren();
    });
    connect(ui->ChBox_Tang, &QCheckBox::toggled, this, &TForm701::SetTangential);
    connect(ui->Butt_Fuellen, &QPushButton::clicked, this, &TForm701::Fuellen);
    connect(ui->Butt_Verteilen, &QPushButton::clicked, this, &TForm701::Verteilen);
    connect(ui->Butt_OK, &QPushButton::clicked, this, [this] {
        // Committing before accept keeps a value that was typed but never confirmed with Enter.
        Uebernehmen();
        accept();
    });
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    EditorPlatzieren();
}

TForm701::~TForm701()
{
    // The table outlives the form's own members while the dialog takes its children down.
    ui->Tabelle->SetForm(nullptr);
}

double TForm701::Wert(int Spalte, int Zeile) const
{
    // Column 1 is Betrag and any other column Richtung; the row indexes the TGstDoubles directly,
    // starting at 1.
    return Spalte == 1 ? Punkt.Betrag[Zeile] : Punkt.Richtung[Zeile];
}

void TForm701::Uebernehmen()
{
    double v = 0;
    const int z = Nav.Zeile(), c = Nav.Spalte();
    if (!TabellenWert(FEditor->text(), v)) {
        // A text that does not parse beeps only when it differs from the cell's formatted value.
        // Either way the stored value stays.
        if (FEditor->text() != WertText(Wert(c, z))) FehlerTon();
        return;
    }
    (c == 1 ? Punkt.Betrag : Punkt.Richtung)[z] = v;
    ui->Tabelle->update();
}

void TForm701::EditorPlatzieren()
{
    const QRect R = ui->Tabelle->ZellRect(Nav.Spalte(), Nav.Zeile());
    // With 115 × 23 cells and a 116 × 24 editor, both offsets are (-1) / 2, which truncates to 0.
    // The editor starts at the cell's corner and overhangs it by one pixel.
    FEditor->move(R.left() + (R.width() - FEditor->width()) / 2, R.top() + (R.height() - FEditor->height()) / 2);
    // Read out by assistive technology as the cell it edits, named before it shows the cell's text.
    FEditor->setAccessibleName(QStringLiteral("%1, GST %2").arg(TKraftTabelle::KopfText(Nav.Spalte())).arg(Nav.Zeile()));
    // The text is reloaded from the stored value, so an invalid entry left in the editor is
    // dropped on each move; selectAll lets typing replace it.
    FEditor->setText(WertText(Wert(Nav.Spalte(), Nav.Zeile())));
    FEditor->selectAll();
    FEditor->setFocus();
    {
        // Blocked so that valueChanged does not run Uebernehmen and Scrollen a second time.
        QSignalBlocker B(ui->ScrollBar1);
        ui->ScrollBar1->setValue(Nav.ScrollPosition());
    }
    ui->Tabelle->update();
}

void TForm701::Gehe(int Spalte, int Zeile)
{
    Uebernehmen();
    // The order matters: moving first would write the editor's text into the new cell.
    Nav.Gehe(Spalte, Zeile);
    EditorPlatzieren();
}

void TForm701::Fuellen()
{
    Uebernehmen();
    TGstDoubles &Spalte = Nav.Spalte() == 1 ? Punkt.Betrag : Punkt.Richtung;
    // Copies the current cell down to the last row. At row 3 of 8, rows 4 … 8 receive row 3's
    // value and rows above stay as they are.
    for (int z = Nav.Zeile() + 1; z <= Nav.n(); ++z) Spalte[z] = Spalte[Nav.Zeile()];
    EditorPlatzieren();
}

void TForm701::Verteilen()
{
    Uebernehmen();
    TGstDoubles &Spalte = Nav.Spalte() == 1 ? Punkt.Betrag : Punkt.Richtung;
    TVerteilung V;
    // On Cancel the column is left as it is; otherwise each (row, value) pair from VerteilungWerte
    // overwrites that row.
    if (!ShowRangeFillDialog(this, std::span<const double>(Spalte.data(), size_t(Nav.n())), 1, Nav.n(), V)) return;
    for (const auto &[z, w] : VerteilungWerte(V)) Spalte[z] = w;
    EditorPlatzieren();
}

void TForm701::SetTangential(bool An)
{
    Uebernehmen();
    Punkt.Tangential = An;
    if (An)
        for (int k = 1; k <= Nav.n(); ++k) Punkt.Richtung[k] = Punkt.Tangente[k];
    Nav.SetSpalten(An ? 1 : 2);
    EditorPlatzieren();
}

bool TForm701::eventFilter(QObject *O, QEvent *E)
{
    if (O != FEditor) return QDialog::eventFilter(O, E);
    // Leaving the editor, for instance by clicking OK, takes the text over; returning false still
    // lets the editor receive the focus event.
    if (E->type() == QEvent::FocusOut) {
        Uebernehmen();
        return false;
    }
    if (E->type() != QEvent::KeyPress) return false;
    auto *K = static_cast<QKeyEvent *>(E);
    const int Len = int(FEditor->text().size());
    // Each navigation key commits, moves Nav by one of its step methods and places the editor
    // again; returning true keeps the key from the QLineEdit.
    auto Bewegen = [this](bool (TKraftTabelleNav::*Schritt)()) {
        Uebernehmen();
        (Nav.*Schritt)();
        EditorPlatzieren();
        return true;
    };
    switch (K->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Bewegen(&TKraftTabelleNav::Enter);
    case Qt::Key_Up: return Bewegen(&TKraftTabelleNav::Hoch);
    case Qt::Key_Down: return Bewegen(&TKraftTabelleNav::Runter);
    case Qt::Key_Left:
        // Left needs the cursor at 0 with nothing selected, while Right needs only the cursor at
        // the end. Right after placement, with everything selected and the cursor at the end,
        // Right leaves the cell at once, whereas Left first collapses the selection.
        if (FEditor->cursorPosition() == 0 && !FEditor->hasSelectedText()) return Bewegen(&TKraftTabelleNav::Links);
        return false;
    case Qt::Key_Right:
        if (FEditor->cursorPosition() == Len) return Bewegen(&TKraftTabelleNav::Rechts);
        return false;
    case Qt::Key_F:
        // Ctrl+F works like the fill button.
        if (K->modifiers() & Qt::ControlModifier) {
            Fuellen();
            return true;
        }
        return false;
    default: return false;
    }
}

void ShowKraftTabelleDialog(QWidget *Owner, bool &Ok, TKraftPunkt &Point, int GroupNumber, const std::string &Name,
                            int n)
{
    Ok = false;
    // The form edits its own copy, so the caller's Point is untouched unless the table is
    // accepted.
    TForm701 F(Owner, Point, GroupNumber, Name, n);
    if (F.exec() != QDialog::Accepted) return;
    Point.Betrag = F.Punkt.Betrag;
    // Directions of a tangential point come from Tangente, so the write-back does not depend on
    // Richtung.
    Point.Richtung = F.Punkt.Tangential ? F.Punkt.Tangente : F.Punkt.Richtung;
    Point.Tangential = F.Punkt.Tangential;
    Ok = true;
}

// ---------------------------------------------------------------- overview

TForm700::TForm700(QWidget *Owner, const TAeussereKraefte &F, const TAnalyseDaten &R)
    : QDialog(Owner), ui(std::make_unique<Ui::TForm700>()), FKopie(std::make_unique<TKraftArbeitskopie>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // All edits in the overview go to this working copy, not to the forces passed in.
    KraftArbeitskopieAufbauen(*FKopie, F, R);
    const int n = FKopie->Gruppen;
    for (int j = 1; j <= MaxKraftPunkte; ++j) {
        auto *C = findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(j));
        auto *B = findChild<QPushButton *>(QStringLiteral("Button%1").arg(j));
        // There are two points per group: (j + 1) / 2 rounds down, so points 1 and 2 belong to
        // group 1, and with n = 2 points 1 … 4 are shown.
        const bool Da = (j + 1) / 2 <= n;
        C->setText(Q(KraftPunktName(j, FKopie->Antrieb)));
        C->setVisible(Da);
        C->setEnabled(Da);
        B->setVisible(Da);
        B->setEnabled(Da);
        // Set before the toggled connection, so loading the state opens no tables.
        C->setChecked(FKopie->Punkt[j].Gesetzt);
        B->setAccessibleName(QStringLiteral("Wertetabelle ") + C->text());
        B->setAutoDefault(false);
        connect(C, &QCheckBox::toggled, this, [this, j](bool An) {
            // FSetzen mutes this handler while Umschalten unchecks the box after a cancelled
            // table.
            if (!FSetzen) Umschalten(j, An);
        });
        connect(B, &QPushButton::clicked, this, [this, j, C] {
            // A point that is already set opens its table directly. For an unset point, the box is
            // checked with signals blocked and Umschalten runs once, not a second time through the
            // toggle handler.
            if (FKopie->Punkt[j].Gesetzt) {
                TabelleOeffnen(j);
                return;
            }
            QSignalBlocker Sb(C);
            C->setChecked(true);
            Umschalten(j, true);
        });
        // While a check box has the focus, Enter opens its table.
        FFokus.push_back(
            connect(qApp, &QApplication::focusChanged, B, [B, C](QWidget *, QWidget *Neu) { B->setDefault(Neu == C); }));
    }
    for (int i = 1; i <= MaxDGB; ++i) findChild<QLabel *>(QStringLiteral("LabelDGB%1").arg(i))->setVisible(i <= n);
    connect(ui->Butt_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // One row of 40 pixels per group under the headings; the rows of absent groups take none, so
    // that the frame's fixed height is not spread over empty rows above the visible ones.
    ui->lay2->setVerticalSpacing(0);
    // With n = 3, the frame is 40 × 3 + 49 = 169 pixels high and the dialog 185 pixels.
    for (int i = 1; i <= MaxDGB; ++i) ui->lay2->setRowMinimumHeight(i, i <= n ? 40 : 0);
    ui->lay2->setRowStretch(MaxDGB + 1, 1);
    ui->Bevel1->setFixedHeight(40 * n + 49);
    setFixedHeight(40 * n + 65);
}

TForm700::~TForm700()
{
    for (const QMetaObject::Connection &V : FFokus) disconnect(V);
}

void TForm700::Umschalten(int j, bool An)
{
    TKraftPunkt &P = FKopie->Punkt[j];
    // Clearing first means unchecking discards the point's values, and checking starts from a
    // cleared point.
    KraftAngriffClear(P);
    if (!An) return;
    P.Gesetzt = true;
    // After a cancelled table, the point is cleared again and its box unchecked, so a point stays
    // set only with accepted values.
    if (!TabelleOeffnen(j)) {
        KraftAngriffClear(P);
        FSetzen = true;
        findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(j))->setChecked(false);
        FSetzen = false;
    }
}

bool TForm700::TabelleOeffnen(int j)
{
    bool Ok = false;
    QWidget *Fokus = focusWidget();
    // Shown again, a dialog places itself anew over its owner (on X11 from frame sizes it lost
    // while hidden): it comes back where it was.
    const QPoint Ort = pos();
    hide();
    // Passes the group as (j + 1) / 2 and at least one position, so a table opens with one row
    // even when Stellungen is 0.
    ShowKraftTabelleDialog(parentWidget(), Ok, FKopie->Punkt[j], (j + 1) / 2, KraftPunktName(j, FKopie->Antrieb),
                           std::max(1, FKopie->Stellungen));
    move(Ort);
    show();
    raise();
    activateWindow();
    // Gives the focus back to the widget that had it before hiding.
    if (Fokus) Fokus->setFocus();
    return Ok;
}

int TForm700::Ausfuehren()
{
    // Not exec(): hiding an exec()'d dialog ends its loop, and exec() then drops the modal flag of
    // the shown-again window, which keeps every other window blocked after it is gone. The loop
    // here ends only when the dialog is finished (OK, Abbruch, Escape, closing the window).
    setWindowModality(Qt::ApplicationModal);
    QEventLoop Schleife;
    connect(this, &QDialog::finished, &Schleife, &QEventLoop::quit);
    // Preset so the result stays Rejected unless accept() replaces it.
    setResult(QDialog::Rejected);
    show();
    Schleife.exec(QEventLoop::DialogExec);
    return result();
}

void ShowAeussereKraefteDialog(QWidget *DocForm, bool &Ok, TAeussereKraefte &Forces, bool &Changed,
                               const TAnalyseDaten &AnalysisData)
{
    Ok = false;
    Changed = false;
    TForm700 F(DocForm, Forces, AnalysisData);
    // On Cancel, Forces stays as it was; on OK, KraftArbeitskopieZurueck gets Forces, and its
    // result becomes Changed.
    if (F.Ausfuehren() != QDialog::Accepted) return;
    Ok = true;
    Changed = KraftArbeitskopieZurueck(F.Kopie(), Forces);
}

void KinetostatikBearbeiten(TGetriebeDaten &D, QWidget *DocForm, bool &Ok)
{
    Ok = false;
    // Without a valid analysis, no dialog opens and Ok stays false.
    if (!D.AnalyseGueltig) return;
    bool Geaendert = false, DlgOk = false;
    ShowAeussereKraefteDialog(DocForm, DlgOk, D.Kraefte, Geaendert, D.Analyse);
    // Only an accepted input that changed something marks the document; OK without changes leaves
    // Ok false.
    if (DlgOk && Geaendert) {
        D.Geaendert = true;
        Ok = true;
    }
}
