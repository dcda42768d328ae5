/*
 * A fixed-size dialog for a base (2..100) and a number (5..1000000), with two radio buttons
 * choosing which of the two applies (mode 0 base, mode 1 number). ShowModNumberDialog loads the
 * caller's values into it, and only on OK writes the spin boxes' values and the mode back.
 */
#include "vortan/fmModNumberForm.h"

#include "ui_fmModNumberForm.h"

#include <algorithm>

TModNumberForm::TModNumberForm(QWidget *Owner) : QDialog(Owner), ui(std::make_unique<Ui::TModNumberForm>())
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    ui->spnBase->setRange(2, 100);
    ui->spnBase->MaxChars = 3;
    ui->spnNumber->setRange(5, 1000000);
    ui->spnNumber->MaxChars = 7;
    // In either spin box, Esc rejects the dialog and Enter clicks OK.
    for (TClampSpinBox *S : {ui->spnBase, ui->spnNumber}) {
        connect(S, &TClampSpinBox::EscapePressed, this, &QDialog::reject);
        connect(S, &TClampSpinBox::EnterPressed, ui->btnOK, &QPushButton::click);
    }
    connect(ui->rbPower, &QRadioButton::clicked, this, [this] { ApplyMode(0); });
    connect(ui->rbNumber, &QRadioButton::clicked, this, [this] { ApplyMode(1); });
    // "Standard" restores the same values the constructor starts with: base 5, mode 0, number
    // 1000.
    connect(ui->btnStandard, &QPushButton::clicked, this, [this] { SetValues(5, 0, 1000); });
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        // interpretText commits text typed but not yet taken into the spin boxes before the values
        // are read.
        ui->spnBase->interpretText();
        ui->spnNumber->interpretText();
        accept();
    });
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetValues(5, 0, 1000);
}

TModNumberForm::~TModNumberForm() = default;

void TModNumberForm::SetValues(int Base, int Mode, int Number)
{
    ui->spnBase->setValue(std::clamp(Base, 2, 100));
    ui->spnNumber->setValue(std::clamp(Number, 5, 1000000));
    // Any mode other than 1 becomes 0. Only the chosen mode's spin box is enabled, and it gets the
    // focus.
    ApplyMode(Mode == 1 ? 1 : 0);
}

void TModNumberForm::ApplyMode(int Mode)
{
    FMode = Mode;
    ui->rbPower->setChecked(Mode == 0);
    ui->rbNumber->setChecked(Mode == 1);
    ui->spnBase->setEnabled(Mode == 0);
    ui->spnNumber->setEnabled(Mode == 1);
    (Mode == 0 ? ui->spnBase : ui->spnNumber)->setFocus();
}

int TModNumberForm::Base() const { return ui->spnBase->value(); }
int TModNumberForm::Number() const { return ui->spnNumber->value(); }

void ShowModNumberDialog(QWidget *Owner, bool &Accepted, uint16_t &Base, uint8_t &Mode, int32_t &Number)
{
    Accepted = false;
    TModNumberForm Form(Owner);
    Form.SetValues(Base, Mode, Number);
    if (Form.exec() != QDialog::Accepted) return;
    // The ranges guarantee the casts fit: base at most 100 for uint16_t, mode 0 or 1 for uint8_t.
    Base = uint16_t(Form.Base());
    Number = Form.Number();
    Mode = uint8_t(Form.Mode());
    Accepted = true;
}
