/*
 * Prints a text file on a QPrinter line by line. PrintTextFile reads the lines within
 * ReportTextBounds, then uses the page layout to turn the millimetre margins and the 4 mm pitch
 * into device pixels. For each line it asks TTextPrintPager for the line's top and starts a new
 * printer page when the pager says so. TBusyWindow keeps the wait cursor and the mouse grab for
 * the whole printout and undoes them on every return.
 */
#include "shared/ui/TxtPrint.h"

#include "shared/SafeFile.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

int TTextPrintPager::Next(bool &NewPage)
{
    NewPage = false;
    // A line that would reach into the bottom margin starts a new page. Example: PageHeight 3000,
    // Pitch 94, BottomPx 236 and Pos 2700 give 2700+94+236=3030 > 3000, so the line goes to the
    // next page at TopPx.
    if (Pos + Pitch + BottomPx > PageHeight) {
        NewPage = true;
        ++Page;
        Pos = TopPx;
    }
    // The top is read before Pos advances, so the first call returns TopPx itself.
    const int Y = Pos;
    Pos += Pitch;
    return Y;
}

namespace {

// Hourglass and mouse capture for the time of the printout, also when it fails.
class TBusyWindow {
public:
    // A null or hidden window gets only the wait cursor; grabbing the mouse for an unseen widget
    // is avoided.
    explicit TBusyWindow(QWidget *Window) : FWindow(Window && Window->isVisible() ? Window : nullptr)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (FWindow)
            FWindow->grabMouse();
    }
    ~TBusyWindow()
    {
        if (FWindow)
            FWindow->releaseMouse();
        QApplication::restoreOverrideCursor();
    }
    TBusyWindow(const TBusyWindow &) = delete;
    TBusyWindow &operator=(const TBusyWindow &) = delete;

private:
    QWidget *FWindow;
};

} // namespace

QFont TextPrintFont()
{
    // Courier New where it exists; otherwise the desktop's fixed-pitch font.
    QFont F(QStringLiteral("Courier New"));
    F.setStyleHint(QFont::TypeWriter);
    F.setFixedPitch(true);
    if (!QFontInfo(F).fixedPitch())
        F = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    F.setPointSize(10);
    F.setWeight(QFont::Normal);
    F.setItalic(false);
    return F;
}

bool PrintTextFile(const QString &FileName, const TPrintMargins &Margins, QWidget *Window, QPrinter &Printer)
{
    if (FileName.isEmpty())
        return true;
    std::vector<std::string> Lines;
    if (!ReadTextLines(FileName.toStdString(), Lines, ReportTextBounds))
        return true;

    // Created before the painter starts, so its destructor restores the cursor also when begin or
    // newPage fails.
    TBusyWindow Busy(Window);
    Printer.setDocName(QStringLiteral("SELKANW-Textdruck"));
    QPainter P;
    if (!P.begin(&Printer))
        return false;
    P.setFont(TextPrintFont());
    P.setPen(Qt::black);

    const QPageLayout Layout = Printer.pageLayout();
    const QRectF Mm = Layout.paintRect(QPageLayout::Millimeter);
    const QRect Px = Layout.paintRectPixels(Printer.resolution());
    // Pixels per millimetre come from the paint rectangle measured in both units. At 600 dpi that
    // is about 23.62, so the 4 mm pitch becomes lround(94.49) = 94 pixels.
    const double PerMmX = Mm.width() > 0 ? Px.width() / Mm.width() : 0;
    const double PerMmY = Mm.height() > 0 ? Px.height() / Mm.height() : 0;
    const int Left = int(std::lround(std::max(0, int(Margins.Links)) * PerMmX));
    TTextPrintPager Pager;
    Pager.PageHeight = Px.height();
    Pager.TopPx = int(std::lround(std::max(0, int(Margins.Oben)) * PerMmY));
    Pager.BottomPx = int(std::lround(std::max(0, int(Margins.Unten)) * PerMmY));
    // At least one pixel, so Pos always moves forward and every line gets its own place.
    Pager.Pitch = std::max(1, int(std::lround(4 * PerMmY)));
    Pager.Pos = Pager.TopPx;
    // drawText takes the baseline as y; adding the ascent puts the top of the text at the pager's
    // Y.
    const int Ascent = QFontMetrics(P.font(), &Printer).ascent();

    for (const std::string &Line : Lines) {
        bool NewPage = false;
        const int Y = Pager.Next(NewPage);
        // A failed page feed ends the painter and reports false; the lines still left are not
        // printed.
        if (NewPage && !Printer.newPage()) {
            P.end();
            return false;
        }
        if (!Line.empty())
            P.drawText(Left, Y + Ascent, QString::fromStdString(Line));
    }
    return P.end();
}
