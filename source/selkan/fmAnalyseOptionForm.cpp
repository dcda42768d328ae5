/*
 * A modal dialog with two switches: ShowAnalyseOptionenDialog loads them from Globals, runs the
 * dialog and writes them back only when it ends with OK.
 */
#include "selkan/fmAnalyseOptionForm.h"

#include "selkan/SelkanGlobals.h"
#include "ui_fmAnalyseOptionForm.h"

TAnalyseOptionForm::TAnalyseOptionForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TAnalyseOptionForm)
{
    FUi->setupUi(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

// The form owns the generated UI object and deletes it here.
TAnalyseOptionForm::~TAnalyseOptionForm() { delete FUi; }

void ShowAnalyseOptionenDialog(QWidget *MainWindow, TSelkanGlobals &Globals, bool &Ok)
{
    TAnalyseOptionForm f(MainWindow);
    f.ui()->chkPolAnalyse->setChecked(Globals.PolAnalyseEnabled);
    f.ui()->chkAutoAnalyse->setChecked(Globals.AutoAnalyseEnabled);
    // Ok tells the caller whether the dialog was accepted; after a cancel Globals stays unchanged.
    Ok = f.exec() == QDialog::Accepted;
    if (!Ok) return;
    Globals.PolAnalyseEnabled = f.ui()->chkPolAnalyse->isChecked();
    Globals.AutoAnalyseEnabled = f.ui()->chkAutoAnalyse->isChecked();
}
