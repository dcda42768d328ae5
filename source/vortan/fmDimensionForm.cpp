/*
 * Asks for the number of variables of a project in a fixed-size dialog whose spin box is limited
 * to 2 ... VortanMaxN. In the spin box, Enter clicks OK and Escape cancels. ShowDimensionDialog
 * runs the dialog modally and hands back the value only on OK.
 */
#include "vortan/fmDimensionForm.h"

#include "ui_fmDimensionForm.h"

#include "vortan/engine/VortanData.h"

#include <algorithm>

TDimensionForm::TDimensionForm(QWidget *Owner, int N) : QDialog(Owner), ui(std::make_unique<Ui::TDimensionForm>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->lblRange->setText(QStringLiteral("Wertebereich: n = ") + QStringLiteral("2") + QStringLiteral("...")
                          + QString::number(VortanMaxN));
    ui->spnN->setRange(2, VortanMaxN);
    ui->spnN->MaxChars = 3;
    // An incoming N outside the range is clamped, so the dialog always opens on a valid value.
    ui->spnN->setValue(std::clamp(N, 2, VortanMaxN));
    ui->spnN->selectAll();
    ui->spnN->setFocus();
    connect(ui->spnN, &TClampSpinBox::EscapePressed, this, &QDialog::reject);
    connect(ui->spnN, &TClampSpinBox::EnterPressed, ui->btnOK, &QPushButton::click);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        // Text still being typed is interpreted first, so accept sees the value as shown.
        ui->spnN->interpretText();
        accept();
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDimensionForm::~TDimensionForm() = default;

int TDimensionForm::N() const { return std::clamp(ui->spnN->value(), 2, VortanMaxN); }

void ShowDimensionDialog(QWidget *Owner, bool &Accepted, int &N)
{
    // On cancel N keeps its value and Accepted stays false.
    Accepted = false;
    TDimensionForm Form(Owner, N);
    if (Form.exec() != QDialog::Accepted) return;
    N = Form.N();
    Accepted = true;
}
