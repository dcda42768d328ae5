// Extern projects against a scripted main program on a private bus: the task taken, refused
// tasks, the end of the optimisation on close, and a close request during a run.
#include "support/ModalHelper.h"
#include "support/SelkanDouble.h"
#include "support/TempDir.h"
#include "support/VortanRunHelpers.h"

#include "shared/SafeFile.h"
#include "vortan/VortanServer.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/fmPrjCloseForm2.h"
#include "vortan/fmProjectForm.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <fstream>

namespace {

// The read-only fixture; the tests work on copies of it.
const std::string Fixture = std::string(BVK_TEST_DATA) + "/objective/viergelenk_bahn.skn";

// Copies From into the private temp folder under Name, replacing any earlier copy, and returns the
// path.
QString TempCopy(const std::string &Name, const std::string &From = Fixture)
{
    const std::string Path = PrivateTempDir() + "/" + Name;
    std::filesystem::copy_file(From, Path, std::filesystem::copy_options::overwrite_existing);
    return QString::fromStdString(Path);
}

// The result of ReadFileBytes is not checked; callers compare whatever B holds.
std::string Bytes(const QString &Path)
{
    std::string B;
    ReadFileBytes(Path.toStdString(), B);
    return B;
}


} // namespace

// init and cleanup give each test function its own scripted double, main form and factory.
class TestDBusProjectExtern : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSelkanDouble> Selkan;
    std::unique_ptr<TVortanMainForm> Main;
    std::shared_ptr<TVortanProjectFactory> Factory;

    // Builds the extern project for /Documents/1 on the session bus and adds it to the main form
    // only when the factory returned a window. The result is null when the factory refused or the
    // window is not a project form.
    TVortanProjectForm *Create()
    {
        TSelkanDocumentRef Ref{QDBusConnection::sessionBus(), QString::fromLatin1(BvkDBus::SelkanwService),
                               QStringLiteral("/Documents/1")};
        auto *W = Factory->CreateExternProject(*Main, Ref);
        if (W) Main->AddChildWindow(W);
        return qobject_cast<TVortanProjectForm *>(W);
    }
    // Counts the double's log entries naming Member followed by " /Documents/1".
    int Calls(const QString &Member) const
    {
        return int(Selkan->Log.filter(Member + QStringLiteral(" /Documents/1")).size());
    }

private slots:
    void init()
    {
        // The timeout is reset for every test, since the silent row lowers it to 300.
        SelkanDocumentTimeoutMs = 20000;
        Selkan = std::make_unique<TSelkanDouble>();
        QVERIFY(Selkan->Own());
        Selkan->Current = QStringLiteral("1");
        // The document's temporary file is a fresh copy of the fixture, named ~test.skn, in the
        // private folder.
        Selkan->Documents[QStringLiteral("1")].TemporaryProjectFile = TempCopy("~test.skn");
        Main = std::make_unique<TVortanMainForm>(SknPrefs(), QDBusConnection::sessionBus());
        Factory = std::make_shared<TVortanProjectFactory>();
        Main->SetProjectFactory(Factory);
        Main->Settings = TVortanSettings{};
        Main->Settings.Animation = false;
        Main->show();
    }
    void cleanup()
    {
        // ClosingAll is set only while Main is destroyed and cleared afterwards, so the next test
        // starts with it off.
        TVortanProjectWindow::ClosingAll = true;
        Main.reset();
        TVortanProjectWindow::ClosingAll = false;
        Selkan.reset();
    }

    void taskTakenThroughFetch()
    {
        TVortanServer Server(*Main, QDBusConnection::sessionBus());
        QVERIFY(Server.Claim({}));
        bool Done = false;
        QDBusMessage Reply;
        Selkan->CallVortan(QStringLiteral("GetCurrentSelkanDocument"), [&](const QDBusMessage &M) {
            Reply = M;
            Done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(Done, 20000);
        QCOMPARE(Reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(Main->Projects().size(), 1);
        auto *P = qobject_cast<TVortanProjectForm *>(Main->Projects().first());
        QVERIFY(P);
        // Both bits 1 and 8 must be set.
        QCOMPARE(P->StateBits() & 9, 9);
        QVERIFY(P->Dimension() >= 2);
        QCOMPARE(P->ExternDocument(), QStringLiteral("/Documents/1"));
        QVERIFY(P->Summary().contains(QStringLiteral("f=[extern]")));
        // Taking the task successfully sends no abort.
        QCOMPARE(Calls(QStringLiteral("AbortOptimization")), 0);
    }

    void refusedTask_data()
    {
        QTest::addColumn<QString>("Kind");
        QTest::newRow("outside the private folder") << "outside";
        QTest::newRow("vanished") << "vanished";
        QTest::newRow("not a document") << "garbage";
        QTest::newRow("a link") << "link";
        QTest::newRow("main program fails") << "failing";
        QTest::newRow("main program silent") << "silent";
    }
    void refusedTask()
    {
        QFETCH(QString, Kind);
        TTempDir Dir;
        auto &Doc = Selkan->Documents[QStringLiteral("1")];
        if (Kind == QLatin1String("outside")) {
            // The copy lies in a TTempDir of its own, not in the private folder.
            std::filesystem::copy_file(Fixture, Dir / "x.skn");
            Doc.TemporaryProjectFile = QString::fromStdString(Dir / "x.skn");
        } else if (Kind == QLatin1String("vanished")) {
            std::filesystem::remove(Doc.TemporaryProjectFile.toStdString());
        } else if (Kind == QLatin1String("garbage")) {
            std::ofstream(Doc.TemporaryProjectFile.toStdString()) << "kein Dokument\r\n";
        } else if (Kind == QLatin1String("link")) {
            // A link inside the private folder that points at the fixture; a link left by an
            // earlier row is removed first so create_symlink does not fail.
            const std::string L = PrivateTempDir() + "/~link.skn";
            std::filesystem::remove(L);
            std::filesystem::create_symlink(Fixture, L);
            Doc.TemporaryProjectFile = QString::fromStdString(L);
        } else if (Kind == QLatin1String("failing")) {
            Selkan->Failing << QStringLiteral("TemporaryProjectFile");
        } else {
            // 300 ms lets the silent row end quickly.
            SelkanDocumentTimeoutMs = 300;
            Selkan->Silent << QStringLiteral("FehlerKriterium");
        }
        // Collects the messages shown: exactly one for each refusal.
        TMessageAnswers M;
        QVERIFY(!Create());
        QCOMPARE(Main->Projects().size(), 0);
        QCOMPARE(M.Texts.size(), 1);
        // The main program is never left locked.
        QTRY_COMPARE(Calls(QStringLiteral("AbortOptimization")), 1);
    }

    void closeEndsOptimisation_data()
    {
        QTest::addColumn<bool>("Modify");
        QTest::addColumn<QString>("Answer");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("Ja") << true << "btnJa" << "SaveOptimization";
        QTest::newRow("Nein") << true << "btnNein" << "AbortOptimization";
        // An unmodified project shows no close dialog, so no answer is given.
        QTest::newRow("unmodified") << false << "" << "AbortOptimization";
    }
    void closeEndsOptimisation()
    {
        QFETCH(bool, Modify);
        QFETCH(QString, Answer);
        QFETCH(QString, Expected);
        TVortanProjectForm *P = Create();
        QVERIFY(P);
        const QString File = Selkan->Documents[QStringLiteral("1")].TemporaryProjectFile;
        const std::string Before = Bytes(File);
        if (Modify) {
            const TVortanData &D = P->Project()->Data();
            std::array<double, VortanMaxN> X = D.X0;
            // The first variable is moved to 75% of its range; for bounds 80..100 that is 95.
            X[0] = D.XMin[0] + 0.75 * (D.XMax[0] - D.XMin[0]);
            P->SetStartVector(X.data());
        }
        bool Asked = false;
        if (!Answer.isEmpty())
            OnNextModalOf<TPrjCloseForm2>([&Asked, Answer](TPrjCloseForm2 *D) {
                Asked = true;
                D->findChild<QPushButton *>(Answer)->click();
            });
        TMessageAnswers M;
        QVERIFY(P->CloseQuery());
        QCOMPARE(Asked, !Answer.isEmpty());
        QCOMPARE(Calls(Expected), 1);
        // Closing ends the optimisation exactly once, with either save or abort.
        QCOMPARE(Calls(QStringLiteral("SaveOptimization")) + Calls(QStringLiteral("AbortOptimization")), 1);
        // The file changes only when the answer was to save.
        QCOMPARE(Bytes(File) != Before, Expected == QLatin1String("SaveOptimization"));
        QVERIFY(M.Texts.isEmpty());
        // Asked once: a second close question does not end it again.
        QVERIFY(P->CloseQuery());
        // The second close question adds no call.
        QCOMPARE(Calls(Expected), 1);
    }

    void failingTransferNamesTheFile()
    {
        Selkan->Failing << QStringLiteral("SaveOptimization");
        TVortanProjectForm *P = Create();
        QVERIFY(P);
        const QString File = Selkan->Documents[QStringLiteral("1")].TemporaryProjectFile;
        const TVortanData &D = P->Project()->Data();
        std::array<double, VortanMaxN> X = D.X0;
        // 25% of the first variable's range; for bounds 80..100 that is 85.
        X[0] = D.XMin[0] + 0.25 * (D.XMax[0] - D.XMin[0]);
        P->SetStartVector(X.data());
        OnNextModalOf<TPrjCloseForm2>([](TPrjCloseForm2 *D) { D->findChild<QPushButton *>("btnJa")->click(); });
        TMessageAnswers M;
        QVERIFY(P->CloseQuery());
        QCOMPARE(M.Texts.size(), 1);
        // The one message names both the file and the member that failed.
        QVERIFY(M.Texts.first().contains(File));
        QVERIFY(M.Texts.first().contains(QStringLiteral("Gescheitert: SaveOptimization")));
    }

    void closeDuringRunStopsFirst()
    {
        TVortanServer Server(*Main, QDBusConnection::sessionBus());
        QVERIFY(Server.Claim({}));
        TVortanProjectForm *P = Create();
        QVERIFY(P);
        UseEndlessRun(*Main);
        QSignalSpy Closed(Main.get(), &TVortanMainForm::Closed);
        bool Sent = false;
        // When the run's modal form opens, the double sends Close to Vortan in the middle of the
        // run.
        OnNextModalOf<TOptiRunForm>([this, &Sent](TOptiRunForm *) {
            Sent = true;
            Selkan->CallVortan(QStringLiteral("Close"), [](const QDBusMessage &) {});
        });
        OnNextModalOf<TPrjCloseForm2>([](TPrjCloseForm2 *D) { D->findChild<QPushButton *>("btnNein")->click(); });
        P->RunOptimisation();
        QVERIFY(Sent);
        // The run ends as stopped, then the main form emits Closed within 20 s and sends exactly
        // one abort.
        QCOMPARE(P->LastRunResult(), orStopped);
        QTRY_COMPARE_WITH_TIMEOUT(Closed.size(), 1, 20000);
        QCOMPARE(Calls(QStringLiteral("AbortOptimization")), 1);
        ResetStrategyParams();
    }
};

QTEST_MAIN(TestDBusProjectExtern)
#include "tst_DBusProjectExtern.moc"
