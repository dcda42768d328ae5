/*
 * Shows the status of a running print job and lets the user cancel it while the printing code
 * keeps control. The caller opens the dialog with ShowDialog, which disables the owner's top-level
 * window. It then reports the stage through SetStatus and polls AbortRequested. Each of these
 * calls pumps pending events, so a click on Abbruch can set the flag that the next poll returns.
 * HideDialog or the destructor enables the owner window again.
 */
#include "shared/graphics/PrAboFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

TPrAbortForm::TPrAbortForm(QWidget *Owner)
    : QDialog(Owner ? Owner->window() : nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FOwner(Owner ? Owner->window() : nullptr)
{
    setWindowTitle(QStringLiteral("Druckauftrag senden"));
    setWindowModality(Qt::ApplicationModal);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), this), 0, 0);
    FStatus = new QLabel(this);
    FStatus->setMinimumWidth(200);
    grid->addWidget(FStatus, 0, 1);
    FAbortButton = new QPushButton(QStringLiteral("Abbruch"), this);
    grid->addWidget(FAbortButton, 1, 0, 1, 2, Qt::AlignCenter);
    connect(FAbortButton, &QPushButton::clicked, this, [this] { RequestAbort(); });
}

TPrAbortForm::~TPrAbortForm()
{
    if (FOwner) FOwner->setEnabled(true);
}

void TPrAbortForm::ShowDialog()
{
    show();
    if (FOwner) FOwner->setEnabled(false);
    // Pumps events so the dialog is painted even though the caller keeps running without returning
    // to the event loop.
    QApplication::processEvents();
}

void TPrAbortForm::HideDialog()
{
    if (FOwner) FOwner->setEnabled(true);
    hide();
    QApplication::processEvents();
}

bool TPrAbortForm::AbortRequested()
{
    // Handles pending events first, so a click on Abbruch reaches RequestAbort before the flag is
    // read.
    QApplication::processEvents();
    return FAbort;
}

QString TPrAbortForm::StatusText() const { return FStatus->text(); }

void TPrAbortForm::SetStatus(int Code)
{
    // Codes 3 and 4 end the job, so they also disable the button. Any other code leaves the text
    // unchanged but still pumps events.
    switch (Code) {
    case 1: FStatus->setText(QStringLiteral("Drucker wird initialisiert ...")); break;
    case 2: FStatus->setText(QStringLiteral("Grafik wird gedruckt ...")); break;
    case 3:
        FStatus->setText(QStringLiteral("Druckauftrag abgebrochen"));
        FAbortButton->setEnabled(false);
        break;
    case 4:
        FStatus->setText(QStringLiteral("Druckauftrag ist fertig."));
        FAbortButton->setEnabled(false);
        break;
    default: break;
    }
    QApplication::processEvents();
}
