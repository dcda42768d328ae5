// On a private session bus: this process is the running vortanw; the built vortanw is started a
// second time from outside with a broken task file, and with a good one while the error box is up.
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/VortanRunHelpers.h"
#include "support/ZweiterStart.h"
#include "shared/comautomation/SingleInstance.h"
#include "vortan/VortanProject.h"
#include "vortan/VortanServer.h"
#include "vortan/fmPrjCloseForm1.h"
#include "vortan/fmProjectForm.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"

#include <QAction>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>
#include <memory>

// The running workbench of a quit test: it owns its bus name, shows erstes.vtw with a changed
// start vector and passes what it holds at its end to the stand-in for its successor; zweites.vtw
// is the file a later start hands over.
struct TEndendeWerkbank {
    TTempDir T;
    const std::string Erstes = T.File("erstes.vtw"), Zweites = T.File("zweites.vtw");
    const TNachfolger Nachfolger{QString::fromStdString(T.Path.string())};
    std::unique_ptr<TVortanMainForm> Main;
    std::unique_ptr<TVortanServer> Server;
    TSingleInstance *Instance = nullptr;

    // False when a step of the set-up failed.
    bool Starten()
    {
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Erstes);
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Zweites);
        Main = std::make_unique<TVortanMainForm>(SknPrefs(), QDBusConnection::sessionBus());
        Main->SetProjectFactory(std::make_shared<TVortanProjectFactory>());
        Main->Settings.Animation = false;
        Server = std::make_unique<TVortanServer>(*Main, QDBusConnection::sessionBus());
        if (!Server->Claim({})) return false;
        Instance = Server->findChild<TSingleInstance *>();
        if (!Instance) return false;
        Instance->SetProgram(Nachfolger.Programm());
        Main->show();
        if (!Main->OpenProject(QString::fromStdString(Erstes))) return false;
        const double X[2] = {0.25, 0.5};
        Main->Projects().first()->SetStartVector(X);
        return true;
    }
    ~TEndendeWerkbank()
    {
        TVortanProjectWindow::ClosingAll = true;
        Main.reset();
        TVortanProjectWindow::ClosingAll = false;
    }
};

class TestDBusVortanZweiterStart : public QObject {
    Q_OBJECT
private slots:
    void secondStartEndsWhileTheRunningOneShowsABox()
    {
        TTempDir T;
        const std::string Gut = T.File("gut.vtw"), Gut2 = T.File("gut2.vtw");
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Gut);
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Gut2);
        const QString Kaputt = QString::fromStdString(T.File("kaputt.vtw"));
        {
            QFile F(Kaputt);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write("Dies ist keine Aufgabe.\r\n");
        }
        auto Main = std::make_unique<TVortanMainForm>(SknPrefs(), QDBusConnection::sessionBus());
        Main->SetProjectFactory(std::make_shared<TVortanProjectFactory>());
        Main->Settings.Animation = false;
        TVortanServer Server(*Main, QDBusConnection::sessionBus());
        QVERIFY(Server.Claim({}));
        int Uebergaben = 0;
        // The server's own connection runs first: this one counts finished hand-overs.
        connect(Server.findChild<TSingleInstance *>(), &TSingleInstance::CommandLineReceived, Main.get(),
                [&Uebergaben] { ++Uebergaben; });
        Main->show();
        QVERIFY(Main->OpenProject(QString::fromStdString(Gut)));
        QCOMPARE(Main->Projects().size(), 1);

        const TStartsWaehrendBox R = StartsWaehrendBox(QStringLiteral(BVK_PROGRAM_DIR "/vortanw"), Kaputt,
                                                       QString::fromStdString(Gut2), [&Uebergaben] { return Uebergaben == 2; });
        StartsWaehrendBoxPruefen(R);
        if (QTest::currentTestFailed()) return;
        // One box for the broken file; the open task stays and the good one is opened.
        QCOMPARE(R.Texte.first(), QStringLiteral("Fehler beim Lesen der VORTAN-Datei!"));
        QCOMPARE(Main->Projects().size(), 2);

        TVortanProjectWindow::ClosingAll = true;
        Main.reset();
        TVortanProjectWindow::ClosingAll = false;
    }

    // A later start while a modal window is up (a project's question here) ends at once, but its
    // project opens, and comes to the front, only once the window is gone.
    void handedOverFilesWaitForTheModalWindow()
    {
        TTempDir T;
        const std::string Gut = T.File("gut.vtw");
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Gut);
        auto Main = std::make_unique<TVortanMainForm>(SknPrefs(), QDBusConnection::sessionBus());
        Main->SetProjectFactory(std::make_shared<TVortanProjectFactory>());
        Main->Settings.Animation = false;
        TVortanServer Server(*Main, QDBusConnection::sessionBus());
        QVERIFY(Server.Claim({}));
        Main->show();
        QMessageBox Frage(QMessageBox::Question, QStringLiteral("VORTAN"), QStringLiteral("Weiter?"),
                          QMessageBox::Yes | QMessageBox::No);
        Frage.setWindowModality(Qt::ApplicationModal);
        Frage.show();
        QCOMPARE(QApplication::activeModalWidget(), &Frage);
        {
            TZweiterStart Zweiter(QStringLiteral(BVK_PROGRAM_DIR "/vortanw"), {QString::fromStdString(Gut)});
            QVERIFY(Zweiter.Beendet(20000));
            QCOMPARE(Zweiter.Prozess().exitCode(), 0);
        }
        QCoreApplication::processEvents();
        QCOMPARE(Main->Projects().size(), 0);
        QVERIFY(Frage.isVisible());
        Frage.accept();
        QTRY_COMPARE(Main->Projects().size(), 1);

        TVortanProjectWindow::ClosingAll = true;
        Main.reset();
        TVortanProjectWindow::ClosingAll = false;
    }

    // "vortanw zweites.vtw" while "Beenden" asks about a modified project: after "Abbruch" it
    // opens here; after a confirmed close it is not opened by the closing window, and the ending
    // program hands it to a new start of itself as soon as the close is confirmed.
    void fileHandedOverDuringTheQuitQuestion_data()
    {
        QTest::addColumn<QString>("Befehl");
        QTest::addColumn<QString>("Antwort");
        QTest::addColumn<bool>("Beendet");
        QTest::newRow("Abbruch") << "aClose" << "btnAbbruch" << false;
        QTest::newRow("Nicht speichern") << "aClose" << "rbNichtSpeichern" << true;
        // "Alles schließen" closes the projects that were open: the one handed over meanwhile stays.
        QTest::newRow("Alles schließen") << "aFileCloseAll" << "rbNichtSpeichern" << false;
    }
    void fileHandedOverDuringTheQuitQuestion()
    {
        QFETCH(QString, Befehl);
        QFETCH(QString, Antwort);
        QFETCH(bool, Beendet);
        TEndendeWerkbank W;
        QVERIFY(W.Starten());
        std::unique_ptr<TVortanMainForm> &Main = W.Main;
        const std::string &Zweites = W.Zweites;

        int Zweiter = -1;
        OnNextModalOf<TPrjCloseForm1>([&Zweiter, Zweites, Antwort](TPrjCloseForm1 *F) {
            Zweiter = StartWaehrendFrage(F, QStringLiteral(BVK_PROGRAM_DIR "/vortanw"), QString::fromStdString(Zweites),
                                         Antwort, QStringLiteral("btnOk"));
        });
        // "Datei → Beenden" or "Alles schließen".
        Main->Action(Befehl.toUtf8().constData())->trigger();
        QCOMPARE(Zweiter, 0); // handed over and ended during the question
        if (Beendet) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(!Main->isVisible());
            QCOMPARE(Main->Projects().size(), 0);
            // Passed on by the confirmed close itself, before the program's end.
            QVERIFY(!W.Instance->OwnsName());
            QTRY_COMPARE_WITH_TIMEOUT(W.Nachfolger.Aufruf(), QString::fromStdString(Zweites) + QLatin1Char('\n'), 20000);
        } else if (Befehl == QStringLiteral("aClose")) {
            QTRY_COMPARE(Main->Projects().size(), 2);
            QVERIFY(Main->isVisible());
        } else {
            QTRY_COMPARE(Main->Projects().size(), 1);
            QCOMPARE(Main->Projects().first()->FileName(), QString::fromStdString(Zweites));
            QVERIFY(Main->isVisible());
        }
    }

    // "Close" over the bus during a run stops the run and then closes: a file handed over while the
    // run window was up is not opened by the closing window but passed on once the close is confirmed.
    void fileHandedOverBeforeACloseThatWaitedForARun()
    {
        TEndendeWerkbank W;
        QVERIFY(W.Starten());
        std::unique_ptr<TVortanMainForm> &Main = W.Main;
        const std::string &Zweites = W.Zweites;
        QPointer<TVortanProjectWindow> P = Main->Projects().first();
        UseEndlessRun(*Main);

        int Zweiter = -1;
        auto Z = std::make_shared<std::unique_ptr<TZweiterStart>>();
        // The run works inside the event loop: no waiting loop of our own in there.
        OnNextModalOf<TOptiRunForm>([&Zweiter, &Main, Z, Zweites](TOptiRunForm *) {
            *Z = std::make_unique<TZweiterStart>(QStringLiteral(BVK_PROGRAM_DIR "/vortanw"),
                                                  QStringList{QString::fromStdString(Zweites)});
            OnceReady(Main.get(), [Z] { return (*Z)->Prozess().state() == QProcess::NotRunning; }, [&Zweiter, &Main, Z] {
                Zweiter = (*Z)->Prozess().exitCode();
                OnNextModalOf<TPrjCloseForm1>([](TPrjCloseForm1 *F) {
                    F->findChild<QRadioButton *>(QStringLiteral("rbNichtSpeichern"))->setChecked(true);
                    F->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
                });
                Main->RequestClose();
            });
        });
        P->RunOptimisation();
        ResetStrategyParams();
        QCOMPARE(Zweiter, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!Main->isVisible(), 20000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(Main->Projects().size(), 0);
        // Passed on by the confirmed close itself, before the program's end.
        QVERIFY(!W.Instance->OwnsName());
        QTRY_COMPARE_WITH_TIMEOUT(W.Nachfolger.Aufruf(), QString::fromStdString(Zweites) + QLatin1Char('\n'), 20000);
    }
};

QTEST_MAIN(TestDBusVortanZweiterStart)
#include "tst_DBusVortanZweiterStart.moc"
