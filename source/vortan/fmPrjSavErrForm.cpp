#include "vortan/fmPrjSavErrForm.h"
#include "vortan/MsgBoxen.h"

#include "ui_fmPrjSavErrForm.h"

TPrjSavErrForm::TPrjSavErrForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TPrjSavErrForm)
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    connect(FUi->btnWiederholen, &QPushButton::clicked, this, [this] { done(2); });
    connect(FUi->btnIgnorieren, &QPushButton::clicked, this, [this] { done(1); });
}

TPrjSavErrForm::~TPrjSavErrForm() = default;

int TPrjSavErrForm::Execute(const QString &Caption)
{
    setWindowTitle(Caption);
    CenterOnScreen(this);
    FUi->btnWiederholen->setFocus();
    setResult(0);
    const int R = exec();
    return (R == 1 || R == 2) ? R : 0;
}
