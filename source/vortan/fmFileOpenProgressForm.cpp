/*
 * Progress dialog shown while a project file is read. SetFilename puts the path into the label,
 * elided in the middle to 360 pixels, and keeps the full path as the tooltip. ShowOver centres the
 * dialog on the main window and processes pending non-input events, so the dialog is painted
 * before the caller goes on.
 */
#include "vortan/fmFileOpenProgressForm.h"

#include "ui_fmFileOpenProgressForm.h"

#include <QApplication>

TFileOpenProgressForm::TFileOpenProgressForm(QWidget *Parent)
    : QDialog(Parent), FUi(new Ui::TFileOpenProgressForm)
{
    FUi->setupUi(this);
    // The window has a title bar only: without the close or system-menu hints it offers no buttons
    // to dismiss it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TFileOpenProgressForm::~TFileOpenProgressForm() = default;

void TFileOpenProgressForm::SetFilename(const QString &Name)
{
    const QFontMetrics M(FUi->lblFileName->font());
    FUi->lblFileName->setText(M.elidedText(Name, Qt::ElideMiddle, 360));
    FUi->lblFileName->setToolTip(Name);
}

QString TFileOpenProgressForm::ShownName() const { return FUi->lblFileName->text(); }

void TFileOpenProgressForm::ShowOver(QWidget *Main)
{
    adjustSize();
    if (Main) {
        const QRect G = Main->frameGeometry();
        move(G.x() + (G.width() - width()) / 2, G.y() + (G.height() - height()) / 2);
    }
    show();
    raise();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
