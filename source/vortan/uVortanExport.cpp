/*
 * Writes the active project's data into a one-sheet Excel workbook, with F(X) evaluated at X0 and
 * X* for the sheet; ExportFileName appends the default extension.
 */
#include "vortan/uVortanExport.h"

#include "vortan/VortanProject.h"
#include "vortan/engine/VortanExcelLayout.h"
#include "vortan/engine/VortanProject.h"

#include "shared/ui/Tools1Ui.h"
#include "shared/xlsx/XlsxWriter.h"

#include <QFileInfo>

QString ExportFileName(const QString &FileName)
{
    // "Daten" becomes "Daten.xlsx"; "Daten.csv" and an empty name stay as they are.
    if (FileName.isEmpty() || !QFileInfo(FileName).suffix().isEmpty())
        return FileName;
    return FileName + QStringLiteral(".xlsx");
}

bool TVortanExcelExport::Open(TVortanProjectWindow &Project, const QString &FileName)
{
    FError.clear();
    TVortanProject *P = Project.Project();
    // Without a project the call fails with no message box and an empty Error().
    if (!P)
        return false;
    TVortanExportDaten D;
    D.Data = &P->Data();
    D.FileName = Project.FileName().toStdString();
    D.ProjectName = Project.ProjectName().toStdString();
    // The values that F(X) gives now, defined or not.
    TFxResult R;
    P->EvaluateFX(P->Data().X0.data(), R);
    // Value is taken whether or not R.Valid is set, and R is reused for the second point.
    D.FX0 = R.Value;
    P->EvaluateFX(P->Data().XStar.data(), R);
    D.FXStar = R.Value;
    TExcelMappe Mappe;
    Mappe.Blaetter.push_back(VortanBlattFuellen(D));
    std::string Fehler;
    if (ExcelMappeSpeichern(Mappe, ExportFileName(FileName).toStdString(), Fehler))
        return true;
    FError = QString::fromStdString(Fehler);
    ErrorMessage(QStringLiteral("Beim Speichern der Datei ist folgender Fehler aufgetreten:\n\r") + FError);
    return false;
}
