#pragma once
// Prints a text file line by line: fixed-pitch 10 pt, 4 mm line pitch, left, top and bottom
// margins in mm; long lines are cut at the page edge.
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/StStore.h"

#include <QFont>
#include <QString>

class QPrinter;
class QWidget;

// Where the lines of a printout go: call Next for each line.
struct TTextPrintPager {
    int PageHeight = 0; // printable height in device pixels
    int TopPx = 0;
    int BottomPx = 0;
    int Pitch = 1;
    int Pos = 0;
    int Page = 0; // 0-based page of the last line
    // The top of the next line; NewPage is set when that line begins a new page.
    int Next(bool &NewPage);
};

// The printout's font: Courier New 10 pt where it exists, else the desktop's fixed-pitch font.
// The preview shows its text in the same font, so its tables stand as printed.
QFont TextPrintFont();

// A report file: as large as the preview shows one, whose lines are report lines of about 100
// characters and the lines of the user's comment.
inline constexpr TTextBounds ReportTextBounds{TStringStorage::MaxFileBytes, size_t(64) << 10, size_t(128) << 10};

// Prints FileName on Printer (a CUPS printer or a PDF file) with the job title "SELKANW-Textdruck".
// An empty name or a file that cannot be read, or that is beyond ReportTextBounds, prints nothing
// and reports nothing (true); false when the printer could not print.
bool PrintTextFile(const QString &FileName, const TPrintMargins &Margins, QWidget *Window, QPrinter &Printer);
