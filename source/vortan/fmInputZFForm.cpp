/*
 * Problem dialog with four inputs: the objective F in a text field, auxiliary functions h and
 * restrictions g in one-column text grids, and the bounds of the FN variables in a two-column
 * grid. The constructor copies Data's formulas and bounds into the public members and binds the
 * grids to them. OK trims the texts, compiles all formulas with FCompilers and checks the bounds,
 * showing the first refused item. InputZFWriteBack then moves the copies into Data and returns
 * change bits.
 */
#include "vortan/fmInputZFForm.h"

#include "ui_fmInputZFForm.h"

#include "shared/TextCodec.h"
#include "shared/ui/GridUtil.h"
#include "shared/ui/Tools1Ui.h"
#include "vortan/MsgBoxen.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>

#include <cmath>
#include <exception>

// Each example carries three lower and three upper bounds. LoadExample copies only the first
// min(n, 3), so for n = 2 the third pair is unused.
std::vector<TZFExample> ZFExamples(int N)
{
    if (N == 2)
        return {
            {"Sombrero", "x1/4+(x1*(x1-2)+x2^2)^2", {-0.5, -1.25, 0}, {2, 1.25, 0}},
            {"Banana", "100*(x2-x1^2)^2+(1-x1)^2", {-2, -0.75, 0}, {2, 3.25, 0}},
            {"Himmelblau", "(x1^2+x2-11)^2+(x2^2+x1-7)^2", {-6, -6, 0}, {6, 6, 0}},
            {"Smann", "3*x1^2*(x2-1)+4*x2^2*(x2-3)+1", {-2, -0.5, 0}, {2, 2.5, 0}},
            {"Wurm", "x1^4+cos(x1*x2)+60*sin(x1^3-x2^3)", {-1.5, -1.5, 0}, {1.5, 1.5, 0}},
            {"Sacharov", "0.0001*(x1-3)^2-(x2-x1)+exp(20*(x2-x1))", {2.9, 2.8, 0}, {3.1, 3, 0}},
            {"Grigorenkov", "x1^2+x2^2+40*sin(x1)*sin(x2)", {0, -2.5, 0}, {10, 10, 0}},
        };
    if (N == 3) return {{"Littger", "2*x1/x2+x2*(3/x3^2+2*x3/x1^2+x1)", {0.2, 0.1, 1}, {1, 1, 2}}};
    return {};
}

namespace {

// A blank h or g text becomes "0", so every auxiliary and restriction formula handed to the
// compiler has content. F gets no such default and is refused when empty.
std::string Trimmed(const std::string &S)
{
    const std::string T(TrimBlanks(S));
    return T.empty() ? std::string("0") : T;
}

// Builds row headers: for example, Numbered("h", 3, "=") gives h1=, h2=, h3=. The bounds grid
// passes an empty suffix for x1 ... xn.
QStringList Numbered(const QString &Prefix, int Count, const QString &Suffix)
{
    QStringList L;
    for (int i = 1; i <= Count; ++i) L << Prefix + QString::number(i) + Suffix;
    return L;
}

} // namespace

// FN is n clamped to 2...VortanMaxN. FCompilers is built from FN, which works because FN is
// declared before FCompilers in the class and members are initialised in declaration order.
TInputZFForm::TInputZFForm(QWidget *Owner, const TVortanData &Data, uint8_t Flag)
    : QDialog(Owner), ui(std::make_unique<Ui::TInputZFForm>()), FN(std::clamp(int(Data.N), 2, VortanMaxN)),
      FCompilers(FN)
{
    ui->setupUi(this);
    ResetCopies();
    TFoFormulas Formulas;
    // The flat formula array holds F at index 0, h1 ... at 1...FoHCount and g1 ... after them.
    // OkClicked rebuilds this same layout for the check.
    VortanDataGetFormulas(Data, Formulas);
    F = Formulas[0];
    for (int k = 0; k < FoHCount; ++k) H[size_t(k)] = Formulas[size_t(1 + k)];
    for (int j = 0; j < FoGCount; ++j) G[size_t(j)] = Formulas[size_t(1 + FoHCount + j)];
    VortanDataGetBounds(Data, Lower.data(), Upper.data());
    DisplayFlag = Flag;

    ui->flH->SetCaption(QStringLiteral("h~i (X);  i=1...") + QString::number(FoHCount));
    ui->flG->SetCaption(QStringLiteral("g~j (X, h~1 (X)...h~") + QString::number(FoHCount) + QStringLiteral(" (X))<=10^-6 ")
                        + QStringLiteral(";  j=1...") + QString::number(FoGCount));
    ui->flF->SetCaption(QStringLiteral("F(X, h~1 (X)...h~") + QString::number(FoHCount) + QStringLiteral(" (X), ")
                        + QStringLiteral("g~1 (X)...g~") + QString::number(FoGCount) + QStringLiteral(" (X))"));

    const auto Cancel = [this](QTableWidget *) { reject(); };
    // Binds one editable text column, 400 wide, to H or G. It names the rows h1=, g1= and so on,
    // and returns the extender so ShowCopies can refresh it.
    const auto BindText = [&](QTableWidget *Grid, std::span<std::string> Data, const QString &Prefix) {
        TGridSetup S;
        GridSetupInit(S);
        GridSetupRowCount(S, uint16_t(Data.size()));
        S.FirstColWidth = 40;
        S.OnEscape = Cancel;
        GridSetupAddColumn(S, gckText, Data, 400, true, 1);
        auto *Ext = new TGridExtender(this);
        GridExtenderAttach(*Ext, Grid, S);
        Grid->setHorizontalHeaderLabels({QStringLiteral("Funktionsgleichung")});
        Grid->setVerticalHeaderLabels(Numbered(Prefix, int(Data.size()), QStringLiteral("=")));
        Grid->horizontalHeader()->setStretchLastSection(true);
        return Ext;
    };
    FExtH = BindText(ui->gridH, H, QStringLiteral("h"));
    FExtG = BindText(ui->gridG, G, QStringLiteral("g"));
    {
        TGridSetup S;
        GridSetupInit(S);
        GridSetupRowCount(S, uint16_t(FN));
        S.FirstColWidth = 50;
        S.OnEscape = Cancel;
        GridSetupAddDoubleColumn(S, std::span<double>(Lower.data(), size_t(FN)), 155, true);
        GridSetupAddDoubleColumn(S, std::span<double>(Upper.data(), size_t(FN)), 155, true);
        FExtBounds = new TGridExtender(this);
        GridExtenderAttach(*FExtBounds, ui->gridBounds, S);
        ui->gridBounds->setHorizontalHeaderLabels({QStringLiteral("untere Schranke"), QStringLiteral("obere Schranke")});
        ui->gridBounds->setVerticalHeaderLabels(Numbered(QStringLiteral("x"), FN, QString()));
    }
    ui->memF->setPlainText(QString::fromStdString(F));
    // The filter below turns a typed comma into a point, so a comma typed as a decimal separator
    // enters F as a point.
    ui->memF->installEventFilter(this);

    // Bit 0 of the flag ticks the ranges box and bit 1 locks it. A click, possible only while bit
    // 1 is clear, stores 1 or 0. For example, flag 3 shows a ticked box that cannot be changed and
    // is handed back as 3.
    ui->chkRanges->setChecked(DisplayFlag & 1);
    ui->chkRanges->setEnabled(!(DisplayFlag & 2));
    connect(ui->chkRanges, &QCheckBox::clicked, this, [this](bool On) { DisplayFlag = On ? 1 : 0; });

    FExamples = ZFExamples(FN);
    for (const TZFExample &E : FExamples) ui->lstExamples->addItem(QString::fromUtf8(E.Name));
    ui->lstExamples->setCurrentRow(-1);
    ui->lstExamples->installEventFilter(this);
    ui->lblN->setText(QStringLiteral("n=") + QString::number(FN));
    ui->btnLoadExample->setEnabled(false);
    ui->btnLoadExample->setAutoDefault(false);
    // Without examples for this n the examples tab is removed, and MovePage cycles over the
    // remaining pages only.
    if (FExamples.empty()) ui->tabs->removeTab(ui->tabs->indexOf(ui->pageExamples));
    ui->tabs->setCurrentIndex(0);

    connect(ui->lstExamples, &QListWidget::itemSelectionChanged, this, &TInputZFForm::ExampleSelected);
    connect(ui->lstExamples, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *I) { LoadExample(ui->lstExamples->row(I)); });
    connect(ui->btnLoadExample, &QPushButton::clicked, this, [this] { LoadExample(ui->lstExamples->currentRow()); });
    connect(ui->btnClear, &QPushButton::clicked, this, &TInputZFForm::ClearAll);
    connect(ui->btnPrev, &QPushButton::clicked, this, [this] { MovePage(-1); });
    connect(ui->btnNext, &QPushButton::clicked, this, [this] { MovePage(1); });
    connect(ui->btnOK, &QPushButton::clicked, this, &TInputZFForm::OkClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->tabs, &QTabWidget::currentChanged, this, &TInputZFForm::PageChanged);
    // Page 0 counts as visited from the start, so switching back to it never pulls the focus from
    // the objective field into the h grid.
    FVisited[0] = true;
}

TInputZFForm::~TInputZFForm() = default;

int TInputZFForm::PageCount() const { return ui->tabs->count(); }

void TInputZFForm::showEvent(QShowEvent *E)
{
    QDialog::showEvent(E);
    if (!FActivated) {
        FActivated = true;
        ui->memF->setFocus();
    }
}

bool TInputZFForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == ui->memF && Event->type() == QEvent::KeyPress) {
        auto *K = static_cast<QKeyEvent *>(Event);
        // The comma key is replaced by a point inserted at the cursor. Returning true keeps the
        // comma itself from reaching the field.
        if (K->text() == QStringLiteral(",")) {
            ui->memF->insertPlainText(QStringLiteral("."));
            return true;
        }
    } else if (Watched == ui->lstExamples) {
        // While the list has the focus "Beispiel laden" is the default button.
        if (Event->type() == QEvent::FocusIn) {
            ui->btnOK->setDefault(false);
            ui->btnLoadExample->setDefault(true);
        } else if (Event->type() == QEvent::FocusOut) {
            ui->btnLoadExample->setDefault(false);
            ui->btnOK->setDefault(true);
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Sets the defaults: an empty F, which OkClicked refuses, "0" in every h and g, and bounds -1 to 1
// in all VortanMaxN slots, not only the FN shown ones.
void TInputZFForm::ResetCopies()
{
    F.clear();
    H.fill("0");
    G.fill("0");
    Lower.fill(-1);
    Upper.fill(1);
}

// Puts the copies back into the widgets after code changed them (example, clear): the F text, the
// h and g columns and both bounds columns over FN rows.
void TInputZFForm::ShowCopies()
{
    ui->memF->setPlainText(QString::fromStdString(F));
    GridExtenderShowColumn(*FExtH, 1, 1, FoHCount);
    GridExtenderShowColumn(*FExtG, 1, 1, FoGCount);
    GridExtenderShowColumn(*FExtBounds, 1, 1, FN);
    GridExtenderShowColumn(*FExtBounds, 2, 1, FN);
}

void TInputZFForm::LoadExample(int Index)
{
    // Rows outside the list, including -1 when nothing is selected, load nothing.
    if (Index < 0 || Index >= int(FExamples.size())) return;
    const TZFExample &E = FExamples[size_t(Index)];
    // Resetting first turns every h and g of the previous problem into "0". It also sets the
    // bounds of variables the example does not cover back to -1 and 1.
    ResetCopies();
    F = E.F;
    for (int i = 0; i < FN && i < 3; ++i) {
        Lower[size_t(i)] = E.Lower[size_t(i)];
        Upper[size_t(i)] = E.Upper[size_t(i)];
    }
    ShowCopies();
    // Loading switches the ranges display on unless bit 1 of the flag locked the box.
    if (ui->chkRanges->isEnabled()) {
        ui->chkRanges->setChecked(true);
        DisplayFlag = 1;
    }
    ui->tabs->setCurrentIndex(0);
    ui->memF->setFocus();
}

void TInputZFForm::ClearAll()
{
    ResetCopies();
    ShowCopies();
    ui->tabs->setCurrentIndex(0);
    ui->memF->setFocus();
}

void TInputZFForm::ExampleSelected()
{
    const int Row = ui->lstExamples->currentRow();
    ui->btnLoadExample->setEnabled(Row >= 0 && Row < int(FExamples.size()));
}

void TInputZFForm::MovePage(int Delta)
{
    const int Count = ui->tabs->count();
    // Adding Count before the modulo keeps the index non-negative. With 4 pages, page 0 and Delta
    // -1 give (0 - 1 + 4) % 4 = 3.
    ui->tabs->setCurrentIndex((ui->tabs->currentIndex() + Delta + Count) % Count);
}

void TInputZFForm::PageChanged(int Page)
{
    // Only the first visit to pages 0, 1 and 2 moves the focus, into the h, bounds or g grid. The
    // examples page and later visits leave it where it is.
    if (Page < 0 || Page > 2 || FVisited[size_t(Page)]) return;
    FVisited[size_t(Page)] = true;
    QWidget *Grids[3] = {ui->gridH, ui->gridBounds, ui->gridG};
    Grids[Page]->setFocus();
}

void TInputZFForm::OkClicked()
{
    try {
        // A pending grid edit goes into its copy first.
        ui->btnOK->setFocus();
        for (TGridExtender *X : {FExtH, FExtG, FExtBounds})
            if (X->Info().EditCount > 0) X->Commit(false);

        // Line breaks are removed without a gap, so "x1+" and "x2" typed on two lines become
        // "x1+x2". The field then shows exactly the text that is checked.
        QString Text = ui->memF->toPlainText();
        Text.remove(QLatin1Char('\r'));
        Text.remove(QLatin1Char('\n'));
        F = std::string(TrimBlanks(Text.toStdString()));
        ui->memF->setPlainText(QString::fromStdString(F));
        // Blank h and g become "0", and their grids are refreshed to show it.
        for (auto &h : H) h = Trimmed(h);
        for (auto &g : G) g = Trimmed(g);
        GridExtenderShowColumn(*FExtH, 1, 1, FoHCount);
        GridExtenderShowColumn(*FExtG, 1, 1, FoGCount);

        TFoFormulas Formulas;
        Formulas[0] = F;
        for (int k = 0; k < FoHCount; ++k) Formulas[size_t(1 + k)] = H[size_t(k)];
        for (int j = 0; j < FoGCount; ++j) Formulas[size_t(1 + FoHCount + j)] = G[size_t(j)];
        // Check returns 0 when every formula is accepted. Otherwise the code below reads
        // 1...FoHCount as that h, FoHCount + j below FoFormulaCount as gj, and FoFormulaCount as
        // the objective. For example, FoHCount + 3 names g3.
        const int Bad = FCompilers.Check(Formulas);
        // A formula beyond one of the parser's limits is named with the limit.
        const QString Limit = QString::fromStdString(FoLimitMessage(FCompilers.LimitFault()));
        const auto Message = [&Limit](const QString &Text) { ErrorMessage(WithDetail(Text, Limit)); };
        // Grid rows are 0-based, so hk is row k - 1 of the h grid on page 0.
        if (Bad >= 1 && Bad <= FoHCount) {
            Message(QStringLiteral("Hilfsfunktion h") + QString::number(Bad) + QStringLiteral(" überprüfen!"));
            ui->tabs->setCurrentIndex(0);
            ui->gridH->setCurrentCell(Bad - 1, 0);
            ui->gridH->setFocus();
            return;
        }
        if (Bad > FoHCount && Bad < FoFormulaCount) {
            const int j = Bad - FoHCount;
            Message(QStringLiteral("Restriktion g") + QString::number(j) + QStringLiteral(" überprüfen!"));
            ui->tabs->setCurrentIndex(2);
            ui->gridG->setCurrentCell(j - 1, 0);
            ui->gridG->setFocus();
            return;
        }
        // An empty objective would parse as a constant 0: nothing to optimise, so it is refused.
        if (Bad == FoFormulaCount || (Bad == 0 && F.empty())) {
            Message(QStringLiteral("Zielfunktion überprüfen!"));
            ui->tabs->setCurrentIndex(0);
            ui->memF->setFocus();
            return;
        }
        // The test !(Lower < Upper) also refuses equal bounds and a NaN on either side, for
        // example 1 and 1, or -1 and NaN.
        for (int i = 0; i < FN; ++i)
            if (!(Lower[size_t(i)] < Upper[size_t(i)])) {
                ErrorMessage(QStringLiteral("Untere und obere Schranken überprüfen!"));
                ui->tabs->setCurrentIndex(1);
                ui->gridBounds->setFocus();
                return;
            }
        accept();
    } catch (const std::exception &E) {
        // Any exception from the commits or the check is shown, and the dialog stays open.
        ErrorMessage(QString::fromUtf8(E.what()));
    }
}

// Returns the OR of the change bits. Bounds that differ by 1e-100 or more count as changed. Slots
// from Data.N on are reset to -1 and 1 without setting a bit.
uint8_t InputZFWriteBack(const TInputZFForm &Form, bool KeepVectors, TVortanData &Data)
{
    uint8_t Bits = 0;
    const int N = std::clamp(int(Data.N), 0, VortanMaxN);
    for (int i = 0; i < VortanMaxN; ++i) {
        const auto k = size_t(i);
        if (i < N) {
            if (std::fabs(Form.Lower[k] - Data.XMin[k]) >= 1e-100) {
                Data.XMin[k] = Form.Lower[k];
                Bits |= zfBoundsChanged;
            }
            if (std::fabs(Form.Upper[k] - Data.XMax[k]) >= 1e-100) {
                Data.XMax[k] = Form.Upper[k];
                Bits |= zfBoundsChanged;
            }
        } else {
            Data.XMin[k] = -1;
            Data.XMax[k] = 1;
        }
    }
    // Runs after the bounds are written, so the midpoints come from the new bounds.
    if (!KeepVectors) VortanDataStartAtMidpoints(Data);
    // Texts are compared exactly. A changed h adds zfHChanged and a changed g adds zfGChanged,
    // each together with zfFormulaChanged. Editing only g2 gives 1 | 8 = 9; editing F and h1 gives
    // 1 | 4 = 5.
    if (Form.F != Data.Formulas.F) {
        Data.Formulas.F = Form.F;
        Bits |= zfFormulaChanged;
    }
    for (size_t k = 0; k < FoHCount; ++k)
        if (Form.H[k] != Data.Formulas.H[k]) {
            Data.Formulas.H[k] = Form.H[k];
            Bits |= zfFormulaChanged | zfHChanged;
        }
    for (size_t j = 0; j < FoGCount; ++j)
        if (Form.G[j] != Data.Formulas.G[j]) {
            Data.Formulas.G[j] = Form.G[j];
            Bits |= zfFormulaChanged | zfGChanged;
        }
    return Bits;
}

void ShowInputZFForm(QWidget *Owner, bool &Accepted, uint8_t &DisplayFlag, bool KeepVectors, TVortanData &Data,
                     uint8_t &ChangeBits)
{
    // Outputs are reset first, so Cancel leaves Accepted false, ChangeBits 0, and Data and
    // DisplayFlag untouched.
    Accepted = false;
    ChangeBits = 0;
    TInputZFForm Form(Owner, Data, DisplayFlag);
    if (Form.exec() != QDialog::Accepted) return;
    ChangeBits = InputZFWriteBack(Form, KeepVectors, Data);
    DisplayFlag = Form.DisplayFlag;
    Accepted = true;
}
