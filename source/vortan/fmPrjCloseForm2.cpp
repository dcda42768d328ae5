#include "vortan/fmPrjCloseForm2.h"
#include "vortan/MsgBoxen.h"

#include "ui_fmPrjCloseForm2.h"

TPrjCloseForm2::TPrjCloseForm2(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TPrjCloseForm2)
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    connect(FUi->btnJa, &QPushButton::clicked, this, [this] { done(2); });
    connect(FUi->btnNein, &QPushButton::clicked, this, [this] { done(1); });
}

TPrjCloseForm2::~TPrjCloseForm2() = default;

int TPrjCloseForm2::Execute(const QString &Caption)
{
    setWindowTitle(Caption);
    CenterOnScreen(this);
    FUi->btnJa->setFocus();
    setResult(0);
    const int R = exec();
    return (R == 1 || R == 2) ? R : 0;
}
