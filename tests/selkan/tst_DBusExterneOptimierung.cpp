// The external optimisation of a document against a scripted workbench on a private session
// bus: the round trip, the refusal inside the first call, the abort from the lock window, failed
// starts, a document closed meanwhile, and every member of the automation objects; and once
// against the built workbench.
#include "selkan/SchemaAnbindung.h"
#include "shared/SknPreferences.h"
#include "selkan/SelkanAutomation.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/SknDocBefehle.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanLocked.h"
#include "selkan/fmSchemaForm.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/schema/OTGearElements.h"
#include "selkan/shell/AutomationRegeln.h"
#include "shared/SafeFile.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/graphics/OTGraphics.h"
#include "shared/graphics/PaintWC.h"
#include "shared/ui/SknAppStartUtils.h"
#include "support/BvkVertrag.h"
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/VortanDouble.h"
#include "vortan/selkan/ExternSelkanOptimisationProject.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <filesystem>
#include <memory>
#include <vector>

#include <csignal>
#include <cmath>

namespace {

// The main window's command "Optimierungsmodul starten..." as the program's start hands it over.
struct TOptiStartBefehle : ISknDocBefehle {
    // Forwards the menu command's document to OptimierungStarten. MenuCommand triggers aOptiStart
    // and then sees the scripted workbench's fetch counted, so this hook is how the command
    // reaches the start.
    void OptiStart(TSknDocForm &F) override { OptimierungStarten(F); }
};

// A per-test fixture. It holds a shown main window and an automation object exported on the
// session bus and handed to the shared adaptor. It also opens a fresh copy of the sample document
// from a temporary folder and keeps that document's id and D-Bus path. Every test builds its own
// rig, so no document, lock window or temporary file carries over between tests.
struct TRig {
    // Declared first, so it is destroyed last, after the window and the automation that still
    // refer to files inside it.
    TTempDir Temp;
    std::unique_ptr<TSelkanMainForm> Main = std::make_unique<TSelkanMainForm>(SknPrefs(), SelkanGlobals());
    std::unique_ptr<TSelkanAutomation> Auto;
    // A QPointer, so WaitEnds can see that closing the document window really deleted it.
    QPointer<TSknDocForm> Doc;
    // Stays 0 when the document could not be opened. Project() looks the document up by this id
    // rather than through Doc.
    uint64_t Id = 0;
    // The document's object path, e.g. id 7 gives "/Documents/7". Members and WaitEnds use it for
    // "<doc>" and for calls on a document that has since closed.
    QString DocPath;

    // Most tests use TOptiStartBefehle. SchematicFollowsTheTakeOver passes the program's own
    // document commands instead, so the opened document gets its schematic window.
    explicit TRig(TAutoSelkanApplication *Adaptor,
                  std::shared_ptr<ISknDocBefehle> Befehle = std::make_shared<TOptiStartBefehle>())
    {
        Main->SetDocBefehle(std::move(Befehle));
        // With BVK_SHOT_FILE set, the window gets a fixed 1100x700 geometry at the origin, so the
        // screenshot RoundTrip takes of the root window has a known layout.
        if (qEnvironmentVariableIsSet("BVK_SHOT_FILE")) {
            Main->setGeometry(0, 0, 1100, 700);
            Main->show();
        }
        else
            Main->show();
        // The automation is created only after the window is shown. It is exported before the
        // adaptor is pointed at it, so calls arriving through the adaptor find its objects.
        Auto = std::make_unique<TSelkanAutomation>(*Main, QDBusConnection::sessionBus());
        Auto->Export();
        // The adaptor lives for the whole test case. Each rig points it at its own automation.
        Adaptor->SetAutomation(Auto.get());
        // Both folders are the rig's own directory. TempFiles lists the temporary projects written
        // there, and FailedStart can place a vortanw script there; otherwise the folder holds no
        // vortanw.
        Auto->TempFolder = QString::fromStdString(Temp.Path.string());
        Auto->ProgramFolder = QString::fromStdString(Temp.Path.string());
        const std::string F = Temp / "viergelenk.skn";
        // Works on a copy, so tests can change and save the document without touching the shared
        // test data. copy_file throws if the target exists, which a fresh temporary directory
        // rules out.
        std::filesystem::copy_file(BVK_TEST_DATA "/objective/viergelenk_bahn.skn", F);
        Main->OpenDocument(QString::fromStdString(F));
        Doc = Main->ActDocForm();
        // A failed open leaves Doc null and the id at 0. Every test checks Rig.Doc first.
        if (!Doc) return;
        // RoundTrip expects these two values in the workbench's fetch (MueMinSoll 25, restriction
        // on). It also expects the restriction switch to survive the take-over.
        Doc->Daten().Aufgabe.Katalog.MueMinSoll = 25;
        Doc->Daten().Aufgabe.MueMinSollRestriktEnabled = true;
        // Items(0) is the only open document, so this is the id of the one just opened.
        Id = Main->SelkanDocuments().Items(0)->Id();
        DocPath = QStringLiteral("/Documents/%1").arg(Id);
    }
    // Resets the automation before the window it was built on, and both before Temp removes the
    // directory.
    ~TRig()
    {
        Auto.reset();
        Main.reset();
    }
    // Null when the document is closed or no external optimisation is running. Tests use a
    // non-null result as "an optimisation is running".
    TOptimizationProject *Project() const
    {
        TSelkanDocument *E = Main->SelkanDocuments().ItemById(Id);
        return E ? E->Project() : nullptr;
    }
    // Only files starting with "~", the prefix RoundTrip checks on the temporary project file. A
    // count of these shows whether a start left a file behind.
    QStringList TempFiles() const { return QDir(Auto->TempFolder).entryList({QStringLiteral("~*")}, QDir::Files); }
};

// True only for a normal reply. Error replies and invalid messages count as failures.
bool Ok(const QDBusMessage &R) { return R.type() == QDBusMessage::ReplyMessage; }

// The task's variables as the workbench reads them from a document file, with F at its
// current values (the error by Gauss).
struct TAufgabenVektor {
    bool Ok = false;
    std::vector<double> X, Min, Max;
    double F = 0;
};

// Loads the file the way the workbench does and copies the start vector and both bounds. It then
// evaluates F once at the start vector. If the load fails or there are fewer than two variables,
// it returns with Ok false and empty vectors.
TAufgabenVektor AufgabenVektor(const std::string &Datei)
{
    TAufgabenVektor V;
    TExternSelkanOptimisationProject P;
    if (P.LoadFromFile(Datei) != TExternLaden::Ok || P.N() < 2) return V;
    V.X.assign(P.X0(), P.X0() + P.N());
    V.Min.assign(P.XMin(), P.XMin() + P.N());
    V.Max.assign(P.XMax(), P.XMax() + P.N());
    TFxResult R;
    P.Evaluate(V.X.data(), R);
    V.F = R.Value;
    // Ok also requires the evaluation to report itself valid, so a load that succeeds can still
    // yield Ok false.
    V.Ok = R.Valid != 0;
    return V;
}

// Saves the document data to Datei first. If saving fails, the default-constructed vector is
// returned with Ok false.
TAufgabenVektor AufgabenVektor(const TGetriebeDaten &D, const std::string &Datei)
{
    if (!GetriebeDatenSpeichern(D, Datei)) return {};
    return AufgabenVektor(Datei);
}

// The unique bus name that owns the workbench's service, or an empty string when nobody owns it or
// the query fails. RealWorkbench polls it until the workbench has left.
QString VortanOwner()
{
    const QDBusReply<QString> R =
        QDBusConnection::sessionBus().interface()->serviceOwner(QString::fromLatin1(BvkDBus::VortanwService));
    return R.isValid() ? R.value() : QString();
}

// Clicks the box's button of the given role.
void Click(QMessageBox *M, QMessageBox::ButtonRole Role)
{
    // Clicks the first button with the requested role. If the box has no such button, the loop
    // finds nothing and the box is simply accepted.
    for (QAbstractButton *B : M->buttons())
        if (M->buttonRole(B) == Role) {
            B->click();
            return;
        }
    M->accept();
}

// Answers the next message box with the button of Role and keeps its text.
void AnswerBox(QString *Text, QMessageBox::ButtonRole Role = QMessageBox::AcceptRole)
{
    // Registers a handler for the next modal message box. Text may be null when only the answer
    // matters, as in the second answer in AbortFromTheLockWindow.
    OnNextModalOf<QMessageBox>([Text, Role](QMessageBox *M) {
        if (Text) *Text = M->text();
        Click(M, Role);
    });
}

// Once the lock window is up: Action with it.
void WhenLocked(std::function<void(TSelkanLockedForm *)> Action)
{
    // The lock window is modal while the start waits, so each test runs the workbench's later
    // calls from inside Action, while that window is up.
    OnNextModalOf<TSelkanLockedForm>(std::move(Action));
}

// Finds the lock window's button by object name, e.g. "btnAbort" or "btnVortanBringToFront".
QPushButton *Button(TSelkanLockedForm *L, const char *Name) { return L->findChild<QPushButton *>(QString::fromLatin1(Name)); }

} // namespace

// FApplication is the object the adaptor hangs on and under which the single-instance name is
// claimed. Both live as long as the test object, across all tests.
class TestDBusExterneOptimierung : public QObject {
    Q_OBJECT
    QObject FApplication;
    // Parented to FApplication and so deleted with it. Each rig only re-targets it.
    TAutoSelkanApplication *FAdaptor = nullptr;
    // Holds SELKAN's service name on the session bus for the whole run, so the scripted workbench
    // can reach SELKAN by that name.
    std::unique_ptr<TSingleInstance> FInstance;

private slots:
    // Needs a session bus. If the name cannot be claimed, every later test would talk to nobody,
    // so the run stops here.
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // Switched on for the whole run. RoundTrip and RealWorkbench expect the document to be
        // analysed again after the workbench has finished.
        SelkanGlobals().AutoAnalyseEnabled = true;
        FAdaptor = new TAutoSelkanApplication(&FApplication, QDBusConnection::sessionBus());
        FInstance = std::make_unique<TSingleInstance>(QString::fromLatin1(BvkDBus::SelkanwService));
        QVERIFY(FInstance->Claim(&FApplication, {}));
        QVERIFY(FInstance->OwnsName());
    }

    // Each test starts with Gauss, which the document reports as FehlerKriterium 0.
    // FehlerKriteriumFollowsTheMenu changes it through the menu, and this resets it for the next
    // test.
    void init() { SelkanGlobals().GlobalFehlerkrit = FKR_Gauss; }

    // What the application object exports is what the shared interface description says.
    void FollowsTheInterfaceDescription()
    {
        // A separately named connection, so the introspection comes from another bus client. It is
        // dropped right afterwards.
        const QString Name = QStringLiteral("vertrag");
        const QString Live = Introspektion(QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name),
                                           QString::fromLatin1(BvkDBus::SelkanwService),
                                           QString::fromLatin1(BvkDBus::ApplicationPath));
        QDBusConnection::disconnectFromBus(Name);
        const QString Xml = VertragsBeschreibung();
        // For both interfaces, the description must name at least one member, and the live
        // object's member list must equal it exactly. A missing, extra or reordered member fails
        // the comparison.
        for (const char *Interface : {BvkDBus::ISelkanApplication, BvkDBus::SelkanwInstance}) {
            const QString I = QString::fromLatin1(Interface);
            const QStringList Soll = VertragsMitglieder(Xml, I);
            QVERIFY(!Soll.isEmpty());
            QCOMPARE(VertragsMitglieder(Live, I), Soll);
        }
    }

    // The workbench fetches the task, changes a dimension in the temporary file, saves and quits.
    void RoundTrip()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        const std::string DateiName = Rig.Doc->Daten().DateiName;
        // The scripted workbench. Own() takes the workbench's bus name, so SELKAN talks to this
        // double instead of starting a program.
        TVortanDouble V;
        QVERIFY(V.Own());
        // Each flag starts at the opposite of its expected value, so a callback that never runs
        // fails the checks below.
        bool Second = true, Loaded = false, LockVisible = false, LockStaysAfterSave = true, ButtonsInside = false;
        QString Hint;
        int BringsBeforeClick = 0, BringsAfterClick = 0;
        QDBusMessage Saved, Quit;
        // While the workbench is still fetching, a second start for the same document is tried. It
        // must return false, and it must cause no second fetch.
        V.DuringFetch = [&](TVortanDouble &) { Second = Rig.Auto->StartOptimization(Rig.Doc->Dokument()); };
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *L) {
                QPointer<TSelkanLockedForm> Lock(L);
                LockVisible = L->isVisible();
                Hint = L->findChild<QLabel *>(QStringLiteral("lblHint"))->text();
                // Room for the wrapped hint, the line and the buttons.
                ButtonsInside = L->height() >= L->heightForWidth(L->width()) &&
                                L->rect().contains(Button(L, "btnAbort")->geometry()) &&
                                L->rect().contains(Button(L, "btnVortanBringToFront")->geometry());
                // Takes an optional screenshot of the whole screen with the import command, after
                // 300 ms to let the window paint.
                if (qEnvironmentVariableIsSet("BVK_SHOT_FILE")) {
                    QTest::qWait(300);
                    QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                                 qEnvironmentVariable("BVK_SHOT_FILE")});
                }
                (void)QTest::qWaitFor([&] { return V.Calls(QStringLiteral("BringToFront")) >= 1; }, 5000);
                BringsBeforeClick = V.Calls(QStringLiteral("BringToFront"));
                // The button must add at least one more BringToFront on top of the count seen
                // before the click.
                Button(L, "btnVortanBringToFront")->click();
                (void)QTest::qWaitFor([&] { return V.Calls(QStringLiteral("BringToFront")) > BringsBeforeClick; }, 5000);
                BringsAfterClick = V.Calls(QStringLiteral("BringToFront"));

                // Plays the workbench's edit of the temporary file. It sets drive 1's r2 to 32,
                // but also clears the restriction and changes the file name. The checks below show
                // that only the dimension reaches the document.
                auto O = GetriebeDatenNew();
                GetriebeDatenClear(*O);
                Loaded = GetriebeDatenLaden(*O, V.Fetch.TemporaryProjectFile.toStdString(), true);
                O->Abmessungen.Antrieb[1].r2 = 32;
                O->Aufgabe.MueMinSollRestriktEnabled = false;
                O->DateiName = "/anderswo/neu.skn";
                Loaded = Loaded && GetriebeDatenSpeichern(*O, V.Fetch.TemporaryProjectFile.toStdString());
                // Saved while the lock window is up. Right after this call the window must be gone
                // (LockStaysAfterSave false), yet the workbench stays connected until Quit.
                Saved = V.CallDocument(QStringLiteral("SaveOptimization"));
                LockStaysAfterSave = Lock && Lock->isVisible();
                // Quit ends the wait inside StartOptimization, which then returns true.
                Quit = V.Quit();
            });
        };
        // Blocks until the double has quit. Every callback above has run by the time the checks
        // below start.
        QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));

        QVERIFY(!Second);
        QVERIFY(ButtonsInside);
        QVERIFY2(V.Fetch.Errors.isEmpty(), qPrintable(V.Fetch.Errors.join('\n')));
        QCOMPARE(V.Fetch.Document, Rig.DocPath);
        QVERIFY(V.Fetch.HasOptimizationProject);
        QVERIFY(V.Fetch.TemporaryProjectFile.startsWith(Rig.Auto->TempFolder + QStringLiteral("/~")));
        // 0 is the Gauss criterion set in init.
        QCOMPARE(V.Fetch.FehlerKriterium, 0);
        QVERIFY(V.Fetch.Restrikt);
        QCOMPARE(V.Fetch.MueMinSoll, 25.0);
        QVERIFY(LockVisible);
        QCOMPARE(Hint, QStringLiteral("SELKAN ist aufgrund einer laufenden Optimierung gesperrt!"));
        QVERIFY(BringsBeforeClick >= 1);
        QVERIFY(BringsAfterClick > BringsBeforeClick);
        QVERIFY(Loaded);
        QVERIFY2(Ok(Saved), qPrintable(Saved.errorMessage()));
        QVERIFY(!LockStaysAfterSave);
        QVERIFY(Ok(Quit));

        const TGetriebeDaten &D = Rig.Doc->Daten();
        // The new crank length is taken over, the document is marked modified, and it has been
        // analysed again.
        QCOMPARE(D.Abmessungen.Antrieb[1].r2, 32.0);
        QVERIFY(D.Geaendert);
        QVERIFY(D.AnalyseGueltig);
        QCOMPARE(Rig.Doc->State(), TDokZustand::Analysiert);
        // The document keeps its own name and restriction switch.
        QCOMPARE(D.DateiName, DateiName);
        QVERIFY(D.Aufgabe.MueMinSollRestriktEnabled);
        // After Quit the rig keeps no project, no lock window and no connection to the workbench.
        QVERIFY(!Rig.Project());
        QVERIFY(!Rig.Auto->LockedForm(Rig.Id));
        QVERIFY(!Rig.Auto->VortanConnected());
        // Exactly one fetch, so the refused second start never reached the workbench.
        QCOMPARE(V.Calls(QStringLiteral("GetCurrentSelkanDocument")), 1);
        // The temporary file stays where it was.
        QCOMPARE(Rig.TempFiles().size(), 1);
    }

    // The workbench stays open after the take-over: the open schematic draws the new crank at
    // once, before the workbench quits, and the document window shows it is modified.
    void SchematicFollowsTheTakeOver()
    {
        // With the program's own document commands, opening the document also opens a schematic
        // bound to its data.
        TRig Rig(FAdaptor, std::make_shared<TSelkanDocBefehle>());
        QVERIFY(Rig.Doc);
        QPointer<TSchemaForm> Schema = Rig.Main->findChild<TSchemaForm *>();
        QVERIFY(Schema && Schema->Document() == &Rig.Doc->Daten());
        // The crank as drawn: its length is L2.
        auto Kurbel = [&] {
            const OTGraphCollection *C = Schema ? Schema->SchemeBox()->PaintBox()->GraphCollection() : nullptr;
            for (OTGraphic *G = C ? C->First() : nullptr; G; G = G->Next)
                if (auto *K = dynamic_cast<OTAntrieb_RR *>(G)) return std::hypot(K->A.x() - K->Pivot.x(), K->A.y() - K->Pivot.y());
            return -1.0;
        };
        // The sample file's crank is 30 long before anything changes.
        QCOMPARE(Kurbel(), 30.0);
        TVortanDouble V;
        QVERIFY(V.Own());
        double KurbelNachSave = -1;
        bool GeaendertNachSave = false;
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *) {
                auto O = GetriebeDatenNew();
                GetriebeDatenClear(*O);
                QVERIFY(GetriebeDatenLaden(*O, V.Fetch.TemporaryProjectFile.toStdString(), true));
                O->Abmessungen.Antrieb[1].r2 = 32;
                QVERIFY(GetriebeDatenSpeichern(*O, V.Fetch.TemporaryProjectFile.toStdString()));
                // The reply is not checked here. The crank measured right after shows whether the
                // save was taken over.
                V.CallDocument(QStringLiteral("SaveOptimization"));
                // The user looks at the schematic while the workbench is still open.
                KurbelNachSave = Kurbel();
                // A status text starting with "* " marks the document as modified.
                GeaendertNachSave = Rig.Main->StatusPanel(1)->text().startsWith(QStringLiteral("* "));
                V.Quit();
            });
        };
        QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        QCOMPARE(KurbelNachSave, 32.0);
        QVERIFY(GeaendertNachSave);
        QCOMPARE(Kurbel(), 32.0);
    }

    // The workbench refuses the task inside the first call: the lock window still comes,
    // "Abbrechen" closes it without a question, and the wait lasts until Quit.
    void RefusedInsideTheFirstCall()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        QVERIFY(V.Own());
        // The double refuses the task inside its first call.
        V.Refuse = true;
        bool Asked = false, Running = true, WaitsAfterAbort = false;
        // Should a question come, it is answered, so the test fails instead of hanging.
        QTimer Guard;
        Guard.setSingleShot(true);
        connect(&Guard, &QTimer::timeout, this, [&] {
            if (auto *M = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Asked = true;
                Click(M, QMessageBox::YesRole);
            }
        });
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *L) {
                Running = Rig.Project() != nullptr;
                // Fires 200 ms after the abort click. If a message box is modal by then, it is
                // answered with Yes and Asked is set, so a stray question fails the test instead
                // of blocking it.
                Guard.start(200);
                Button(L, "btnAbort")->click();
                // Deferred to the next turn of the event loop, so the abort has finished closing
                // the lock window. The automation must still be connected then, waiting for Quit.
                QTimer::singleShot(0, [&] {
                    WaitsAfterAbort = Rig.Auto->VortanConnected();
                    V.Quit();
                });
            });
        };
        QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        QVERIFY(!Running);
        QVERIFY(!Asked);
        QVERIFY(WaitsAfterAbort);
        // A refused run leaves the document untouched, with r2 still 30.
        QVERIFY(!Rig.Doc->Daten().Geaendert);
        QCOMPARE(Rig.Doc->Daten().Abmessungen.Antrieb[1].r2, 30.0);
    }

    // "Abbrechen" asks; No keeps the lock, Yes ends the optimisation, and the workbench's
    // later SaveOptimization is refused.
    void AbortFromTheLockWindow()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        QVERIFY(V.Own());
        QString Question;
        bool StaysOnNo = false;
        QDBusMessage SaveAfter, HasAfter;
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *L) {
                // The first abort is answered No, and the lock window and the project must both
                // remain. The second abort is answered Yes.
                AnswerBox(&Question, QMessageBox::NoRole);
                Button(L, "btnAbort")->click();
                StaysOnNo = L->isVisible() && Rig.Project();
                AnswerBox(nullptr, QMessageBox::YesRole);
                Button(L, "btnAbort")->click();
                // Deferred until after the Yes has ended the optimisation. The workbench then sees
                // no project, and its save is refused with the shared error name.
                QTimer::singleShot(0, [&] {
                    HasAfter = V.CallDocument(QStringLiteral("HasOptimizationProject"));
                    SaveAfter = V.CallDocument(QStringLiteral("SaveOptimization"));
                    V.Quit();
                });
            });
        };
        QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        QCOMPARE(Question, QStringLiteral("Soll die Optimierung abgebrochen werden?"));
        QVERIFY(StaysOnNo);
        QVERIFY(Ok(HasAfter));
        QCOMPARE(HasAfter.arguments().value(0).toBool(), false);
        QVERIFY(!Ok(SaveAfter));
        QCOMPARE(SaveAfter.errorName(), QString::fromLatin1(BvkDBus::ErrorName));
        // An aborted run neither modifies the document nor drops its analysed state.
        QVERIFY(!Rig.Doc->Daten().Geaendert);
        QCOMPARE(Rig.Doc->State(), TDokZustand::Analysiert);
    }

    // A result file that cannot be read keeps the document and the optimisation.
    void UnreadableResult()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        QVERIFY(V.Own());
        QString Message;
        QDBusMessage Saved;
        bool StillRunning = false;
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *) {
                // Replaces the temporary project with content the reader rejects.
                SaveFileAtomic(V.Fetch.TemporaryProjectFile.toStdString(), "SELKAN41\r\nStruktur: Unsinn\r\n");
                // Accepts the message box that reports the failed read and keeps its text.
                AnswerBox(&Message);
                // The save must fail with the reader's error text, and the optimisation must still
                // be running afterwards.
                Saved = V.CallDocument(QStringLiteral("SaveOptimization"));
                StillRunning = Rig.Project() != nullptr;
                (void)QTest::qWaitFor([&] { return !Message.isEmpty(); }, 5000);
                // Abort and Quit end the run, so StartOptimization returns.
                V.CallDocument(QStringLiteral("AbortOptimization"));
                V.Quit();
            });
        };
        QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        QVERIFY(!Ok(Saved));
        QCOMPARE(Saved.errorMessage(), QString::fromStdString(AutoLeseFehlerText()));
        QVERIFY(StillRunning);
        QVERIFY2(Message.contains(QStringLiteral("konnte nicht erfolgreich eingelesen werden")), qPrintable(Message));
        QCOMPARE(Rig.Doc->Daten().Abmessungen.Antrieb[1].r2, 30.0);
        QVERIFY(!Rig.Doc->Daten().Geaendert);
    }

    // A start that fails frees everything and says why; the document can be started again.
    void FailedStart_data()
    {
        // Case chooses the failure, and Expected is a part of the message box text. The empty
        // Expected for "dies" matches any text, because every string contains the empty string.
        QTest::addColumn<QString>("Case");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("first call fails") << "fetch error" << "Die Aufgabe passt nicht.";
        QTest::newRow("workbench dies in the first call") << "dies" << "";
        QTest::newRow("workbench leaves the bus without an answer") << "leaves" << "VORTAN läuft nicht mehr.";
        // No double owns the name, and the rig's program folder holds no vortanw.
        QTest::newRow("vortanw missing") << "missing" << VortanFehltText();
        QTest::newRow("vortanw never appears") << "silent program" << "nicht rechtzeitig";
        QTest::newRow("temporary folder unusable") << "no folder" << "kann nicht gestartet werden";
    }
    void FailedStart()
    {
        QFETCH(QString, Case);
        QFETCH(QString, Expected);
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        // A unique_ptr, so the "dies" case can destroy the double in the middle of the start. That
        // is why the retry below first checks V.
        auto V = std::make_unique<TVortanDouble>();
        // The script in the "silent program" case writes its command-line arguments to this file.
        const QString Args = Rig.Auto->ProgramFolder + QStringLiteral("/args.txt");
        if (Case == QLatin1String("fetch error")) {
            QVERIFY(V->Own());
            V->FetchError = Expected;
        } else if (Case == QLatin1String("dies")) {
            QVERIFY(V->Own());
            // The double does not answer the fetch. Once the fetch has arrived, the double is
            // destroyed, so the workbench vanishes while SELKAN waits for the answer.
            V->Silent = true;
            // A zero timer runs only once the start spins the event loop, i.e. while
            // StartOptimization is already waiting.
            QTimer::singleShot(0, [&] {
                (void)QTest::qWaitFor([&] { return V->Calls(QStringLiteral("GetCurrentSelkanDocument")) == 1; }, 5000);
                V.reset();
            });
        } else if (Case == QLatin1String("leaves")) {
            QVERIFY(V->Own());
            V->Silent = true;
            QTimer::singleShot(0, [&] {
                (void)QTest::qWaitFor([&] { return V->Calls(QStringLiteral("GetCurrentSelkanDocument")) == 1; }, 5000);
                // Here the double gives up its bus name instead of being destroyed.
                V->Release();
            });
        } else if (Case == QLatin1String("silent program")) {
            // Starts, but never takes its name.
            QFile P(Rig.Auto->ProgramFolder + QStringLiteral("/vortanw"));
            QVERIFY(P.open(QIODevice::WriteOnly));
            // The script records its arguments and exits without ever taking the bus name.
            // NameWaitMs shortens the wait for the name to 300 ms.
            P.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(Args).toUtf8());
            P.close();
            P.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            Rig.Auto->NameWaitMs = 300;
        } else if (Case == QLatin1String("no folder")) {
            QVERIFY(V->Own());
            // Points the temporary folder at a subfolder that does not exist.
            Rig.Auto->TempFolder += QStringLiteral("/fehlt");
        }
        QString Message;
        // Registered before the start, because the failure is reported by a message box.
        AnswerBox(&Message);
        QVERIFY(!Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        // The message may come only after StartOptimization has returned false.
        QVERIFY(QTest::qWaitFor([&] { return !Message.isEmpty(); }, 5000));
        QVERIFY2(Message.contains(Expected), qPrintable(Message));
        // Whatever the failure, nothing is left behind: no project, no lock window, no temporary
        // file.
        QVERIFY(!Rig.Project());
        QVERIFY(!Rig.Auto->LockedForm(Rig.Id));
        QVERIFY(Rig.TempFiles().isEmpty());
        if (Case == QLatin1String("silent program")) {
            QVERIFY(QTest::qWaitFor([&] { return QFile::exists(Args); }, 5000));
            QFile A(Args);
            QVERIFY(A.open(QIODevice::ReadOnly));
            // The program is started with the single argument "--automation".
            QCOMPARE(QString::fromUtf8(A.readAll()).trimmed(), QStringLiteral("--automation"));
        }
        // Only in the fetch-error case does the double still exist. A second start, refused and
        // aborted, must succeed, showing that the failed start left nothing blocking the document.
        if (V && Case == QLatin1String("fetch error")) {
            // Started again, the document goes through.
            V->FetchError.clear();
            V->Refuse = true;
            V->AfterFetch = [](TVortanDouble &V) {
                WhenLocked([&V](TSelkanLockedForm *L) {
                    Button(L, "btnAbort")->click();
                    QTimer::singleShot(0, [&V] { V.Quit(); });
                });
            };
            QVERIFY(Rig.Auto->StartOptimization(Rig.Doc->Dokument()));
        }
    }

    // The wait for Quit also ends when the document is closed or the workbench leaves the bus;
    // a workbench that quits or leaves while the lock is up frees the document.
    void WaitEnds_data()
    {
        // CloseDocument closes the document during the wait. Result is what StartOptimization must
        // return. WhileLocked names what the workbench does while the lock window is up ("gone",
        // "quit"), with the empty string for neither.
        QTest::addColumn<bool>("CloseDocument");
        QTest::addColumn<bool>("Result");
        QTest::addColumn<QString>("WhileLocked");
        QTest::newRow("document closed") << true << false << "";
        QTest::newRow("workbench gone") << false << true << "";
        QTest::newRow("workbench gone while locked") << false << true << "gone";
        QTest::newRow("Quit while locked") << false << true << "quit";
    }
    void WaitEnds()
    {
        QFETCH(bool, CloseDocument);
        QFETCH(bool, Result);
        QFETCH(QString, WhileLocked);
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        QVERIFY(V.Own());
        V.AfterFetch = [&](TVortanDouble &V) {
            WhenLocked([&](TSelkanLockedForm *) {
                // "gone" drops the bus name and "quit" quits, both with the lock still up.
                // Otherwise the run is aborted over D-Bus first, and on the next event-loop turn
                // the document is closed or the name is released.
                if (WhileLocked == QLatin1String("gone")) return V.Release();
                if (WhileLocked == QLatin1String("quit")) return (void)V.Quit();
                V.CallDocument(QStringLiteral("AbortOptimization"));
                QTimer::singleShot(0, [&] {
                    if (CloseDocument)
                        Rig.Doc->close();
                    else
                        V.Release();
                });
            });
        };
        // Closing the document makes the start return false. A workbench that leaves or quits lets
        // it return true.
        QCOMPARE(Rig.Auto->StartOptimization(Rig.Doc->Dokument()), Result);
        // Runs the pending deferred deletions, so a closed document window is actually deleted
        // before the QPointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Rig.Doc.isNull(), CloseDocument);
        QVERIFY(!Rig.Auto->LockedForm(Rig.Id));
        // A remaining workbench connection is accepted only when the document was closed.
        QVERIFY(!Rig.Auto->VortanConnected() || CloseDocument);
        if (!CloseDocument) QVERIFY(!Rig.Project());
        // A late Quit or a call on the closed document does no harm.
        QVERIFY(!Ok(V.CallSelkan(Rig.DocPath, BvkDBus::ISelkanDocument, QStringLiteral("SaveOptimization"))));
        // Its reply is ignored; only quitting after everything has ended matters.
        V.Quit();
    }

    // Every member from a caller that owns the workbench's name or not; no optimisation runs.
    void Members_data()
    {
        QTest::addColumn<QString>("Path");
        QTest::addColumn<QString>("Interface");
        QTest::addColumn<QString>("Member");
        QTest::addColumn<QVariantList>("Args");
        QTest::addColumn<bool>("FromVortan");
        // For example, "!darf nur VORTAN" expects an error containing that text. A lone "!"
        // accepts any error, because the empty remainder is always contained.
        QTest::addColumn<QString>("Expected");  // the answer's first value as text, or "!" + a part of the error
        const QString App = QString::fromLatin1(BvkDBus::ISelkanApplication), List = QString::fromLatin1(BvkDBus::ISelkanDocuments),
                      Doc = QString::fromLatin1(BvkDBus::ISelkanDocument);
        // Returns the row so the columns can be chained onto it.
        auto Row = [](const char *Name) -> QTestData & { return QTest::newRow(Name); };
        Row("Documents") << "/Application" << App << "Documents" << QVariantList() << false << "/Documents";
        // Loading by path returns an empty answer. Members then checks that the document count is
        // still 1, so nothing was opened.
        Row("load does nothing") << "/Application" << App << "SelkanDocumentLoadFromFile" << QVariantList{QStringLiteral("/etc/passwd")} << false << "";
        Row("load without name") << "/Application" << App << "SelkanDocumentLoadFromFile" << QVariantList() << false << "!";
        Row("Quit from elsewhere") << "/Application" << App << "Quit" << QVariantList() << false << "!darf nur VORTAN";
        Row("Close from elsewhere") << "/Application" << App << "Close" << QVariantList() << false << "!darf nur VORTAN";
        Row("BringToFront") << "/Application" << App << "BringToFront" << QVariantList() << false << "";
        Row("Count") << "/Documents" << List << "Count" << QVariantList() << false << "1";
        Row("Item 0") << "/Documents" << List << "Item" << QVariantList{0} << false << "<doc>";
        Row("Item 1") << "/Documents" << List << "Item" << QVariantList{1} << false << "!kein Dokument mit dem Index 1";
        Row("Item -1") << "/Documents" << List << "Item" << QVariantList{-1} << false << "!kein Dokument mit dem Index -1";
        Row("Item of a text") << "/Documents" << List << "Item" << QVariantList{QStringLiteral("0")} << false << "!Falsche Argumente";
        Row("CurrentDocument") << "/Documents" << List << "CurrentDocument" << QVariantList() << false << "<doc>";
        Row("other interface") << "/Documents" << Doc << "Count" << QVariantList() << false << "!Schnittstelle";
        Row("ProjectName") << "<doc>" << Doc << "ProjectName" << QVariantList() << false << "viergelenk.skn";
        Row("HasOptimizationProject") << "<doc>" << Doc << "HasOptimizationProject" << QVariantList() << false << "false";
        Row("FehlerKriterium") << "<doc>" << Doc << "FehlerKriterium" << QVariantList() << false << "0";
        // Even the owner of the workbench's name gets an error while no optimisation runs.
        Row("TemporaryProjectFile") << "<doc>" << Doc << "TemporaryProjectFile" << QVariantList() << true << "!keine externe Optimierung";
        Row("MueMinSoll") << "<doc>" << Doc << "MueMinSoll" << QVariantList() << false << "!keine externe Optimierung";
        Row("MueMinSollRestriktEnabled") << "<doc>" << Doc << "MueMinSollRestriktEnabled" << QVariantList() << false << "!keine externe Optimierung";
        Row("SaveOptimization from elsewhere") << "<doc>" << Doc << "SaveOptimization" << QVariantList() << false << "!darf nur VORTAN";
        Row("SaveOptimization, none runs") << "<doc>" << Doc << "SaveOptimization" << QVariantList() << true << "!keine externe Optimierung";
        Row("AbortOptimization from elsewhere") << "<doc>" << Doc << "AbortOptimization" << QVariantList() << false << "!darf nur VORTAN";
        Row("AbortOptimization, none runs") << "<doc>" << Doc << "AbortOptimization" << QVariantList() << true << "!keine externe Optimierung";
        Row("ProjectName with an argument") << "<doc>" << Doc << "ProjectName" << QVariantList{1} << false << "!Falsche Argumente";
        // A number that names no document open in this rig.
        Row("stale document") << "/Documents/99999" << Doc << "ProjectName" << QVariantList() << true << "!nicht mehr geöffnet";
        Row("no document id") << "/Documents/abc" << Doc << "HasOptimizationProject" << QVariantList() << false << "!nicht mehr geöffnet";
        Row("unknown member") << "<doc>" << Doc << "Quit" << QVariantList() << true << "!kennt die Funktion";
    }
    void Members()
    {
        QFETCH(QString, Path);
        QFETCH(QString, Interface);
        QFETCH(QString, Member);
        QFETCH(QVariantList, Args);
        QFETCH(bool, FromVortan);
        QFETCH(QString, Expected);
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        // Only rows marked FromVortan call as the owner of the workbench's name. All others call
        // as a bus client that does not own it.
        if (FromVortan) QVERIFY(V.Own());
        Path.replace(QStringLiteral("<doc>"), Rig.DocPath);
        Expected.replace(QStringLiteral("<doc>"), Rig.DocPath);
        // The interface name goes to CallSelkan as a Latin-1 C string.
        const QDBusMessage R = V.CallSelkan(Path, Interface.toLatin1().constData(), Member, Args);
        if (Expected.startsWith(QLatin1Char('!'))) {
            QVERIFY2(!Ok(R), qPrintable(Member));
            QVERIFY2(R.errorMessage().contains(Expected.mid(1)), qPrintable(R.errorMessage()));
        } else {
            QVERIFY2(Ok(R), qPrintable(R.errorMessage()));
            const QVariant A = R.arguments().value(0);
            // Object-path answers are compared by their path text, and all others by
            // QVariant::toString. For example, false gives "false" and 1 gives "1".
            const QString Text = A.metaType() == QMetaType::fromType<QDBusObjectPath>() ? A.value<QDBusObjectPath>().path() : A.toString();
            QCOMPARE(Text, Expected);
        }
        // Nothing a member did changed the document list or the document.
        QCOMPARE(Rig.Main->SelkanDocuments().Count(), 1);
        QVERIFY(!Rig.Doc->Daten().Geaendert);
        QVERIFY(Rig.Main->isVisible());
    }

    // The error measure is the menu's choice at the moment of the call.
    void FehlerKriteriumFollowsTheMenu()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        // The double does not own the name here, because FehlerKriterium answers any caller (see
        // its Members row).
        TVortanDouble V;
        // Tschebyscheff reports 1 and Gauss 0. The sequence ends on Tschebyscheff again, so a
        // value stuck after the first switch would fail.
        const std::vector<std::pair<const char *, int>> Schritte = {{"aOptiTscheby", 1}, {"aOptiGauss", 0}, {"aOptiTscheby", 1}};
        for (const auto &[Action, Expected] : Schritte) {
            Rig.Main->Action(QString::fromLatin1(Action))->trigger();
            const QDBusMessage R = V.CallSelkan(Rig.DocPath, BvkDBus::ISelkanDocument, QStringLiteral("FehlerKriterium"));
            QVERIFY(Ok(R));
            QCOMPARE(R.arguments().value(0).toInt(), Expected);
        }
    }

    // "Optimierungsmodul starten..." runs the start through the document hook; a document
    // without a task starts nothing.
    void MenuCommand()
    {
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TVortanDouble V;
        QVERIFY(V.Own());
        // Refusal plus abort makes the menu's run end quickly.
        V.Refuse = true;
        V.AfterFetch = [](TVortanDouble &V) {
            WhenLocked([&V](TSelkanLockedForm *L) {
                Button(L, "btnAbort")->click();
                QTimer::singleShot(0, [&V] { V.Quit(); });
            });
        };
        QAction *Start = Rig.Main->Action(QStringLiteral("aOptiStart"));
        QVERIFY(Start->isEnabled());
        // The fetch count checked right after the trigger shows that the whole start had run by
        // the time the trigger returned.
        Start->trigger();
        QCOMPARE(V.Calls(QStringLiteral("GetCurrentSelkanDocument")), 1);
        QVERIFY(!Rig.Auto->LockedForm(Rig.Id));

        // With the task cleared, starting through the document hook must not reach the workbench.
        // The fetch count stays 1 and no project appears.
        OptAufgabeClear(Rig.Doc->Daten().Aufgabe);
        Rig.Main->DocBefehle().OptiStart(*Rig.Doc);
        QCOMPARE(V.Calls(QStringLiteral("GetCurrentSelkanDocument")), 1);
        QVERIFY(!Rig.Project());
        // The one temporary file is the one left by the first start.
        QVERIFY(Rig.TempFiles().size() == 1);
    }

    // Both programs on the bus: the built workbench, in its unattended pass, fetches the task,
    // runs a short Hooke-Jeeves, answers its close question and quits. With "&Ja" the document
    // comes back with the workbench's vector, within its bounds, with a smaller error; with
    // "&Nein" it stays as it was. Either way it is analysed again.
    void RealWorkbench_data()
    {
        QTest::addColumn<bool>("Uebernehmen");
        QTest::newRow("Ja") << true;
        QTest::newRow("Nein") << false;
    }
    void RealWorkbench()
    {
        QFETCH(bool, Uebernehmen);
        TRig Rig(FAdaptor);
        QVERIFY(Rig.Doc);
        TGetriebeDaten &D = Rig.Doc->Daten();
        // Without the restriction the workbench's F is the bare error of the task.
        D.Aufgabe.MueMinSollRestriktEnabled = false;
        const std::string DateiName = D.DateiName;
        // The workbench takes a task only from the private temporary folder: both programs get
        // one of this test's own. It keeps its settings beside its executable: it runs from a
        // copy of its own.
        const QByteArray AltesTmp = qgetenv("TMPDIR");
        // Whether TMPDIR was set is recorded separately, so that an unset variable is unset again
        // rather than set to empty.
        const bool TmpGesetzt = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(Rig.Temp.Path.string()));
        // The guard restores TMPDIR even when a check below returns from the test early.
        const auto TmpZurueck = qScopeGuard([&] {
            if (TmpGesetzt) qputenv("TMPDIR", AltesTmp);
            else qunsetenv("TMPDIR");
        });
        Rig.Auto->TempFolder = QString::fromStdString(PrivateTempDir());
        // The start writes its temporary project into this folder, so it must not be empty.
        QVERIFY(!Rig.Auto->TempFolder.isEmpty());
        const std::filesystem::path Prog = Rig.Temp.Path / "bin";
        std::filesystem::create_directory(Prog);
        // A copy of the built workbench in the rig's own bin folder, which becomes the program
        // folder for this start.
        std::filesystem::copy_file(BVK_PROGRAM_DIR "/vortanw", Prog / "vortanw");
        Rig.Auto->ProgramFolder = QString::fromStdString(Prog.string());
        // The start vector, bounds and F of the document as it is now, read back through a saved
        // file.
        const TAufgabenVektor Vorher = AufgabenVektor(D, Rig.Temp / "vorher.skn");
        QVERIFY(Vorher.Ok);
        // The temporary files that already exist, so the one this run writes can be singled out.
        const QStringList Alte = Rig.TempFiles();
        // Kept for the "Nein" case, where the modified flag must stay as it was.
        const bool Geaendert = D.Geaendert;

        // A workbench that hangs would keep us waiting for ever: after a generous limit it is
        // ended, which ends our wait as well.
        bool ZuLange = false;
        QTimer Grenze;
        Grenze.setSingleShot(true);
        // After 240 s the workbench's process is found by its bus name's PID and killed with
        // SIGKILL. That ends the wait, and ZuLange records that the limit was hit.
        connect(&Grenze, &QTimer::timeout, [&] {
            ZuLange = true;
            const QDBusReply<uint> Pid = QDBusConnection::sessionBus().interface()->servicePid(
                QString::fromLatin1(BvkDBus::VortanwService));
            if (Pid.isValid() && Pid.value() > 0) ::kill(pid_t(Pid.value()), SIGKILL);
        });
        Grenze.start(240000);
        // Tells the workbench how to answer its close question. It is set before the start, so the
        // started workbench can see it, and unset afterwards so later tests do not.
        qputenv("BVK_VORTANW_TESTLAUF", Uebernehmen ? "Ja" : "Nein");
        const bool Started = Rig.Auto->StartOptimization(Rig.Doc->Dokument());
        qunsetenv("BVK_VORTANW_TESTLAUF");
        Grenze.stop();
        QVERIFY(!ZuLange);
        QVERIFY(Started);
        QVERIFY(!Rig.Project());
        // Waits up to 30 s for the workbench to leave the bus, so the next row does not meet it
        // still running.
        QTRY_VERIFY_WITH_TIMEOUT(VortanOwner().isEmpty(), 30000);

        QStringList Neue = Rig.TempFiles();
        for (const QString &A : Alte) Neue.removeAll(A);
        // Exactly one new "~" file: the project the workbench worked on.
        QCOMPARE(Neue.size(), 1);
        const TAufgabenVektor Geschrieben = AufgabenVektor((Rig.Auto->TempFolder + QLatin1Char('/') + Neue.first()).toStdString());
        const TAufgabenVektor Nachher = AufgabenVektor(D, Rig.Temp / "nachher.skn");
        QVERIFY(Geschrieben.Ok);
        QVERIFY(Nachher.Ok);
        QCOMPARE(Nachher.X.size(), Vorher.X.size());
        QCOMPARE(Geschrieben.X.size(), Vorher.X.size());
        bool Bewegt = false;
        for (size_t i = 0; i < Nachher.X.size(); ++i) {
            // The document holds what the workbench wrote, or its own vector.
            const double Soll = Uebernehmen ? Geschrieben.X[i] : Vorher.X[i];
            // A relative tolerance of 1e-9·(1+|Soll|). For example, Soll = 32 allows a difference
            // of 3.3e-8.
            QVERIFY(std::abs(Nachher.X[i] - Soll) <= 1e-9 * (1 + std::abs(Soll)));
            // ... with the bounds it was given.
            QCOMPARE(Nachher.Min[i], Vorher.Min[i]);
            QCOMPARE(Nachher.Max[i], Vorher.Max[i]);
            // Each coordinate must lie within its bounds, give or take 1e-12.
            QVERIFY(Nachher.X[i] >= Nachher.Min[i] - 1e-12 && Nachher.X[i] <= Nachher.Max[i] + 1e-12);
            // Compared exactly, so with "Nein" no coordinate may differ at all from the start
            // vector.
            Bewegt = Bewegt || Nachher.X[i] != Vorher.X[i];
        }
        QCOMPARE(Bewegt, Uebernehmen);
        if (Uebernehmen)
            QVERIFY2(Nachher.F < Vorher.F, qPrintable(QStringLiteral("%1 -> %2").arg(Vorher.F).arg(Nachher.F)));
        // Taken over or not, re-analysed, with its own name and switch.
        QCOMPARE(D.Geaendert, Uebernehmen || Geaendert);
        QVERIFY(D.AnalyseGueltig);
        QCOMPARE(Rig.Doc->State(), TDokZustand::Analysiert);
        QCOMPARE(D.DateiName, DateiName);
        QVERIFY(!D.Aufgabe.MueMinSollRestriktEnabled);
    }
};

QTEST_MAIN(TestDBusExterneOptimierung)
#include "tst_DBusExterneOptimierung.moc"
