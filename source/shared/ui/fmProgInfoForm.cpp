/*
 * Fills the designer-made about dialog. The program name, icon and caption are chosen from the
 * executable's base name. The version comes from VersionText, and OK closes the dialog through
 * accept.
 */
#include "shared/ui/fmProgInfoForm.h"

#include "shared/ui/versioninfo.h"
#include "ui_fmProgInfoForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStyle>

TProgInfoForm::TProgInfoForm(QWidget *Parent, const QString &ExeBaseName) : QDialog(Parent), FUi(new Ui::TProgInfoForm)
{
    FUi->setupUi(this);
    // An empty ExeBaseName falls back to the running executable's file name. The test is
    // case-insensitive, so "SelkanW" also gives SELKAN, and every other name gives VORTAN.
    const QString exe = ExeBaseName.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName() : ExeBaseName;
    const bool selkan = exe.toLower() == QLatin1String("selkanw");
    const QString name = selkan ? QStringLiteral("SELKAN") : QStringLiteral("VORTAN");
    setWindowTitle(QStringLiteral("Informationen zu ") + name);
    FUi->lblAppName->setText(name);
    FUi->lblVersion->setText(VersionText());
    FUi->lblJahr->setText(QStringLiteral("2017"));
    FUi->imgIcon->setPixmap(style()
                                ->standardIcon(selkan ? QStyle::SP_DesktopIcon : QStyle::SP_ComputerIcon)
                                .pixmap(48, 48));
    // Always opens on the first page, whichever page the form was last saved on.
    FUi->PageControl1->setCurrentIndex(0);
    connect(FUi->btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

TProgInfoForm::~TProgInfoForm() { delete FUi; }

void ShowProgInfo(QWidget *Owner)
{
    TProgInfoForm f(Owner);
    f.exec();
}
