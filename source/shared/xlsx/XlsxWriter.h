#pragma once
// Stores the cell tables of a workbook export as an .xlsx file through libxlsxwriter, crash-safe:
// the workbook is built in memory and saved through the shared atomic save.
#include <functional>
#include <string>
#include <string_view>

#include "shared/ExcelMappe.h"
#include "shared/SafeFile.h"

// False with Fehler set to a German reason when the workbook could not be saved; the
// target is then untouched and no temporary file remains.
bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler);

// The overload below writes the finished workbook's bytes through Ausgabe into the save (the
// first one hands them to Write), so a test can send them to a full device.
using TXlsxAusgabe = std::function<bool(const TFileWrite &Write, std::string_view Bytes)>;
bool ExcelMappeSpeichern(const TExcelMappe &Mappe, const std::string &Pfad, std::string &Fehler,
                         const TXlsxAusgabe &Ausgabe);
