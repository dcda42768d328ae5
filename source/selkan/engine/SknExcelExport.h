#pragma once
// The cells of a document's spreadsheet export: four sheets filled by section writers into sparse
// cell tables, which a workbook writer then stores.
#include <string>
#include <vector>

#include "shared/ExcelMappe.h"
#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetriebeDaten.h"

// Section writers: each starts at Zeile and returns the row after its last row; the structure
// and dimension sections return 0 and write nothing when their data are not valid.
int ExportGetriebestruktur(TExcelBlatt &B, int Zeile, const TGetriebeStruktur &S);
int ExportAbmessungen(TExcelBlatt &B, int Zeile, const TGetriebeStruktur &S, const TAbmessungen &M);
int ExportAntriebsparameter(TExcelBlatt &B, int Zeile, int Antrieb, const TAntriebSteuerung &C);
int ExportAntriebstabelle(TExcelBlatt &B, int Zeile, int Antrieb, int Stellungen, const TAntriebTabelle &T);
int ExportAnalyseergebnisse(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D);
int ExportAnalyseDGB(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D, int Gruppe);
int ExportSyntheseaufgabe(TExcelBlatt &B, int Zeile, const TOptimierungsAufgabe &T);
int ExportForderungskatalog(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D);
int ExportVariablenvektor(TExcelBlatt &B, int Zeile, const TOptimierungsAufgabe &T);
int ExportSchranken(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D);
int ExportDateiInfo(TExcelBlatt &B, int Zeile, const TGetriebeDaten &D);

// Whole sheets.
TExcelBlatt FillEingabe(const TGetriebeDaten &D);
TExcelBlatt FillAnalyse(const TGetriebeDaten &D);
TExcelBlatt FillOptimierung(const TGetriebeDaten &D);  // named but empty without a defined task
TExcelBlatt FillDateiInfos(const TGetriebeDaten &D);
TExcelMappe ExcelMappeFuellen(const TGetriebeDaten &D);
