#pragma once
// The worksheet "Vortan" of a formula project's spreadsheet export: problem, bounds, start and
// best vector with their objective values, row by row.
#include "shared/ExcelMappe.h"

#include <string>

struct TVortanData;

struct TVortanExportDaten {
    const TVortanData *Data = nullptr;
    std::string FileName;    // with its folder; empty for a project never saved
    std::string ProjectName; // shown when there is no file name
    double FX0 = 0.0;        // F at X0 and at X*, as the project's F(X) returns them
    double FXStar = 0.0;
};

// The sheet's cells; its name is "Vortan".
TExcelBlatt VortanBlattFuellen(const TVortanExportDaten &D);
