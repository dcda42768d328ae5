#pragma once
// The cells of a document's spreadsheet export: four sheets filled by section writers into sparse
// cell tables, which a workbook writer then stores.
#include <string>
#include <vector>

#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetriebeDaten.h"

enum class TZellArt { Text, Ganzzahl, Zahl };

struct TExcelZelle {
    int Zeile = 0;   // 1 …
    int Spalte = 0;  // 1 = A … 20 = T
    TZellArt Art = TZellArt::Text;
    std::string Text;  // Art Text
    double Wert = 0;   // Art Ganzzahl or Zahl
};

// One worksheet: only the cells written, in the order written. An empty text writes no cell.
struct TExcelBlatt {
    std::string Name;
    std::vector<TExcelZelle> Zellen;

    void Text(int Zeile, int Spalte, const std::string &Wert);
    void Ganzzahl(int Zeile, int Spalte, int Wert);
    void Zahl(int Zeile, int Spalte, double Wert);
};

// The sheets "Eingabe", "Analyse", "Optimierung", "Datei-Infos" in this order.
struct TExcelMappe {
    std::vector<TExcelBlatt> Blaetter;
};

// "A1" for (1, 1), "T10000" for (10000, 20).
std::string ExcelZellName(int Zeile, int Spalte);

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
