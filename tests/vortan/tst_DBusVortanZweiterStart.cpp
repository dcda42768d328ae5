// On a private session bus: this process is the running vortanw; the built vortanw is started a
// second time from outside with a broken task file, and with a good one while the error box is up.
#include "support/TempDir.h"
#include "support/ZweiterStart.h"
#include "shared/comautomation/SingleInstance.h"
#include "vortan/VortanProject.h"
#include "vortan/VortanServer.h"
#include "vortan/fmProjectForm.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"

#include <QFile>
#include <QMessageBox>
#include <QtTest>

#include <filesystem>
#include <memory>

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
};

QTEST_MAIN(TestDBusVortanZweiterStart)
#include "tst_DBusVortanZweiterStart.moc"
