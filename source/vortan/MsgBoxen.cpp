/*
 * Shows the workbench's fixed warning boxes and keeps one instance of each project dialog. The
 * three dialogs are held in QPointers, so a dialog deleted by its owner or by FreeProjectDialogs
 * reads as null and is created again on the next access. CreateProjectDialogs parents them to the
 * given window, while the accessors parent a new one to the active window.
 */
#include "vortan/MsgBoxen.h"

#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmPrjCloseForm2.h"
#include "vortan/fmPrjSavErrForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<TPrjCloseForm1> GClose1;
QPointer<TPrjCloseForm2> GClose2;
QPointer<TPrjSavErrForm> GSavErr;

int Warning(const QString &Text)
{
    // Parented to the active window, if any; Ok is the only button offered, and its result is
    // returned.
    return QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("VORTAN"), Text, QMessageBox::Ok);
}

} // namespace

QString WithDetail(const QString &Text, const QString &Detail)
{
    // For Text "A" and Detail "B" the result is "A", two CRLF line breaks, then "B"; an empty
    // Detail returns Text unchanged.
    return Detail.isEmpty() ? Text : Text + QStringLiteral("\r\n\r\n") + Detail;
}

void ShowReadError(const QString &Detail)
{
    Warning(WithDetail(QStringLiteral("Fehler beim Lesen der VORTAN-Datei!"), Detail));
}

int AskBadStartVector()
{
    return Warning(QStringLiteral("Der Startvektor ist unzulässig!\r\n\r\nOptionen:\r\n- Neuer Startvektor X0\r\n"
                                  "- Iteration über MC-Verfahren"));
}

void ShowIsoMemError() { Warning(QStringLiteral("Nicht genügend Speicher für ZF-Grafik!")); }

void ShowTooManyGraphics()
{
    Warning(QStringLiteral("Es können maximal 8 Grafikfenster \r\nfür jedes Projekt geöffnet werden."));
}

void CreateProjectDialogs(QWidget *Owner)
{
    // Dialogs that still exist are kept, so a repeated call creates nothing.
    if (!GClose1) GClose1 = new TPrjCloseForm1(Owner);
    if (!GClose2) GClose2 = new TPrjCloseForm2(Owner);
    if (!GSavErr) GSavErr = new TPrjSavErrForm(Owner);
}

void FreeProjectDialogs()
{
    // A dialog already gone gives a null pointer here, and deleting null does nothing.
    delete GClose1.data();
    delete GClose2.data();
    delete GSavErr.data();
}

TPrjCloseForm1 &PrjCloseForm1()
{
    if (!GClose1) GClose1 = new TPrjCloseForm1(QApplication::activeWindow());
    return *GClose1;
}

TPrjCloseForm2 &PrjCloseForm2()
{
    if (!GClose2) GClose2 = new TPrjCloseForm2(QApplication::activeWindow());
    return *GClose2;
}

TPrjSavErrForm &PrjSavErrForm()
{
    if (!GSavErr) GSavErr = new TPrjSavErrForm(QApplication::activeWindow());
    return *GSavErr;
}
