/*
 * Keeps one printer for the whole program, prints a report file through it and describes it for
 * the settings dialog. SelkanPrinter builds the printer on its first call and switches it to PDF
 * output when the system lists no printer. SelkanTextDrucken lets the print dialog edit that same
 * printer unless SelkanDruckOhneDialog is set, so settings made there carry over to later
 * printouts. DruckerBeschreibung reads names and page layout from a printer; the device address
 * comes from CUPS only in builds that define BVK_HAVE_CUPS.
 */
#include "selkan/SelkanDruck.h"

#include "shared/ui/TxtPrint.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#ifdef BVK_HAVE_CUPS
#include <cups/cups.h>
#endif

#include <cmath>

bool SelkanDruckOhneDialog = false;

QPrinter &SelkanPrinter()
{
    // Created once on the first call and kept for the rest of the program; every caller gets the
    // same object.
    static QPrinter *p = [] {
        auto *q = new QPrinter(QPrinter::HighResolution);
        // With no printer installed, output goes to SELKAN-Druck.pdf in the documents folder, or
        // in the home folder when that folder is unknown or does not exist.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
            q->setOutputFormat(QPrinter::PdfFormat);
            q->setOutputFileName(dir + QStringLiteral("/SELKAN-Druck.pdf"));
        }
        return q;
    }();
    return *p;
}

void DruckdateiFehlerMelden()
{
    QMessageBox b(QMessageBox::Critical, QStringLiteral("SELKAN"),
                  QStringLiteral("Die Druckdatei konnte nicht erstellt werden."), QMessageBox::Ok,
                  QApplication::activeWindow());
    b.exec();
}

bool SelkanTextDrucken(QWidget *Window, const QString &FileName, const TPrintMargins &Margins)
{
    QPrinter &p = SelkanPrinter();
    if (!SelkanDruckOhneDialog) {
        // The dialog works on the shared printer itself, so a printer or page chosen here stays
        // set for the next call.
        QPrintDialog d(&p, Window);
        d.setWindowTitle(QStringLiteral("Drucken"));
        if (d.exec() != QDialog::Accepted) return false;
    }
    return PrintTextFile(FileName, Margins, Window, p);
}

namespace {
// Rounds to whole millimetres, e.g. 190.4 gives "190 mm".
QString Mm(double v) { return QString::number(std::lround(v)) + QStringLiteral(" mm"); }

QString GeraeteAdresse(const QString &Name)
{
#ifdef BVK_HAVE_CUPS
    QString uri;
    const QByteArray n = Name.toUtf8();
    // The destination returned must be released with cupsFreeDests; the result stays "" when the
    // printer is unknown or has no device-uri option.
    if (cups_dest_t *d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, n.constData(), nullptr)) {
        if (const char *u = cupsGetOption("device-uri", d->num_options, d->options)) uri = QString::fromUtf8(u);
        cupsFreeDests(1, d);
    }
    return uri;
#else
    Q_UNUSED(Name);
    return {};
#endif
}
} // namespace

TDruckerBeschreibung DruckerBeschreibung(const QPrinter &P)
{
    TDruckerBeschreibung b;
    const QPageLayout l = P.pageLayout();
    // For PDF output the port field shows the output file name.
    if (P.outputFormat() == QPrinter::PdfFormat) {
        b.Drucker = QStringLiteral("PDF-Datei");
        b.Treiber = QStringLiteral("PDF");
        b.Port = P.outputFileName();
    } else {
        const QPrinterInfo i = QPrinterInfo::printerInfo(P.printerName());
        b.Drucker = P.printerName();
        b.Treiber = i.makeAndModel();
        b.Port = GeraeteAdresse(P.printerName());
    }
    // Page size name plus orientation, e.g. "A4 Querformat".
    b.Format = l.pageSize().name() +
               (l.orientation() == QPageLayout::Landscape ? QStringLiteral(" Querformat") : QStringLiteral(" Hochformat"));
    // The paint rectangle is already turned with the page: its width is "Breite" in both orientations.
    const QRectF r = l.paintRect(QPageLayout::Millimeter);
    b.Breite = Mm(r.width());
    b.Hoehe = Mm(r.height());
    return b;
}
