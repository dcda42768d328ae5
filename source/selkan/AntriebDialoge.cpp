/*
 * Dialogs for drive input: a grid of values for each position with a range fill, the drive control
 * settings, the motion polynomial and the constant ratio. TEingabeAntriebsgroessenForm edits its
 * own copy of the input through a TGridExtender whose columns get spans over the copy's arrays.
 * Verteilen commits the grid and asks TRangeFillForm for a start and end row with their values.
 * GridWerteVerteilen then writes the distributed values into column 1. Each Show function with an
 * Ok flag uses a dialog on the stack, writes its results into the caller's references only after
 * OK and sets Ok last.
 */
#include "selkan/AntriebDialoge.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <charconv>

#include "selkan/EingabeHilfe.h"
#include "selkan/SelkanBilder.h"
#include "shared/FlEditCo.h"
#include "shared/ui/GridUtil.h"
#include "ui_fmAntriebsgroessen.h"
#include "ui_fmForm221.h"
#include "ui_fmForm227.h"
#include "ui_fmForm228.h"
#include "ui_fmForm901.h"
#include "ui_fmRangeFill.h"

// An empty distribution changes nothing. The current cell is set with the first value's row and
// Col each minus one, so values starting at row 3 of column 1 select grid cell (2, 0).
void GridWerteVerteilen(TGridExtender &Grid, int Col, const TVerteilung &V)
{
    const auto Werte = VerteilungWerte(V);
    if (Werte.empty()) return;
    for (const auto &[r, w] : Werte) Grid.WriteCell(Col, r, Q(FltToStr(w, 15)));
    if (QTableWidget *T = Grid.Grid()) T->setCurrentCell(Werte.front().first - 1, Col - 1);
}

// ---------------------------------------------------------------- range fill

namespace {

// Enter in the grid, in a cell being edited or not, presses the dialog's OK button, Escape its
// "Abbruch" (in an editor it would only close the editor).
class TEnterDrueckt : public QStyledItemDelegate {
public:
    // The delegate also filters the grid, so Return and Escape work when no editor is open; the
    // view already installs a delegate as the filter of the editors it creates.
    TEnterDrueckt(QAbstractButton *Knopf, QAbstractButton *Abbruch, QTableWidget *Grid)
        : QStyledItemDelegate(Grid), FKnopf(Knopf), FAbbruch(Abbruch), FGrid(Grid)
    {
        Grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::KeyPress) {
            const int Taste = static_cast<QKeyEvent *>(E)->key();
            if (Taste == Qt::Key_Return || Taste == Qt::Key_Enter) {
                FKnopf->click();
                return true;
            }
            if (Taste == Qt::Key_Escape) {
                FAbbruch->click();
                return true;
            }
        }
        // Grid events skip the base filter, which is meant for editors; editor events still go
        // through it for commit and close.
        return O != FGrid && QStyledItemDelegate::eventFilter(O, E);
    }

private:
    QAbstractButton *FKnopf;
    QAbstractButton *FAbbruch;
    QTableWidget *FGrid;
};

}  // namespace

// Column's values are copied into FColumn. The two rows are start and end, each with a 1-based row
// number and that row's value. From and To are clamped to 1..n with n at least 1, so with 5 values
// From 0 and To 9 show rows 1 and 5. An empty column leaves the value cells empty.
TRangeFillForm::TRangeFillForm(QWidget *Owner, std::span<const double> Column, int From, int To)
    : QDialog(Owner), ui(std::make_unique<Ui::TRangeFillForm>()), FColumn(Column.begin(), Column.end())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QTableWidget *G = ui->Grid;
    G->setColumnCount(2);
    G->setRowCount(2);
    G->setHorizontalHeaderLabels({QStringLiteral("GST"), QStringLiteral("Wert")});
    G->setVerticalHeaderLabels({QString(), QString()});
    G->setColumnWidth(0, 120);
    G->setColumnWidth(1, 120);
    G->verticalHeader()->setFixedWidth(18);
    G->setEditTriggers(QAbstractItemView::AllEditTriggers);
    G->setItemDelegate(new TEnterDrueckt(ui->Butt_OK, ui->Butt_Abbruch, G));
    const int n = int(FColumn.size());
    FSetting = true;
    const int Rows[2] = {std::clamp(From, 1, std::max(n, 1)), std::clamp(To, 1, std::max(n, 1))};
    for (int r = 0; r < 2; ++r) {
        G->setItem(r, 0, new QTableWidgetItem(QString::number(Rows[r])));
        G->setItem(r, 1, new QTableWidgetItem(n > 0 ? Q(FltToStr(FColumn[size_t(Rows[r] - 1)], 15)) : QString()));
    }
    FSetting = false;
    connect(G, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *I) { RowEdited(I->row(), I->column()); });
    // An open editor loses the focus first so its text is committed; ShowRangeFillDialog reads the
    // cell texts after exec.
    connect(ui->Butt_OK, &QPushButton::clicked, this, [this] {
        if (QWidget *E = ui->Grid->indexWidget(ui->Grid->currentIndex())) E->clearFocus();
        ui->Butt_OK->setFocus();
        accept();
    });
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    // Editing starts in the value cell of the start row.
    G->setCurrentCell(0, 1);
}

TRangeFillForm::~TRangeFillForm() = default;

QTableWidget *TRangeFillForm::Grid() const
{
    return ui->Grid;
}

QString TRangeFillForm::CellText(int Row, int Col) const
{
    const QTableWidgetItem *I = ui->Grid->item(Row, Col);
    return I ? I->text() : QString();
}

// Only edits of the row-number column count. FSetting also stops the setText calls below from
// running this again. When VerteilZeileLesen fails, the typed text stays. Otherwise the cell shows
// the parsed number and its value cell is reset to that row's value, so typing 3 shows FColumn[2].
void TRangeFillForm::RowEdited(int Row, int Col)
{
    if (FSetting || Col != 0) return;
    const int n = int(FColumn.size());
    int Zeile = 0;
    if (!VerteilZeileLesen(S(CellText(Row, 0)), n, Zeile)) return;
    FSetting = true;
    ui->Grid->item(Row, 0)->setText(QString::number(Zeile));
    if (n > 0) ui->Grid->item(Row, 1)->setText(Q(FltToStr(FColumn[size_t(Zeile - 1)], 15)));
    FSetting = false;
}

// False on cancel or when VerteilungLesen rejects the four texts, which are parsed against
// Column's size.
bool ShowRangeFillDialog(QWidget *Owner, std::span<const double> Column, int From, int To, TVerteilung &V)
{
    TRangeFillForm F(Owner, Column, From, To);
    if (F.exec() != QDialog::Accepted) return false;
    return VerteilungLesen(S(F.CellText(0, 0)), S(F.CellText(0, 1)), S(F.CellText(1, 0)), S(F.CellText(1, 1)),
                           int(Column.size()), V);
}

// ---------------------------------------------------------------- value grid

TEingabeAntriebsgroessenForm::TEingabeAntriebsgroessenForm(QWidget *Owner, const TAntriebsgroessenEingabe &E)
    : QDialog(Owner), ui(std::make_unique<Ui::TEingabeAntriebsgroessenForm>()),
      FDaten(std::make_unique<TAntriebsgroessenEingabe>()), FExt(std::make_unique<TGridExtender>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The form edits its own copy FDaten; the caller's data changes only in
    // ShowAntriebsgroessenDialog after OK.
    AntriebsgroessenEingabeCopy(*FDaten, E);
    setWindowTitle(QStringLiteral("Antriebsgrößen (%1. Antrieb)").arg(FDaten->Antrieb));
    resize(715, 315);
    setMinimumSize(715, 187);
    // The row count is Anzahl clamped to 1..MaxStellungen. Each column gets a span over the first
    // n entries of its array in FDaten.
    const int n = std::clamp(int(FDaten->Anzahl), 1, MaxStellungen);
    TGridSetup Setup;
    GridSetupInit(Setup);
    GridSetupRowCount(Setup, uint16_t(n));
    Setup.FirstColWidth = 50;
    Setup.OnEscape = [this](QTableWidget *) { reject(); };
    auto Sp = [n](TGstDoubles &A) { return std::span<double>(A.data(), size_t(n)); };
    GridSetupAddDoubleColumn(Setup, Sp(FDaten->Lage), 110, true);
    GridSetupAddDoubleColumn(Setup, Sp(FDaten->Geschw), 110, true);
    GridSetupAddDoubleColumn(Setup, Sp(FDaten->Beschl), 110, true);
    GridSetupAddIntColumn(Setup, std::span<int32_t>(FDaten->Block.data(), size_t(n)), 150, FDaten->Antrieb == 1);
    GridSetupAddShortStrColumn(Setup, std::span<std::string>(FDaten->Text.data(), size_t(n)), 140, true);
    // The distribute button is enabled only while column 1 is selected, the column that Verteilen
    // fills.
    Setup.OnCellSelected = [this](QTableWidget *, int Col, int, const QString &) {
        ui->Butt_Verteilen->setEnabled(Col == 1);
    };
    FExt->Attach(ui->Grid, Setup);
    const bool Lin = FDaten->Linear;
    ui->Grid->setHorizontalHeaderLabels(
        {Lin ? QStringLiteral("Weg (mm)") : QStringLiteral("Winkel (Grad)"),
         Lin ? QStringLiteral("Geschw. (mm/s)") : QStringLiteral("Geschw. (rad/s)"),
         Lin ? QStringLiteral("Beschl. (mm/s²)") : QStringLiteral("Beschl. (rad/s²)"),
         QStringLiteral("Blockbildung (Synthese)"), QStringLiteral("Syntheseinformationen")});
    // Wide enough for every column.
    const QMargins Rand = layout()->contentsMargins();
    const int Breite = GridFitHeaderLabels(ui->Grid) + Rand.left() + Rand.right();
    if (Breite > width()) resize(Breite, height());
    GridCornerText(*FExt, QStringLiteral("GST"));
    // A single position has nothing to distribute.
    ui->Butt_Verteilen->setEnabled(n > 1);
    connect(ui->Butt_OK, &QPushButton::clicked, this, &TEingabeAntriebsgroessenForm::OkClick);
    connect(ui->Butt_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->Butt_Verteilen, &QPushButton::clicked, this, &TEingabeAntriebsgroessenForm::Verteilen);
    // Like OK, Help takes the focus from an open editor before the modal help opens.
    connect(ui->Butt_Hilfe, &QPushButton::clicked, this, [this] {
        ui->Butt_Hilfe->setFocus();
        ShowAntriebsgroessenHilfe(this);
    });
}

TEingabeAntriebsgroessenForm::~TEingabeAntriebsgroessenForm() = default;

QTableWidget *TEingabeAntriebsgroessenForm::Grid() const
{
    return ui->Grid;
}

// Commit writes pending grid edits into FDaten first, so the fill dialog starts from the current
// positions of rows 1..n.
void TEingabeAntriebsgroessenForm::Verteilen()
{
    FExt->Commit();
    const int n = std::clamp(int(FDaten->Anzahl), 1, MaxStellungen);
    TVerteilung V;
    if (!ShowRangeFillDialog(this, std::span<const double>(FDaten->Lage.data(), size_t(n)), 1, n, V)) return;
    GridWerteVerteilen(*FExt, 1, V);
}

// The dialog stays open when BlockCodesGueltig rejects the block column, and the focus returns to
// the grid.
void TEingabeAntriebsgroessenForm::OkClick()
{
    // Take the cell being edited first.
    ui->Butt_OK->setFocus();
    FExt->Commit();
    if (!BlockCodesGueltig(FDaten->Block, FDaten->Anzahl)) {
        ui->Grid->setFocus();
        return;
    }
    accept();
}

void TEingabeAntriebsgroessenForm::PanelHoeheAnpassen()
{
    // Keep the last row from ending exactly on the panel: toggle its height by one pixel.
    const int Pitch = ui->Grid->verticalHeader()->defaultSectionSize() + 1;
    // Pitch is a row's height plus one grid line. Example: rows 20 high give a pitch of 21. A
    // dialog 293 high with a panel of 40 gives Oben 252, which is 12 pitches. With at least 12
    // rows the panel becomes 41, and Oben becomes 251.
    const int Oben = height() - ui->ButtonPanel->height() - 1;
    if (Pitch > 0 && Oben % Pitch == 0 && Oben / Pitch <= ui->Grid->rowCount())
        ui->ButtonPanel->setFixedHeight(ui->ButtonPanel->height() > 40 ? 40 : 41);
}

void TEingabeAntriebsgroessenForm::resizeEvent(QResizeEvent *E)
{
    // Checked after every resize and again when the dialog is first shown.
    QDialog::resizeEvent(E);
    PanelHoeheAnpassen();
}

void TEingabeAntriebsgroessenForm::showEvent(QShowEvent *E)
{
    QDialog::showEvent(E);
    PanelHoeheAnpassen();
}

void ShowAntriebsgroessenDialog(QWidget *MainForm, bool &Ok, TAntriebsgroessenEingabe &E)
{
    Ok = false;
    // Nothing opens without positions, and Ok stays false.
    if (E.Anzahl <= 0) return;
    TEingabeAntriebsgroessenForm F(MainForm, E);
    if (F.exec() != QDialog::Accepted) return;
    AntriebsgroessenEingabeCopy(E, F.Daten());
    Ok = true;
}

void ShowAntriebsgroessenHilfe(QWidget *Owner)
{
    QDialog D(Owner);
    Ui::TForm901 ui;
    ui.setupUi(&D);
    D.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QObject::connect(ui.Butt_OK, &QPushButton::clicked, &D, &QDialog::accept);
    D.exec();
}

// ---------------------------------------------------------------- Antriebssteuerung

void ShowAntriebssteuerungDialog(QWidget *MainForm, bool &Ok, uint8_t &Modus, int DriveType, bool &KonstanteUebersetzung,
                                 TAntriebSteuerung &DriveControl)
{
    Ok = false;
    QDialog D(MainForm);
    Ui::TForm221 ui;
    ui.setupUi(&D);
    D.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    D.layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui.Edit_GST->setRange(1, MaxStellungen);
    ui.Edit_GST->setValue(std::clamp(int(DriveControl.Stellungen), 1, MaxStellungen));
    // Drive types 1 to 4 offer both modes; any other type is fixed to mode 3, with mode 4
    // disabled.
    const bool Polynom = DriveType >= 1 && DriveType <= 4;
    if (!Polynom) {
        ui.RaButt4->setEnabled(false);
        ui.RaButt3->setChecked(true);
    } else {
        (Modus == 4 ? ui.RaButt4 : ui.RaButt3)->setChecked(true);
    }
    // The constant-ratio box can be changed only for drive type 6; other types show it checked and
    // disabled, so they return true.
    if (DriveType == 6) {
        ui.ChBox1->setChecked(KonstanteUebersetzung);
    } else {
        ui.ChBox1->setChecked(true);
        ui.ChBox1->setEnabled(false);
    }
    // The focus starts on the first control that can be changed: the checked mode, else the ratio
    // box, else the position count.
    if (Polynom)
        (ui.RaButt4->isChecked() ? ui.RaButt4 : ui.RaButt3)->setFocus();
    else if (DriveType == 6)
        ui.ChBox1->setFocus();
    else
        ui.Edit_GST->setFocus();
    QObject::connect(ui.Butt_OK, &QPushButton::clicked, &D, &QDialog::accept);
    QObject::connect(ui.Butt_Abbruch, &QPushButton::clicked, &D, &QDialog::reject);
    if (D.exec() != QDialog::Accepted) return;
    // Mode is 4 only when its button is checked, else 3; the position count is clamped again to
    // 1..MaxStellungen.
    Modus = ui.RaButt4->isChecked() ? 4 : 3;
    KonstanteUebersetzung = ui.ChBox1->isChecked();
    DriveControl.Stellungen = std::clamp(ui.Edit_GST->value(), 1, MaxStellungen);
    Ok = true;
}

namespace {

// Return and Down go to the next enabled edit, Up to the previous one (round).
void Reihum(const std::vector<TFltEdit *> &Edits)
{
    // Gehe copies the edit list and steps from Von's index, skipping disabled edits; when none is
    // enabled after n steps, the focus stays. With 4 edits and the third disabled, Down from the
    // second reaches the fourth, and Up from the first wraps to the fourth.
    auto Gehe = [Edits](TFltEdit *Von, int Schritt) {
        const int n = int(Edits.size());
        int i = int(std::find(Edits.begin(), Edits.end(), Von) - Edits.begin());
        for (int k = 0; k < n; ++k) {
            i = (i + Schritt + n) % n;
            if (Edits[size_t(i)]->isEnabled()) {
                Edits[size_t(i)]->setFocus();
                return;
            }
        }
    };
    for (TFltEdit *E : Edits) {
        E->SetUpdateOnReturn(false);
        QObject::connect(E, &TFltEdit::OnVirtKeyReturn, E, [Gehe](TFltEdit *S) { Gehe(S, 1); });
        QObject::connect(E, &TFltEdit::OnVirtKeyDown, E, [Gehe](TFltEdit *S) { Gehe(S, 1); });
        QObject::connect(E, &TFltEdit::OnVirtKeyUp, E, [Gehe](TFltEdit *S) { Gehe(S, -1); });
    }
}

// Draws the formula on a white picture 420 by 60: the angle form for rotating drives, the path
// form otherwise. The bracket characters around the subscripts in the text are removed before
// drawing.
QImage Rechenvorschrift(bool Drehend)
{
    QImage B(420, 60, QImage::Format_RGB32);
    B.fill(Qt::white);
    QPainter P(&B);
    P.setRenderHint(QPainter::Antialiasing);
    P.setFont(DesignFont("Times New Roman", 12));
    P.setPen(Qt::black);
    const QString T = Drehend ? QStringLiteral("φ(t) = φ₍anf₎ + ω₍anf₎·t + ½·α·t²      ω(t) = ω₍anf₎ + α·t")
                              : QStringLiteral("s(t) = s₍anf₎ + v₍anf₎·t + ½·a·t²      v(t) = v₍anf₎ + a·t");
    P.drawText(B.rect(), Qt::AlignCenter, QString(T).remove(QChar(0x208D)).remove(QChar(0x208E)));
    return B;
}

}  // namespace

void ShowAntriebspolynomDialog(QWidget *MainForm, bool &Ok, double &Intervall, double &StartPosition,
                               double &StartVelocity, double &Acceleration, int DriveType)
{
    Ok = false;
    QDialog D(MainForm);
    Ui::TForm228 ui;
    ui.setupUi(&D);
    D.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    D.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Drive types 1, 3 and 6 rotate. Every table below has the linear row first and the rotating
    // row second, indexed by this bool.
    const bool Drehend = DriveType == 1 || DriveType == 3 || DriveType == 6;
    const char *Formel[2][4] = {{"dt =", "s~anf  =", "v~anf  =", "a ="}, {"dt =", "\\j~anf  =", "\\w~anf  =", "\\a ="}};
    const char *Name[2][4] = {{"Zeitintervall", "Anfangsweg", "Anfangsgeschw.", "Beschleunigung"},
                              {"Zeitintervall", "Anfangswinkel", "Anfangswinkelgeschw.", "Winkelbeschleunigung"}};
    const char *Einheit[2][4] = {{"s", "mm", "mm/s", "mm/s²"}, {"s", "Grad", "rad/s", "rad/s²"}};
    TFormulaLabel *Fo[4] = {ui.FoLab1, ui.FoLab2, ui.FoLab3, ui.FoLab4};
    QLabel *Na[4] = {ui.LabelName1, ui.LabelName2, ui.LabelName3, ui.LabelName4};
    QLabel *Ei[4] = {ui.LabelEinheit1, ui.LabelEinheit2, ui.LabelEinheit3, ui.LabelEinheit4};
    std::vector<TFltEdit *> E = {ui.FltEdit1, ui.FltEdit2, ui.FltEdit3, ui.FltEdit4};
    double *Werte[4] = {&Intervall, &StartPosition, &StartVelocity, &Acceleration};
    for (int i = 0; i < 4; ++i) {
        Fo[i]->SetCaption(QString::fromUtf8(Formel[Drehend][i]));
        Na[i]->setText(QString::fromUtf8(Name[Drehend][i]));
        Ei[i]->setText(QString::fromUtf8(Einheit[Drehend][i]));
        E[size_t(i)]->SetValue(*Werte[i]);
    }
    Reihum(E);
    ui.Bild->SetBild(Rechenvorschrift(Drehend));
    QObject::connect(ui.Butt_Abbruch, &QPushButton::clicked, &D, &QDialog::reject);
    // OK refuses an interval below 1e-5, zero and negatives included, with an error tone and the
    // focus back on that edit.
    QObject::connect(ui.Butt_OK, &QPushButton::clicked, &D, [&] {
        ui.Butt_OK->setFocus();  // takes the text of the edit that had the focus
        if (ui.FltEdit1->Value() < 1e-5) {
            ui.FltEdit1->setFocus();
            FehlerTon();
            return;
        }
        D.accept();
    });
    if (D.exec() != QDialog::Accepted) return;
    // Only enabled edits write back, so a disabled edit leaves its caller value untouched.
    for (int i = 0; i < 4; ++i)
        if (E[size_t(i)]->isEnabled()) *Werte[i] = E[size_t(i)]->Value();
    Ok = true;
}

void ShowKonstanteUebersetzungDialog(QWidget *MainForm, bool &Ok, double &StartAngle2, double &Ratio)
{
    Ok = false;
    QDialog D(MainForm);
    Ui::TForm227 ui;
    ui.setupUi(&D);
    D.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    D.layout()->setSizeConstraint(QLayout::SetFixedSize);
    ui.FoLab1->SetCaption(QStringLiteral("i~21-51  ="));
    ui.FltEdit1->SetValue(StartAngle2);
    ui.FltEdit2->SetValue(Ratio);
    Reihum({ui.FltEdit1, ui.FltEdit2});
    QObject::connect(ui.Butt_Abbruch, &QPushButton::clicked, &D, &QDialog::reject);
    QObject::connect(ui.Butt_OK, &QPushButton::clicked, &D, [&] {
        ui.Butt_OK->setFocus();
        // The ratio must not be near zero: an absolute value under 1e-5 is refused, while negative
        // ratios pass.
        if (std::fabs(ui.FltEdit2->Value()) < 1e-5) {
            ui.FltEdit2->setFocus();
            FehlerTon();
            return;
        }
        D.accept();
    });
    if (D.exec() != QDialog::Accepted) return;
    StartAngle2 = ui.FltEdit1->Value();
    Ratio = ui.FltEdit2->Value();
    Ok = true;
}
