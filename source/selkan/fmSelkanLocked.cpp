#include "selkan/fmSelkanLocked.h"

#include "ui_fmSelkanLocked.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

TSelkanLockedForm::TSelkanLockedForm(QWidget *Owner)
    : QDialog(Owner, Qt::Tool), FUi(std::make_unique<Ui::TSelkanLockedForm>())
{
    // On top of this program's windows as their tool window, not of the whole desktop: above
    // every window it would cover the workbench's own questions, centred on the screen as well.
    FUi->setupUi(this);
    // The wrapped hint's height is not a minimum of a top-level window: ask the layout.
    resize(width(), std::max(height(), heightForWidth(width())));
    setObjectName(QStringLiteral("SelkanLockedForm"));
    setModal(true);
    connect(FUi->btnVortanBringToFront, &QPushButton::clicked, this, [this] { BringVortanToFront(); });
    connect(FUi->btnAbort, &QPushButton::clicked, this, [this] { close(); });
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(1000);
    connect(FTimer, &QTimer::timeout, this, [this] { BringVortanToFront(); });
    FTimer->start();
}

TSelkanLockedForm::~TSelkanLockedForm() = default;

void TSelkanLockedForm::BringVortanToFront()
{
    if (OnBringVortanToFront) OnBringVortanToFront();
}

bool TSelkanLockedForm::CloseQuery()
{
    try {
        return !OnCloseQuery || OnCloseQuery();
    } catch (...) {
        return true;
    }
}

void TSelkanLockedForm::reject()
{
    // Escape goes the same way as the close box.
    if (CloseQuery()) QDialog::reject();
}

void TSelkanLockedForm::showEvent(QShowEvent *E)
{
    QDialog::showEvent(E);
    BringVortanToFront();
}

void TSelkanLockedForm::closeEvent(QCloseEvent *E)
{
    if (!CloseQuery()) {
        E->ignore();
        return;
    }
    // Past the question: the modal show ends with Cancel.
    QDialog::reject();
    E->accept();
}
