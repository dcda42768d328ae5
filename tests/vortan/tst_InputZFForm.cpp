// The problem dialog driven offscreen: compile-check order, change bits, examples, write-back.
#include "vortan/fmInputZFForm.h"

#include "support/ModalHelper.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a record through VortanDataInit with objective "x1+x2", every H and G entry "0", and
// bounds -1..1 for the indices below N.
TVortanData Problem(int N)
{
    TVortanData D;
    VortanDataInit(D);
    D.N = N;
    D.Formulas.F = "x1+x2";
    for (auto &h : D.Formulas.H) h = "0";
    for (auto &g : D.Formulas.G) g = "0";
    for (int i = 0; i < N; ++i) {
        D.XMin[size_t(i)] = -1;
        D.XMax[size_t(i)] = 1;
    }
    return D;
}

// Clicks OK; the error box that follows is answered and its text returned.
QString OkWithMessage(TInputZFForm &F)
{
    // The text is held in a shared_ptr so the handler's write is visible here. The handler is
    // installed before the click because the click opens the modal box synchronously. Any modal
    // window is closed, but only a QMessageBox supplies text; otherwise an empty string comes
    // back.
    auto Text = std::make_shared<QString>();
    OnNextModal([Text](QWidget *W) {
        if (auto *B = qobject_cast<QMessageBox *>(W)) *Text = B->text();
        W->close();
    });
    F.findChild<QPushButton *>("btnOK")->click();
    return *Text;
}

// Finds a child by object name; yields null when no child of that type has that name.
template <class T> T *Child(QWidget &F, const char *Name) { return F.findChild<T *>(QString::fromLatin1(Name)); }

} // namespace

class TestInputZFForm : public QObject {
    Q_OBJECT
private slots:
    // Three entries are wrong at once, and the asserts fix the order in which OK reports them: h5,
    // then g3, then the objective, then the bounds. Each failure switches to the tab and grid row
    // of its entry and leaves the dialog open.
    void compileCheckOrder()
    {
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        F.F = "x1+";       // invalid f
        F.H[4] = "x1*(";   // invalid h5
        F.G[2] = "x9";     // invalid g3 (no x9 for n = 2)
        Child<QPlainTextEdit>(F, "memF")->setPlainText("x1+");
        QCOMPARE(OkWithMessage(F), QStringLiteral("Hilfsfunktion h5 überprüfen!"));
        QCOMPARE(Child<QTabWidget>(F, "tabs")->currentIndex(), 0);
        QCOMPARE(Child<QTableWidget>(F, "gridH")->currentRow(), 4);
        QVERIFY(F.isVisible());

        F.H[4] = "x1*2";
        QCOMPARE(OkWithMessage(F), QStringLiteral("Restriktion g3 überprüfen!"));
        QCOMPARE(Child<QTabWidget>(F, "tabs")->currentIndex(), 2);
        QCOMPARE(Child<QTableWidget>(F, "gridG")->currentRow(), 2);

        // A blank restriction passes the check and is written back as "0".
        F.G[2] = " ";
        QCOMPARE(OkWithMessage(F), QStringLiteral("Zielfunktion überprüfen!"));
        QCOMPARE(Child<QTabWidget>(F, "tabs")->currentIndex(), 0);
        QCOMPARE(F.G[2], std::string("0")); // an empty restriction is stored as "0"

        // The memo text is read on OK with its line breaks removed: "x1\r\n+\nx2\r" becomes
        // "x1+x2".
        Child<QPlainTextEdit>(F, "memF")->setPlainText("x1\r\n+\nx2\r");
        // Equal bounds, 1 and 1, are refused; raising the upper one to 2 below lets the dialog
        // accept.
        F.Lower[1] = 1;
        F.Upper[1] = 1;
        QCOMPARE(OkWithMessage(F), QStringLiteral("Untere und obere Schranken überprüfen!"));
        QCOMPARE(Child<QTabWidget>(F, "tabs")->currentIndex(), 1);
        QCOMPARE(F.F, std::string("x1+x2"));

        F.Upper[1] = 2;
        Child<QPushButton>(F, "btnOK")->click();
        QCOMPARE(F.result(), int(QDialog::Accepted));
    }

    void changeBits_data()
    {
        // What picks one edit made inside the dialog; Bits is the exact change mask expected back.
        QTest::addColumn<int>("What");
        QTest::addColumn<int>("Bits");
        QTest::newRow("bound only") << 0 << int(zfBoundsChanged);
        QTest::newRow("g3 only") << 1 << int(zfFormulaChanged | zfGChanged);
        QTest::newRow("h1 only") << 2 << int(zfFormulaChanged | zfHChanged);
        QTest::newRow("f only") << 3 << int(zfFormulaChanged);
        // 1 + 1e-101 equals 1.0 as a double, since 1e-101 is far below double precision, so this
        // row must report no change at all.
        QTest::newRow("tiny bound move") << 4 << 0;
    }
    void changeBits()
    {
        QFETCH(int, What);
        QFETCH(int, Bits);
        TVortanData D = Problem(3);
        D.X0 = {};
        bool Accepted = false;
        // Changes starts at 0xFF, so the exact comparison below shows the dialog sets the whole
        // mask rather than only adding bits to it.
        uint8_t Flag = 1, Changes = 0xFF;
        OnNextModal([What](QWidget *W) {
            auto *F = qobject_cast<TInputZFForm *>(W);
            if (!F) return;
            if (What == 0) F->Upper[2] = 5;
            if (What == 1) F->G[2] = "x1-x3";
            if (What == 2) F->H[0] = "x2";
            if (What == 3) F->findChild<QPlainTextEdit *>("memF")->setPlainText("x1*x2");
            if (What == 4) F->Upper[0] = 1 + 1e-101;
            F->findChild<QPushButton *>("btnOK")->click();
        });
        ShowInputZFForm(nullptr, Accepted, Flag, false, D, Changes);
        QVERIFY(Accepted);
        QCOMPARE(int(Changes), Bits);
        QCOMPARE(D.XMin[5], -1.0); // beyond n
        // Without keep vectors X0 starts at the midpoints.
        QCOMPARE(D.X0[2], What == 0 ? 2.0 : 0.0);
        if (What == 1) QCOMPARE(D.Formulas.G[2], std::string("x1-x3"));
    }

    void cancelLeavesTheRecord()
    {
        TVortanData D = Problem(2);
        // Accepted starts true and Changes 0xFF, so both being reset proves that cancelling writes
        // them.
        bool Accepted = true;
        uint8_t Flag = 1, Changes = 0xFF;
        OnNextModal([](QWidget *W) {
            auto *F = qobject_cast<TInputZFForm *>(W);
            if (!F) return;
            F->F = "x2";
            F->Upper[0] = 7;
            F->findChild<QPushButton *>("btnCancel")->click();
        });
        ShowInputZFForm(nullptr, Accepted, Flag, true, D, Changes);
        QVERIFY(!Accepted);
        QCOMPARE(int(Changes), 0);
        // The edits made in the dialog before cancelling never reach the record.
        QCOMPARE(D.XMax[0], 1.0);
        QCOMPARE(D.Formulas.F, std::string("x1+x2"));
    }

    void exampleLoad()
    {
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        F.H[0] = "x1";
        auto *List = Child<QListWidget>(F, "lstExamples");
        // A two-variable problem lists seven examples, and loading stays disabled until a row is
        // selected.
        QCOMPARE(List->count(), 7);
        QVERIFY(!Child<QPushButton>(F, "btnLoadExample")->isEnabled());
        List->setCurrentRow(5);
        QVERIFY(Child<QPushButton>(F, "btnLoadExample")->isEnabled());
        Child<QPushButton>(F, "btnLoadExample")->click();
        // Example 5 replaces the objective and bounds and resets H[0] to "0". It sets DisplayFlag
        // to 1 and checks the ranges box, and the grid and memo show the loaded values.
        QCOMPARE(F.F, std::string("0.0001*(x1-3)^2-(x2-x1)+exp(20*(x2-x1))"));
        QCOMPARE(F.Lower[0], 2.9);
        QCOMPARE(F.Upper[0], 3.1);
        QCOMPARE(F.Lower[1], 2.8);
        QCOMPARE(F.Upper[1], 3.0);
        QCOMPARE(F.H[0], std::string("0"));
        QCOMPARE(F.DisplayFlag, uint8_t(1));
        QVERIFY(Child<QCheckBox>(F, "chkRanges")->isChecked());
        QCOMPARE(Child<QTableWidget>(F, "gridBounds")->item(0, 0)->text(), QStringLiteral("2.9"));
        QCOMPARE(Child<QPlainTextEdit>(F, "memF")->toPlainText(), QString::fromStdString(F.F));

        // A disabled check box stays as it is.
        TInputZFForm G(nullptr, D, 2);
        G.LoadExample(0);
        QCOMPARE(G.DisplayFlag, uint8_t(2));
    }

    void pagesWithoutExamples()
    {
        TVortanData D = Problem(4);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        // With four variables the dialog has three pages and no examples.
        QCOMPARE(F.PageCount(), 3);
        auto *Tabs = Child<QTabWidget>(F, "tabs");
        // Prev on the first page wraps to the last one (index 2), and Next on the last wraps back
        // to 0.
        Child<QPushButton>(F, "btnPrev")->click();
        QCOMPARE(Tabs->currentIndex(), 2);
        Child<QPushButton>(F, "btnNext")->click();
        QCOMPARE(Tabs->currentIndex(), 0);
        TVortanData D3 = Problem(3);
        TInputZFForm F3(nullptr, D3, 0);
        // With three variables there are four pages and a single example.
        QCOMPARE(F3.PageCount(), 4);
        QCOMPARE(Child<QListWidget>(F3, "lstExamples")->count(), 1);
    }

    void typingRightAfterOpeningGoesIntoTheObjective()
    {
        // The grids below open their cell editors after the dialog shows; the objective keeps the keys.
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        // The window is made active explicitly so key events reach the focus widget.
        QApplication::setActiveWindow(&F);
        QVERIFY(QTest::qWaitForWindowActive(&F));
        auto *Memo = Child<QPlainTextEdit>(F, "memF");
        // The cursor goes to the end so the typed keys append: "x1+x2" plus "*x2".
        Memo->moveCursor(QTextCursor::End);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(); // the grids' queued editor opening
        QCOMPARE(QApplication::focusWidget(), Memo);
        QTest::keyClicks(QApplication::focusWidget(), "*x2");
        QCOMPARE(Memo->toPlainText(), QStringLiteral("x1+x2*x2"));
    }

    void commaInMemoAndClear()
    {
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        auto *Memo = Child<QPlainTextEdit>(F, "memF");
        Memo->clear();
        Memo->setFocus();
        QTest::keyClicks(Memo, "x1*0,5");
        // A typed comma is turned into a point: "x1*0,5" becomes "x1*0.5".
        QCOMPARE(Memo->toPlainText(), QStringLiteral("x1*0.5"));
        // ClearAll empties the objective both in the data and in the memo; Lower[0] reads -1
        // afterwards.
        F.ClearAll();
        QCOMPARE(F.F, std::string());
        QCOMPARE(F.Lower[0], -1.0);
        QCOMPARE(Memo->toPlainText(), QString());
    }

    void badInputGivesTheCompileMessage_data()
    {
        // Every row, including empty and all-blank text and 20000 open brackets, must produce
        // exactly the plain objective message with nothing appended.
        QTest::addColumn<QString>("F");
        QTest::newRow("syntax") << "x1**";
        QTest::newRow("unknown") << "y1+x1";
        QTest::newRow("non-ascii") << QStringLiteral("x1+ä");
        QTest::newRow("huge") << QString(20000, QLatin1Char('('));
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and line breaks") << QStringLiteral(" \t\r\n  ");
    }
    void badInputGivesTheCompileMessage()
    {
        QFETCH(QString, F);
        TVortanData D = Problem(2);
        TInputZFForm Form(nullptr, D, 0);
        Form.show();
        Form.findChild<QPlainTextEdit *>("memF")->setPlainText(F);
        QCOMPARE(OkWithMessage(Form), QStringLiteral("Zielfunktion überprüfen!"));
    }

    // A formula beyond a limit of the parser is named with the limit; a long objective within the
    // limits (10,000 terms in ten bracketed sums) is taken whole.
    void formulaBeyondALimitNamesIt()
    {
        // Terms(1, 2) gives "SIN(1*x1)*x2+SIN(2*x1)*x2": one term per k, joined by '+'.
        const auto Terms = [](int First, int Last) {
            QString T;
            for (int k = First; k <= Last; ++k)
                T += (k > First ? QStringLiteral("+SIN(") : QStringLiteral("SIN(")) + QString::number(k) +
                     QStringLiteral("*x1)*x2");
            return T;
        };
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.show();
        auto *Memo = Child<QPlainTextEdit>(F, "memF");
        // A formula is one line without blanks: looking for word boundaries in it would take a
        // time that grows with the square of its length.
        QCOMPARE(Memo->wordWrapMode(), QTextOption::WrapAnywhere);
        // One flat sum of 10000 terms exceeds the nesting limit of 5000 that the expected message
        // names.
        Memo->setPlainText(Terms(1, 10000));
        QCOMPARE(OkWithMessage(F), QStringLiteral("Zielfunktion überprüfen!\r\n\r\nDie Zielfunktion ist zu tief "
                                                  "geschachtelt: erlaubt sind höchstens 5000 Ebenen, und in einer "
                                                  "Summe kommt mit jedem weiteren Glied eine Ebene hinzu. Abhilfe: die "
                                                  "Glieder zu wenigen geklammerten Teilsummen zusammenfassen, etwa "
                                                  "(a+b+c)+(d+e+f) statt a+b+c+d+e+f."));
        std::string Wide = "x1";
        // Each step wraps the expression times itself in brackets: after 7 steps x1 occurs 2^7 =
        // 128 times, joined by 127 multiplications. The expected message names a limit of 50
        // operations.
        for (int i = 0; i < 7; ++i) Wide = "(" + Wide + "*" + Wide + ")";
        F.H[1] = Wide;
        QCOMPARE(OkWithMessage(F), QStringLiteral("Hilfsfunktion h2 überprüfen!\r\n\r\nDie Hilfsfunktion h2 ist zu "
                                                  "komplex: erlaubt sind höchstens 50 Rechenoperationen auf einer "
                                                  "Ebene, und Teilausdrücke, die nebeneinander stehen (etwa mehrere "
                                                  "geklammerte Summen), füllen dieselben Ebenen. Abhilfe: die Formel "
                                                  "auf mehrere Hilfsfunktionen aufteilen und diese dort "
                                                  "zusammensetzen, wo h2 verwendet wird."));
        // H[1] is reset so that the next OK checks only the objective.
        F.H[1] = "0";
        QString Grouped;
        // Ten bracketed groups hold terms 1..1000, 1001..2000, up to 9001..10000. Together they
        // make the same 10000 terms, which are accepted and stored verbatim.
        for (int g = 0; g < 10; ++g)
            Grouped += (g ? QStringLiteral("+(") : QStringLiteral("(")) + Terms(1000 * g + 1, 1000 * g + 1000) +
                       QStringLiteral(")");
        Memo->setPlainText(Grouped);
        Child<QPushButton>(F, "btnOK")->click();
        QCOMPARE(F.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(F.F), Grouped);
    }

    void screenshot()
    {
        TVortanData D = Problem(2);
        TInputZFForm F(nullptr, D, 0);
        F.resize(640, 440);
        F.show();
        F.LoadExample(0);
        F.findChild<QTabWidget *>("tabs")->setCurrentIndex(0);
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTemporaryDir Temp;
        // The docs path is written only when BVK_DOCS_SCREENSHOTS is set. Otherwise the picture
        // goes into a QTemporaryDir, which removes it when the test ends.
        const QString Target = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                   ? QStringLiteral(BVK_TEST_DATA "/../../docs/vortanw-problem.png")
                                   : Temp.filePath("problem.png");
        QVERIFY(F.grab().save(Target, "PNG"));
    }
};

QTEST_MAIN(TestInputZFForm)
#include "tst_InputZFForm.moc"
