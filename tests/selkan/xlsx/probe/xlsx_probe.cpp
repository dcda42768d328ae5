// Writes the workbook of a document and, beside it, the cells the workbook must hold (one line
// per cell: sheet, row, column, kind, value), for the read-back check.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>

#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/SknExcelExport.h"
#include "shared/xlsx/XlsxWriter.h"
#include "shared/SafeFile.h"

int main(int argc, char **argv)
{
    if (argc != 4) return 2;
    // As a Qt program does: the user's locale, a German one writes ",".
    std::setlocale(LC_ALL, "");
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    if (!GetriebeDatenLaden(*D, argv[1], true)) return 3;
    if (D->DatenGueltig) AnalyseAusfuehren(*D, false);
    D->DateiInfo.Vermerk[2] = "Kräfte <F> & Momente";
    const TExcelMappe M = ExcelMappeFuellen(*D);
    std::string Fehler;
    if (!ExcelMappeSpeichern(M, argv[2], Fehler)) {
        std::fprintf(stderr, "%s\n", Fehler.c_str());
        return 4;
    }
    std::string Zeilen;
    for (const auto &B : M.Blaetter) {
        Zeilen += B.Name + "\n";
        for (const auto &Z : B.Zellen) {
            Zeilen += B.Name + "\t" + std::to_string(Z.Zeile) + "\t" + std::to_string(Z.Spalte) + "\t";
            if (Z.Art == TZellArt::Text) {
                Zeilen += "T\t" + Z.Text;
            } else {
                char buf[64];
                auto r = std::to_chars(buf, buf + sizeof buf, Z.Wert);
                Zeilen += (Z.Art == TZellArt::Ganzzahl ? "I\t" : "Z\t") + std::string(buf, r.ptr);
            }
            Zeilen += "\n";
        }
    }
    return SaveFileAtomic(argv[3], Zeilen) ? 0 : 5;
}
