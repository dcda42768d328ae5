/*
 * Asks how a modified project should be closed. Execute sets the caption, preselects saving,
 * centres the window on the primary screen, focuses OK and maps the dialog's result and checked
 * radio button to a TSchliessAntwort.
 */
#include "selkan/fmPrjCloseForm.h"

#include "ui_fmPrjCloseForm.h"

#include <QGuiApplication>
#include <QScreen>

TPrjCloseForm::TPrjCloseForm(QWidget *Parent) : QDialog(Parent), FUi(new Ui::TPrjCloseForm)
{
    FUi->setupUi(this);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(FUi->btnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
}

TPrjCloseForm::~TPrjCloseForm() { delete FUi; }

TSchliessAntwort TPrjCloseForm::Execute(const QString &Caption)
{
    setWindowTitle(Caption);
    // The window can be reused, so the choice is reset on every call instead of keeping the last
    // answer.
    FUi->rbSpeichern->setChecked(true);
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    FUi->btnOK->setFocus();
    if (exec() != QDialog::Accepted) return TSchliessAntwort::Abbruch;
    if (FUi->rbNichtSpeichern->isChecked()) return TSchliessAntwort::NichtSpeichern;
    if (FUi->rbSpeichernUnter->isChecked()) return TSchliessAntwort::SpeichernUnter;
    // Any other state, normally rbSpeichern being checked, means a plain save.
    return TSchliessAntwort::Speichern;
}
