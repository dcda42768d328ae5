/*
 * Appends cells to the sheet's list in call order; a whole number is stored as a double but keeps
 * its own kind, and an empty text adds no cell.
 */
#include "shared/ExcelMappe.h"

#include <utility>

void TExcelBlatt::Text(int Zeile, int Spalte, const std::string &Wert)
{
    if (Wert.empty()) return;
    TExcelZelle Z;
    Z.Zeile = Zeile;
    Z.Spalte = Spalte;
    Z.Art = TZellArt::Text;
    Z.Text = Wert;
    Zellen.push_back(std::move(Z));
}

void TExcelBlatt::Ganzzahl(int Zeile, int Spalte, int Wert)
{
    Zellen.push_back({Zeile, Spalte, TZellArt::Ganzzahl, {}, static_cast<double>(Wert)});
}

void TExcelBlatt::Zahl(int Zeile, int Spalte, double Wert)
{
    Zellen.push_back({Zeile, Spalte, TZellArt::Zahl, {}, Wert});
}

std::string ExcelZellName(int Zeile, int Spalte)
{
    // Column 1 gives 'A' (code 64 + 1), so (10, 3) gives "C10".
    return std::string(1, static_cast<char>(64 + Spalte)) + std::to_string(Zeile);
}
