#pragma once
// The cells of a workbook export as sparse tables, one per worksheet, between the programs'
// layouts and the workbook writer.
#include <string>
#include <vector>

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

// The worksheets in their order.
struct TExcelMappe {
    std::vector<TExcelBlatt> Blaetter;
};

// "A1" for (1, 1), "T10000" for (10000, 20).
std::string ExcelZellName(int Zeile, int Spalte);
