#pragma once
// Text printouts of the main program: the one printer of the program, the report-file error
// message and the print of a report file.
#include <QString>

#include <functional>

struct TPrintMargins;

class QPrinter;
class QWidget;

// The program's printer (the system's default printer, or a PDF file without one).
QPrinter &SelkanPrinter();
// When set, text printouts go to SelkanPrinter as it is set up, without the print dialog.
extern bool SelkanDruckOhneDialog;

// "Die Druckdatei konnte nicht erstellt werden." with the error icon.
void DruckdateiFehlerMelden();
// Prints the report file with the program's margins; false when cancelled or failed.
bool SelkanTextDrucken(QWidget *Window, const QString &FileName, const TPrintMargins &Margins);

// Printer description of the settings dialog.
struct TDruckerBeschreibung {
    QString Drucker, Treiber, Port, Format, Breite, Hoehe;
};
TDruckerBeschreibung DruckerBeschreibung(const QPrinter &P);
