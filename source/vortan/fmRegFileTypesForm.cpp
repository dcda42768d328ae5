/*
 * Asks at start whether the document file types should go to the main program, and stores the
 * answer in the preferences. The three buttons end the modal dialog with the Ja, Nein or Abbrechen
 * result, and AskFileRegistration acts on that result.
 */
#include "vortan/fmRegFileTypesForm.h"

#include "shared/SknPreferences.h"
#include "shared/ui/FileTypeRegistration.h"

#include "ui_fmRegFileTypesForm.h"

#include <QPointer>

TRegFileTypesForm::TRegFileTypesForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TRegFileTypesForm)
{
    FUi->setupUi(this);
    connect(FUi->btnJa, &QPushButton::clicked, this, [this] { done(Ja); });
    connect(FUi->btnNein, &QPushButton::clicked, this, [this] { done(Nein); });
    connect(FUi->btnAbbrechen, &QPushButton::clicked, this, [this] { done(Abbrechen); });
}

TRegFileTypesForm::~TRegFileTypesForm() = default;

bool SknFileTypesAssociated(const QString &AppPath)
{
    const QString Registered = GetSknFileProgram();
    // An empty registration never counts as associated.
    return !Registered.isEmpty() && Registered == AppPath + QStringLiteral("selkanw");
}

void AskFileRegistration(QWidget *Owner, TSKNPreferences &P, int ParameterCount, bool Automation)
{
    if (Automation || ParameterCount > 1 || P.GetText("Global", "AskFileRegistration") != "Ja")
        return;
    const QString AppPath = QString::fromStdString(P.GetText("Directories", "AppPath"));
    if (SknFileTypesAssociated(AppPath))
        return;
    // The QPointer turns null if the dialog is destroyed while exec runs, so the check box is read
    // only from a living dialog and otherwise counts as unchecked.
    QPointer<TRegFileTypesForm> F = new TRegFileTypesForm(Owner);
    const int R = F->exec();
    const bool DoNotAsk = F && F->Form()->chkDoNotAsk->isChecked();
    delete F.data();
    if (R == TRegFileTypesForm::Ja)
        RegisterFileTypes(AppPath);
    // Any other result, Abbrechen among them, leaves the setting as it is.
    if (R == TRegFileTypesForm::Ja || R == TRegFileTypesForm::Nein)
        P.SetText("Global", "AskFileRegistration", DoNotAsk ? "Nein" : "Ja");
}
