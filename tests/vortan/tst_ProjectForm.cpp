// Project windows and the run window offscreen, with the real factory behind the frame.
#include "shared/graphics/RulersWC.h"
#include "shared/ui/ProgrammSymbole.h"
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"
#include "support/VortanRunHelpers.h"

#include "shared/SafeFile.h"
#include "vortan/engine/VortanData.h"
#include "vortan/fmDimensionForm.h"
#include "vortan/fmEditBounds.h"
#include "vortan/fmFileOpenProgressForm.h"
#include "vortan/fmInputZFForm.h"
#include "vortan/fmIsoGrafForm.h"
#include "vortan/graphic/IsoGraph2D.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/fmOptiVektorForm.h"
#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmPrjSavErrForm.h"
#include "vortan/fmProjectForm.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/fmWinListForm.h"
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <future>
#include <fstream>
#include <thread>

#include <sys/stat.h>

namespace {

QPushButton *Button(const QObject *O, const char *Name)
{
    auto *B = O->findChild<QPushButton *>(QString::fromLatin1(Name));
    if (!B) qFatal("no button %s", Name);
    return B;
}

struct TProblem {
    std::string F;
    double Lo[2], Up[2], X0[2];
    std::string G1 = "0";
    std::string H1 = "0";
};

const TProblem Banana{"100*(x2-x1^2)^2+(1-x1)^2", {-2, -0.75}, {2, 3.25}, {0, 1.25}};

std::string WriteVtw(const TTempDir &Dir, const std::string &Name, const TProblem &P)
{
    TVortanData D;
    VortanDataInit(D);
    D.N = 2;
    D.Formulas.F = P.F;
    D.Formulas.G[0] = P.G1;
    D.Formulas.H[0] = P.H1;
    for (size_t i = 0; i < 2; ++i) {
        D.XMin[i] = P.Lo[i];
        D.XMax[i] = P.Up[i];
        D.X0[i] = D.XStar[i] = P.X0[i];
    }
    D.FormulasValid = true;
    VortanDataSetStart(D, D.X0.data(), TFxResult{});
    const std::string Path = Dir / Name;
    if (!VortanDataSave(D, Path)) qFatal("fixture not written");
    VortanDataDone(D);
    return Path;
}


// An auxiliary function that is 1 wherever it is evaluated, and slow: Terms times
// SIN(x1*x2+k)^2+COS(x1*x2+k)^2, divided by Terms.
std::string SlowOne(int Terms)
{
    std::string S = "(";
    for (int k = 1; k <= Terms; ++k) {
        if (k > 1) S += "+";
        const std::string A = "x1*x2+" + std::to_string(k);
        S += "SIN(" + A + ")^2+COS(" + A + ")^2";
    }
    return S + ")/" + std::to_string(Terms);
}

// A setting of the grid calculation for one test (quick refreshes, coarse passes); the returned
// guard puts the old value back.
auto IsoCalcSetting(const char *Key, int Value, int Default)
{
    TSKNPreferences &Prefs = SknPrefs();
    const int Old = Prefs.GetInteger("IsoCalc", Key, Default);
    Prefs.SetInteger("IsoCalc", Key, Value);
    return qScopeGuard([&Prefs, Key, Old] { Prefs.SetInteger("IsoCalc", Key, Old); });
}

// The picture has been computed to its end.
bool PictureFinished(TIsoGrafForm *G)
{
    return !G->CalcRunning() &&
           G->StatusText().startsWith(QStringLiteral("Berechnung der Isoflächengrafik ist abgeschlossen."));
}

} // namespace

class TestProjectForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TVortanMainForm> Main;
    TTempDir Dir;

    TVortanProjectForm *Open(const TProblem &P, const std::string &Name = "p.vtw")
    {
        if (!Main->OpenProject(QString::fromStdString(WriteVtw(Dir, Name, P)))) return nullptr;
        return qobject_cast<TVortanProjectForm *>(Main->Projects().last());
    }

private slots:
    void init()
    {
        Main = std::make_unique<TVortanMainForm>(SknPrefs());
        Main->SetProjectFactory(std::make_shared<TVortanProjectFactory>());
        Main->Settings = TVortanSettings{};
        Main->Settings.Animation = false;
        ResetStrategyParams();
        Main->show();
    }
    void cleanup()
    {
        TVortanProjectWindow::ClosingAll = true;
        Main.reset();
        TVortanProjectWindow::ClosingAll = false;
    }

    void newProjectCancelled_data()
    {
        QTest::addColumn<bool>("InDimension");
        QTest::newRow("dimension dialog") << true;
        QTest::newRow("problem dialog") << false;
    }
    void newProjectCancelled()
    {
        QFETCH(bool, InDimension);
        OnNextModalOf<TDimensionForm>([InDimension](TDimensionForm *F) {
            Button(F, InDimension ? "btnCancel" : "btnOK")->click();
        });
        if (!InDimension)
            OnNextModalOf<TInputZFForm>([](TInputZFForm *F) { Button(F, "btnCancel")->click(); });
        TVortanProjectWindow *P = Main->ProjectFactory().CreateFormulaProject(*Main, QString());
        QVERIFY(!P);
        for (QWidget *W : QApplication::allWidgets()) QVERIFY(!qobject_cast<TVortanProjectForm *>(W));
        QCOMPARE(Main->findChildren<TVortanProjectForm *>().size(), 0);
        QCOMPARE(Main->Projects().size(), 0);
    }

    void newProjectAccepted()
    {
        OnNextModalOf<TDimensionForm>([](TDimensionForm *F) { Button(F, "btnOK")->click(); });
        OnNextModalOf<TInputZFForm>([](TInputZFForm *F) {
            F->LoadExample(0);
            Button(F, "btnOK")->click();
        });
        std::unique_ptr<TVortanProjectWindow> P(Main->ProjectFactory().CreateFormulaProject(*Main, QString()));
        QVERIFY(P);
        QCOMPARE(P->Dimension(), 2);
        QCOMPARE(P->StateBits() & 5, 5); // compiled and modified
        QVERIFY(P->ProjectName().startsWith(QStringLiteral("Projekt ")));
        const TVortanData &D = P->Project()->Data();
        QCOMPARE(D.X0[0], (D.XMin[0] + D.XMax[0]) / 2);
    }

    void readErrorGivesNoWindow()
    {
        const std::string Path = Dir / "kaputt.vtw";
        std::ofstream(Path) << "[VORTAN-4.03]\r\nn1=zwei\r\n";
        TMessageAnswers M;
        QVERIFY(!Main->OpenProject(QString::fromStdString(Path)));
        QCOMPARE(M.Texts, QStringList{QStringLiteral("Fehler beim Lesen der VORTAN-Datei!")});
        QCOMPARE(Main->Projects().size(), 0);
    }

    // Whatever stands in place of a project file is reported with the read error, and the
    // "Datei wird geöffnet..." frame is gone before the box shows.
    void notAProjectFileIsReported_data()
    {
        QTest::addColumn<QString>("Kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("device") << QStringLiteral("device");
        QTest::newRow("foreign file") << QStringLiteral("file");
    }
    void notAProjectFileIsReported()
    {
        QFETCH(QString, Kind);
        const std::string Path = Dir / ("anstelle-" + Kind.toStdString() + ".vtw");
        if (Kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(Path.c_str(), 0600), 0);
        else if (Kind == QLatin1String("folder"))
            QVERIFY(std::filesystem::create_directory(Path));
        else if (Kind == QLatin1String("device"))
            std::filesystem::create_symlink("/dev/zero", Path);
        else
            std::ofstream(Path) << "Dies ist keine Aufgabe.\r\n";
        auto *Progress = Main->findChild<TFileOpenProgressForm *>();
        QVERIFY(Progress);
        QStringList Texts;
        int FrameShownUnderBox = 0;
        QTimer Answer;
        connect(&Answer, &QTimer::timeout, [&] {
            if (auto *B = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Texts << B->text();
                if (Progress->isVisible()) ++FrameShownUnderBox;
                B->accept();
            }
        });
        Answer.start(20);
        QVERIFY(!Main->OpenProject(QString::fromStdString(Path)));
        QCOMPARE(Texts, QStringList{QStringLiteral("Fehler beim Lesen der VORTAN-Datei!")});
        QCOMPARE(FrameShownUnderBox, 0);
        QVERIFY(!Progress->isVisible());
        QCOMPARE(Main->Projects().size(), 0);
    }

    // A project whose objective is refused for the parser's nesting limit (one sum of 10,000
    // terms) is not read, and the message names the limit.
    void objectiveBeyondTheNestingLimitIsNamed()
    {
        const std::string Path = Dir / "flach.vtw";
        {
            std::string F = "x1*x2";
            for (int k = 1; k < 10000; ++k) F += "+x1*x2";
            std::ofstream(Path, std::ios::binary) << "[VORTAN-4.01]\r\nn1=2\r\nn2=0\r\nn3=0\r\nf=" << F
                                                  << "\r\nx1min=-1\r\nx2min=-1\r\nx1max=1\r\nx2max=1\r\n"
                                                     "x1st=0\r\nx2st=0\r\n";
        }
        TMessageAnswers M;
        QVERIFY(!Main->OpenProject(QString::fromStdString(Path)));
        QCOMPARE(M.Texts, QStringList{QStringLiteral("Fehler beim Lesen der VORTAN-Datei!\r\n\r\nDie Zielfunktion ist "
                                                     "zu tief geschachtelt: erlaubt sind höchstens 5000 Ebenen, und in "
                                                     "einer Summe kommt mit jedem weiteren Glied eine Ebene hinzu. "
                                                     "Abhilfe: die Glieder zu wenigen geklammerten Teilsummen "
                                                     "zusammenfassen, etwa (a+b+c)+(d+e+f) statt a+b+c+d+e+f.")});
        QCOMPARE(Main->Projects().size(), 0);
    }

    // A project whose formula does not compile is not read, and the message names the formula under
    // the read error, so the user knows where to look in the file.
    void faultyFormulaIsNamed()
    {
        const struct {
            const char *Formulas;
            QString Detail;
        } Cases[] = {
            {"n2=0\r\nn3=0\r\nf=x1+\r\n", QStringLiteral("Die Zielfunktion ist fehlerhaft")},
            {"n2=3\r\nn3=0\r\nf=h3\r\nh1=x1\r\nh2=0\r\nh3=SIN(x3)\r\n",
             QStringLiteral("Die Hilfsfunktion h3 ist fehlerhaft")},
            {"n2=0\r\nn3=1\r\nf=x1\r\ng1=(x1-x2\r\n", QStringLiteral("Die Restriktion g1 ist fehlerhaft")},
        };
        for (const auto &C : Cases) {
            const std::string Path = Dir / "formelfehler.vtw";
            std::ofstream(Path, std::ios::binary) << "[VORTAN-4.01]\r\nn1=2\r\n" << C.Formulas
                                                  << "x1min=-1\r\nx2min=-1\r\nx1max=1\r\nx2max=1\r\n"
                                                     "x1st=0\r\nx2st=0\r\n";
            TMessageAnswers M;
            QVERIFY(!Main->OpenProject(QString::fromStdString(Path)));
            QCOMPARE(M.Texts, QStringList{QStringLiteral("Fehler beim Lesen der VORTAN-Datei!\r\n\r\n") + C.Detail +
                                          QStringLiteral(" (Schreibweise, Klammern oder ein unbekannter Name).")});
            QCOMPARE(Main->Projects().size(), 0);
        }
    }

    // The allocator keeps what a closed project freed; the frame hands it back once the project's
    // windows are gone.
    void closingAProjectGivesItsMemoryBack()
    {
        QVERIFY(Open(Banana));
        QCOMPARE(Main->MemoryReleases(), 0);
        Main->Action("aFileClose")->trigger();
        QTRY_COMPARE(Main->MemoryReleases(), 1);
        QCOMPARE(Main->Projects().size(), 0);
    }

    void openEditSaveReadBack()
    {
        TProblem P = Banana;
        P.G1 = "x1-1";
        TVortanProjectForm *F = Open(P);
        QVERIFY(F);
        QCOMPARE(F->ChildWindows().size(), 3);
        QVERIFY(F->X0View() && F->XOptView() && F->LastGraphicWindow());
        const QString S = F->Summary();
        QVERIFY(S.startsWith(QStringLiteral("n= 2\nf= 100*(x2-x1^2)^2+(1-x1)^2\ng1= x1-1\n")));
        QVERIFY(S.contains(QStringLiteral("x1= -2 \u2026 2")));
        QCOMPARE(F->StateBits() & 4, 0);
        const double X[2] = {0.5, 0.5};
        F->SetStartVector(X);
        QCOMPARE(F->StateBits() & 4, 4);
        // F(0.5, 0.5) = 100 * 0.0625 + 0.25
        QCOMPARE(F->Project()->Data().Start.Value, 6.5);
        QVERIFY(F->Save());
        QCOMPARE(F->StateBits() & 4, 0);
        TVortanData D;
        VortanDataInit(D);
        int16_t Version = 0;
        bool Ok = false;
        VortanDataLoad(D, F->FileName().toStdString(), Version, Ok);
        QVERIFY(Ok);
        QCOMPARE(D.X0[0], 0.5);
        QCOMPARE(D.Formulas.G[0], std::string("x1-1"));
        VortanDataDone(D);
    }

    // A new objective from the problem dialog ends as the picture of the new objective, also
    // when the focus leaves the graphic window and comes back while it is computed.
    void problemDialogGivesThePictureOfTheNewObjective()
    {
        // Quick passes: the picture is finished within a few ticks.
        const auto Restore = IsoCalcSetting("RefreshTimer", 20, 500);
        TVortanProjectForm *F = Open({"x1^2+x2^2", {-1, -1}, {1, 1}, {0.5, 0.5}});
        QVERIFY(F);
        TIsoGrafForm *G = F->LastGraphicWindow();
        const auto Done = [G] { return PictureFinished(G); };
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 20000);
        OnNextModalOf<TInputZFForm>([](TInputZFForm *Z) {
            Z->findChild<QPlainTextEdit *>(QStringLiteral("memF"))->setPlainText(QStringLiteral("(x1-0.5)^2+x2^2"));
            Button(Z, "btnOK")->click();
        });
        F->EditProblem();
        QMdiArea *Area = Main->MdiArea();
        Area->setActiveSubWindow(FrameOfChild(F->X0View()));
        Area->setActiveSubWindow(FrameOfChild(G));
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 20000);
        // The grid's cells against (x1 - 0.5)^2 + x2^2, the grid's step being 2 / 242.
        const double Step = 2.0 / 242;
        for (const auto &[I, J] : {std::pair{0, 0}, {181, 121}, {242, 242}, {60, 200}}) {
            const double X = -1 + I * Step, Y = -1 + J * Step;
            double V = 0;
            uint16_t Flags = 0;
            QVERIFY(IsoArrayValueAt(G->Grid(), V, Flags, X, Y));
            QCOMPARE(Flags & 3, 3);
            QVERIFY2(std::fabs(V - ((X - 0.5) * (X - 0.5) + Y * Y)) < 1e-9, qPrintable(QString::number(V)));
        }
    }

    // A picture the problem dialog interrupted is computed to its end once the dialog has closed,
    // whatever the answer, while the graphic window stays the active one.
    void problemDialogLeavesNoPictureStopped_data()
    {
        QTest::addColumn<bool>("Escape"); // else "Abbruch"
        QTest::addColumn<bool>("Dimension");
        QTest::newRow("Escape") << true << false;
        QTest::newRow("Abbruch") << false << false;
        QTest::newRow("new dimension, Abbruch") << false << true;
    }
    void problemDialogLeavesNoPictureStopped()
    {
        QFETCH(bool, Escape);
        QFETCH(bool, Dimension);
        const auto Refresh = IsoCalcSetting("RefreshTimer", 20, 500);
        const auto Start = IsoCalcSetting("StartResVTW", 1, 3);
        const auto Final = IsoCalcSetting("AutoResVTW", 1, 4);
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        TIsoGrafForm *G = F->LastGraphicWindow();
        const auto Done = [G] { return PictureFinished(G); };
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 20000);
        QMdiArea *Area = Main->MdiArea();
        Area->setActiveSubWindow(FrameOfChild(G));
        // An objective slow enough that the dialog finds the pass under way.
        G->SetFxMethod(true, [](const double *X, TFxResult &R) {
            QThread::usleep(500);
            R.Value = X[0] + 2 * X[1];
            R.Flags = 3;
            R.Valid = 1;
        });
        QTRY_VERIFY(G->Calc().Progress().Running);
        const int Starts = G->CalcStarts();
        TMessageAnswers M;
        OnNextModalOf<TInputZFForm>([Escape](TInputZFForm *Z) {
            if (Escape) QTest::keyClick(Z, Qt::Key_Escape);
            else Button(Z, "btnCancel")->click();
        });
        if (Dimension) {
            F->SetDimension(3);
            QCOMPARE(F->Dimension(), 2);
        } else {
            F->EditProblem();
        }
        QCOMPARE(Area->activeSubWindow(), FrameOfChild(G));
        QCOMPARE(G->CalcStarts(), Starts + 1);
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 20000);
        // The first 27 x 27 block holds the value at its middle cell, 13 steps of 4 / 242 from the
        // lower left corner of the bounds: x + 2 y = -2 + 2 * -0.75 + 3 * 52 / 242.
        double V = 0;
        uint16_t Flags = 0;
        QVERIFY(IsoArrayValueAt(G->Grid(), V, Flags, -2, -0.75));
        QCOMPARE(Flags & 3, 3);
        QCOMPARE(V, -3.5 + 156.0 / 242);
    }

    // The user clicks a row of the X0 view, starts the picture in the graphic window and changes
    // the objective while it is computed: the view, refreshed with the new objective, leaves the
    // activation with the graphic window, which computes the picture of the new objective to its
    // end.
    void problemDialogAfterAClickInTheX0View()
    {
        const auto Restore = IsoCalcSetting("RefreshTimer", 20, 500);
        TVortanProjectForm *F = Open({"x1+2*x2+h1", {-1, -1}, {1, 1}, {0.5, 0.5}, "0", SlowOne(200)});
        QVERIFY(F);
        TIsoGrafForm *G = F->LastGraphicWindow();
        const auto Done = [G] { return PictureFinished(G); };
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 60000);
        QMdiArea *Area = Main->MdiArea();
        Main->activateWindow();
        QTRY_VERIFY(Main->isActiveWindow());
        TOptiVektorForm *X0 = F->X0View();
        auto *Rows = X0->findChild<QTreeWidget *>(QStringLiteral("lstVars"));
        QTest::mouseClick(Rows->viewport(), Qt::LeftButton, {}, Rows->visualItemRect(Rows->topLevelItem(0)).center());
        QCOMPARE(Area->activeSubWindow(), FrameOfChild(X0));
        QTest::mouseClick(G->findChild<QToolBar *>()->widgetForAction(G->ActionStart()), Qt::LeftButton);
        QCOMPARE(Area->activeSubWindow(), FrameOfChild(G));
        QVERIFY(G->ActionStop()->isEnabled());
        OnNextModalOf<TInputZFForm>([](TInputZFForm *Z) {
            Z->findChild<QPlainTextEdit *>(QStringLiteral("memF"))->setPlainText(QStringLiteral("(x1-0.5)^2+x2^2+h1"));
            Button(Z, "btnOK")->click();
        });
        Main->Action("aInputZF")->trigger();
        // The window manager hands the activation back to the frame once the dialog has gone.
        Main->activateWindow();
        QTRY_VERIFY(Main->isActiveWindow());
        // F(X0) = 0 + 0.25 + 1 once the view has taken the new objective.
        QTRY_COMPARE(X0->FText(), QStringLiteral("1.25"));
        QCOMPARE(Area->activeSubWindow(), FrameOfChild(G));
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 60000);
        const double Step = 2.0 / 242;
        for (const auto &[I, J] : {std::pair{0, 0}, {181, 121}, {242, 242}, {60, 200}}) {
            const double X = -1 + I * Step, Y = -1 + J * Step;
            double V = 0;
            uint16_t Flags = 0;
            QVERIFY(IsoArrayValueAt(G->Grid(), V, Flags, X, Y));
            QCOMPARE(Flags & 3, 3);
            QVERIFY2(std::fabs(V - ((X - 0.5) * (X - 0.5) + Y * Y + 1)) < 1e-9, qPrintable(QString::number(V)));
        }
    }

    // A bound changed through the X0 view while the picture is computed: the finished picture
    // is the one of the new range, and its readout reads the objective under the mouse.
    void boundsDialogDuringTheCalculation()
    {
        const auto Restore = IsoCalcSetting("RefreshTimer", 20, 500);
        TVortanProjectForm *F = Open({"x1+2*x2+h1", {-1, -1}, {1, 1}, {0.25, 0.5}, "0", SlowOne(100)});
        QVERIFY(F);
        TIsoGrafForm *G = F->LastGraphicWindow();
        const auto Done = [G] { return PictureFinished(G); };
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 60000);
        Main->activateWindow();
        QTRY_VERIFY(Main->isActiveWindow());
        Main->MdiArea()->setActiveSubWindow(FrameOfChild(G));
        G->ActionStart()->trigger();
        QVERIFY(G->ActionStop()->isEnabled());
        OnNextModalOf<TEditBoundsForm>([](TEditBoundsForm *B) {
            B->findChild<QLineEdit *>(QStringLiteral("edtUpper"))->setText(QStringLiteral("0.5"));
            Button(B, "btnOK")->click();
        });
        auto *Rows = F->X0View()->findChild<QTreeWidget *>(QStringLiteral("lstVars"));
        const QPoint Row = Rows->visualItemRect(Rows->topLevelItem(0)).center();
        QTest::mouseClick(Rows->viewport(), Qt::LeftButton, {}, Row);
        QTest::mouseDClick(Rows->viewport(), Qt::LeftButton, {}, Row);
        QCOMPARE(G->AxisConfig().XMax, 0.5);
        QTRY_VERIFY_WITH_TIMEOUT(Done(), 60000);
        QStringList Spans;
        for (const TRulerWC *R : G->findChildren<TRulerWC *>())
            Spans << QStringLiteral("%1 %2").arg(R->LeftValue()).arg(R->RightValue());
        Spans.sort();
        QCOMPARE(Spans, QStringList({QStringLiteral("-1 0.5"), QStringLiteral("-1 1")}));
        // The readout at points of the new range against x1 + 2 x2 + 1.
        QWidget *Plot = G->Plot2D();
        for (const auto &[X, Y] : {std::pair{0.4, 0.9}, {-0.9, -0.9}, {0.25, 0.5}, {-0.3, 0.2}}) {
            const QPoint At(int(std::lround((X + 1) / 1.5 * (Plot->width() - 1))),
                            int(std::lround((1 - Y) / 2 * (Plot->height() - 1))));
            QTest::mouseMove(Plot, At);
            QTRY_VERIFY(G->Readout().Valid && G->Readout().FDefined);
            const TIsoReadout R = G->Readout();
            QVERIFY2(std::fabs(R.X - X) <= 1.5 / 242 && std::fabs(R.Y - Y) <= 2.0 / 242,
                     qPrintable(QStringLiteral("%1, %2").arg(R.X).arg(R.Y)));
            QVERIFY2(std::fabs(R.F - (R.X + 2 * R.Y + 1)) < 1e-9,
                     qPrintable(QStringLiteral("F(%1, %2) = %3").arg(R.X).arg(R.Y).arg(R.F)));
        }
    }

    // An upper bound of x1 changed to 5 shows in the project window's summary as the project
    // holds it: with "Schranken ändern" in either vector view, or in the problem dialog.
    void changedBoundReachesTheSummary_data()
    {
        QTest::addColumn<int>("View"); // 1 X0, 2 X*, 0 the problem dialog
        QTest::newRow("X0 view") << 1;
        QTest::newRow("X* view") << 2;
        QTest::newRow("problem dialog") << 0;
    }
    void changedBoundReachesTheSummary()
    {
        QFETCH(int, View);
        TVortanProjectForm *F = Open({"x1^2+x2^2", {-6, -6}, {6, 6}, {0.5, 0.5}});
        QVERIFY(F);
        auto *Memo = F->findChild<QPlainTextEdit *>();
        QVERIFY(Memo);
        QCOMPARE(Memo->toPlainText(), QStringLiteral("n= 2\nf= x1^2+x2^2\nx1= -6 \u2026 6\nx2= -6 \u2026 6"));
        if (View == 0) {
            OnNextModalOf<TInputZFForm>([](TInputZFForm *Z) {
                Z->Upper[0] = 5;
                Button(Z, "btnOK")->click();
            });
            F->EditProblem();
        } else {
            TOptiVektorForm *V = View == 1 ? F->X0View() : F->XOptView();
            QVERIFY(V);
            OnNextModalOf<TEditBoundsForm>([](TEditBoundsForm *B) {
                B->findChild<QLineEdit *>(QStringLiteral("edtUpper"))->setText(QStringLiteral("5"));
                Button(B, "btnOK")->click();
            });
            auto *Rows = V->findChild<QTreeWidget *>(QStringLiteral("lstVars"));
            const QPoint Row = Rows->visualItemRect(Rows->topLevelItem(0)).center();
            QTest::mouseClick(Rows->viewport(), Qt::LeftButton, {}, Row);
            QTest::mouseDClick(Rows->viewport(), Qt::LeftButton, {}, Row);
        }
        QCOMPARE(F->Project()->Data().XMax[0], 5.0);
        QCOMPARE(Memo->toPlainText(), QStringLiteral("n= 2\nf= x1^2+x2^2\nx1= -6 \u2026 5\nx2= -6 \u2026 6"));
    }

    void saveProposesProjectName()
    {
        OnNextModalOf<TDimensionForm>([](TDimensionForm *F) { Button(F, "btnOK")->click(); });
        OnNextModalOf<TInputZFForm>([](TInputZFForm *F) {
            F->LoadExample(0);
            Button(F, "btnOK")->click();
        });
        std::unique_ptr<TVortanProjectWindow> W(Main->ProjectFactory().CreateFormulaProject(*Main, QString()));
        auto *F = qobject_cast<TVortanProjectForm *>(W.get());
        QVERIFY(F);
        QString Title, Proposed;
        F->AskSaveName = [&](const QString &T, const QString &P) {
            Title = T;
            Proposed = P;
            return QString();
        };
        QVERIFY(!F->Save());
        QCOMPARE(Title, QStringLiteral("VORTAN-Datei speichern"));
        QCOMPARE(Proposed, F->ProjectName() + QStringLiteral(".vtw"));
        QVERIFY(!F->SaveAs());
        QCOMPARE(Title, QStringLiteral("VORTAN-Datei speichern unter"));
        QCOMPARE(F->StateBits() & 4, 4);
    }

    void saveErrorAnswers_data()
    {
        QTest::addColumn<QString>("Answers"); // buttons in order
        QTest::addColumn<int>("Asked");
        QTest::newRow("Abbrechen") << "btnAbbrechen" << 1;
        QTest::newRow("Ignorieren") << "btnIgnorieren" << 1;
        QTest::newRow("Wiederholen, then Abbrechen") << "btnWiederholen,btnAbbrechen" << 2;
    }
    void saveErrorAnswers()
    {
        QFETCH(QString, Answers);
        QFETCH(int, Asked);
        TVortanProjectForm *F = Open(Banana, "rosen10.vtw");
        QVERIFY(F);
        const QString Old = F->FileName();
        const double X[2] = {0.25, 0.5};
        F->SetStartVector(X);
        // A folder below a plain file cannot exist, whoever runs the test.
        const QString Bad = QString::fromStdString(Dir / "rosen10.vtw") + QStringLiteral("/neu.vtw");
        F->AskSaveName = [Bad](const QString &, const QString &) { return Bad; };
        auto Left = std::make_shared<QStringList>(Answers.split(QLatin1Char(',')));
        auto Count = std::make_shared<int>(0);
        auto Answer = std::make_shared<std::function<void()>>();
        // The box names the project as the status bar does.
        auto Captions = std::make_shared<QStringList>();
        QCOMPARE(Main->StatusPanel(0)->text(), QStringLiteral("rosen10.vtw"));
        *Answer = [Left, Count, Answer, Captions] {
            OnNextModalOf<TPrjSavErrForm>([Left, Count, Answer, Captions](TPrjSavErrForm *D) {
                *Captions << D->windowTitle();
                ++*Count;
                const QString B = Left->takeFirst();
                if (!Left->isEmpty()) (*Answer)();
                Button(D, B.toLatin1().constData())->click();
            });
        };
        (*Answer)();
        QVERIFY(!F->SaveAs());
        QCOMPARE(*Count, Asked);
        for (const QString &C : *Captions) QCOMPARE(C, QStringLiteral("rosen10.vtw"));
        QVERIFY(!QFileInfo::exists(Bad));
        // Not saved: still modified under its old name, and closing still asks.
        QCOMPARE(F->StateBits() & 4, 4);
        QCOMPARE(F->FileName(), Old);
        bool Asks = false;
        OnNextModalOf<TPrjCloseForm1>([&Asks](TPrjCloseForm1 *D) {
            Asks = true;
            D->reject();
        });
        QVERIFY(!F->CloseQuery());
        QVERIFY(Asks);
        *Answer = nullptr;
    }

    // A write-protected project file is not replaced: saving asks the save-error question and
    // the file stays as it was. The protection binds only a user without root rights, so as root
    // the test runs once more as such a user.
    void savingAWriteProtectedProjectAsksTheSaveErrorQuestion()
    {
        if (!FileModesBind()) {
            TTempDir T;
            QVERIFY(RerunUnprivileged(T.Path, "savingAWriteProtectedProjectAsksTheSaveErrorQuestion"));
            return;
        }
        TVortanProjectForm *F = Open(Banana, "fest.vtw");
        QVERIFY(F);
        const std::string Path = F->FileName().toStdString();
        std::string Alt;
        QVERIFY(ReadFileBytes(Path, Alt));
        QCOMPARE(::chmod(Path.c_str(), 0444), 0);
        const double X[2] = {0.25, 0.5};
        F->SetStartVector(X);
        QString Zeile1, Titel;
        OnNextModalOf<TPrjSavErrForm>([&](TPrjSavErrForm *D) {
            Titel = D->windowTitle();
            Zeile1 = D->findChild<QLabel *>(QStringLiteral("lblZeile1"))->text();
            Button(D, "btnAbbrechen")->click();
        });
        QVERIFY(!F->Save());
        QCOMPARE(Titel, QStringLiteral("fest.vtw"));
        QCOMPARE(Zeile1, QStringLiteral("Das Projekt konnte nicht korrekt gespeichert werden."));
        std::string Jetzt;
        QVERIFY(ReadFileBytes(Path, Jetzt));
        QVERIFY(Jetzt == Alt);
        struct stat St {};
        QCOMPARE(::stat(Path.c_str(), &St), 0);
        QCOMPARE(St.st_mode & 07777, 0444u);
        QCOMPARE(F->StateBits() & 4, 4);
    }

    void closeQuestion_data()
    {
        QTest::addColumn<QString>("Choice");
        QTest::addColumn<QString>("SaveName"); // "" cancels the save dialog
        QTest::addColumn<bool>("Closes");
        QTest::addColumn<bool>("Written");
        QTest::newRow("cancel") << "" << "" << false << false;
        QTest::newRow("don't save") << "rbNichtSpeichern" << "" << true << false;
        QTest::newRow("save") << "rbSpeichern" << "" << true << true;
        QTest::newRow("save as") << "rbSpeichernUnter" << "anders.vtw" << true << true;
        QTest::newRow("save as, dialog cancelled") << "rbSpeichernUnter" << "" << false << false;
    }
    void closeQuestion()
    {
        QFETCH(QString, Choice);
        QFETCH(QString, SaveName);
        QFETCH(bool, Closes);
        QFETCH(bool, Written);
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        const QString File = F->FileName();
        const QDateTime Before = QFileInfo(File).lastModified();
        const double X[2] = {0.25, 0.5};
        F->SetStartVector(X);
        const QString Target = SaveName.isEmpty() ? QString() : QString::fromStdString(Dir / SaveName.toStdString());
        F->AskSaveName = [Target](const QString &, const QString &) { return Target; };
        OnNextModalOf<TPrjCloseForm1>([Choice](TPrjCloseForm1 *D) {
            if (Choice.isEmpty()) {
                D->reject();
                return;
            }
            D->findChild<QRadioButton *>(Choice)->setChecked(true);
            Button(D, "btnOk")->click();
        });
        QCOMPARE(F->CloseQuery(), Closes);
        const bool Changed = SaveName.isEmpty() ? QFileInfo(File).lastModified() != Before || false
                                                : QFileInfo::exists(Target);
        if (SaveName.isEmpty() && Written) {
            TVortanData D;
            VortanDataInit(D);
            int16_t V;
            bool Ok;
            VortanDataLoad(D, File.toStdString(), V, Ok);
            QVERIFY(Ok);
            QCOMPARE(D.X0[0], 0.25);
            VortanDataDone(D);
        } else {
            QCOMPARE(Changed, Written);
        }
        // Closing the window closes its views and graphic windows.
        if (Closes) QTRY_COMPARE(F->ChildWindows().size(), 0);
        else QCOMPARE(F->ChildWindows().size(), 3);
    }

    void nelderMeadReachesBananaMinimum()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        Main->Settings.Strategie = stNelderMead;
        TMessageAnswers M;
        F->RunOptimisation();
        QCOMPARE(F->LastRunResult(), orFinished);
        const TVortanData &D = F->Project()->Data();
        QVERIFY2(std::fabs(D.XStar[0] - 1) < 1e-3 && std::fabs(D.XStar[1] - 1) < 1e-3,
                 qPrintable(QStringLiteral("%1 %2").arg(D.XStar[0]).arg(D.XStar[1])));
        QVERIFY(D.Best.Value < 1e-6);
        QVERIFY(D.BestValues > 0 && D.FCalls > D.BestValues);
        QCOMPARE(F->BestCount(), D.BestValues);
        QVERIFY(M.Texts.isEmpty());
        QVERIFY(!TOptiRunForm::Current());
        // Back to the start vector.
        F->UndoRun();
        QCOMPARE(D.XStar[0], 0.0);
        QCOMPARE(D.FCalls, 0);
    }

    void otherStrategiesImprove_data()
    {
        QTest::addColumn<int>("Strategy");
        QTest::newRow("Monte Carlo") << int(stMonteCarlo);
        QTest::newRow("Gauss-Seidel") << int(stGaussSeidel);
        QTest::newRow("Hooke-Jeeves") << int(stHookeJeeves);
        QTest::newRow("Monte Carlo-Quick") << int(stMonteCarloQuick);
    }
    void otherStrategiesImprove()
    {
        QFETCH(int, Strategy);
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        Main->Settings.Strategie = Strategy;
        TMessageAnswers M;
        F->RunOptimisation();
        const TVortanData &D = F->Project()->Data();
        // F(0, 1.25) = 156.25 + 1
        QCOMPARE(D.Start.Value, 157.25);
        QVERIFY2(D.Best.Value < 10, qPrintable(QString::number(D.Best.Value)));
    }

    void concaveFormulaIsMaximised()
    {
        const TProblem Top{"5-(x1-0.3)^2-(x2+0.2)^2", {-1, -1}, {1, 1}, {-0.9, 0.9}};
        TVortanProjectForm *F = Open(Top);
        QVERIFY(F);
        F->SetMaximizing(true);
        QVERIFY(F->Maximizing());
        TMessageAnswers M;
        F->RunOptimisation();
        const TVortanData &D = F->Project()->Data();
        QVERIFY(std::fabs(D.XStar[0] - 0.3) < 1e-3 && std::fabs(D.XStar[1] + 0.2) < 1e-3);
        // Stored in the project's sign.
        QVERIFY(std::fabs(D.Best.Value - 5) < 1e-6);
    }

    void exceptionEndsRunWithMessage()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        UseEndlessRun(*Main);
        OnNextModalOf<TOptiRunForm>([](TOptiRunForm *R) {
            R->Adaptor().EvalCounted = [] { throw std::runtime_error("Speicher erschöpft"); };
        });
        TMessageAnswers M;
        F->RunOptimisation();
        QCOMPARE(F->LastRunResult(), orException);
        QCOMPARE(M.Texts, QStringList{QStringLiteral("Die Optimierung wurde durch einen Fehler abgebrochen:\r\nSpeicher erschöpft")});
        QVERIFY(!TOptiRunForm::Current());
    }

    // The run holds the project while it computes; while it takes events, a graphic's workers
    // on other threads may evaluate the project.
    void runLetsOtherThreadsInWhileTakingEvents()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        UseEndlessRun(*Main);
        TVortanProject &P = F->RunProject();
        int FreeWhileTakingEvents = -1;
        OnNextModalOf<TOptiRunForm>([&](TOptiRunForm *R) {
            QTimer::singleShot(0, R, [&, R] {
                FreeWhileTakingEvents = std::async(std::launch::async, [&P] {
                                            if (!P.Lock().try_lock()) return 0;
                                            P.Lock().unlock();
                                            return 1;
                                        }).get();
                R->ButtonStopp()->click();
            });
        });
        F->RunOptimisation();
        QCOMPARE(F->LastRunResult(), orStopped);
        QCOMPARE(FreeWhileTakingEvents, 1);
    }

    // A client on a bus asks one question after the other and waits for each answer; its
    // connection's thread hands each question to the window as a queued call. During a run the
    // questions are answered between the run's rounds of events (ten a second), not one per round.
    void queuedCallsAnsweredBetweenRoundsOfEvents()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        UseEndlessRun(*Main);
        constexpr int Questions = 20;
        std::atomic<int> Rounds{0};
        int RoundsAsking = -1, Answered = 0;
        std::thread Client;
        const auto Counter = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                                     this, [&Rounds] { ++Rounds; });
        OnNextModalOf<TOptiRunForm>([&](TOptiRunForm *R) {
            const auto Count = R->Adaptor().EvalCounted;
            // The client starts asking from inside the run.
            R->Adaptor().EvalCounted = [&, R, Count] {
                Count();
                if (Client.joinable()) return;
                Client = std::thread([&, R, Stopp = R->ButtonStopp()] {
                    const int From = Rounds;
                    for (int i = 0; i < Questions; ++i)
                        QMetaObject::invokeMethod(R, [&Answered] { ++Answered; }, Qt::BlockingQueuedConnection);
                    RoundsAsking = Rounds - From;
                    QMetaObject::invokeMethod(Stopp, &QPushButton::click, Qt::QueuedConnection);
                });
            };
        });
        F->RunOptimisation();
        if (Client.joinable()) Client.join();
        disconnect(Counter);
        QCOMPARE(F->LastRunResult(), orStopped);
        QCOMPARE(Answered, Questions);
        QVERIFY2(RoundsAsking >= 0 && RoundsAsking < Questions / 2, qPrintable(QString::number(RoundsAsking)));
    }

    void pauseContinueStop()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        UseEndlessRun(*Main);
        struct TSeen {
            bool Clicked = false, Paused = false, WeiterWasOff = false, WeiterCameOn = false, Resumed = false;
            int Steps = 0;
        };
        auto Seen = std::make_shared<TSeen>();
        // The test holds the step; the step itself only a weak reference, so nothing is left over.
        auto Step = std::make_shared<std::function<void()>>();
        OnNextModalOf<TOptiRunForm>([Seen, Step](TOptiRunForm *R) {
            QCOMPARE(R->windowTitle(), QStringLiteral("Optimierung"));
            *Step = [R = QPointer<TOptiRunForm>(R), Seen, Weak = std::weak_ptr<std::function<void()>>(Step)] {
                const auto Step = Weak.lock();
                if (!Step) return;
                if (!R) return;
                if (++Seen->Steps > 1000) {
                    R->ButtonStopp()->click();
                    return;
                }
                if (!Seen->Clicked) {
                    if (R->Running()) {
                        Seen->Clicked = true;
                        R->ButtonPause()->click();
                    }
                } else if (!Seen->Paused && R->Paused()) {
                    Seen->Paused = true;
                    Seen->WeiterWasOff = !R->ButtonWeiter()->isEnabled();
                } else if (Seen->Paused && !Seen->WeiterCameOn && R->ButtonWeiter()->isEnabled()) {
                    Seen->WeiterCameOn = true;
                    R->ButtonWeiter()->click();
                } else if (Seen->WeiterCameOn && !R->Paused() && R->Running()) {
                    Seen->Resumed = true;
                    R->ButtonStopp()->click();
                    return;
                }
                QTimer::singleShot(20, R, *Step);
            };
            QTimer::singleShot(0, R, *Step);
        });
        TMessageAnswers M;
        F->RunOptimisation();
        QVERIFY(Seen->Paused);
        QVERIFY(Seen->WeiterWasOff);
        QVERIFY(Seen->WeiterCameOn);
        QVERIFY(Seen->Resumed);
        QCOMPARE(F->LastRunResult(), orStopped);
        QVERIFY(M.Texts.isEmpty());
    }

    void escapeAndCloseStop_data()
    {
        QTest::addColumn<bool>("Escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("close box") << false;
    }
    void escapeAndCloseStop()
    {
        QFETCH(bool, Escape);
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        UseEndlessRun(*Main);
        RunFormTop = 30;
        RunFormLeft = 40;
        QPoint At;
        OnNextModalOf<TOptiRunForm>([Escape, &At](TOptiRunForm *R) {
            At = R->pos();
            R->move(55, 66);
            if (Escape) QTest::keyClick(R, Qt::Key_Escape);
            else R->close();
        });
        F->RunOptimisation();
        QCOMPARE(F->LastRunResult(), orStopped);
        QCOMPARE(At, QPoint(40, 30));
        QCOMPARE(RunFormTop, 66);
        QCOMPARE(RunFormLeft, 55);
        RunFormTop = RunFormLeft = -1;
    }

    void runFormPosition_data()
    {
        QTest::addColumn<int>("Top");
        QTest::addColumn<int>("Left");
        QTest::addColumn<QPoint>("At");
        // Screen 1000 x 700, window 200 x 50.
        QTest::newRow("none stored: top right") << -1 << -1 << QPoint(796, 4);
        QTest::newRow("stored") << 100 << 200 << QPoint(200, 100);
        QTest::newRow("beyond the screen") << 900 << 1500 << QPoint(800, 650);
        QTest::newRow("top only") << 10 << -1 << QPoint(796, 10);
    }
    void runFormPosition()
    {
        QFETCH(int, Top);
        QFETCH(int, Left);
        QFETCH(QPoint, At);
        QCOMPARE(RunFormPosition(Top, Left, QRect(0, 0, 1000, 700), QSize(200, 50)), At);
    }

    void ninthGraphicWindowRefused()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        while (F->GraphicWindowCount() < 8) F->NewGraphicWindow();
        TMessageAnswers M;
        F->NewGraphicWindow();
        QCOMPARE(F->GraphicWindowCount(), 8);
        QCOMPARE(M.Texts, QStringList{QStringLiteral("Es können maximal 8 Grafikfenster \r\nfür jedes Projekt geöffnet werden.")});
    }

    // With BVK_SHOT naming a file (on an X server), the workbench is photographed after the run.
    void workbenchAfterAnimatedRun()
    {
        // The program's own icon, as vortanw sets it at start.
        if (!qEnvironmentVariableIsEmpty("BVK_SHOT")) QApplication::setWindowIcon(ProgrammSymbol(QStringLiteral("VORTANW")));
        Main->resize(1100, 700);
        TVortanProjectForm *F = Open(Banana, "banana.vtw");
        QVERIFY(F);
        Main->Settings.Animation = true;
        Main->Settings.Strategie = stNelderMead;
        if (!qEnvironmentVariableIsEmpty("BVK_SHOT")) {
            // For the picture, the graphic window's first grid is computed before the run.
            TIsoGrafForm *G = F->LastGraphicWindow();
            QVERIFY(G);
            QTRY_VERIFY_WITH_TIMEOUT(G->StatusText().startsWith(QStringLiteral("Berechnung der Isoflächengrafik ist abgeschlossen.")), 30000);
        }
        TMessageAnswers M;
        F->RunOptimisation();
        QCOMPARE(F->LastRunResult(), orFinished);
        QTRY_VERIFY(F->XOptView()->RowText(1, 2).startsWith(QStringLiteral("1")));
        const QString Shot = qEnvironmentVariable("BVK_SHOT");
        if (!Shot.isEmpty()) {
            // The picture after the run: the grid computed again around the path.
            QVERIFY(Main->grab().save(Shot));
        }
    }

    // Closing the front project hands the activation to the window in front of the others (not
    // to the oldest child, an icon), the frame's active project is that window's project, and F7
    // runs that project.
    void closingTheFrontProjectActivatesTheWindowInFront()
    {
        QApplication::setActiveWindow(Main.get());
        TVortanProjectForm *A = Open(Banana, "a.vtw");
        TVortanProjectForm *B = Open(Banana, "b.vtw");
        Main->HandleSecondStart({QString::fromStdString(WriteVtw(Dir, "c.vtw", Banana))});
        QCOMPARE(Main->Projects().size(), 3);
        QTRY_COMPARE(Main->ActiveProject(), Main->Projects().last());
        Main->Action("aFileClose")->trigger();
        QCOMPARE(Main->Projects().size(), 2);
        QMdiSubWindow *Active = Main->MdiArea()->activeSubWindow();
        QVERIFY(Active);
        QCOMPARE(Active->widget(), B->LastGraphicWindow());
        QCOMPARE(Main->ActiveProject(), B);

        const int CallsA = A->Project()->Data().FCalls;
        Main->Settings.Strategie = stNelderMead;
        TMessageAnswers M;
        Main->Action("aOptiStart")->trigger();
        QTRY_VERIFY(B->Project()->Data().FCalls > 0 && !TOptiRunForm::Current());
        QCOMPARE(A->Project()->Data().FCalls, CallsA);
    }

    // Projects opened while the window list is open, by the open command and by a second start:
    // the list takes each as its current project with its windows.
    void windowListFollowsOpenedProjects()
    {
        Main->ShowWinList();
        QPointer<TWinListForm> L = Main->WinListForm();
        QVERIFY(L);
        auto *Tabs = L->findChild<QTabBar *>(QStringLiteral("tsProjects"));
        auto *Entries = L->findChild<QListWidget *>(QStringLiteral("lbWindows"));
        TVortanProjectForm *A = Open(Banana, "a.vtw");
        QVERIFY(A);
        QVERIFY(L);
        QCOMPARE(L->CurrentProject(), A);
        QCOMPARE(Tabs->count(), 1);
        QCOMPARE(Tabs->tabText(0), QStringLiteral("a.vtw"));
        QCOMPARE(Entries->count(), 4); // the project, X0, X*, the graphic window

        Main->HandleSecondStart({QString::fromStdString(WriteVtw(Dir, "b.vtw", Banana))});
        QCOMPARE(Main->Projects().size(), 2);
        QVERIFY(L);
        TVortanProjectWindow *B = Main->Projects().last();
        QCOMPARE(L->CurrentProject(), B);
        QCOMPARE(Tabs->count(), 2);
        QCOMPARE(Tabs->tabText(Tabs->currentIndex()), QStringLiteral("b.vtw"));
        QCOMPARE(Entries->count(), 4);
        QCOMPARE(Entries->item(0)->text(), QStringLiteral("b.vtw"));

        // A tab change by the user still makes that project the frame's active one.
        Tabs->setCurrentIndex(0);
        QCOMPARE(L->CurrentProject(), A);
        QCOMPARE(Main->ActiveProject(), A);
    }

    // The first graphic window of every project fills the area's top left beside the vector
    // views; it is not pushed down and right with the project's other windows. Where another
    // project's first window stands already, it stands a cascade step down and right of it, up to
    // the same right and bottom edges.
    void firstGraphicWindowFillsTheClientArea()
    {
        Main->resize(1000, 720);
        QTRY_COMPARE(Main->MdiArea()->width(), Main->width());
        int Shift = 0;
        for (const char *Name : {"a.vtw", "b.vtw"}) {
            TVortanProjectForm *F = Open(Banana, Name);
            QVERIFY(F);
            const QSize Area = Main->MdiArea()->viewport()->size();
            auto *S = qobject_cast<QMdiSubWindow *>(F->LastGraphicWindow()->parentWidget());
            QVERIFY(S);
            QCOMPARE(S->geometry(), QRect(Shift, Shift, Area.width() - 181 - Shift, Area.height() - 40 - Shift));
            Shift = S->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, S) + 4;
            // The vector views stand in the strip left free on the right.
            for (QWidget *V : {static_cast<QWidget *>(F->X0View()), static_cast<QWidget *>(F->XOptView())}) {
                const QRect R = V->parentWidget()->geometry();
                QVERIFY2(QRect(QPoint(0, 0), Area).contains(R), qPrintable(QStringLiteral("%1,%2").arg(R.x()).arg(R.y())));
                QVERIFY(R.left() >= S->geometry().right());
            }
        }
    }

    // Eight graphic windows of one project and four of a second: every one lies wholly inside the
    // window area, the later ones of the first project cascade from its first one's corner, and no
    // window's corner comes within a cascade step of another's, so that no window hides another's
    // title bar whole.
    void graphicWindowsCascadeInsideTheArea()
    {
        Main->resize(1000, 720);
        QTRY_COMPARE(Main->MdiArea()->width(), Main->width());
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        for (int i = 1; i < 8; ++i)
            F->NewGraphicWindow();
        QCOMPARE(F->GraphicWindowCount(), 8);
        TVortanProjectForm *G = Open(Banana, "zweites.vtw");
        QVERIFY(G);
        for (int i = 1; i < 4; ++i)
            G->NewGraphicWindow();
        QCOMPARE(G->GraphicWindowCount(), 4);
        const QRect Area(QPoint(0, 0), Main->MdiArea()->viewport()->size());
        QList<QRect> Places;
        for (TVortanProjectForm *P : {F, G})
            for (QWidget *C : P->ChildWindows())
                if (qobject_cast<TIsoGrafForm *>(C)) Places << C->parentWidget()->geometry();
        QCOMPARE(Places.size(), 12);
        const QWidget *Frame = F->LastGraphicWindow()->parentWidget();
        const int Step = Frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Frame) + 4;
        const auto Text = [](const QRect &R) {
            return QStringLiteral("%1,%2 %3x%4").arg(R.x()).arg(R.y()).arg(R.width()).arg(R.height());
        };
        for (const QRect &R : Places)
            QVERIFY2(Area.contains(R), qPrintable(Text(R)));
        QCOMPARE(Places[0].topLeft(), QPoint(0, 0));
        QVERIFY(Places[1].top() > Places[0].top() && Places[1].left() > Places[0].left());
        for (int i = 0; i < Places.size(); ++i)
            for (int k = 0; k < i; ++k) {
                const QPoint D = Places[i].topLeft() - Places[k].topLeft();
                QVERIFY2(std::abs(D.x()) >= Step || std::abs(D.y()) >= Step,
                         qPrintable(Text(Places[i]) + QStringLiteral(" on ") + Text(Places[k])));
            }
    }

    // A project's eight graphic windows in the area of a 1280 x 800 screen: a click on the title
    // bar of each reaches it, along at least four cascade steps of it, whatever stands above it.
    void everyGraphicWindowsTitleBarTakesAClick()
    {
        Main->resize(1280, 800);
        QTRY_COMPARE(Main->MdiArea()->width(), Main->width());
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        for (int i = 1; i < 8; ++i)
            F->NewGraphicWindow();
        QWidget *Area = Main->MdiArea()->viewport();
        int Checked = 0;
        for (QWidget *C : F->ChildWindows()) {
            if (!qobject_cast<TIsoGrafForm *>(C)) continue;
            auto *Frame = qobject_cast<QMdiSubWindow *>(C->parentWidget());
            QVERIFY(Frame);
            const int Title = Frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Frame);
            const QRect G = Frame->geometry();
            int Run = 0, Longest = 0;
            for (int X = G.left(); X <= G.right(); ++X) {
                QWidget *Hit = Area->childAt(X, G.top() + Title / 2);
                while (Hit && Hit != Frame && Hit->parentWidget() != Area) Hit = Hit->parentWidget();
                Run = Hit == Frame ? Run + 1 : 0;
                Longest = std::max(Longest, Run);
            }
            QVERIFY2(Longest >= 4 * (Title + 4),
                     qPrintable(QStringLiteral("%1,%2: %3 pixels").arg(G.x()).arg(G.y()).arg(Longest)));
            ++Checked;
        }
        QCOMPARE(Checked, 8);
    }

    // The vector views stand in the right-hand strip of the frame's client area down to the
    // reserve above its bottom: tool bar and status bar are taken off once, not twice.
    void vectorViewsReachDownToTheReserve()
    {
        Main->resize(1000, 720);
        QTRY_COMPARE(Main->MdiArea()->width(), Main->width());
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        const int AreaHeight = Main->MdiArea()->height();
        const QRect X0 = FrameOfChild(F->X0View())->geometry();
        QCOMPARE(X0.top(), 0);
        QCOMPARE(X0.height(), 220);
        const QRect XOpt = FrameOfChild(F->XOptView())->geometry();
        QCOMPARE(XOpt.top(), 220);
        QCOMPARE(XOpt.width(), 175);
        // The X* view ends 40 pixels above the area's bottom (room for the project's icon).
        QVERIFY2(std::abs(XOpt.bottom() + 1 - (AreaHeight - 40)) <= 2,
                 qPrintable(QStringLiteral("%1 / %2").arg(XOpt.bottom() + 1).arg(AreaHeight)));
        // "Maximale Höhe" reaches the same bottom from the top.
        QMenu *Menu = F->XOptView()->findChild<QMenu *>(QStringLiteral("PopupMenu"), Qt::FindDirectChildrenOnly);
        QVERIFY(Menu);
        Menu->actions().at(2)->trigger();
        const QRect Max = FrameOfChild(F->XOptView())->geometry();
        QCOMPARE(Max.top(), 0);
        QVERIFY2(std::abs(Max.bottom() + 1 - (AreaHeight - 40)) <= 2, qPrintable(QString::number(Max.bottom() + 1)));
    }

    // F8 opens the popup menu of a vector view once the view is the active child: when it is
    // created and when it is clicked.
    void popupOfAVectorView()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        QAction *F8 = Main->Action("aShowPopUp");
        // The project window goes to an icon after it was shown; the graphic window opened last
        // stays the active child and holds the keyboard, without a click. It has no popup menu.
        QTRY_VERIFY(FrameOfChild(F)->isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(Main.get()));
        QWidget *Graphic = F->LastGraphicWindow();
        QCOMPARE(Main->MdiArea()->activeSubWindow(), FrameOfChild(Graphic));
        QCOMPARE(Main->ActiveChild(), Graphic);
        QTRY_VERIFY(Main->focusWidget() && FrameOfChild(Graphic)->isAncestorOf(Main->focusWidget()));
        QVERIFY(!F8->isEnabled());
        // A vector view reached from the frame, not by a click, takes F8 at once.
        BringChildToFront(F->XOptView());
        QTRY_COMPARE(Main->ActiveChild(), F->XOptView());
        QVERIFY(F8->isEnabled());
        F8->trigger();
        auto *XOptMenu = F->XOptView()->findChild<QMenu *>(QStringLiteral("PopupMenu"), Qt::FindDirectChildrenOnly);
        QVERIFY(XOptMenu);
        QTRY_VERIFY(XOptMenu->isVisible());
        XOptMenu->close();

        TOptiVektorForm *X0 = F->X0View();
        auto *List = X0->findChild<QTreeWidget *>(QStringLiteral("lstVars"));
        QVERIFY(List);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
        QTRY_COMPARE(Main->ActiveChild(), X0);
        QVERIFY(F8->isEnabled());
        F8->trigger();
        auto *Menu = X0->findChild<QMenu *>(QStringLiteral("PopupMenu"), Qt::FindDirectChildrenOnly);
        QVERIFY(Menu);
        QTRY_VERIFY(Menu->isVisible());
        QStringList Items;
        for (QAction *A : Menu->actions()) Items << A->text();
        QCOMPARE(Items, (QStringList{QStringLiteral("Fenster anordnen"), QStringLiteral("Minimale Größe"),
                                     QStringLiteral("Maximale Höhe"), QStringLiteral("Fenster schließen")}));
        Menu->close();

        // A view created anew is the active child at once.
        QPointer<TOptiVektorForm> Old = F->XOptView();
        Old->parentWidget()->close();
        QTRY_VERIFY(!Old);
        F->ShowXOptView();
        QVERIFY(F->XOptView());
        QTRY_COMPARE(Main->ActiveChild(), F->XOptView());
        QVERIFY(F8->isEnabled());
    }

    void dimensionChangeRefusedKeepsOld()
    {
        TVortanProjectForm *F = Open(Banana);
        QVERIFY(F);
        TMessageAnswers M;
        OnNextModalOf<TInputZFForm>([](TInputZFForm *D) { Button(D, "btnCancel")->click(); });
        F->SetDimension(3);
        QCOMPARE(F->Dimension(), 2);
        QCOMPARE(M.Texts.size(), 2);
        QCOMPARE(M.Texts.last(), QStringLiteral("Die Änderung der Dimension wurde nicht übernommen."));
    }
};

QTEST_MAIN(TestProjectForm)
#include "tst_ProjectForm.moc"
