/*
 * Links the program to the external workbench VORTAN over the D-Bus session bus. A virtual object
 * at /Documents answers calls about the document list and about each document at /Documents/<id>,
 * and the application adaptor admits or refuses calls on the application object. StartOptimization
 * prepares a project file for a document, starts or reaches the workbench, asks it to take the
 * document, and shows a lock dialog until the workbench saves, aborts or quits. Its waits run
 * nested event loops that StateChanged ends, and the document list, the FLocks map and
 * FVortanConnected are re-checked after each one. When the workbench leaves the bus, every lock is
 * dropped and each document is free again.
 */
#include "selkan/SelkanAutomation.h"

#include "selkan/SelkanGlobals.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanLocked.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/shell/AutomationRegeln.h"
#include "selkan/shell/SelkanDocuments.h"
#include "shared/SafeFile.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/BvkIntrospection.h"
#include "shared/ui/SknAppStartUtils.h"
#include "shared/ui/Tools1Ui.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <limits>
#include <memory>

namespace {

// The workbench may show its own message boxes inside our call: no timeout.
constexpr int NoTimeout = std::numeric_limits<int>::max();
// Timeout in milliseconds for calls whose answer nobody waits for, such as BringToFront.
constexpr int ShortTimeout = 5000;

// Set by the constructor; the destructor clears it only while it still points to that instance.
TSelkanAutomation *GInstance = nullptr;

// Errors carry the program's own error name, so ErrorText can show their text unchanged.
QDBusMessage ErrorReply(const QDBusMessage &Call, const QString &Text)
{
    return Call.createErrorReply(QString::fromLatin1(BvkDBus::ErrorName), Text);
}

// /Documents and every /Documents/<id>: the paths below follow the list, so a closed document's
// path answers with an error instead of reaching a freed entry.
class TDocumentsObject : public QDBusVirtualObject {
public:
    explicit TDocumentsObject(TSelkanAutomation &A) : FAuto(A) {}

    // Qt adds the standard interfaces; the children of /Documents are the open documents.
    QString introspect(const QString &Path) const override
    {
        // The list of child nodes is what lets D-Bus tools find each open document's object.
        TSelkanMainForm *Main = FAuto.MainForm();
        if (Path == QLatin1String(BvkDBus::DocumentsPath)) {
            QString Xml = BvkInterfaceXml(QString::fromLatin1(BvkDBus::ISelkanDocuments));
            if (Main) {
                TSelkanDocuments &L = Main->SelkanDocuments();
                for (int i = 0; i < L.Count(); ++i)
                    Xml += QStringLiteral("<node name=\"%1\"/>\n").arg(L.Items(i)->Id());
            }
            return Xml;
        }
        bool Ok = false;
        // The id is the number after the document prefix, e.g. prefix + "17" gives 17. A
        // non-number, an id not in the list or a missing main form yields no interface at all.
        const qulonglong Id = Path.mid(int(qstrlen(BvkDBus::DocumentPathPrefix))).toULongLong(&Ok);
        if (!Ok || !Main || !Main->SelkanDocuments().ItemById(Id)) return {};
        return BvkInterfaceXml(QString::fromLatin1(BvkDBus::ISelkanDocument));
    }

    bool handleMessage(const QDBusMessage &Call, const QDBusConnection &Connection) override
    {
        // Signals and other message types are not handled here.
        if (Call.type() != QDBusMessage::MethodCallMessage) return false;
        // Left to Qt, which answers from introspect() above.
        if (Call.interface() == QLatin1String("org.freedesktop.DBus.Introspectable")) return false;
        // Every method call gets exactly one reply: an exception becomes an error reply instead of
        // leaving the caller without an answer, and true tells Qt the message was handled.
        QDBusConnection C(Connection);
        QDBusMessage Reply;
        try {
            Reply = Answer(Call);
        } catch (const std::exception &e) {
            Reply = ErrorReply(Call, QStringLiteral("Interner Fehler in SELKAN: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            Reply = ErrorReply(Call, QStringLiteral("Interner Fehler in SELKAN."));
        }
        C.send(Reply);
        return true;
    }

private:
    QDBusMessage Answer(const QDBusMessage &Call)
    {
        TSelkanMainForm *Main = FAuto.MainForm();
        // The main form is gone while the program ends; calls then get an error instead of
        // reaching freed documents.
        if (!Main) return ErrorReply(Call, QStringLiteral("SELKAN wird beendet."));
        TSelkanDocuments &L = Main->SelkanDocuments();
        const QString Path = Call.path();
        TAutoAufruf A;
        A.Member = Call.member().toStdString();
        A.Signatur = Call.signature().toStdString();
        TSelkanDocument *E = nullptr;
        const char *Interface = BvkDBus::ISelkanDocuments;
        // For a document path, E stays null when the id does not parse or its document is closed.
        // The two flags let AutoAufrufPruefen refuse calls that need an open document or a running
        // optimisation.
        if (Path == QLatin1String(BvkDBus::DocumentsPath)) {
            A.Objekt = TAutoObjekt::Documents;
        } else {
            A.Objekt = TAutoObjekt::Document;
            Interface = BvkDBus::ISelkanDocument;
            bool Ok = false;
            const qulonglong Id = Path.mid(int(qstrlen(BvkDBus::DocumentPathPrefix))).toULongLong(&Ok);
            E = Ok ? L.ItemById(Id) : nullptr;
            A.DokumentOffen = E != nullptr;
            A.OptimierungLaeuft = E && E->Project();
        }
        // An empty interface name is accepted; a named interface must match the object's own.
        if (!Call.interface().isEmpty() && Call.interface() != QLatin1String(Interface))
            return ErrorReply(Call, QStringLiteral("SELKAN kennt die Schnittstelle \"") + Call.interface() +
                                        QStringLiteral("\" an diesem Objekt nicht."));
        const TAutoMember *M = AutoMemberSuchen(A.Objekt, A.Member);
        // The owner may have changed since the last call (a restarted workbench).
        A.VonVortan = M && M->AendertZustand && FAuto.CallerIsVortan(Call);
        if (const std::string Err = AutoAufrufPruefen(A); !Err.empty())
            return ErrorReply(Call, QString::fromStdString(Err));

        const QString &Member = Call.member();
        // A null document maps to the fixed NoDocumentPath rather than to an error.
        auto Path_ = [this](TSelkanDocument *D) {
            return QVariant::fromValue(QDBusObjectPath(D ? FAuto.DocumentPath(D) : QString::fromLatin1(BvkDBus::NoDocumentPath)));
        };
        if (Member == QLatin1String("Count")) return Call.createReply(L.Count());
        if (Member == QLatin1String("Item")) {
            // The index is the first argument. A null from Items gets an error naming the index.
            const int Index = Call.arguments().at(0).toInt();
            TSelkanDocument *D = L.Items(Index);
            if (!D) return ErrorReply(Call, QString::fromStdString(AutoIndexFehlerText(Index)));
            return Call.createReply(Path_(D));
        }
        if (Member == QLatin1String("CurrentDocument")) return Call.createReply(Path_(L.Current()));
        if (Member == QLatin1String("ProjectName")) return Call.createReply(QString::fromStdString(E->GetProjectName()));
        if (Member == QLatin1String("HasOptimizationProject")) return Call.createReply(E->Project() != nullptr);
        // 1 for the Tschebyschev criterion, 0 for any other.
        if (Member == QLatin1String("FehlerKriterium"))
            return Call.createReply(Main->Fehlerkrit() == FKR_Tschebyschev ? 1 : 0);
        TOptimizationProject *P = E->Project();
        if (Member == QLatin1String("TemporaryProjectFile")) return Call.createReply(QString::fromStdString(P->TempFileName()));
        if (Member == QLatin1String("MueMinSoll")) return Call.createReply(P->MueMinSoll());
        if (Member == QLatin1String("MueMinSollRestriktEnabled")) return Call.createReply(P->MueMinSollRestriktEnabled());
        // Every member not matched above arrives here: SaveOptimization saves, anything else
        // aborts. An empty error text means success and gets an empty reply.
        const QString Err = Member == QLatin1String("SaveOptimization") ? FAuto.SaveOptimization(E->Id())
                                                                          : FAuto.AbortOptimization(E->Id());
        return Err.isEmpty() ? Call.createReply() : ErrorReply(Call, Err);
    }

    TSelkanAutomation &FAuto;
};

} // namespace

// The watcher follows owner changes of the workbench's bus name and forwards them to OwnerChanged.
// The documents object is not on the bus until Export is called.
TSelkanAutomation::TSelkanAutomation(TSelkanMainForm &Main, QDBusConnection Bus, QObject *Parent)
    : QObject(Parent), ProgramFolder(ProgramFileFolder()), TempFolder(QString::fromStdString(PrivateTempDir())),
      FMain(&Main), FBus(Bus)
{
    FDocumentsObject = new TDocumentsObject(*this);
    FWatcher = new QDBusServiceWatcher(QString::fromLatin1(BvkDBus::VortanwService), FBus,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(FWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &Old, const QString &New) { OwnerChanged(Old, New); });
    GInstance = this;
}

// The whole tree is unregistered, so no /Documents/<id> call can reach the deleted object.
TSelkanAutomation::~TSelkanAutomation()
{
    if (GInstance == this) GInstance = nullptr;
    if (FExported) FBus.unregisterObject(QString::fromLatin1(BvkDBus::DocumentsPath), QDBusConnection::UnregisterTree);
    delete FDocumentsObject;
}

TSelkanAutomation *TSelkanAutomation::Instance() { return GInstance; }

// SubPath registration routes every path below /Documents to the same object. A failed or
// unconnected attempt returns false and can be repeated later.
bool TSelkanAutomation::Export()
{
    if (!FExported && FBus.isConnected())
        FExported = FBus.registerVirtualObject(QString::fromLatin1(BvkDBus::DocumentsPath), FDocumentsObject,
                                               QDBusConnection::SubPath);
    return FExported;
}

// Empty when there is no bus connection or no process owns the workbench's name.
QString TSelkanAutomation::VortanOwner() const
{
    if (!FBus.isConnected() || !FBus.interface()) return {};
    // Asks the bus daemon, which never waits on us.
    const QDBusReply<QString> R = FBus.interface()->serviceOwner(QString::fromLatin1(BvkDBus::VortanwService));
    return R.isValid() ? R.value() : QString();
}

bool TSelkanAutomation::CallerIsVortan(const QDBusMessage &Call) const
{
    const QString Owner = VortanOwner();
    // The caller must be the name's current owner; an empty owner matches nobody.
    return !Owner.isEmpty() && Owner == Call.service();
}

QString TSelkanAutomation::DocumentPath(const TSelkanDocument *Entry) const
{
    // For id 17 the path is the document prefix followed by "17".
    return QString::fromLatin1(BvkDBus::DocumentPathPrefix) + QString::number(Entry->Id());
}

TSelkanLockedForm *TSelkanAutomation::LockedForm(uint64_t Id) const
{
    const auto i = FLocks.find(Id);
    // Also null when the entry remains but its dialog has already been deleted.
    return i == FLocks.end() ? nullptr : i->second.data();
}

// Maps the bus errors for a missing reply and a vanished service to short messages. Any other
// error gets a general prefix before its own text.
QString TSelkanAutomation::ErrorText(const QDBusMessage &Reply)
{
    const QString Name = Reply.errorName();
    if (Name == QLatin1String(BvkDBus::ErrorName) && !Reply.errorMessage().isEmpty()) return Reply.errorMessage();
    if (Name == QLatin1String("org.freedesktop.DBus.Error.NoReply")) return QStringLiteral("VORTAN antwortet nicht.");
    if (Name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) return QStringLiteral("VORTAN läuft nicht mehr.");
    return QStringLiteral("Fehler beim Aufruf von VORTAN:\n") + Reply.errorMessage();
}

void TSelkanAutomation::OwnerChanged(const QString &OldOwner, const QString &)
{
    // The workbench we talk to has left the bus (or another one has taken its name): nobody
    // will save, abort or call Quit any more.
    if (!OldOwner.isEmpty() && FVortanConnected) VortanGone();
    // Emitted on every owner change so that any waiting loop re-checks its condition.
    emit StateChanged();
}

void TSelkanAutomation::VortanGone()
{
    FVortanConnected = false;
    // What the workbench left running can no longer end: the documents are free again.
    const std::map<uint64_t, QPointer<TSelkanLockedForm>> Locks = FLocks;
    for (const auto &[Id, Lock] : Locks) {
        // The project is cleared before the close, so the close query lets the dialog go without
        // asking.
        if (TSelkanDocument *E = FMain ? FMain->SelkanDocuments().ItemById(Id) : nullptr) E->SetProject(nullptr);
        CloseLockedForm(Id);
    }
}

void TSelkanAutomation::WaitUntil(const std::function<bool()> &Done)
{
    // Incoming calls are served meanwhile; every change that may end the wait emits StateChanged.
    while (!FEnding && !Done()) {
        // A fresh loop for each pass; the condition is re-checked after each StateChanged.
        QEventLoop Loop;
        connect(this, &TSelkanAutomation::StateChanged, &Loop, &QEventLoop::quit);
        // Once the program quits every loop returns at once: the start ends with it.
        if (Loop.exec() < 0) FEnding = true;
    }
}

void TSelkanAutomation::CallVortan(const QString &Member, int Timeout, std::function<void(const QDBusMessage &)> Done)
{
    QDBusMessage M = QDBusMessage::createMethodCall(QString::fromLatin1(BvkDBus::VortanwService),
                                                    QString::fromLatin1(BvkDBus::ApplicationPath),
                                                    QString::fromLatin1(BvkDBus::IVortanApplication), Member);
    // The watcher is owned by this object and deleted after its reply is handled. A timeout
    // arrives as an error reply, and a null Done just drops the answer.
    auto *W = new QDBusPendingCallWatcher(FBus.asyncCall(M, Timeout), this);
    connect(W, &QDBusPendingCallWatcher::finished, this, [W, Done = std::move(Done)] {
        const QDBusMessage Reply = W->reply();
        W->deleteLater();
        if (Done) Done(Reply);
    });
}

bool TSelkanAutomation::ConnectVortan(QString &Error, const std::function<bool()> &Gone)
{
    // Without a session bus the workbench cannot be reached at all.
    if (!FBus.isConnected()) {
        Error = QStringLiteral("VORTAN kann nicht erreicht werden: Es besteht keine Verbindung zum Sitzungsbus (D-Bus).");
        return false;
    }
    // A workbench already on the bus is used as it is; only otherwise is vortanw started.
    if (VortanOwner().isEmpty()) {
        QString Folder = ProgramFolder;
        // A folder without a trailing slash gets one, so "/x" becomes "/x/vortanw".
        if (!Folder.isEmpty() && !Folder.endsWith(QLatin1Char('/'))) Folder += QLatin1Char('/');
        const QString Program = Folder + QStringLiteral("vortanw");
        const QFileInfo Info(Program);
        if (!Info.exists() || Info.isDir()) {
            Error = VortanFehltText();
            return false;
        }
        if (!LaunchProgram(Program, {QString::fromLatin1(BvkDBus::AutomationArgument)})) {
            Error = QStringLiteral("Fehler beim Starten des Programms");
            return false;
        }
        QTimer Limit;
        Limit.setSingleShot(true);
        // The single-shot timer emits StateChanged when NameWaitMs runs out, which wakes the wait
        // so it can give up.
        connect(&Limit, &QTimer::timeout, this, &TSelkanAutomation::StateChanged);
        Limit.start(NameWaitMs);
        WaitUntil([&] { return !Limit.isActive() || Gone() || !VortanOwner().isEmpty(); });
        // When the document went away during the wait, the result is false with Error left as it
        // was, and the caller shows nothing.
        if (Gone()) return false;
        if (VortanOwner().isEmpty()) {
            Error = QStringLiteral("VORTAN wurde gestartet, hat sich aber nicht rechtzeitig am Sitzungsbus angemeldet.");
            return false;
        }
    }
    FVortanConnected = true;
    return true;
}

// Returns false without a message when there is no main form, the document is not in the list, an
// optimisation is already running for it, it has no window, or it has no optimisation task.
bool TSelkanAutomation::StartOptimization(TSknDokument &Dok)
{
    if (!FMain) return false;
    TSelkanDocuments &L = FMain->SelkanDocuments();
    TSelkanDocument *E = L.Items(L.IndexOf(&Dok));
    if (!E || E->Project()) return false;
    const uint64_t Id = E->Id();
    // The document lives as long as its window: the window's end is the document's.
    TSknDocForm *Form = FMain->DocFormOf(&Dok);
    if (!Form) return false;
    QPointer<TSknDocForm> Doc(Form);
    TGetriebeDaten &D = Dok.Daten();
    // The restriction flag and file name are taken before the project is prepared, because
    // Zurueckholen puts them back at the end.
    const bool Restrikt = D.Aufgabe.MueMinSollRestriktEnabled;
    const std::string DateiName = D.DateiName;
    if (!DokHasOptAufgabe(&D)) return false;

    // The document may be closed in any of the waits below (by the user or by Close): its entry,
    // project and record are gone then, and the start ends quietly.
    QPointer<TSelkanMainForm> Main = FMain;
    auto Gone = [this, Doc, Main, Id] { return FEnding || !Doc || !Main || !Main->SelkanDocuments().ItemById(Id); };

    // The lock dialog is registered under the document's id at once, so CloseLockedForm,
    // SaveOptimization and AbortOptimization can reach it during the waits.
    QPointer<TSelkanLockedForm> Lock = new TSelkanLockedForm(FMain);
    Lock->OnCloseQuery = [this, Id] { return LockedFormCloseQuery(Id); };
    Lock->OnBringVortanToFront = [this] {
        if (FVortanConnected) CallVortan(QStringLiteral("BringToFront"), ShortTimeout, nullptr);
    };
    FLocks[Id] = Lock;
    // If the document window is destroyed, a running lock dialog is rejected and every wait is
    // woken to notice it.
    const QMetaObject::Connection DocClosed = connect(Form, &QObject::destroyed, this, [this, Lock] {
        if (Lock) Lock->done(QDialog::Rejected);
        emit StateChanged();
    });
    // The map entry is removed only while it still holds this lock, so another lock stored under
    // the same id stays.
    auto FreeLock = [this, Id, Lock, DocClosed] {
        disconnect(DocClosed);
        if (LockedForm(Id) == Lock) FLocks.erase(Id);
        if (Lock) Lock->deleteLater();
    };
    std::string TempName;
    // A failed start leaves nothing behind, so the document can be started again.
    auto Failed = [&](const QString &Why) {
        if (TSelkanDocument *Entry = Main ? Main->SelkanDocuments().ItemById(Id) : nullptr) Entry->SetProject(nullptr);
        if (!TempName.empty()) std::remove(TempName.c_str());
        FreeLock();
        if (!Why.isEmpty()) ErrorMessage(Why);
        return false;
    };

    // Prepare fills the project for the document under the temporary folder; on failure Err
    // explains why.
    auto P = std::make_unique<TOptimizationProject>();
    std::string Err;
    if (!P->Prepare(Dok, TempFolder.toStdString(), Err))
        return Failed(QStringLiteral("Die externe Optimierung kann nicht gestartet werden:\n") + QString::fromStdString(Err));
    TempName = P->TempFileName();
    // The project is attached before the workbench is reached, so its calls back into this
    // document see an optimisation running.
    E->SetProject(std::move(P));

    if (!FVortanConnected) {
        QString Why;
        if (!ConnectVortan(Why, Gone)) return Failed(Gone() ? QString() : Why);
    }

    // The workbench calls back into our objects before it answers.
    struct TAnswer {
        bool Done = false;
        QDBusMessage Reply;
    };
    // Shared ownership keeps the answer alive for the callback even if this function has already
    // returned.
    auto Answer = std::make_shared<TAnswer>();
    // A workbench that gives up its name without answering will not answer any more.
    const QString Owner = VortanOwner();
    QPointer<TSelkanAutomation> Self(this);
    // No timeout, since the workbench may show its own dialogs before it answers.
    CallVortan(QStringLiteral("GetCurrentSelkanDocument"), NoTimeout, [Answer, Self](const QDBusMessage &R) {
        Answer->Done = true;
        Answer->Reply = R;
        if (Self) emit Self->StateChanged();
    });
    // Ends on the answer, on the document's end, or when the workbench's name changes hands.
    WaitUntil([&] { return Answer->Done || Gone() || VortanOwner() != Owner; });
    if (Gone()) return Failed(QString());
    if (!Answer->Done) {
        FVortanConnected = false;
        return Failed(QStringLiteral("VORTAN läuft nicht mehr."));
    }
    // The connection is marked lost only when nobody owns the workbench's name any more.
    if (Answer->Reply.type() != QDBusMessage::ReplyMessage) {
        if (VortanOwner().isEmpty()) FVortanConnected = false;
        return Failed(ErrorText(Answer->Reply));
    }

    if (FVortanConnected && Lock && !Gone()) {
        // A dialog that ends in any way other than Accepted, while the document is still there,
        // aborts the optimisation.
        if (Lock->exec() != QDialog::Accepted && !Gone()) AbortOptimization(Id);
    }
    // The workbench calls Quit when its main window closes.
    WaitUntil([&] { return !FVortanConnected || Gone(); });
    FreeLock();
    if (Gone()) return false;

    // The document's views follow its notices: the name put back, then the run.
    Dok.Zurueckholen(DateiName, Restrikt);
    // The analysis runs with the program's current PolAnalyseEnabled setting.
    Dok.Analyse(FMain->Globals().PolAnalyseEnabled);
    BringToFront();
    return true;
}

QString TSelkanAutomation::SaveOptimization(uint64_t Id)
{
    TSelkanDocument *E = FMain ? FMain->SelkanDocuments().ItemById(Id) : nullptr;
    TOptimizationProject *P = E ? E->Project() : nullptr;
    // Without a project, the refusal text comes from the same rules that check incoming calls.
    if (!P) return QString::fromStdString(AutoAufrufPruefen({TAutoObjekt::Document, "SaveOptimization", "", E != nullptr, true, false}));
    // The document takes the result over and tells its views (the schematic, the outline, the
    // status bar): they show the new linkage at once, though the workbench may stay open long
    // after.
    if (!P->LoadResult(&FMain->Globals().AktGrafikOptionen, FMain->Globals().PolAnalyseEnabled)) {
        // The caller gets its answer first; the message waits for the event loop.
        const QString Name = QString::fromStdString(P->TempFileName());
        QTimer::singleShot(0, FMain, [Name] { ErrorMessage(SknLadeFehlerText(Name)); });
        return QString::fromStdString(AutoLeseFehlerText());
    }
    // The project is cleared before the close, so the lock dialog closes without a question.
    E->SetProject(nullptr);
    CloseLockedForm(Id);
    return {};
}

QString TSelkanAutomation::AbortOptimization(uint64_t Id)
{
    TSelkanDocument *E = FMain ? FMain->SelkanDocuments().ItemById(Id) : nullptr;
    if (!E || !E->Project())
        return QString::fromStdString(AutoAufrufPruefen({TAutoObjekt::Document, "AbortOptimization", "", E != nullptr, true, false}));
    // Clearing the project drops it, and the lock dialog then closes without a question.
    E->SetProject(nullptr);
    CloseLockedForm(Id);
    return {};
}

void TSelkanAutomation::CloseLockedForm(uint64_t Id)
{
    // No project remains, so the close query lets it go without a question.
    if (TSelkanLockedForm *F = LockedForm(Id)) F->close();
}

bool TSelkanAutomation::LockedFormCloseQuery(uint64_t Id)
{
    TSelkanDocument *E = FMain ? FMain->SelkanDocuments().ItemById(Id) : nullptr;
    // True without a question when the document or its project is gone. Otherwise the user
    // decides, and No keeps the dialog open.
    if (!E || !E->Project()) return true;
    return ConfirmYesNo(QStringLiteral("Soll die Optimierung abgebrochen werden?"));
}

void TSelkanAutomation::Quit()
{
    // Quit has the same effect as the workbench leaving the bus, and the emit wakes
    // StartOptimization's final wait.
    VortanGone();
    emit StateChanged();
}

void TSelkanAutomation::Close()
{
    // The close asks its questions from the event loop; the caller is not kept waiting.
    QTimer::singleShot(0, FMain, [M = FMain] {
        if (M) M->close();
    });
}

void TSelkanAutomation::BringToFront()
{
    if (!FMain) return;
    // A minimised main window is restored before it is raised and activated.
    if (FMain->isMinimized()) FMain->showNormal();
    FMain->raise();
    FMain->activateWindow();
}

TAutoSelkanApplication::TAutoSelkanApplication(QObject *ApplicationObject, QDBusConnection Bus)
    : QDBusAbstractAdaptor(ApplicationObject), FBus(Bus)
{
}

// Checks a call on the application object against the automation rules and requires a ready main
// form. A refused call is answered here with an error, and the delayed-reply flag stops Qt from
// sending its own reply as well. The result is null then.
TSelkanAutomation *TAutoSelkanApplication::Admit(const QDBusMessage &Call)
{
    TAutoAufruf A;
    A.Objekt = TAutoObjekt::Application;
    A.Member = Call.member().toStdString();
    A.Signatur = Call.signature().toStdString();
    const TAutoMember *M = AutoMemberSuchen(A.Objekt, A.Member);
    A.VonVortan = FAuto && M && M->AendertZustand && FAuto->CallerIsVortan(Call);
    std::string Err = AutoAufrufPruefen(A);
    if (Err.empty() && (!FAuto || !FAuto->MainForm())) Err = "SELKAN ist nicht bereit.";
    if (Err.empty()) return FAuto;
    Call.setDelayedReply(true);
    FBus.send(ErrorReply(Call, QString::fromStdString(Err)));
    return nullptr;
}

void TAutoSelkanApplication::Close(const QDBusMessage &Call)
{
    if (TSelkanAutomation *A = Admit(Call)) A->Close();
}

void TAutoSelkanApplication::BringToFront(const QDBusMessage &Call)
{
    if (TSelkanAutomation *A = Admit(Call)) A->BringToFront();
}

QDBusObjectPath TAutoSelkanApplication::Documents(const QDBusMessage &Call)
{
    // When the call is refused, the error has already been sent and the returned path is not
    // delivered.
    Admit(Call);
    return QDBusObjectPath(QString::fromLatin1(BvkDBus::DocumentsPath));
}

void TAutoSelkanApplication::SelkanDocumentLoadFromFile(const QString &, const QDBusMessage &)
{
    // Part of the interface, without an effect.
}

void TAutoSelkanApplication::Quit(const QDBusMessage &Call)
{
    if (TSelkanAutomation *A = Admit(Call)) A->Quit();
}

void OptimierungStarten(TSknDocForm &F)
{
    // Does nothing while no automation instance exists.
    if (TSelkanAutomation *A = TSelkanAutomation::Instance()) A->StartOptimization(F.Dokument());
}
