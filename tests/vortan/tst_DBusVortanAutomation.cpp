// The workbench's automation against a scripted main program, on a private session bus.
#include "support/BvkVertrag.h"
#include "support/SelkanDouble.h"
#include "support/TempDir.h"
#include "support/ModalHelper.h"

#include "support/StandInProject.h"
#include "vortan/VortanServer.h"
#include "shared/SknPreferences.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/uVortanApplication.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

// Counts the windows it makes; can fail like a task that cannot be loaded.
class TScriptedFactory : public TStandInProjectFactory
{
public:
    // Formula and Extern count the calls of the two creation hooks. Documents collects each
    // requested document path in call order. A non-empty Fail makes every extern creation throw
    // with that text as the message.
    int Formula = 0, Extern = 0;
    QString Fail;
    QStringList Documents;
    TVortanProjectWindow *CreateFormulaProject(TVortanMainForm &Main, const QString &FileName) override
    {
        ++Formula;
        return TStandInProjectFactory::CreateFormulaProject(Main, FileName);
    }
    // The counter and the path list are updated before the possible throw, so a document that
    // fails to load still shows up once in Extern and in Documents.
    TVortanProjectWindow *CreateExternProject(TVortanMainForm &Main, const TSelkanDocumentRef &Document) override
    {
        ++Extern;
        Documents << Document.Path;
        // The tests look for this same text both in the shown message box and in the bus error
        // that goes back to the caller.
        if (!Fail.isEmpty())
            throw std::runtime_error(Fail.toStdString());
        return TStandInProjectFactory::CreateExternProject(Main, Document);
    }
};

// Declaration order matters: Factory and Main exist before Server is built from a reference to
// *Main. The destructor resets Server before Main, so the server never outlives the form it refers
// to.
struct TRig {
    std::shared_ptr<TScriptedFactory> Factory = std::make_shared<TScriptedFactory>();
    std::unique_ptr<TVortanMainForm> Main = std::make_unique<TVortanMainForm>(SknPrefs());
    std::unique_ptr<TVortanServer> Server = std::make_unique<TVortanServer>(*Main, QDBusConnection::sessionBus());
    TRig()
    {
        Main->SetProjectFactory(Factory);
        // The workbench's name is claimed, with an empty argument, before the form is shown, so
        // calls from the double find the service at once.
        Server->Claim({});
        Main->show();
    }
    ~TRig()
    {
        Server.reset();
        Main.reset();
    }
};

// Done tells whether any answer arrived within the wait. Ok separates a normal reply from an
// error.
struct TReply {
    bool Done = false;
    QDBusMessage Message;
    // Any other message type counts as not Ok. This includes the default-constructed message that
    // is left when no answer came.
    bool Ok() const { return Message.type() == QDBusMessage::ReplyMessage; }
};

// Calls the workbench and waits for its answer while the event loop serves both sides.
TReply CallAndWait(TSelkanDouble &Selkan, const QString &Member, QDBusConnection *From = nullptr)
{
    // The reply lives in a shared_ptr captured by value, so a callback that fires after a
    // timed-out wait still writes to a live object.
    auto R = std::make_shared<TReply>();
    Selkan.CallVortan(Member, [R](const QDBusMessage &M) {
        R->Message = M;
        R->Done = true;
    }, From);
    (void)QTest::qWaitFor([R] { return R->Done; }, 20000);
    // A copy is returned, so an answer arriving late changes only the shared object.
    return *R;
}

} // namespace

class TestVortanAutomation : public QObject
{
    Q_OBJECT
private slots:
    // What the workbench exports is what the shared interface description says.
    void followsTheInterfaceDescription()
    {
        TRig Rig;
        const QString Name = QStringLiteral("vertrag");
        // A separately named connection does the introspection, so the workbench is asked over the
        // bus like any outside client.
        const QString Live = Introspektion(QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name),
                                           QString::fromLatin1(BvkDBus::VortanwService),
                                           QString::fromLatin1(BvkDBus::ApplicationPath));
        QDBusConnection::disconnectFromBus(Name);
        const QString Prefix = QStringLiteral("org.bvk.Vortanw.");
        const QStringList Soll = VertragsMitglieder(VertragsBeschreibung(), Prefix);
        // Pinning the description to four members keeps the next comparison from passing when both
        // lists come out empty.
        QCOMPARE(Soll.size(), 4);
        // The same prefix filters the live introspection and the description, so the two lists
        // compare like for like.
        QCOMPARE(VertragsMitglieder(Live, Prefix), Soll);
    }

    // Each row scripts the double. Current is its current document ("" for none), Running is
    // document 7's HasOptimizationProject flag, and Failing lists the calls it answers with an
    // error. Projects, Ok and LastCall are the expected window count, reply kind and last logged
    // call, written as "member path".
    void Fetch_data()
    {
        QTest::addColumn<QString>("Current");
        QTest::addColumn<bool>("Running");
        QTest::addColumn<QStringList>("Failing");
        QTest::addColumn<int>("Projects");
        QTest::addColumn<bool>("Ok");
        QTest::addColumn<QString>("LastCall");
        QTest::newRow("task taken") << "7" << true << QStringList() << 1 << true << "HasOptimizationProject /Documents/7";
        // With no current document the fetch still succeeds, and CurrentDocument on /Documents is
        // the last query: nothing further is asked.
        QTest::newRow("no current document") << "" << true << QStringList() << 0 << true << "CurrentDocument /Documents";
        QTest::newRow("no optimisation running") << "7" << false << QStringList() << 0 << true
                                                 << "HasOptimizationProject /Documents/7";
        // When Documents fails on /Application, the sequence stops there: no project, and the
        // caller gets an error.
        QTest::newRow("Documents fails") << "7" << true << QStringList{"Documents"} << 0 << false << "Documents /Application";
        QTest::newRow("HasOptimizationProject fails") << "7" << true << QStringList{"HasOptimizationProject"} << 0
                                                      << false << "HasOptimizationProject /Documents/7";
    }
    void Fetch()
    {
        QFETCH(QString, Current);
        QFETCH(bool, Running);
        QFETCH(QStringList, Failing);
        QFETCH(int, Projects);
        QFETCH(bool, Ok);
        QFETCH(QString, LastCall);
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = Current;
        Selkan.Documents[QStringLiteral("7")].HasOptimizationProject = Running;
        Selkan.Failing = Failing;

        const TReply R = CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument"));
        QVERIFY(R.Done);
        QCOMPARE(R.Ok(), Ok);
        // Failures use the shared error name, and their text contains "Gescheitert", whichever
        // call of the main program failed.
        if (!Ok) {
            QCOMPARE(R.Message.errorName(), QString::fromLatin1(BvkDBus::ErrorName));
            QVERIFY(R.Message.errorMessage().contains(QStringLiteral("Gescheitert")));
        }
        // The last logged call shows exactly where the conversation with the main program stopped.
        QCOMPARE(Selkan.Log.last(), LastCall);
        QCOMPARE(Rig.Main->Projects().size(), Projects);
        if (Projects == 1) {
            // The project window with its X0 view, X* view and one graphic window.
            QCOMPARE(Rig.Main->RegisteredWindows(), 4);
            // The project remembers the object path of the document it came from, /Documents/7 for
            // the current document "7".
            QCOMPARE(Rig.Main->Projects().first()->ExternDocument(), QStringLiteral("/Documents/7"));
            QCOMPARE(Rig.Main->ActiveProject(), Rig.Main->Projects().first());
        }
    }

    // Without the main program nothing happens and nothing is started.
    void FetchWithoutMainProgramDoesNothing()
    {
        TRig Rig;
        bool Done = false;
        // Error starts as "?", so the comparison below proves the callback really delivered an
        // empty string rather than never touching it.
        QString Error = QStringLiteral("?");
        Rig.Main->GetCurrentOptimizationProject([&](const QString &E) {
            Done = true;
            Error = E;
        });
        QTRY_VERIFY(Done);
        // An absent main program is not an error: the callback reports an empty message.
        QCOMPARE(Error, QString());
        QCOMPARE(Rig.Factory->Extern, 0);
        // The Selkanw name is still unowned after the fetch.
        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(BvkDBus::SelkanwService)));
    }

    void SecondFetchOfTheSameTaskShowsItsWindow()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("3");
        QVERIFY(CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument")).Ok());
        TVortanProjectWindow *P = Rig.Main->Projects().value(0);
        QVERIFY(P);
        // No subwindow is active and the project is minimized, so the second fetch must both
        // restore and activate it for the checks below to pass.
        Rig.Main->MdiArea()->setActiveSubWindow(nullptr);
        MinimizeChild(P);
        const TReply Again = CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument"));
        QVERIFY2(Again.Ok(), qPrintable(Again.Message.errorMessage()));
        QCOMPARE(Rig.Main->Projects().size(), 1);
        // Extern stays 1: fetching the same document again reuses its window instead of creating a
        // second one.
        QCOMPARE(Rig.Factory->Extern, 1);
        // parentWidget() is the QMdiSubWindow that wraps the project in the MDI area.
        QVERIFY(!qobject_cast<QMdiSubWindow *>(P->parentWidget())->isMinimized());
        QCOMPARE(Rig.Main->ActiveChild(), P);
    }

    // A task that cannot be taken: a German message, and the caller gets the text as error.
    void FailedWindowIsShownAndReported()
    {
        TRig Rig;
        Rig.Factory->Fail = QStringLiteral("Die temporäre Datei fehlt.");
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("1");
        QString Shown;
        // The handler is installed before the call because the box opens while the call is being
        // served.
        OnNextModal([&](QWidget *W) {
            if (auto *B = qobject_cast<QMessageBox *>(W)) {
                Shown = B->text();
                B->accept();
            }
        });
        const TReply R = CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument"));
        QVERIFY(!R.Ok());
        QVERIFY(Shown.contains(QStringLiteral("Die temporäre Datei fehlt.")));
        QVERIFY(R.Message.errorMessage().contains(QStringLiteral("Die temporäre Datei fehlt.")));
        // After the failed load no window remains registered.
        QCOMPARE(Rig.Main->RegisteredWindows(), 0);
    }

    // Close and the fetch serve only the owner of org.bvk.Selkanw, checked at each call.
    void ForeignCallersAreRefused()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("1");
        // A separately named connection has its own unique bus name, which differs from the one
        // that owns the Selkanw name.
        QDBusConnection Stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stranger"));
        for (const char *Member : {"GetCurrentSelkanDocument", "Close"}) {
            const TReply R = CallAndWait(Selkan, QString::fromLatin1(Member), &Stranger);
            QVERIFY(!R.Ok());
            QCOMPARE(R.Message.errorName(), QString::fromLatin1(BvkDBus::ErrorName));
            QCOMPARE(R.Message.errorMessage(), TAutoVortanApplication::NotAllowedText());
        }
        // BringToFront is not restricted to the owner, so the same stranger is served here.
        QVERIFY(CallAndWait(Selkan, QStringLiteral("BringToFront"), &Stranger).Ok());
        QCOMPARE(Rig.Factory->Extern, 0);
        QVERIFY(Rig.Main->isVisible());

        // The name changes hands: the former owner is a stranger now.
        Selkan.Release();
        // A second double on its own connection takes over the released name.
        TSelkanDouble Restarted(QStringLiteral("selkan-restarted"));
        QVERIFY(Restarted.Own());
        Restarted.Current = QStringLiteral("1");
        // The former owner is refused now, which shows that ownership is checked at each call, not
        // remembered from the first.
        QVERIFY(!CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument")).Ok());
        QVERIFY(CallAndWait(Restarted, QStringLiteral("GetCurrentSelkanDocument")).Ok());
        QCOMPARE(Rig.Factory->Extern, 1);
        QDBusConnection::disconnectFromBus(QStringLiteral("stranger"));
    }

    void WrongArgumentsGetAnError()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        QDBusMessage M = QDBusMessage::createMethodCall(QString::fromLatin1(BvkDBus::VortanwService),
            QString::fromLatin1(BvkDBus::ApplicationPath), QString::fromLatin1(BvkDBus::IVortanApplication),
            QStringLiteral("GetCurrentSelkanDocument"));
        // The extra int argument does not match the member's signature.
        M << 42;
        QDBusPendingCall Call = Selkan.Bus().asyncCall(M);
        QTRY_VERIFY(Call.isFinished());
        QVERIFY(Call.isError());
        // The exact error text, not only the presence of an error, shows that the argument check
        // refused the call.
        QCOMPARE(Call.error().message(), TAutoVortanApplication::WrongArgumentsText());
        QCOMPARE(Rig.Factory->Extern, 0);
    }

    // "ok" lets the double answer Quit. "fail" puts Quit into Failing, so the call still arrives
    // and counts once. "gone" releases the name before the close, so no Quit reaches the double.
    void QuitAtClose_data()
    {
        QTest::addColumn<QString>("Quit"); // how the main program answers
        QTest::addColumn<int>("QuitCalls");
        QTest::newRow("answers") << "ok" << 1;
        QTest::newRow("fails") << "fail" << 1;
        QTest::newRow("gone") << "gone" << 0;
    }
    void QuitAtClose()
    {
        QFETCH(QString, Quit);
        QFETCH(int, QuitCalls);
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("2");
        // A successful fetch comes first; without one no Quit is sent at the close
        // (NoQuitWithoutFetch).
        QVERIFY(CallAndWait(Selkan, QStringLiteral("GetCurrentSelkanDocument")).Ok());
        if (Quit == QLatin1String("fail"))
            Selkan.Failing << QStringLiteral("Quit");
        if (Quit == QLatin1String("gone"))
            Selkan.Release();
        // The spy is attached before close() so the Closed signal cannot be missed.
        QSignalSpy Closed(Rig.Main.get(), &TVortanMainForm::Closed);
        Rig.Main->close();
        QTRY_COMPARE(Closed.size(), 1);
        QVERIFY(!Rig.Main->isVisible());
        QCOMPARE(Selkan.QuitCalls(), QuitCalls);
        QCOMPARE(Selkan.QuitFromOwner, QuitCalls > 0); // the name is given up only after Quit
        QCOMPARE(Rig.Main->RegisteredWindows(), 0);
    }

    // No Quit when the main program was never reached.
    void NoQuitWithoutFetch()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        QSignalSpy Closed(Rig.Main.get(), &TVortanMainForm::Closed);
        Rig.Main->close();
        QTRY_COMPARE(Closed.size(), 1);
        QCOMPARE(Selkan.QuitCalls(), 0);
    }

    void CloseFromMainProgram()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        QSignalSpy Closed(Rig.Main.get(), &TVortanMainForm::Closed);

        // During a run the run is stopped first; the frame closes once the strategy returned.
        int Stops = 0;
        // The callback counts how often the form asks the running optimisation to stop.
        Rig.Main->RunStarted([&] { ++Stops; });
        // The Close reply comes back Ok before the frame actually closes.
        QVERIFY(CallAndWait(Selkan, QStringLiteral("Close")).Ok());
        QTRY_COMPARE(Stops, 1);
        // After the stop request the frame stays up; it closes only once RunEnded reports the
        // run's end.
        QVERIFY(Rig.Main->isVisible());
        QCOMPARE(Closed.size(), 0);
        Rig.Main->RunEnded();
        QTRY_COMPARE(Closed.size(), 1);
    }

    // The questions of the projects still decide.
    void CloseFromMainProgramAsksTheProjects()
    {
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        auto *P = new TStandInProjectForm(*Rig.Main, QStringLiteral("/tmp/a.vtw"));
        Rig.Main->AddChildWindow(P);
        P->AllowClose = false;
        QSignalSpy Closed2(Rig.Main.get(), &TVortanMainForm::Closed);
        QVERIFY(CallAndWait(Selkan, QStringLiteral("Close")).Ok());
        // The project was asked exactly once.
        QTRY_COMPARE(P->CloseQuestions, 1);
        QCOMPARE(Closed2.size(), 0);
        QVERIFY(Rig.Main->isVisible());
        // Once the project allows it, a second Close over the bus goes through.
        P->AllowClose = true;
        QVERIFY(CallAndWait(Selkan, QStringLiteral("Close")).Ok());
        QTRY_COMPARE(Closed2.size(), 1);
    }

    void BringToFrontRestores()
    {
        // No Own() here: BringToFront is served to a caller that does not hold the name.
        TRig Rig;
        TSelkanDouble Selkan;
        Rig.Main->showMinimized();
        // Window-state changes can arrive asynchronously, hence the QTRY waits on both sides of
        // the call.
        QTRY_VERIFY(Rig.Main->isMinimized());
        QVERIFY(CallAndWait(Selkan, QStringLiteral("BringToFront")).Ok());
        QTRY_VERIFY(!Rig.Main->isMinimized());
        QVERIFY(Rig.Main->isVisible());
    }

    // A start made by an ending workbench serves what it was given as a later start's command
    // line: "/loadextern" fetches the task there, while a plain first start ignores it.
    void PassedOnStartServesItsItemsAsHandedOver_data()
    {
        QTest::addColumn<bool>("PassedOn");
        QTest::newRow("passed on") << true;
        QTest::newRow("first start") << false;
    }
    void PassedOnStartServesItsItemsAsHandedOver()
    {
        QFETCH(bool, PassedOn);
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("5");
        TTempDir Dir;
        const QString A = QString::fromStdString(Dir / "a.vtw");
        // A one-byte file is enough for the path to exist as a formula task.
        std::ofstream(A.toStdString()) << "x";
        auto Factory = std::make_shared<TScriptedFactory>();
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(Factory);
        Main.SetStartParameters({QStringLiteral("/loadextern"), A}, PassedOn);
        Main.show();
        // The file gives one formula project in both rows; only the passed-on start adds the
        // extern project for document 5: 2 projects against 1.
        QTRY_COMPARE(Main.Projects().size(), PassedOn ? 2 : 1);
        // Waits until no fetch is running, so the factory counters below are final.
        QTRY_VERIFY(!Main.FetchRunning());
        QCOMPARE(Factory->Formula, 1);
        QCOMPARE(Factory->Extern, PassedOn ? 1 : 0);
        QCOMPARE(Factory->Documents, PassedOn ? QStringList{QStringLiteral("/Documents/5")} : QStringList{});
    }

    // A real second start of the program hands over its items and ends.
    void SecondStart()
    {
        // The program is looked up relative to the test binary's directory; the test is skipped
        // when it is missing.
        const QString Program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/vortanw"));
        if (!QFileInfo(Program).isExecutable())
            QSKIP("vortanw is not built");
        TRig Rig;
        TSelkanDouble Selkan;
        QVERIFY(Selkan.Own());
        Selkan.Current = QStringLiteral("5");
        TTempDir Dir;
        // The file name starts with a dash and holds a blank and quotes. The comparison below
        // shows it arrives unaltered and is not taken as an option.
        std::ofstream(Dir / "-mit \"blank\".vtw") << "x";

        QProcess Second;
        Second.setWorkingDirectory(QString::fromStdString(Dir.Path.string()));
        // A switch in upper case, a file that does not exist and a repeated switch. The
        // expectations are one formula project for the existing file and one fetch for document 5.
        Second.start(Program, {QStringLiteral("-mit \"blank\".vtw"), QStringLiteral("/LOADEXTERN"),
                               QStringLiteral("fehlt.vtw"), QStringLiteral("/loadextern")});
        // The second start must end with exit code 0 within 20 s after handing its items over.
        QTRY_VERIFY_WITH_TIMEOUT(Second.state() == QProcess::NotRunning, 20000);
        QCOMPARE(Second.exitCode(), 0);
        QTRY_COMPARE(Rig.Main->Projects().size(), 2);
        QCOMPARE(Rig.Factory->Formula, 1);
        QCOMPARE(Rig.Factory->Extern, 1);
        // The relative name was resolved against the second process's working directory, the
        // temporary one.
        QCOMPARE(Rig.Main->Projects().at(0)->FileName(),
                 QString::fromStdString(Dir / "-mit \"blank\".vtw"));
        QCOMPARE(Rig.Factory->Documents, QStringList{QStringLiteral("/Documents/5")});
    }
};

int main(int argc, char **argv)
{
    // QApplication rather than QCoreApplication, because the tests create and show widgets.
    QApplication App(argc, argv);
    TestVortanAutomation T;
    return QTest::qExec(&T, argc, argv);
}

#include "tst_DBusVortanAutomation.moc"
