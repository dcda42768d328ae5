// Vector views with a scripted project window.
#include "vortan/fmOptiVektorForm.h"

#include "vortan/selkan/ExternSelkanOptimisationProject.h"
#include "shared/FlEditCo.h"
#include "support/ModalHelper.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Stands in for the project window: each callback from the form only bumps its counter, so tests
// can count the calls. The caption, the 1000 x 700 client size and the 30-pixel top reserve are
// fixed, and the placement checks below rely on these numbers.
class THost : public TOptiVektorHost {
public:
    TVortanProject P;
    // Each counter is raised by exactly one override; tests compare them before and after an
    // action to see whether the form called the host, and how often.
    int EditStart = 0, Passed = 0, GraphicShown = 0, Closed = 0;
    // Returned by RunWindowExists; externMueMin switches it to see how the view treats mue while a
    // run window exists.
    bool Running = false;
    TVortanProject &Project() override { return P; }
    QString ProjectCaption() const override { return QStringLiteral("Projekt 1"); }
    void EditStartVector() override { ++EditStart; }
    void PassBounds(uint8_t) override { ++Passed; }
    void ShowLastGraphicWindow() override { ++GraphicShown; }
    bool RunWindowExists() const override { return Running; }
    QSize MainClientSize() const override { return {1000, 700}; }
    int ClientTopReserve() const override { return 30; }
    void VectorViewClosed(TOptiVektorForm *) override { ++Closed; }
};

// Builds a two-variable project with both variables bounded to [0, 1] and F as objective. Every g
// and h slot is first set to "0", then the given lists fill slots from the first on. With G =
// {"x1-0.5", "0", "x2-0.4999995"}, g1 to g3 are set and all later g stay "0". FormulasValid is set
// before CompileFormulas.
void Make(TVortanProject &P, const std::string &F, std::vector<std::string> G = {}, std::vector<std::string> H = {})
{
    TVortanData &D = P.Data();
    D.N = 2;
    D.Formulas.F = F;
    for (auto &h : D.Formulas.H) h = "0";
    for (auto &g : D.Formulas.G) g = "0";
    for (size_t k = 0; k < G.size(); ++k) D.Formulas.G[k] = G[k];
    for (size_t k = 0; k < H.size(); ++k) D.Formulas.H[k] = H[k];
    D.XMin[0] = D.XMin[1] = 0;
    D.XMax[0] = D.XMax[1] = 1;
    D.FormulasValid = true;
    P.CompileFormulas();
}

// Evaluates X, hands the project's current bounds to the view, then gives the vector to it. A kind
// 1 view takes it as the evaluated start vector; any other kind takes it as a new best vector.
void Feed(TOptiVektorForm &V, TVortanProject &P, const double *X)
{
    TFxResult R;
    P.EvaluateFX(X, R);
    // Bounds go first, so the marks of the vector that follows are judged against the bounds set
    // just before, as in refreshLeavesTheActiveWindowAlone where XMax changes between feeds.
    V.BoundsChanged(P.Data().XMin.data(), P.Data().XMax.data());
    if (V.Kind() == 1) V.StartVectorEvaluated(X, R);
    else V.NewBestVector(X, R, false);
}

} // namespace

class TestOptiVektorForm : public QObject {
    Q_OBJECT
private slots:
    // Texts for values against the bounds 0 and 1. A "!" marks a value on, outside or very near a
    // bound: 0.000005 above the lower bound is marked and shown in exponent form, 0.00002 is not
    // marked. 0.999991 lies 0.000009 under the upper bound and is marked. NaN is marked after
    // whatever FltToStr gives for it with 5 digits.
    void valueMarks_data()
    {
        QTest::addColumn<double>("Value");
        QTest::addColumn<QString>("Text");
        QTest::newRow("on the lower bound") << 0.0 << "0!";
        QTest::newRow("0.000005 above") << 0.000005 << "5.00000E-6!";
        QTest::newRow("0.00002 above") << 0.00002 << "0.00002";
        QTest::newRow("inside") << 0.5 << "0.5";
        QTest::newRow("above upper") << 1.5 << "1.5!";
        QTest::newRow("near upper") << 0.999991 << "0.99999!";
        QTest::newRow("not a number") << std::nan("") << QString::fromStdString(FltToStr(std::nan(""), 5)) + "!";
    }
    void valueMarks()
    {
        QFETCH(double, Value);
        QFETCH(QString, Text);
        QCOMPARE(QString::fromStdString(OptiVektorValueText(Value, 0, 1)), Text);
    }

    // MueMinIsRed against a target of 40: red below the target and within a small margin above it
    // (40.0005), not red clearly above it (41).
    void mueMinColour_data()
    {
        QTest::addColumn<double>("Ist");
        QTest::addColumn<bool>("Red");
        QTest::newRow("39.9995") << 39.9995 << true;
        QTest::newRow("40.0005") << 40.0005 << true;
        QTest::newRow("41") << 41.0 << false;
        QTest::newRow("38") << 38.0 << true;
    }
    void mueMinColour()
    {
        QFETCH(double, Ist);
        QFETCH(bool, Red);
        QCOMPARE(MueMinIsRed(40, Ist), Red);
    }

    void placement()
    {
        // A start-vector view sits at the top right in 175 x 220. A best-vector view sits below it
        // at y 220, and its height of 450 equals 700 minus the 30 reserve minus the 220 above. In
        // a 100 x 300 client it moves to x 0 and keeps the 220 height.
        QCOMPARE(OptiVektorPlacement(1, {1000, 700}, 30), QRect(819, 0, 175, 220));
        QCOMPARE(OptiVektorPlacement(2, {1000, 700}, 30), QRect(819, 220, 175, 450));
        QCOMPARE(OptiVektorPlacement(2, {100, 300}, 30), QRect(0, 220, 175, 220));
    }

    // In a frame of its designed smallest size, 175 x 220, the view shows its tabs: "Details"
    // can be reached without resizing it; also with the extern project's second bottom line.
    void tabsShowAtTheSmallestSize()
    {
        // The same checks run for a formula project and for an extern project loaded from the test
        // data with FKR_Gauss.
        for (const bool Extern : {false, true}) {
            THost H;
            if (Extern)
                QCOMPARE(ExternSelkanLaden(H.P, BVK_TEST_DATA "/objective/viergelenk_bahn.skn", FKR_Gauss, false),
                         TExternLoadResult::Ok);
            else
                Make(H.P, "x1+x2");
            QMdiArea Area;
            Area.resize(1000, 700);
            auto *V = new TOptiVektorForm(H, 1);
            QMdiSubWindow *Frame = Area.addSubWindow(V);
            Area.show();
            QVERIFY(QTest::qWaitForWindowExposed(&Area));
            // Arrange takes its place from the host's client size and reserve, so the frame must
            // match placement kind 1.
            V->Arrange();
            QCOMPARE(Frame->geometry(), QRect(819, 0, 175, 220));
            // Nothing is squeezed: the title and "Ändern" fit beside each other.
            QVERIFY2(V->width() >= V->minimumSizeHint().width() && V->height() >= V->minimumSizeHint().height(),
                     qPrintable(QStringLiteral("%1 x %2").arg(V->minimumSizeHint().width()).arg(V->minimumSizeHint().height())));
            // Each tab rectangle is moved into frame coordinates, so the containment test compares
            // it with the frame's own size.
            QTabBar *Tabs = V->findChild<QTabWidget *>("tabs")->tabBar();
            for (int k = 0; k < 2; ++k) {
                const QRect Tab = Tabs->tabRect(k).translated(Tabs->mapTo(Frame, QPoint()));
                QVERIFY2(QRect(QPoint(), Frame->size()).contains(Tab),
                         qPrintable(QStringLiteral("tab %1 at %2, %3 in 175 x 220").arg(k).arg(Tab.x()).arg(Tab.bottom())));
            }
            QTest::mouseClick(Tabs, Qt::LeftButton, {}, Tabs->tabRect(1).center());
            QCOMPARE(Tabs->currentIndex(), 1);
            // No smaller than designed.
            Frame->resize(100, 100);
            QCOMPARE(Frame->size(), QSize(175, 220));
        }
    }

    void overviewAndDetails()
    {
        THost H;
        // h1 = x2*2 = 1 and f = x1+h1. g1 and g3 are set just around zero by the vector below, and
        // g2 is the constant "0".
        Make(H.P, "x1+h1", {"x1-0.5", "0", "x2-0.4999995"}, {"x2*2"});
        TOptiVektorForm V(H, 1);
        // x1 lies 0.0000011 above 0.5, so g1 is just positive.
        const double X[2] = {0.5000011, 0.5};
        Feed(V, H.P, X);
        QCOMPARE(V.windowTitle(), QStringLiteral("Projekt 1"));
        // RowText(row, column): row 1 is x1 and column 1 its label; row 2 column 2 is the value of
        // x2.
        QCOMPARE(V.RowText(1, 1), QStringLiteral("x1 ="));
        QCOMPARE(V.RowText(2, 2), QStringLiteral("0.5"));
        // f = 1.5000011 plus the penalty of g1: 0.0000011 * 1e21.
        QCOMPARE(V.FText(), QStringLiteral("1.10000E+15"));
        const QStringList D = V.DetailTexts();
        // g1 = 0.0000011 is violated, g3 = 0.0000005 is fulfilled, g2 ("0") is left out.
        QCOMPARE(D.mid(0, 3), (QStringList{"--- Restriktionen ---", "g1= 1.10000E-6!", "g3= 5.00000E-7"}));
        QCOMPARE(D.at(3), QStringLiteral("--- Hilfsfunktionen ---"));
        QCOMPARE(D.at(4), QStringLiteral("h1= 1"));
        QCOMPARE(D.at(5), QStringLiteral("--- ZF-Anteile ---"));
        // The ten lines are three restriction lines, two aux-function lines, and the header
        // followed by four objective-part lines, the last two being s2 and fs.
        QCOMPARE(D.size(), 10);
        QVERIFY(D.at(9).startsWith("fs= "));
        QVERIFY(D.at(8).startsWith("s2= "));
    }

    void batchRebuildsOnce()
    {
        THost H;
        Make(H.P, "x1+x2");
        TOptiVektorForm V(H, 2);
        const double X0[2] = {0.5, 0.5};
        Feed(V, H.P, X0);
        // The update timer started by the first Feed must have run out first, so Before is not
        // raised by it later.
        QTRY_VERIFY(!V.UpdateTimer().isActive());
        const int Before = V.RebuildCount();
        V.BatchBegin();
        for (int k = 1; k <= 5; ++k) {
            const double X[2] = {0.1 * k, 0.2};
            TFxResult R;
            H.P.EvaluateFX(X, R);
            V.NewBestVector(X, R, false);
        }
        // Inside a batch, none of the five new best vectors rebuilds the list.
        QCOMPARE(V.RebuildCount(), Before);
        QSignalSpy Spy(&V.UpdateTimer(), &QTimer::timeout);
        V.BatchEnd();
        // BatchEnd starts the update timer instead of rebuilding at once; its single timeout
        // rebuilds once.
        QVERIFY(V.UpdateTimer().isActive());
        QVERIFY(Spy.wait(1000));
        QCOMPARE(V.RebuildCount(), Before + 1);
        // The list shows the last vector of the batch: for k = 5, x1 = 0.1 * 5 = 0.5.
        QCOMPARE(V.RowText(1, 2), QStringLiteral("0.5"));
    }

    // Best vectors that keep arriving faster than the update timer runs (here every check of
    // QTRY, 50 ms) still reach the list: the timer is not pushed back by each of them.
    void steadyBestVectorsStillRefresh()
    {
        THost H;
        Make(H.P, "x1+x2");
        TOptiVektorForm V(H, 2);
        const double X0[2] = {0.5, 0.5};
        Feed(V, H.P, X0);
        QTRY_VERIFY(!V.UpdateTimer().isActive());
        const int Before = V.RebuildCount();
        int k = 0;
        // Each call sends one new best inside its own batch, with x1 growing by 0.001 per call so
        // every vector differs. It returns true once a rebuild has happened; QTRY keeps calling
        // it, so new bests keep coming while the timer runs.
        const auto NextBest = [&] {
            const double X[2] = {0.001 * ++k, 0.25};
            TFxResult R;
            H.P.EvaluateFX(X, R);
            V.BatchBegin();
            V.NewBestVector(X, R, false);
            V.BatchEnd();
            return V.RebuildCount() > Before;
        };
        QTRY_VERIFY_WITH_TIMEOUT(NextBest(), 3000);
        // x1 is no longer the 0.5 of the first feed, so one of the later vectors reached the list.
        QVERIFY(V.RowText(1, 2) != QStringLiteral("0.5"));
    }

    void changeButtonOnlyForX0()
    {
        THost H;
        Make(H.P, "x1");
        TOptiVektorForm A(H, 1), B(H, 2);
        // Only the start-vector view (kind 1) shows the change button; clicking it calls the
        // host's EditStartVector once.
        QVERIFY(!A.findChild<QPushButton *>("btnChange")->isHidden());
        QVERIFY(B.findChild<QPushButton *>("btnChange")->isHidden());
        A.findChild<QPushButton *>("btnChange")->click();
        QCOMPARE(H.EditStart, 1);
    }

    void editBounds()
    {
        THost H;
        Make(H.P, "x1");
        TOptiVektorForm V(H, 1);
        const double X[2] = {0.5, 0.5};
        Feed(V, H.P, X);
        // Cleared so that only EditBounds can set Modified again.
        H.P.Data().Modified = false;
        // The same values: nothing changes, the graphic window is still shown.
        OnNextModal([](QWidget *W) { W->findChild<QPushButton *>("btnOK")->click(); });
        // Edits the bounds of the second variable, which is why the dialog shows "x2".
        V.EditBounds(2);
        QCOMPARE(H.Passed, 0);
        QVERIFY(!H.P.Data().Modified);
        QCOMPARE(H.GraphicShown, 1);

        OnNextModal([](QWidget *W) {
            QCOMPARE(W->findChild<QLineEdit *>("edtName")->text(), QStringLiteral("x2"));
            W->findChild<QLineEdit *>("edtUpper")->setText("3");
            W->findChild<QPushButton *>("btnOK")->click();
        });
        V.EditBounds(2);
        QCOMPARE(H.Passed, 1);
        QVERIFY(H.P.Data().Modified);
        QCOMPARE(H.P.Data().XMax[1], 3.0);
        // The graphic window is shown after each confirmed dialog, whether the bounds changed or
        // not.
        QCOMPARE(H.GraphicShown, 2);
    }

    // A view whose row the user selected and then left refreshes behind the window in front
    // without taking the keyboard focus, and so without taking the activation from that window
    // (a graphic window stops its picture when it loses the activation).
    void refreshLeavesTheActiveWindowAlone()
    {
        THost H;
        Make(H.P, "x1");
        QMdiArea Area;
        Area.resize(1000, 700);
        auto *V = new TOptiVektorForm(H, 1);
        QMdiSubWindow *View = Area.addSubWindow(V);
        auto *Other = new QLineEdit;
        QMdiSubWindow *Front = Area.addSubWindow(Other);
        Area.show();
        Area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&Area));
        const double X[2] = {0.5, 0.5};
        Feed(*V, H.P, X);
        auto *Rows = V->findChild<QTreeWidget *>("lstVars");
        // Clicking the first row activates the view's subwindow and gives the keyboard focus to
        // its list.
        QTest::mouseClick(Rows->viewport(), Qt::LeftButton, {}, Rows->visualItemRect(Rows->topLevelItem(0)).center());
        QCOMPARE(Area.activeSubWindow(), View);
        QCOMPARE(QApplication::focusWidget(), Rows);
        QTest::mouseClick(Other, Qt::LeftButton);
        QCOMPARE(Area.activeSubWindow(), Front);
        QCOMPARE(QApplication::focusWidget(), Other);
        // New bounds and a new start vector, as a changed problem hands them on.
        H.P.Data().XMax[0] = 2;
        const double Y[2] = {0.25, 0.5};
        Feed(*V, H.P, Y);
        QCOMPARE(V->RowText(1, 2), QStringLiteral("0.25"));
        // The selected row stays current through the rebuild.
        QCOMPARE(Rows->currentItem(), Rows->topLevelItem(0));
        QCOMPARE(Area.activeSubWindow(), Front);
        QCOMPARE(QApplication::focusWidget(), Other);
    }

    // The inner scope destroys the view right after close; Closed must still be 1, so close and
    // destruction together tell the host only once.
    void closingTellsTheProjectOnce()
    {
        THost H;
        Make(H.P, "x1");
        {
            TOptiVektorForm V(H, 2);
            V.show();
            V.close();
        }
        QCOMPARE(H.Closed, 1);
    }

    void externMueMin()
    {
        THost H;
        QCOMPARE(ExternSelkanLaden(H.P, BVK_TEST_DATA "/objective/viergelenk_bahn.skn", FKR_Gauss, false), TExternLoadResult::Ok);
        // Prepare runs before the view is built; the vector fed below is the project's XStar.
        H.P.Prepare();
        TOptiVektorForm V(H, 2);
        TFxResult R;
        R.Valid = 1;
        R.Flags = 3;
        R.Value = 2;
        R.RawValue = 123.45;
        H.Running = true;
        V.NewBestVector(H.P.Data().XStar.data(), R, false);
        // While a run window exists, mue is left empty.
        QCOMPARE(V.MueText(), QString());
        H.Running = false;
        V.NewBestVector(H.P.Data().XStar.data(), R, false);
        // RawValue 123.45 is shown with one decimal as "123.5". Its colour follows the extern
        // project's target mue.
        QCOMPARE(V.MueText(), QStringLiteral("123.5"));
        QCOMPARE(V.MueRed(), H.P.Extern()->GetMueMinSoll() > 123.45);
        R.Valid = 0;
        V.NewBestVector(H.P.Data().XStar.data(), R, false);
        // An invalid result shows "[undefiniert]" for both mue and f.
        QCOMPARE(V.MueText(), QStringLiteral("[undefiniert]"));
        QCOMPARE(V.FText(), QStringLiteral("[undefiniert]"));
        QCOMPARE(V.RowText(1, 3), QString::fromStdString(H.P.Extern()->Name(0)));
        // The extern project's details start with the objective parts; no restriction or
        // aux-function section comes before them.
        QCOMPARE(V.DetailTexts().first(), QStringLiteral("--- ZF-Anteile ---"));
    }

    void screenshot()
    {
        THost H;
        // Bounds are widened after Make, so the start vector (-0.5, 0.3) lies on x1's lower bound
        // while the best vector (0.95, 0.25) lies inside.
        Make(H.P, "x1/4+(x1*(x1-2)+x2^2)^2+h1", {"x1+x2-1.2", "x2-x1-1"}, {"x1*x2"});
        H.P.Data().XMin[0] = -0.5;
        H.P.Data().XMax[0] = 2;
        H.P.Data().XMin[1] = -1.25;
        H.P.Data().XMax[1] = 1.25;
        QWidget Frame;
        auto *Lay = new QHBoxLayout(&Frame);
        auto *A = new TOptiVektorForm(H, 1);
        auto *B = new TOptiVektorForm(H, 2);
        Lay->addWidget(A);
        Lay->addWidget(B);
        Frame.resize(420, 330);
        const double X0[2] = {-0.5, 0.3}, XS[2] = {0.95, 0.25};
        Feed(*A, H.P, X0);
        Feed(*B, H.P, XS);
        // Rebuilds B's list at once, so the grab shows the fed vector without waiting for the
        // update timer.
        B->RefreshAll();
        B->findChild<QTabWidget *>("tabs")->setCurrentIndex(1);
        Frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Frame));
        QTemporaryDir Temp;
        // The picture goes to the docs folder only when BVK_DOCS_SCREENSHOTS is set; otherwise it
        // goes to a temporary directory that is removed afterwards.
        const QString Target = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                   ? QStringLiteral(BVK_TEST_DATA "/../../docs/vortanw-vectors.png")
                                   : Temp.filePath("vectors.png");
        QVERIFY(Frame.grab().save(Target, "PNG"));
    }
};

// Creates the QApplication and runs every private slot of the test class.
QTEST_MAIN(TestOptiVektorForm)
#include "tst_OptiVektorForm.moc"
