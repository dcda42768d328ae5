#pragma once
// Stores the cell tables of a workbook export as an .xlsx file through libxlsxwriter, crash-safe:
// a temporary file in the target's folder is renamed over the target only after a clean close.
#include <string>

#include "shared/ExcelMappe.h"

// False with Fehler set to the writer's error text when the workbook could not be saved; the
// target is then untouched and no temporary file remains.
bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler);
