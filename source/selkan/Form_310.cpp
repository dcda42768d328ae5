/*
 * Shows a text file read-only in a modal dialog, using the fixed-pitch print font, or reports that
 * it cannot be read. The constructor attempts the load and records the outcome in FLoaded;
 * ShowTextanzeige runs the dialog only when the load succeeded.
 */
#include "selkan/Form_310.h"

#include "shared/ui/Tools1Ui.h"
#include "shared/ui/TxtPrint.h"
#include "shared/ui/TxtScBox.h"
#include "ui_Form_310.h"

TForm310::TForm310(QWidget *Parent, const QString &FileName, const QString &Caption)
    : QDialog(Parent), FUi(new Ui::TForm310), FFileName(FileName.toUpper())
{
    FUi->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    setMinimumSize(266, 200);
    resize(640, 480);
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Textanzeige") : Caption);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The preview shows what will be printed: the report's tables need the fixed pitch.
    FUi->TextBox->setFont(TextPrintFont());
    try {
        // Only the kept name FFileName is upper-cased; the load here uses FileName exactly as it
        // was given.
        FLoaded = FUi->TextBox->LoadFromFile(FileName);
    } catch (...) {
        // An exception from the load counts as a failed load, so ShowTextanzeige reports the file
        // rather than the exception escaping the constructor.
        FLoaded = false;
    }
}

TForm310::~TForm310() { delete FUi; }

TTextScrollBox *TForm310::TextBox() const { return FUi->TextBox; }

void ShowTextanzeige(QWidget *Owner, const QString &FileName, const QString &Caption)
{
    // An empty name builds no dialog at all and goes straight to the error message.
    if (!FileName.isEmpty()) {
        TForm310 f(Owner, FileName, Caption);
        if (f.Loaded()) {
            f.exec();
            return;
        }
    }
    ErrorMessage(QStringLiteral("Folgende Datei kann nicht gelesen werden: \r\n") + FileName);
}
