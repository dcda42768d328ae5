#include "selkan/fmAnalyseOptionForm.h"

#include "selkan/SelkanGlobals.h"
#include "ui_fmAnalyseOptionForm.h"

TAnalyseOptionForm::TAnalyseOptionForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TAnalyseOptionForm)
{
    FUi->setupUi(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TAnalyseOptionForm::~TAnalyseOptionForm() { delete FUi; }

void ShowAnalyseOptionenDialog(QWidget *MainWindow, bool &Ok)
{
    TSelkanGlobals &g = SelkanGlobals();
    TAnalyseOptionForm f(MainWindow);
    f.ui()->chkPolAnalyse->setChecked(g.PolAnalyseEnabled);
    f.ui()->chkAutoAnalyse->setChecked(g.AutoAnalyseEnabled);
    Ok = f.exec() == QDialog::Accepted;
    if (!Ok) return;
    g.PolAnalyseEnabled = f.ui()->chkPolAnalyse->isChecked();
    g.AutoAnalyseEnabled = f.ui()->chkAutoAnalyse->isChecked();
}
