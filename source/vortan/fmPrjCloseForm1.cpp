/*
 * Runs the close question of a modified formula project in a dialog of its own. The checked radio
 * button becomes the answer, and any result other than acceptance keeps the project open.
 */
#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmPrjFrageForm.h"

#include "ui_fmPrjCloseForm1.h"

TPrjCloseForm1::TPrjCloseForm1(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TPrjCloseForm1)
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}

TPrjCloseForm1::~TPrjCloseForm1() = default;

TPrjSchliessAntwort TPrjCloseForm1::Execute(const QString &Caption)
{
    // Every call starts from plain save, whatever the reused dialog held the last time.
    FUi->rbSpeichern->setChecked(true);
    PlaceQuestion(*this, Caption);
    FUi->btnOk->setFocus();
    setResult(0);
    if (exec() != QDialog::Accepted)
        return TPrjSchliessAntwort::Abbruch;
    if (FUi->rbSpeichernUnter->isChecked())
        return TPrjSchliessAntwort::SpeichernUnter;
    return FUi->rbSpeichern->isChecked() ? TPrjSchliessAntwort::Speichern : TPrjSchliessAntwort::NichtSpeichern;
}
