/*
 * Exports the document's record as an Excel workbook. DatenFuerExcel presets the save dialog
 * through ExcelExportVorgabe and runs it, writes the file through ExcelExportSchreiben and opens
 * it only after a successful write. Writer errors and exceptions from any step end in an error box
 * instead of leaving the command.
 */
#include "selkan/SknExcelExportCmd.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/SknExcelExport.h"
#include "shared/xlsx/XlsxWriter.h"
#include "shared/SknPreferences.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"

QString ExcelExportVorgabe(const QString &ProjektText, const QString &DateiName, const QString &UserDir)
{
    // Only the file name of the project text counts. The last extension is dropped only when its
    // dot is not the first character: "a.b.skn" gives "a.b", while ".skn" stays ".skn" and yields
    // ".skn.xlsx".
    const QString Name = QFileInfo(ProjektText).fileName();
    const int Punkt = Name.lastIndexOf(QLatin1Char('.'));
    const QString Basis = Punkt > 0 ? Name.left(Punkt) : Name;
    QString Ordner = DateiName.isEmpty() ? UserDir : QFileInfo(DateiName).absolutePath();
    // A slash joins folder and name. When there is neither a file name nor a user folder, the
    // result is a bare name such as "Projekt 1.xlsx".
    if (!Ordner.isEmpty() && !Ordner.endsWith(QLatin1Char('/'))) Ordner += QLatin1Char('/');
    return Ordner + Basis + QStringLiteral(".xlsx");
}

bool ExcelExportSchreiben(const TGetriebeDaten &D, const QString &Pfad)
{
    std::string Fehler;
    bool Ok = false;
    try {
        // An exception from filling or saving becomes the writer's error text, so both kinds of
        // failure reach the same error box below.
        Ok = ExcelMappeSpeichern(ExcelMappeFuellen(D), QFile::encodeName(Pfad).toStdString(), Fehler);
    } catch (const std::exception &E) {
        Fehler = E.what();
    }
    if (!Ok)
        ErrorMessage(QStringLiteral("Beim Speichern der Datei ist folgender Fehler aufgetreten:\n\r") +
                     QString::fromStdString(Fehler));
    return Ok;
}

void DatenFuerExcel(QWidget *Owner, const TSKNPreferences &Prefs, const TGetriebeDaten &D, const QString &ProjektText)
{
    try {
        const QString UserDir = RememberedFolder(Prefs, "SknUserDirectory");
        TSaveDlgParams P;
        P.Owner = Owner;
        P.Title = QStringLiteral("Daten exportieren");
        P.Filter = QStringLiteral("Excel-Arbeitsmappe (*.xlsx)|*.xlsx");
        P.DefaultExt = QStringLiteral("xlsx");
        const QString Vorgabe = ExcelExportVorgabe(ProjektText, QString::fromStdString(D.DateiName), UserDir);
        // The dialog starts in the preset's folder and has the full preset as its file name.
        P.InitialDir = QFileInfo(Vorgabe).path() + QLatin1Char('/');
        P.FileName = Vorgabe;
        ExecuteSaveDialog(P);
        if (!P.FileOk) return;
        if (ExcelExportSchreiben(D, P.FileName)) ShellOpenDocument(P.FileName, false);
    } catch (const std::exception &E) {
        ErrorMessage(QString::fromStdString(E.what()));
    }
}
