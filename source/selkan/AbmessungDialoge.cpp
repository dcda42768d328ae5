/*
 * Dimension dialogs that show a parameter list in a three-column grid of name, value and unit,
 * where only the value column can be edited; the list is built on the form's own copy of a drive
 * or group record. TAbmessungForm holds the shared behaviour. Einrichten fills the grid from
 * FListe, Taste filters keys for the grid and its value editors, Uebernehmen writes an edited cell
 * into the list and shows the list's formatted value again, and OkClick runs the range check
 * before accepting. TForm241 and TForm240 set up their UI, hand its controls to Verbinden, build
 * the list and only then call Einrichten, which reads both. The Show functions copy the edited
 * record back only after OK; the element-choice dialog edits a bit mask instead.
 */
#include "selkan/AbmessungDialoge.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

#include "selkan/EingabeHilfe.h"
#include "selkan/SelkanBilder.h"
#include "shared/ui/Tools1Ui.h"
#include "ui_fmForm240.h"
#include "ui_fmForm241.h"
#include "ui_fmForm250.h"

// The header only declares TUi, so the generated UI classes stay out of it.
struct TForm241::TUi : Ui::TForm241 {};
struct TForm240::TUi : Ui::TForm240 {};

namespace {

// The editors of the value cells. The dialog's keys come before the delegate's own handling:
// Return and Escape are the dialog's, and a Return that went on to the delegate would have it
// commit and close the editor once more (queued) after the dialog had already taken the cell.
class TWertDelegate : public QStyledItemDelegate {
public:
    using TTasten = std::function<bool(QObject *, QKeyEvent *)>;
    // Tasten is the dialog's key handler, called with the editor and the key; true means the key
    // is consumed.
    TWertDelegate(QObject *Parent, TTasten Tasten) : QStyledItemDelegate(Parent), FTasten(std::move(Tasten)) {}

protected:
    // Key presses the handler leaves, and every other event, go on to the base filter, which
    // commits and closes the editor.
    bool eventFilter(QObject *O, QEvent *E) override
    {
        if (E->type() == QEvent::KeyPress) {
            auto *K = static_cast<QKeyEvent *>(E);
            // Tab and Backtab stay the delegate's: they take the cell and move on.
            if (K->key() != Qt::Key_Tab && K->key() != Qt::Key_Backtab && FTasten(O, K)) return true;
        }
        return QStyledItemDelegate::eventFilter(O, E);
    }

private:
    TTasten FTasten;
};

}  // namespace

// Only stores whether a group is shown; the controls and the list come later through Verbinden and
// the subclass constructor.
TAbmessungForm::TAbmessungForm(QWidget *Owner, bool Gruppe) : QDialog(Owner), FGruppe(Gruppe)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

TAbmessungForm::~TAbmessungForm() = default;

// Needs Verbinden and FListe done first. List entries are 1-based and grid rows 0-based, so row r
// shows FListe->Items(r + 1). The name and unit cells are only enabled, without the editable flag,
// so only values are edited. The itemChanged handler ignores changes while FSetzen is set.
void TAbmessungForm::Einrichten(const QString &Titel, const QImage &Bild)
{
    setWindowTitle(Titel);
    FBildPanel->setStyleSheet(QStringLiteral("background: white"));
    FBild->SetBild(Bild);
    FGrafik->setToolTip(QStringLiteral("Grafik ausblenden"));
    FGrid->setColumnCount(3);
    FGrid->setRowCount(FListe->Count());
    FGrid->setHorizontalHeaderLabels(
        {FGruppe ? QStringLiteral("Bezeichnung") : QStringLiteral("Name"), QStringLiteral("Wert"), QStringLiteral("Einheit")});
    FGrid->verticalHeader()->hide();
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With every trigger, an editor opens as soon as a value cell becomes current or is typed
    // into.
    FGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Only the value column gets the delegate that routes its editor's keys to Taste.
    FGrid->setItemDelegateForColumn(
        1, new TWertDelegate(FGrid, [this](QObject *O, QKeyEvent *K) { return Taste(O, K); }));
    FSetzen = true;
    for (int r = 0; r < FListe->Count(); ++r) {
        const TDatOrgObj *P = FListe->Items(r + 1);
        auto *N = new QTableWidgetItem(Q(P->Name()));
        N->setFlags(Qt::ItemIsEnabled);
        auto *W = new QTableWidgetItem(Q(P->AsText()));
        auto *E = new QTableWidgetItem(Q(P->EinheitText()));
        E->setFlags(Qt::ItemIsEnabled);
        FGrid->setItem(r, 0, N);
        FGrid->setItem(r, 1, W);
        FGrid->setItem(r, 2, E);
    }
    FSetzen = false;
    FGrid->resizeColumnsToContents();
    // Values get at least 110 pixels, even when all their texts are short.
    FGrid->setColumnWidth(1, std::max(FGrid->columnWidth(1), 110));
    // The grid's own key presses reach Taste through eventFilter.
    FGrid->installEventFilter(this);
    // A name or unit cell that becomes current moves the selection to the value cell of the same
    // row. That call fires this handler again with column 1, which then updates the hints through
    // Zelle.
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int Row, int Col, int, int) {
        if (Col != 1 && Row >= 0) {
            FGrid->setCurrentCell(Row, 1);
            return;
        }
        Zelle(Row);
    });
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *I) {
        if (!FSetzen && I->column() == 1) Uebernehmen(I->row());
    });
    connect(FOk, &QPushButton::clicked, this, &TAbmessungForm::OkClick);
    connect(FAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(FGrafik, &QPushButton::clicked, this, &TAbmessungForm::GrafikUmschalten);
    if (FHinweis) FHinweis->clear();
    FBereich->clear();
    // An empty list leaves no current cell, and the hint labels stay empty.
    if (FListe->Count() > 0) FGrid->setCurrentCell(0, 1);
    FGrid->setFocus();
}

// The second hint needs the whole list cast to TDatOrgList_DGB. Only TForm240 passes Gruppe true,
// and it builds that list type.
void TAbmessungForm::Zelle(int Row)
{
    const TDatOrgObj *P = FListe->Items(Row + 1);
    FBereich->setText(P ? Q(DatOrgBereichHinweis(*P, FGruppe)) : QString());
    if (FHinweis && FGruppe && P)
        FHinweis->setText(Q(DatOrgZweiterHinweis(*P, static_cast<const TDatOrgList_DGB &>(*FListe))));
}

// The cell text is written into the row's list entry; a row without an entry or a cell is ignored.
void TAbmessungForm::Uebernehmen(int Row)
{
    TDatOrgObj *P = FListe->Items(Row + 1);
    QTableWidgetItem *I = FGrid->item(Row, 1);
    if (!P || !I) return;
    P->SetAsText(S(I->text()));
    // Text that does not parse brings the previous value back.
    FSetzen = true;
    I->setText(Q(P->AsText()));
    FSetzen = false;
}

void TAbmessungForm::OkClick()
{
    FOk->setFocus();  // closes the editor: the cell is taken
    // A positive result is the 1-based index of the entry to correct: 3 shows the message of
    // Items(3) and selects grid row 2.
    const int i = DatOrgBereichPruefen(*FListe, FGruppe);
    if (i > 0) {
        ErrorMessage(Q(DatOrgBereichMeldung(*FListe->Items(i))));
        FGrid->setCurrentCell(i - 1, 1);
        FGrid->setFocus();
        // The grid is always in edit mode: the cell is open again for the correction.
        if (!FGrid->indexWidget(FGrid->currentIndex())) FGrid->edit(FGrid->currentIndex());
        return;
    }
    accept();
}

bool TAbmessungForm::GrafikSichtbar() const
{
    return FBildPanel->isVisible();
}

// Breite is taken before hiding, while the panel still has its width. When hiding, the minimum
// width is dropped and the dialog shrinks by the panel's width plus the layout spacing: a
// 300-pixel panel with spacing 6 takes 306 pixels off. Showing relies on adjustSize alone.
void TAbmessungForm::GrafikUmschalten()
{
    const bool Zeigen = !FBildPanel->isVisible();
    const int Breite = FBildPanel->width() + layout()->spacing();
    FBildPanel->setVisible(Zeigen);
    FGrafik->setText(Zeigen ? QStringLiteral("<<") : QStringLiteral(">>"));
    FGrafik->setToolTip(Zeigen ? QStringLiteral("Grafik ausblenden") : QStringLiteral("Grafik einblenden"));
    if (!Zeigen) {
        setMinimumWidth(0);
        resize(width() - Breite, height());
    }
    adjustSize();
    CenterOnScreen(this);
}

// Only key presses on the grid itself; the editors reach Taste through TWertDelegate.
bool TAbmessungForm::eventFilter(QObject *O, QEvent *E)
{
    if (O == FGrid && E->type() == QEvent::KeyPress) return Taste(O, static_cast<QKeyEvent *>(E));
    return QDialog::eventFilter(O, E);
}

bool TAbmessungForm::Taste(QObject *O, QKeyEvent *K)
{
    const bool Editor = O != FGrid;
    // Consumed in the grid and in an editor alike; from an editor the focus first goes back to the
    // grid.
    if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter) {
        if (Editor) FGrid->setFocus();
        OkClick();
        return true;
    }
    if (K->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Tab is blocked in the drive dialog only.
    if (K->key() == Qt::Key_Tab && !FGruppe) return true;
    // Ctrl keys are consumed except C, V, X and Z, so copy, paste, cut and undo keep working.
    if (K->modifiers() & Qt::ControlModifier) {
        const int k = K->key();
        return !(k == Qt::Key_C || k == Qt::Key_V || k == Qt::Key_X || k == Qt::Key_Z);
    }
    const QString T = K->text();
    // Keys without text and the two delete keys pass unchanged.
    if (T.isEmpty() || K->key() == Qt::Key_Backspace || K->key() == Qt::Key_Delete) return false;
    const QChar C = T.at(0);
    // Digits, minus and point pass as typed.
    if (C.isDigit() || C == QLatin1Char('-') || C == QLatin1Char('.')) return false;
    if (C == QLatin1Char(',')) {
        // Typed again as ".".
        QKeyEvent Punkt(QEvent::KeyPress, Qt::Key_Period, K->modifiers(), QStringLiteral("."));
        QApplication::sendEvent(O, &Punkt);
        return true;
    }
    return true;  // every other character is swallowed
}

// Kind 6 is built as Art 1 with Flags Mode + 2, e.g. Mode 1 gives Flags 3. Kinds 1, 2, 5 and 6 put
// a code into the title; any other kind leaves it empty.
TForm241::TForm241(QWidget *Owner, const TAntriebAbm &R, int Mode, int Kind)
    : TAbmessungForm(Owner, false), Rec(R), ui(std::make_unique<TUi>())
{
    ui->setupUi(this);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Verbinden(*ui);
    auto L = std::make_unique<TDatOrgList_Antr>();
    L->Rec = &Rec;
    L->Art = Kind == 6 ? 1 : Kind;
    L->Flags = Kind == 6 ? Mode + 2 : Mode;
    L->Build();
    FListe = std::move(L);
    const char *Code = Kind == 1 ? "RR" : Kind == 2 ? "PR" : Kind == 5 ? "TR" : Kind == 6 ? "ZRR" : "";
    Einrichten(QStringLiteral("Abmessungen Antrieb [%1]").arg(QString::fromLatin1(Code)), AntriebBildErzeugen(Kind));
}

TForm241::~TForm241() = default;

// Only this form sets FHinweis, so only group dialogs show the second hint. GroupType 1 to 6 picks
// its code from Codes, so GroupNumber 2 with GroupType 3 gives the title "Abmessungen 2. DGB
// [RPR]"; other types leave the code empty.
TForm240::TForm240(QWidget *Owner, const TDGBAbm &R, int DriveType, int GroupType, int GroupNumber)
    : TAbmessungForm(Owner, true), Rec(R), ui(std::make_unique<TUi>())
{
    ui->setupUi(this);
    Verbinden(*ui);
    FHinweis = ui->LabelHinweis;
    setMinimumHeight(380);
    auto L = std::make_unique<TDatOrgList_DGB>();
    L->Rec = &Rec;
    L->Typ = GroupType;
    L->SetNummer(GroupNumber);
    L->SetAntrieb(DriveType);
    L->Build();
    FListe = std::move(L);
    static const char *const Codes[] = {"RRR", "RRP", "RPR", "RPP", "ZRRR", "ZRPR"};
    const QString Code = GroupType >= 1 && GroupType <= 6 ? QString::fromLatin1(Codes[GroupType - 1]) : QString();
    Einrichten(QStringLiteral("Abmessungen %1. DGB [%2]").arg(GroupNumber).arg(Code),
               DGBBildErzeugen(GroupType, DriveType, GroupNumber));
    resize(604, 400);
}

TForm240::~TForm240() = default;

// On cancel Ok stays false and DriveRecord is unchanged; on OK the edited copy F.Rec replaces it.
void ShowAbmessungenAntriebDialog(QWidget *Owner, bool &Ok, TAntriebAbm &DriveRecord, int Mode, int Kind)
{
    Ok = false;
    TForm241 F(Owner, DriveRecord, Mode, Kind);
    if (F.exec() != QDialog::Accepted) return;
    DriveRecord = F.Rec;
    Ok = true;
}

// As in the drive dialog, GroupRecord changes only after OK.
void ShowAbmessungenDGBDialog(QWidget *MainForm, bool &Ok, TDGBAbm &GroupRecord, int DriveType, int GroupType,
                              int GroupNumber)
{
    Ok = false;
    TForm240 F(MainForm, GroupRecord, DriveType, GroupType, GroupNumber);
    if (F.exec() != QDialog::Accepted) return;
    GroupRecord = F.Rec;
    Ok = true;
}

void ShowAbmessungenAendernDialog(QWidget *MainForm, bool &Ok, uint16_t &Parts, int GroupCount)
{
    Ok = false;
    QDialog D(MainForm);
    Ui::TForm250 ui;
    ui.setupUi(&D);
    D.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    D.layout()->setSizeConstraint(QLayout::SetFixedSize);
    // GroupCount is clamped to 1..6, and Parts is masked to bits 0..n: with n = 2 the mask is
    // binary 111, so bits 3 to 6 are cleared.
    const int n = std::clamp(GroupCount, 1, 6);
    uint16_t Teile = uint16_t(Parts & ((1u << (n + 1)) - 1));
    QCheckBox *B[7] = {ui.CheckBox0, ui.CheckBox1, ui.CheckBox2, ui.CheckBox3, ui.CheckBox4, ui.CheckBox5, ui.CheckBox6};
    for (int i = 0; i <= 6; ++i) {
        B[i]->setChecked((Teile >> i) & 1);
        // Box i is enabled for i up to n; boxes 0 and 1 always are, since n is at least 1.
        B[i]->setEnabled(i <= 1 || i <= n);
        // Captures Teile and ui by reference; both live on this frame until exec returns. OK is
        // enabled only while at least one bit is set.
        QObject::connect(B[i], &QCheckBox::toggled, &D, [&, i](bool An) {
            Teile = An ? uint16_t(Teile | (1u << i)) : uint16_t(Teile & ~(1u << i));
            ui.Butt_OK->setEnabled(Teile != 0);
        });
    }
    ui.Butt_OK->setEnabled(Teile != 0);
    QObject::connect(ui.Butt_OK, &QPushButton::clicked, &D, &QDialog::accept);
    QObject::connect(ui.Butt_Abbruch, &QPushButton::clicked, &D, &QDialog::reject);
    if (D.exec() != QDialog::Accepted) return;
    Parts = Teile;
    Ok = true;
}
