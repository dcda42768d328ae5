#pragma once
// The command "Daten für Excel...": asks for the workbook file, writes the document's workbook
// and opens it with the desktop's default program.
#include <QString>

class QWidget;
class TSKNPreferences;
struct TGetriebeDaten;

// The dialog's preset: the project text with the extension ".xlsx", in the folder of the
// document's file, else in UserDir.
QString ExcelExportVorgabe(const QString &ProjektText, const QString &DateiName, const QString &UserDir);

// Writes the workbook; a failed save shows the error box with the writer's text. True on success.
bool ExcelExportSchreiben(const TGetriebeDaten &D, const QString &Pfad);

// The whole command for the active document (nothing when the dialog is cancelled); the user's
// folder comes from Prefs.
void DatenFuerExcel(QWidget *Owner, const TSKNPreferences &Prefs, const TGetriebeDaten &D, const QString &ProjektText);
