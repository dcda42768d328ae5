/*
 * Save-error question: btnWiederholen answers 2, btnIgnorieren answers 1, and the remaining button
 * or closing the box answers 0.
 */
#include "vortan/fmPrjSavErrForm.h"

#include "ui_fmPrjSavErrForm.h"

TPrjSavErrForm::TPrjSavErrForm(QWidget *Parent) : TPrjFrageForm(Parent), FUi(new Ui::TPrjSavErrForm)
{
    FUi->setupUi(this);
    Answers(FUi->btnWiederholen, FUi->btnIgnorieren);
}

TPrjSavErrForm::~TPrjSavErrForm() = default;
