/*
 * Start-vector dialog. The constructor copies N entries of X, the upper bounds and the lower
 * bounds into the form's public arrays. It binds three grid columns to them: the two bounds
 * read-only and X0 editable, so edits go straight into X0. ShowInputXForm runs the dialog modally
 * and, after OK, copies back only the entries that moved.
 */
#include "vortan/fmInputXForm.h"

#include "ui_fmInputXForm.h"

#include "shared/ui/GridUtil.h"

#include <QPushButton>

#include <algorithm>
#include <cmath>

TInputXForm::TInputXForm(QWidget *Owner, const double *X, const double *Up, const double *Lo, int N)
    : QDialog(Owner), ui(std::make_unique<Ui::TInputXForm>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // N is clamped to 1...VortanMaxN before it sizes the copies, the spans and the grid rows.
    N = std::clamp(N, 1, VortanMaxN);
    std::copy(X, X + N, X0.begin());
    std::copy(Up, Up + N, Upper.begin());
    std::copy(Lo, Lo + N, Lower.begin());
    TGridSetup S;
    GridSetupInit(S);
    GridSetupRowCount(S, uint16_t(N));
    GridSetupAddDoubleColumn(S, std::span<double>(Lower.data(), size_t(N)), 111, false);
    GridSetupAddDoubleColumn(S, std::span<double>(Upper.data(), size_t(N)), 111, false);
    GridSetupAddDoubleColumn(S, std::span<double>(X0.data(), size_t(N)), 111, true);
    GridSetupStartCell(S, 1, 3);
    S.FirstColWidth = 30;
    S.OnEscape = [this](QTableWidget *) { reject(); };
    FExt = new TGridExtender(this);
    GridExtenderAttach(*FExt, ui->grid, S);
    ui->grid->setHorizontalHeaderLabels(
        {QStringLiteral("Schranke unten"), QStringLiteral("Schranke oben"), QStringLiteral("Startvektor X0")});
    QStringList Rows;
    for (int i = 1; i <= N; ++i) Rows << QStringLiteral("x") + QString::number(i);
    ui->grid->setVerticalHeaderLabels(Rows);
    connect(ui->btnOK, &QPushButton::clicked, this, &TInputXForm::OkClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TInputXForm::~TInputXForm() = default;

void TInputXForm::OkClicked()
{
    ui->btnOK->setFocus();
    // Moving the focus to the OK button and committing a still-open cell edit puts the last typed
    // value into X0 before the dialog closes.
    if (FExt->Info().EditCount > 0) FExt->Commit(false);
    accept();
}

void ShowInputXForm(QWidget *Owner, bool &Accepted, bool &Changed, double *X0, const double *Upper,
                    const double *Lower, int N)
{
    Accepted = Changed = false;
    TInputXForm Form(Owner, X0, Upper, Lower, N);
    if (Form.exec() != QDialog::Accepted) return;
    for (int i = 0; i < VortanMaxN; ++i) {
        // Entries from N up to VortanMaxN are set to 0 without setting Changed.
        if (i >= N) X0[i] = 0;
        else if (std::fabs(Form.X0[size_t(i)] - X0[i]) >= 1e-12) {
            X0[i] = Form.X0[size_t(i)];
            Changed = true;
        }
    }
    Accepted = true;
}
