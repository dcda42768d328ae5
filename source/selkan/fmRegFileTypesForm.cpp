/*
 * Asks once at start whether the file types should be registered. Each button ends the dialog with
 * its own code. Cancel is 0, the same as QDialog::Rejected, so Escape or closing the window also
 * counts as Cancel. AskFileRegistration acts on that code.
 */
#include "selkan/fmRegFileTypesForm.h"

#include "shared/SknPreferences.h"
#include "shared/ui/FileTypeRegistration.h"
#include "ui_fmRegFileTypesForm.h"

TRegFileTypesForm::TRegFileTypesForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TRegFileTypesForm)
{
    FUi->setupUi(this);
    connect(FUi->btnJa, &QPushButton::clicked, this, [this] { done(Yes); });
    connect(FUi->btnNein, &QPushButton::clicked, this, [this] { done(No); });
    connect(FUi->btnAbbrechen, &QPushButton::clicked, this, [this] { done(Cancel); });
}

TRegFileTypesForm::~TRegFileTypesForm() { delete FUi; }

int AskFileRegistration(QWidget *Owner, TSKNPreferences &Prefs)
{
    TRegFileTypesForm f(Owner);
    const int r = f.exec();
    if (r == TRegFileTypesForm::Yes) RegisterFileTypes(QString::fromStdString(Prefs.GetText("Directories", "AppPath")));
    if (r != TRegFileTypesForm::Cancel)
        Prefs.SetText("Global", "AskFileRegistration", f.ui()->chkDoNotAsk->isChecked() ? "Nein" : "Ja");
    return r;
}
