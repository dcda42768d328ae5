#pragma once
// "Daten für Excel...": the active formula project as the worksheet "Vortan" of a new workbook.
#include <QString>

class TVortanProjectWindow;

class TVortanExcelExport
{
public:
    // Lays out and writes the workbook (temporary file renamed over the target). A failed save
    // shows the error box and gives false; the previous file then stays as it was.
    bool Open(TVortanProjectWindow &Project, const QString &FileName);
    // The error text of the last failed save (without the box's first line).
    const QString &Error() const { return FError; }

private:
    QString FError;
};

// The file name with ".xlsx" when it has no extension.
QString ExportFileName(const QString &FileName);
