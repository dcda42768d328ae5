#pragma once
// Stores the cell tables of a workbook export as an .xlsx file through libxlsxwriter, crash-safe:
// a temporary file in the target's folder is renamed over the target only after a clean close.
#include <functional>
#include <string>

#include "shared/ExcelMappe.h"

// False with Fehler set to a German reason when the workbook could not be saved; the
// target is then untouched and no temporary file remains.
bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler);

// Makes the temporary file from a mkstemp pattern beside the target and returns its name, or ""
// with errno set. The overload below takes another maker, so a test can hand the writer a file
// on a full device.
using TXlsxTempDatei = std::function<std::string(const std::string &Muster)>;
bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler,
                         const TXlsxTempDatei &TempDatei);
