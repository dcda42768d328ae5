// Start-vector, bounds, benchmark, strategy, model-number and dimension dialogs driven offscreen.
#include "vortan/fmDimensionForm.h"
#include "vortan/fmEditBounds.h"
#include "vortan/fmInputXForm.h"
#include "vortan/fmModNumberForm.h"
#include "vortan/fmPerfTestForm.h"
#include "vortan/fmStratOptionsForm.h"

#include "support/ModalHelper.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Answers the next message box and keeps its text.
std::shared_ptr<QString> AnswerNextBox()
{
    // Shared ownership lets the callback write into the same string the caller reads after the box
    // has closed.
    auto Text = std::make_shared<QString>();
    OnNextModal([Text](QWidget *W) {
        // Windows that are not message boxes are still closed, and their text stays empty.
        if (auto *B = qobject_cast<QMessageBox *>(W)) *Text = B->text();
        W->close();
    });
    return Text;
}

// Looks a child widget up by object name; the result is nullptr when none matches.
template <class T> T *Child(QWidget &F, const char *Name) { return F.findChild<T *>(QString::fromLatin1(Name)); }

} // namespace

class TestVortanDialogs : public QObject {
    Q_OBJECT
private slots:
    // Rows cover the minimum gap (1 vs 1.0000005 is refused, 1 vs 1.000001 accepted), reversed
    // order, a comma separator, empty text, overflow to infinity, inf and nan spelled out, and a
    // trailing minus.
    void boundsCheck_data()
    {
        QTest::addColumn<QString>("Lower");
        QTest::addColumn<QString>("Upper");
        QTest::addColumn<int>("Result");
        QTest::newRow("too close") << "1" << "1.0000005" << int(TBoundsCheck::TooClose);
        QTest::newRow("reversed") << "2" << "1" << int(TBoundsCheck::LowerAboveUpper);
        QTest::newRow("accepted") << "1" << "1.000001" << int(TBoundsCheck::Ok);
        QTest::newRow("comma") << "0,5" << "1" << int(TBoundsCheck::Ok);
        QTest::newRow("empty") << "" << "1" << int(TBoundsCheck::LowerNotNumber);
        QTest::newRow("overflow") << "0" << "1e400" << int(TBoundsCheck::UpperNotNumber);
        QTest::newRow("inf") << "inf" << "1" << int(TBoundsCheck::LowerNotNumber);
        QTest::newRow("nan") << "0" << "nan" << int(TBoundsCheck::UpperNotNumber);
        QTest::newRow("garbage") << "1-" << "2" << int(TBoundsCheck::LowerNotNumber);
    }
    void boundsCheck()
    {
        QFETCH(QString, Lower);
        QFETCH(QString, Upper);
        QFETCH(int, Result);
        double Lo = 0, Up = 0;
        // Lo and Up are filled as outputs; only the enum result is compared here.
        QCOMPARE(int(CheckBoundsText(Lower.toStdString(), Upper.toStdString(), Lo, Up)), Result);
    }

    void boundsDialogRefusals()
    {
        // Index 3 and name "x3" show up in the refusal texts as X[3].
        TEditBoundsForm F(nullptr, 3, "x3", 0, 1);
        F.show();
        QCOMPARE(Child<QLineEdit>(F, "edtLower")->text(), QStringLiteral("0"));
        auto *Lo = Child<QLineEdit>(F, "edtLower");
        auto *Up = Child<QLineEdit>(F, "edtUpper");
        // Key filter: "," becomes ".", "e" becomes "E", letters are dropped.
        Lo->clear();
        Lo->setFocus();
        // The typed "-1,5e1x" becomes "-1.5E1": comma to point, e to E, the x dropped.
        QTest::keyClicks(Lo, "-1,5e1x");
        QCOMPARE(Lo->text(), QStringLiteral("-1.5E1"));
        QVERIFY(F.isVisible());

        // Each refused OK shows a message box, answered by AnswerNextBox, and leaves the form
        // open.
        Lo->setText("2");
        Up->setText("1");
        auto Text = AnswerNextBox();
        Child<QPushButton>(F, "btnOK")->click();
        // The texts are compared exactly, including the \r\n line break.
        QCOMPARE(*Text, QStringLiteral("Die Bedingung X[3].min < X[3].max ist nicht erfüllt.\r\nÜberprüfen Sie die Werte "
                                       "für untere und obere Schranke!"));
        Lo->setText("1");
        Up->setText("1.0000005");
        Text = AnswerNextBox();
        Child<QPushButton>(F, "btnOK")->click();
        QCOMPARE(*Text, QStringLiteral("Die Bedingung X[3].min <> X[3].max ist nicht erfüllt.\r\nÜberprüfen Sie die "
                                       "Werte für untere und obere Schranke!"));
        // An exponent without digits makes the upper bound unreadable.
        Up->setText("1E");
        Text = AnswerNextBox();
        Child<QPushButton>(F, "btnOK")->click();
        QCOMPARE(*Text, QStringLiteral("Überprüfen Sie die Eingabe für den Wert Obere Schranke!"));
        QVERIFY(F.isVisible());
        // No box is expected now, so no answer is armed before this click.
        Up->setText("1.000001");
        Child<QPushButton>(F, "btnOK")->click();
        QCOMPARE(F.result(), int(QDialog::Accepted));
        // Lower() and Upper() give back the parsed values.
        QCOMPARE(F.Lower(), 1.0);
        QCOMPARE(F.Upper(), 1.000001);
    }

    void startVector()
    {
        // Entries past the third are zero; with n = 2 the 9 at index 2 lies beyond n.
        double X0[VortanMaxN] = {0.5, 0.5, 9};
        const double Up[3] = {1, 1, 1}, Lo[3] = {0, 0, 0};
        bool Accepted = false, Changed = true;
        OnNextModal([](QWidget *W) {
            auto *F = qobject_cast<TInputXForm *>(W);
            if (!F) return;
            auto *G = F->findChild<QTableWidget *>("grid");
            // With n = 2 the grid has three columns.
            QCOMPARE(G->columnCount(), 3);
            QCOMPARE(G->item(1, 1)->text(), QStringLiteral("1"));
            F->findChild<QPushButton *>("btnOK")->click();
        });
        ShowInputXForm(nullptr, Accepted, Changed, X0, Up, Lo, 2);
        QVERIFY(Accepted);
        // Changed went in true and comes back false: OK without edits clears it.
        QVERIFY(!Changed);
        // A slot beyond n is written back as 0.
        QCOMPARE(X0[2], 0.0); // beyond n

        OnNextModal([](QWidget *W) {
            auto *F = qobject_cast<TInputXForm *>(W);
            if (!F) return;
            // Writing the form's X0 directly stands in for an edit, so Changed must come back
            // true.
            F->X0[1] = 0.75;
            F->findChild<QPushButton *>("btnOK")->click();
        });
        ShowInputXForm(nullptr, Accepted, Changed, X0, Up, Lo, 2);
        QVERIFY(Accepted && Changed);
        QCOMPARE(X0[1], 0.75);

        OnNextModal([](QWidget *W) {
            auto *F = qobject_cast<TInputXForm *>(W);
            if (!F) return;
            F->X0[1] = 0.25;
            // On cancel the edited value is not copied back and Accepted becomes false.
            F->findChild<QPushButton *>("btnCancel")->click();
        });
        ShowInputXForm(nullptr, Accepted, Changed, X0, Up, Lo, 2);
        QVERIFY(!Accepted);
        QCOMPARE(X0[1], 0.75);
    }

    void benchmarkAtX0()
    {
        const double Lo[2] = {0, 0}, Up[2] = {1, 1}, X0[2] = {0.25, 0.75};
        long long AtX0 = 0, Other = 0;
        // Every call is counted either at the exact X0 or elsewhere.
        TPerfTestForm F(nullptr, 2, Lo, Up, X0, [&](const double *X, TFxResult &) {
            (X[0] == 0.25 && X[1] == 0.75 ? AtX0 : Other)++;
        });
        F.SetDurationMs(30);
        Child<QRadioButton>(F, "rbX0")->setChecked(true);
        // Start runs the whole timed loop and returns when the 30 ms are over.
        F.Start();
        QVERIFY(!F.Running());
        QCOMPARE(Other, 0);
        // With rbX0 checked, all calls were at X0 and Calls() counts every one.
        QCOMPARE(AtX0, F.Calls());
        QVERIFY(Child<QLabel>(F, "lblResult")->text().toLongLong() > 0);
        QVERIFY(Child<QPushButton>(F, "btnStart")->isEnabled());
        QVERIFY(!Child<QPushButton>(F, "btnStop")->isEnabled());
    }

    void benchmarkRandomVectorsInTheBounds()
    {
        // Per coordinate the draws must fall in [2, 3) and [-1, 0); X0 lies outside both and rbX0
        // is not checked here.
        const double Lo[2] = {2, -1}, Up[2] = {3, 0}, X0[2] = {0, 0};
        std::vector<double> Seen;
        TPerfTestForm F(nullptr, 2, Lo, Up, X0, [&](const double *X, TFxResult &) {
            // At most 200 values, that is 100 vectors, are kept.
            if (Seen.size() < 200) Seen.insert(Seen.end(), {X[0], X[1]});
        });
        F.SetDurationMs(20);
        F.Start();
        // At least two vectors, so the comparison of the first two below is in range.
        QVERIFY(Seen.size() >= 4);
        for (size_t i = 0; i < Seen.size(); i += 2) {
            QVERIFY(Seen[i] >= 2 && Seen[i] < 3);
            QVERIFY(Seen[i + 1] >= -1 && Seen[i + 1] < 0);
        }
        QVERIFY(Seen[0] != Seen[2]); // a new vector per call
    }

    // The result takes room kept for it from the start: the buttons stay where they were.
    void benchmarkButtonsStayInPlace()
    {
        const double Lo[2] = {0, 0}, Up[2] = {1, 1}, X0[2] = {0, 0};
        TPerfTestForm F(nullptr, 2, Lo, Up, X0, [](const double *, TFxResult &) {});
        F.SetDurationMs(20);
        F.show();
        // Waiting for exposure gives the layout real geometry before positions are taken.
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QPushButton *Buttons[3] = {Child<QPushButton>(F, "btnStart"), Child<QPushButton>(F, "btnStop"),
                                   Child<QPushButton>(F, "btnClose")};
        QPoint Before[3];
        // Positions are taken in form coordinates, so a move of the window itself does not count.
        for (int k = 0; k < 3; ++k) Before[k] = Buttons[k]->mapTo(&F, QPoint());
        const QSize Size = F.size();
        F.Start();
        auto *Result = Child<QLabel>(F, "lblResult");
        QVERIFY(Result->text().toLongLong() > 0);
        // Once the layout has taken the result in, both labels of its line show whole.
        auto *PerSecond = Child<QLabel>(F, "lblPerSecond");
        const auto Whole = [](QLabel *L) { return L->fontMetrics().horizontalAdvance(L->text()) <= L->contentsRect().width(); };
        // The labels may be laid out a few event rounds later, so the check is retried while
        // events are processed.
        QTRY_VERIFY(Whole(Result) && Whole(PerSecond));
        QCOMPARE(F.size(), Size);
        for (int k = 0; k < 3; ++k) QCOMPARE(Buttons[k]->mapTo(&F, QPoint()), Before[k]);
    }

    void benchmarkEndedByDeactivation()
    {
        const double Lo[2] = {0, 0}, Up[2] = {1, 1}, X0[2] = {0, 0};
        TPerfTestForm *Form = nullptr;
        bool Deactivated = false;
        // The callback reaches the form through Form, set right after construction and before
        // Start.
        TPerfTestForm F(nullptr, 2, Lo, Up, X0, [&](const double *, TFxResult &) {
            if (!Deactivated && Form->Calls() > 1000) {
                Deactivated = true;
                // Another window takes the activation: the next event round ends the run.
                QTimer::singleShot(0, Form, [Form] {
                    // The event is sent straight to the form, as when another window is activated.
                    QEvent E(QEvent::ActivationChange);
                    QCoreApplication::sendEvent(Form, &E);
                });
            }
        });
        Form = &F;
        // A minute long, so only the deactivation can end the run within the test.
        F.SetDurationMs(60000);
        F.Start(); // returns only because of the deactivation
        QVERIFY(Deactivated);
        QVERIFY(!F.Running());
        // A run ended this way shows 0 as result.
        QCOMPARE(Child<QLabel>(F, "lblResult")->text(), QStringLiteral("0"));
        QVERIFY(Child<QPushButton>(F, "btnStart")->isEnabled());
    }

    void strategyStoppedAtBadField()
    {
        TStrategyParams P;
        // Gamma is set to 3 so that taking over the typed 1.5 is visible.
        P.NMGamma = 3;
        TModNumber M;
        TStratOptionsForm F(nullptr, P, 1, M);
        F.Field("edNMGamma")->setText("1,5");
        F.Field("edNMStartStep")->setText("abc");
        F.Field("edMCStopStep")->setText("0.5");
        auto Text = AnswerNextBox();
        // Fields are read in order and reading stops at the first bad one: gamma (comma accepted)
        // is stored, the start step is refused, and the MC stop step keeps its old 0.001.
        QVERIFY(!F.ReadFields());
        QCOMPARE(*Text, QStringLiteral("Überprüfen Sie die Eingabe für den Wert Startschritt!"));
        // The refused field is refilled with 0.02 instead of the typed text.
        QCOMPARE(F.Field("edNMStartStep")->text(), QStringLiteral("0.02"));
        QCOMPARE(P.NMGamma, 1.5); // taken over already
        QCOMPARE(P.MCStopStep, 0.001); // not read yet
    }

    // Each row: a field, a refused text, the expected message, and what the field shows
    // afterwards.
    void strategyGammaAndRefusedValues_data()
    {
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<QString>("Message");
        QTest::addColumn<QString>("Refill");
        // Gamma must be greater than 1, so exactly 1 gets its own message.
        QTest::newRow("gamma 1") << "edNMGamma" << "1" << "Der Wert für Gamma muss größer als 1 sein." << "1";
        QTest::newRow("stop step 0") << "edNMStopStep" << "0" << "Überprüfen Sie die Eingabe für den Wert Abbruchschritt!"
                                     << "1E-9";
        QTest::newRow("box control 1") << "edMCBoxControl" << "1"
                                       << "Überprüfen Sie die Eingabe für den Wert Quadersteuerung!" << "2";
        QTest::newRow("reduction 1") << "edHJReduction" << "1"
                                     << "Überprüfen Sie die Eingabe für den Wert Verkleinerungsfaktor!" << "0.5";
        QTest::newRow("factor 1") << "edGSFactor" << "1"
                                  << "Überprüfen Sie die Eingabe für den Wert Vergrößerungsfaktor!" << "2";
        // A non-integer number of steps is refused.
        QTest::newRow("min steps 2.5") << "edGSMinSteps" << "2.5"
                                       << "Überprüfen Sie die Eingabe für den Wert Minimaler Schritt!" << "4";
    }
    void strategyGammaAndRefusedValues()
    {
        QFETCH(QString, Field);
        QFETCH(QString, Text);
        QFETCH(QString, Message);
        QFETCH(QString, Refill);
        TStrategyParams P;
        TModNumber M;
        TStratOptionsForm F(nullptr, P, 1, M);
        F.Field(Field.toLatin1().constData())->setText(Text);
        auto Shown = AnswerNextBox();
        QVERIFY(!F.ReadFields());
        QCOMPARE(*Shown, Message);
        QCOMPARE(F.Field(Field.toLatin1().constData())->text(), Refill);
        // The refusal leaves NMGamma at 2.
        QCOMPARE(P.NMGamma, 2.0);
    }

    void strategyStandardAndPages()
    {
        TStrategyParams P;
        P.GSMinSteps = 9;
        P.GSMaxSteps = 12;
        P.GSFactor = 7;
        TModNumber M;
        // With 5 the MC page opens and GS fields are hidden; with 3 the GS page opens.
        TStratOptionsForm F(nullptr, P, 5, M);
        QCOMPARE(F.findChild<QTabWidget *>("pages")->currentWidget()->objectName(), QStringLiteral("pageMC"));
        QVERIFY(F.Field("edGSFactor")->isHidden());
        // StandardGS sets the GS fields to 4, 6 and 2 even while they are hidden.
        F.StandardGS();
        QVERIFY(F.ReadFields());
        QCOMPARE(P.GSMinSteps, int16_t(4));
        QCOMPARE(P.GSMaxSteps, int16_t(6));
        QCOMPARE(P.GSFactor, int32_t(2));
        TStratOptionsForm G(nullptr, P, 3, M);
        QCOMPARE(G.findChild<QTabWidget *>("pages")->currentWidget()->objectName(), QStringLiteral("pageGS"));
    }

    // Every page's tab is shown whole, none behind scroll arrows.
    void strategyTabsAllVisible()
    {
        TStrategyParams P;
        TModNumber M;
        TStratOptionsForm F(nullptr, P, 1, M);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTabBar *Bar = F.findChild<QTabWidget *>("pages")->tabBar();
        // Four tabs, the last one "Gauss-Seidel".
        QCOMPARE(Bar->count(), 4);
        QCOMPARE(Bar->tabText(3), QStringLiteral("Gauss-Seidel"));
        for (int i = 0; i < Bar->count(); ++i)
            QVERIFY2(Bar->rect().contains(Bar->tabRect(i)), qPrintable(Bar->tabText(i)));
        // The bar's scroll buttons are tool buttons; none may be visible.
        for (QToolButton *B : Bar->findChildren<QToolButton *>()) QVERIFY(!B->isVisible());
    }

    void modelNumberLimitsAndKeys()
    {
        TModNumberForm F(nullptr);
        // 150 comes back as 100 and 3 as 5, the limits of the two fields.
        F.SetValues(150, 0, 3);
        QCOMPARE(F.Base(), 100);
        QCOMPARE(F.Number(), 5);
        F.show();
        auto *Base = Child<QSpinBox>(F, "spnBase");
        QVERIFY(Base->isEnabled());
        // In mode 0 only the base field can be edited.
        QVERIFY(!Child<QSpinBox>(F, "spnNumber")->isEnabled());
        // Plus at 100 stays at 100; minus goes down to 99.
        QTest::keyClick(Base, Qt::Key_Plus);
        QCOMPARE(F.Base(), 100);
        QTest::keyClick(Base, Qt::Key_Minus);
        QCOMPARE(F.Base(), 99);
        Child<QRadioButton>(F, "rbNumber")->click();
        QCOMPARE(F.Mode(), 1);
        QVERIFY(Child<QSpinBox>(F, "spnNumber")->isEnabled());
        // Standard resets base 5, number 1000, mode 0.
        Child<QPushButton>(F, "btnStandard")->click();
        QCOMPARE(F.Base(), 5);
        QCOMPARE(F.Number(), 1000);
        QCOMPARE(F.Mode(), 0);

        uint16_t B = 7;
        uint8_t Mode = 1;
        // 2000000 is above the number limit and comes back as 1000000.
        int32_t Number = 2000000;
        bool Accepted = false;
        OnNextModal([](QWidget *W) {
            auto *S = W->findChild<QSpinBox *>("spnNumber");
            QTest::keyClick(S, Qt::Key_Return); // Enter presses OK
        });
        ShowModNumberDialog(nullptr, Accepted, B, Mode, Number);
        QVERIFY(Accepted);
        QCOMPARE(Number, 1000000);
        QCOMPARE(int(B), 7);
        QCOMPARE(int(Mode), 1);
    }

    void dimensionLimits()
    {
        int N = 2;
        bool Accepted = false;
        OnNextModal([](QWidget *W) {
            auto *S = W->findChild<QSpinBox *>("spnN");
            QCOMPARE(S->value(), 2);
            // The label states the range 2...250, so the typed 999 is held at 250.
            QCOMPARE(W->findChild<QLabel *>("lblRange")->text(), QStringLiteral("Wertebereich: n = 2...250"));
            S->selectAll();
            QTest::keyClicks(S, "999");
            QTest::keyClick(S, Qt::Key_Return);
        });
        ShowDimensionDialog(nullptr, Accepted, N);
        QVERIFY(Accepted);
        QCOMPARE(N, 250);

        // N = 1 is below the range and shows as 2; the plus step is dropped by Escape, so N stays
        // 1.
        N = 1;
        OnNextModal([](QWidget *W) {
            auto *S = W->findChild<QSpinBox *>("spnN");
            QCOMPARE(S->value(), 2);
            QTest::keyClick(S, Qt::Key_Plus);
            QTest::keyClick(S, Qt::Key_Escape);
        });
        ShowDimensionDialog(nullptr, Accepted, N);
        QVERIFY(!Accepted);
        QCOMPARE(N, 1);
    }
};

QTEST_MAIN(TestVortanDialogs)
#include "tst_VortanDialogs.moc"
