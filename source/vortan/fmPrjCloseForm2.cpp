/*
 * Close question of an extern project: btnJa answers 2, btnNein answers 1, and anything else
 * answers 0.
 */
#include "vortan/fmPrjCloseForm2.h"

#include "ui_fmPrjCloseForm2.h"

TPrjCloseForm2::TPrjCloseForm2(QWidget *Parent) : TPrjFrageForm(Parent), FUi(new Ui::TPrjCloseForm2)
{
    FUi->setupUi(this);
    Answers(FUi->btnJa, FUi->btnNein);
}

TPrjCloseForm2::~TPrjCloseForm2() = default;
