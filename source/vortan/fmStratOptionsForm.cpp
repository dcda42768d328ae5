/*
 * Edits the strategies' parameters through one table of fields. Each entry ties a line edit to a
 * label, one target (double, 16-bit or 32-bit integer), a standard value and a check. The
 * constructor fills the edits from the parameters and opens the selected strategy's page. The
 * standard buttons refill fixed index ranges of the table, and OK reads the whole table in order,
 * accepting only when every field passes.
 */
#include "vortan/fmStratOptionsForm.h"

#include "ui_fmStratOptionsForm.h"

#include "shared/FlEditCo.h"
#include "shared/TextCodec.h"
#include "shared/ui/Tools1Ui.h"
#include "vortan/fmModNumberForm.h"

#include <QMessageBox>

#include <charconv>
#include <exception>
#include <limits>

namespace {

// Values with which a strategy divides by zero or never shrinks its step are refused.
bool AnyValue(double) { return true; }
bool AboveZero(double V) { return V > 0; }
bool AboveOne(double V) { return V > 1; }
bool BetweenZeroAndOne(double V) { return V > 0 && V < 1; }
bool AtLeastTwo(double V) { return V >= 2; }

// Accepts a whole number that fills the trimmed text, with an optional leading '+'. " +12 " gives
// 12, "12a" fails because parsing stops before the end, and "+" alone fails on the emptiness test.
bool ReadWhole(const QString &Text, long long &V)
{
    const std::string S(TrimBlanks(Text.toStdString()));
    const char *B = S.data(), *E = S.data() + S.size();
    if (B != E && *B == '+') ++B;
    const auto R = std::from_chars(B, E, V);
    return R.ec == std::errc() && R.ptr == E && B != E;
}

} // namespace

TStratOptionsForm::TStratOptionsForm(QWidget *Owner, TStrategyParams &Params, int Strategy, TModNumber &ModNumber)
    : QDialog(Owner), ui(std::make_unique<Ui::TStratOptionsForm>()), FParams(Params), FModNumber(ModNumber)
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    TStrategyParams &P = Params;
    // Reading order: Nelder-Mead, Monte Carlo, Gauss-Seidel, Hooke-Jeeves; visible before hidden.
    FFields = {
        {ui->edNMGamma, QStringLiteral("Gamma"), &P.NMGamma, nullptr, nullptr, 2, AnyValue},
        {ui->edNMStartStep, QStringLiteral("Startschritt"), &P.NMStartStep, nullptr, nullptr, 0.02, AboveZero},
        {ui->edNMStopStep, QStringLiteral("Abbruchschritt"), &P.NMStopStep, nullptr, nullptr, 1e-9, AboveZero},
        {ui->edMCStartBox, QStringLiteral("Faktor Startquader"), &P.MCStartBox, nullptr, nullptr, 0.5, AboveZero},
        {ui->edMCStopStep, QStringLiteral("Abbruchschritt"), &P.MCStopStep, nullptr, nullptr, 0.001, AboveZero},
        {ui->edMCBoxControl, QStringLiteral("Quadersteuerung"), &P.MCBoxControl, nullptr, nullptr, 2, AboveOne},
        {ui->edGSStartStep, QStringLiteral("Startschritt"), &P.GSStartStep, nullptr, nullptr, 0.02, AboveZero},
        {ui->edGSStopStep, QStringLiteral("Abbruchschritt"), &P.GSStopStep, nullptr, nullptr, 0.00001, AboveZero},
        {ui->edGSMinSteps, QStringLiteral("Minimaler Schritt"), nullptr, &P.GSMinSteps, nullptr, 4, AnyValue},
        {ui->edGSMaxSteps, QStringLiteral("Maximaler Schritt"), nullptr, &P.GSMaxSteps, nullptr, 6, AnyValue},
        {ui->edGSFactor, QStringLiteral("Vergrößerungsfaktor"), nullptr, nullptr, &P.GSFactor, 2, AtLeastTwo},
        {ui->edHJStartStep, QStringLiteral("Startschritt"), &P.HJStartStep, nullptr, nullptr, 0.02, AboveZero},
        {ui->edHJStopStep, QStringLiteral("Abbruchschritt"), &P.HJStopStep, nullptr, nullptr, 0.00001, AboveZero},
        {ui->edHJExtrapolation, QStringLiteral("Relative Extrapolation"), &P.HJExtrapolation, nullptr, nullptr, 1,
         AnyValue},
        {ui->edHJReduction, QStringLiteral("Verkleinerungsfaktor"), &P.HJReduction, nullptr, nullptr, 0.5,
         BetweenZeroAndOne},
    };
    // The target pointer picks the conversion: a double field is shown as it is, and an integer
    // field is widened to double for Fill.
    for (const TField &F : FFields)
        Fill(F, F.Real ? *F.Real : F.Int16 ? double(*F.Int16) : double(*F.Int32));
    // Fields that the pages keep hidden.
    for (QWidget *W : {static_cast<QWidget *>(ui->edHJExtrapolation), static_cast<QWidget *>(ui->lbl_edHJExtrapolation),
                       static_cast<QWidget *>(ui->edHJReduction), static_cast<QWidget *>(ui->lbl_edHJReduction),
                       static_cast<QWidget *>(ui->edGSMinSteps), static_cast<QWidget *>(ui->lbl_edGSMinSteps),
                       static_cast<QWidget *>(ui->edGSMaxSteps), static_cast<QWidget *>(ui->lbl_edGSMaxSteps),
                       static_cast<QWidget *>(ui->edGSFactor), static_cast<QWidget *>(ui->lbl_edGSFactor)})
        W->setVisible(false);
    // Strategies 2 and 5 share one page, and 1 and any number not listed open pageNM.
    QWidget *Page = ui->pageNM;
    if (Strategy == 2 || Strategy == 5) Page = ui->pageMC;
    else if (Strategy == 3) Page = ui->pageGS;
    else if (Strategy == 4) Page = ui->pageHJ;
    ui->pages->setCurrentWidget(Page);

    connect(ui->btnStandardNM, &QPushButton::clicked, this, &TStratOptionsForm::StandardNM);
    connect(ui->btnStandardMC, &QPushButton::clicked, this, &TStratOptionsForm::StandardMC);
    connect(ui->btnHJStandard, &QPushButton::clicked, this, &TStratOptionsForm::StandardHJ);
    connect(ui->btnGSStandard, &QPushButton::clicked, this, &TStratOptionsForm::StandardGS);
    // The model number dialog writes through the references into FModNumber, and its Ok flag is
    // not consulted here. StrategyOptions copies FModNumber back only when this dialog is
    // accepted.
    connect(ui->btnMCMod, &QPushButton::clicked, this, [this] {
        bool Ok = false;
        ShowModNumberDialog(this, Ok, FModNumber.Base, FModNumber.Mode, FModNumber.Number);
    });
    // An exception thrown while reading is shown as a message, and the dialog stays open.
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        try {
            if (ReadFields()) accept();
        } catch (const std::exception &E) {
            ErrorMessage(QString::fromUtf8(E.what()));
        }
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TStratOptionsForm::~TStratOptionsForm() = default;

QLineEdit *TStratOptionsForm::Field(const char *Name) const { return findChild<QLineEdit *>(QString::fromLatin1(Name)); }

void TStratOptionsForm::Fill(const TField &F, double V)
{
    F.Edit->setText(QString::fromStdString(FltToStr(V, 15)));
}

// The index ranges follow the table's order: 0-2, 3-5, 6-10 and 11-14, so a reordered table needs
// these ranges changed too.
void TStratOptionsForm::StandardNM()
{
    for (size_t i = 0; i < 3; ++i) Fill(FFields[i], FFields[i].Standard);
}
void TStratOptionsForm::StandardMC()
{
    for (size_t i = 3; i < 6; ++i) Fill(FFields[i], FFields[i].Standard);
}
void TStratOptionsForm::StandardGS()
{
    for (size_t i = 6; i < 11; ++i) Fill(FFields[i], FFields[i].Standard);
}
void TStratOptionsForm::StandardHJ()
{
    for (size_t i = 11; i < 15; ++i) Fill(FFields[i], FFields[i].Standard);
}

// Each field is written into its parameter as soon as it passes. On a refusal, the fields before
// it have already changed the parameters, even if the dialog is then cancelled.
bool TStratOptionsForm::ReadFields()
{
    for (size_t i = 0; i < FFields.size(); ++i) {
        const TField &F = FFields[i];
        bool Ok = false;
        double V = 0;
        long long W = 0;
        if (F.Real) Ok = StrToFlt(F.Edit->text().toStdString(), V);
        else if (ReadWhole(F.Edit->text(), W)) {
            // Integers are range-checked against their target type before the narrowing cast. For
            // example, 40000 is refused for GSMinSteps (16-bit, at most 32767) but taken for
            // GSFactor (32-bit).
            const long long Lo = F.Int16 ? std::numeric_limits<int16_t>::min() : std::numeric_limits<int32_t>::min();
            const long long Hi = F.Int16 ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int32_t>::max();
            Ok = W >= Lo && W <= Hi;
            V = double(W);
        }
        // Gamma, at index 0, gets its own message when its value is not above 1, before its
        // AnyValue check. Unlike other refusals, its text is left as typed.
        if (Ok && i == 0 && !(V > 1)) {
            ui->pages->setCurrentWidget(ui->pageNM);
            InfoMessage(QStringLiteral("Der Wert für Gamma muss größer als 1 sein."));
            F.Edit->setFocus();
            return false;
        }
        // Any other refusal restores the standard value, shows the page holding the edit and
        // selects its text. The message names the field's label, for example "Startschritt".
        if (!Ok || !F.Valid(V)) {
            ErrorMessage(QStringLiteral("Überprüfen Sie die Eingabe für den Wert %1!").arg(F.Label));
            Fill(F, F.Standard);
            if (QWidget *Page = F.Edit->parentWidget()) ui->pages->setCurrentWidget(Page);
            F.Edit->setFocus();
            F.Edit->selectAll();
            return false;
        }
        if (F.Real) *F.Real = V;
        else if (F.Int16) *F.Int16 = int16_t(W);
        else *F.Int32 = int32_t(W);
    }
    return true;
}

// The dialog lives on the stack for one modal run, and Accepted is true only after OK has passed
// ReadFields.
void ShowStratOptionsForm(QWidget *Owner, bool &Accepted, TStrategyParams &Params, int Strategy, TModNumber &ModNumber)
{
    TStratOptionsForm Form(Owner, Params, Strategy, ModNumber);
    Accepted = Form.exec() == QDialog::Accepted;
}
