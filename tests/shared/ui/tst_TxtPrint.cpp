/*
 * Tests printing a text file to PDF and viewing it in a scrolling text box. SetupPdf gives the
 * printer 10 device pixels per millimetre, so margins and line pitches can be checked as whole
 * numbers. PdfPages counts the pages of the written PDF. The pager is first checked alone, then
 * through PrintTextFile end to end. The last tests check the viewer's layout, scrolling and its
 * refusal of empty, missing and oversized files.
 */
#include "shared/ui/TxtPrint.h"
#include "shared/ui/TxtScBox.h"
#include "support/AllocationCounter.h"
#include "support/HugeFile.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The path is returned even if the file could not be written; the test then sees a missing file.
QString WriteFile(const QTemporaryDir &Dir, const QString &Name, const QByteArray &Bytes)
{
    const QString Path = Dir.filePath(Name);
    QFile F(Path);
    if (F.open(QIODevice::WriteOnly))
        F.write(Bytes);
    return Path;
}

// Lines are numbered from 1: Lines(2) gives "Zeile 1\r\nZeile 2\r\n". Eol lets tests use LF
// endings as well.
QByteArray Lines(int Count, const QByteArray &Eol = "\r\n")
{
    QByteArray B;
    for (int i = 1; i <= Count; ++i)
        B += "Zeile " + QByteArray::number(i) + Eol;
    return B;
}

// A4 PDF at 254 dpi: exactly 10 device pixels per millimetre, no printer margins.
void SetupPdf(QPrinter &P, const QString &File)
{
    P.setOutputFormat(QPrinter::PdfFormat);
    P.setOutputFileName(File);
    P.setResolution(254);
    P.setPageSize(QPageSize(QPageSize::A4));
    P.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

int PdfPages(const QString &File)
{
    QFile F(File);
    // -1 marks a PDF that was never written, which keeps it apart from zero pages.
    if (!F.open(QIODevice::ReadOnly))
        return -1;
    int N = 0;
    // The lookahead skips "/Type /Pages", the page tree node. A two-page PDF thus counts 2, not 3.
    auto It = QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)")).globalMatch(QString::fromLatin1(F.readAll()));
    while (It.hasNext()) {
        It.next();
        ++N;
    }
    return N;
}

} // namespace

class TestTxtPrint : public QObject {
    Q_OBJECT
private slots:
    void PagerBreaksWhenTheNextLineDoesNotFit()
    {
        // 297 mm page, top 20 mm, bottom 17 mm, pitch 4 mm at 10 px/mm:
        // floor((2970 - 200 - 170) / 40) = 65 lines per page.
        TTextPrintPager P;
        P.PageHeight = 2970;
        P.TopPx = 200;
        P.BottomPx = 170;
        P.Pitch = 40;
        // Worked break: after 65 lines Pos is 200 + 40 × 65 = 2800. The next line would end at
        // 2840, below the limit 2970 − 170 = 2800. So Next returns TopPx again, sets NewPage and
        // moves Page to 1.
        P.Pos = P.TopPx;
        bool NewPage = false;
        for (int i = 0; i < 65; ++i) {
            QCOMPARE(P.Next(NewPage), 200 + 40 * i);
            QVERIFY(!NewPage);
        }
        QCOMPARE(P.Next(NewPage), 200);
        QVERIFY(NewPage);
        QCOMPARE(P.Page, 1);
    }

    void PdfPagination_data()
    {
        QTest::addColumn<int>("LineCount");
        QTest::addColumn<int>("Pages");
        // The rows straddle the 65-line page: 65 lines fill one page, 66 need two, and 131 = 2 ×
        // 65 + 1 need three.
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("full page") << 65 << 1;
        QTest::newRow("one more") << 66 << 2;
        QTest::newRow("three pages") << 131 << 3;
    }
    void PdfPagination()
    {
        QFETCH(int, LineCount);
        QFETCH(int, Pages);
        QTemporaryDir Dir;
        const QString Text = WriteFile(Dir, QStringLiteral("$$PRINT.TXT"), Lines(LineCount));
        QPrinter Printer;
        SetupPdf(Printer, Dir.filePath(QStringLiteral("out.pdf")));
        TPrintMargins M;
        M.Links = 15;
        M.Rechts = 99; // not used: long lines are cut at the page edge
        M.Oben = 20;
        M.Unten = 17;
        QVERIFY(PrintTextFile(Text, M, nullptr, Printer));
        QCOMPARE(PdfPages(Dir.filePath(QStringLiteral("out.pdf"))), Pages);
        // The print job is given a fixed document name.
        QCOMPARE(Printer.docName(), QStringLiteral("SELKANW-Textdruck"));
    }

    void EmptyLinesAdvanceOnePitchEach()
    {
        // 64 text lines and two empty ones make 66 lines: a second page.
        QTemporaryDir Dir;
        // Lines with LF endings are split just like CRLF ones.
        QByteArray B = Lines(32, "\n") + "\n\n" + Lines(32, "\n");
        const QString Text = WriteFile(Dir, QStringLiteral("t.txt"), B);
        QPrinter Printer;
        SetupPdf(Printer, Dir.filePath(QStringLiteral("out.pdf")));
        TPrintMargins M;
        M.Oben = 20;
        M.Unten = 17;
        QVERIFY(PrintTextFile(Text, M, nullptr, Printer));
        QCOMPARE(PdfPages(Dir.filePath(QStringLiteral("out.pdf"))), 2);
    }

    void MissingFilePrintsNothing()
    {
        QTemporaryDir Dir;
        QPrinter Printer;
        SetupPdf(Printer, Dir.filePath(QStringLiteral("out.pdf")));
        // A missing file and an empty path both return true, yet no PDF is created, as the check
        // below confirms.
        QVERIFY(PrintTextFile(Dir.filePath(QStringLiteral("none.txt")), TPrintMargins(), nullptr, Printer));
        QVERIFY(PrintTextFile(QString(), TPrintMargins(), nullptr, Printer));
        QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("out.pdf"))));
    }

    // A huge file in place of the report is neither printed nor shown, and never read.
    void HugeFilePrintsNothingAndShowsNothing()
    {
        QTemporaryDir Dir;
        const QString Huge = Dir.filePath(QStringLiteral("riesig.txt"));
        TTextScrollBox Box;
        for (const off_t Size : HugeFileSizes) {
            QVERIFY(MakeHugeFile(Huge.toStdString(), Size));
            QPrinter Printer;
            SetupPdf(Printer, Dir.filePath(QStringLiteral("out.pdf")));
            // Allocation is measured across both calls. Growth below the allowance shows that
            // neither call read the file into memory.
            const uint64_t Before = AllocatedBytes();
            QVERIFY(PrintTextFile(Huge, TPrintMargins(), nullptr, Printer));
            QVERIFY(!Box.LoadFromFile(Huge));
            QCOMPARE_LT(AllocatedBytes() - Before, HugeFileAllowance);
            QVERIFY(!QFile::exists(Dir.filePath(QStringLiteral("out.pdf"))));
            // After a refused load the scroll bar stays disabled.
            QVERIFY(!Box.ScrollBar()->isEnabled());
        }
    }

    void ViewerScrollsThroughTheLines()
    {
        QTemporaryDir Dir;
        TTextScrollBox Box;
        Box.show();
        Box.resize(300, 200);
        // The layout settles after show, hence QTRY_COMPARE. Across 300 px wide: 2 border + 277
        // paint box + 2 gap + 17 scroll bar + 2 border. Across 200 px high: 196 after 2 px
        // borders.
        QTRY_COMPARE(Box.PaintBox()->width(), 277);
        QCOMPARE(Box.ScrollBar()->geometry(), QRect(281, 2, 17, 196));
        QCOMPARE(Box.PaintBox()->geometry(), QRect(2, 2, 277, 196));
        QVERIFY(Box.LoadFromFile(WriteFile(Dir, QStringLiteral("a.txt"), Lines(100, "\n"))));
        QVERIFY(Box.ScrollBar()->isEnabled());
        // The maximum equals the line count, one step per line.
        QCOMPARE(Box.ScrollBar()->maximum(), 100);
        QList<int> Shown = Box.VisibleLines();
        QVERIFY(!Shown.isEmpty());
        QCOMPARE(Shown.first(), 1);
        // There are 3 px of padding at top and bottom. With a line height of 16: (196 − 3 − 16 −
        // 3) / 16 + 1 = 10 + 1 = 11 rows.
        QCOMPARE(Shown.size(), (196 - 3 - Box.LineHeight() - 3) / Box.LineHeight() + 1);
        Box.ScrollBar()->setValue(98);
        Shown = Box.VisibleLines();
        // At value v, line v + 1 stands on top. Rows past the last line report 0.
        QCOMPARE(Shown.mid(0, 3), (QList<int>{99, 100, 0}));
        QVERIFY(!Box.grab().isNull());

        const QString Long = QString(300, QLatin1Char('y'));
        QVERIFY(Box.LoadFromFile(WriteFile(Dir, QStringLiteral("b.txt"), Long.toLatin1() + "\r\n")));
        // A 300-character line comes back whole without its CRLF; GetLine counts from 1.
        QCOMPARE(QString::fromStdString(Box.Storage().GetLine(1)), Long);

        // An empty file loads as false. It leaves the scroll bar disabled at maximum 1 and every
        // visible row at 0.
        QVERIFY(!Box.LoadFromFile(WriteFile(Dir, QStringLiteral("empty.txt"), QByteArray())));
        QVERIFY(!Box.ScrollBar()->isEnabled());
        QCOMPARE(Box.ScrollBar()->maximum(), 1);
        QCOMPARE(Box.VisibleLines().count(0), Box.VisibleLines().size());
        QVERIFY(!Box.LoadFromFile(Dir.filePath(QStringLiteral("missing.txt"))));
    }
};

QTEST_MAIN(TestTxtPrint)
#include "tst_TxtPrint.moc"
