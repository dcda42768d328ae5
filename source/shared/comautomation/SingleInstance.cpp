#include "shared/comautomation/SingleInstance.h"

#include "shared/SafeFile.h"
#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QScopedValueRollback>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <utility>

// The adaptor's interface name is a class property, so each program has its own class.
class TInstanceAdaptorBase : public QDBusAbstractAdaptor
{
    Q_OBJECT
public:
    TInstanceAdaptorBase(QObject *Object, TSingleInstance *Owner)
        : QDBusAbstractAdaptor(Object), FOwner(Owner)
    {
    }

public slots:
    // Answered at once: opening the files may show message boxes, which must not run inside
    // the call, or the second start would wait on the user.
    void HandOverCommandLine(const QStringList &Arguments)
    {
        if (FOwner)
            FOwner->Receive(Arguments);
    }

private:
    QPointer<TSingleInstance> FOwner;
};

class TSelkanwInstanceAdaptor : public TInstanceAdaptorBase
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bvk.Selkanw.Instance")
public:
    using TInstanceAdaptorBase::TInstanceAdaptorBase;
};

class TVortanwInstanceAdaptor : public TInstanceAdaptorBase
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bvk.Vortanw.Instance")
public:
    using TInstanceAdaptorBase::TInstanceAdaptorBase;
};

TSingleInstance::THandOver TSingleInstance::HandOverOutcome(const QDBusMessage &Answer, bool OwnerConnected)
{
    if (Answer.type() == QDBusMessage::ReplyMessage)
        return THandOver::Done;
    const QString Name = Answer.errorName();
    // The owner left between the refusal of the name and the call: the name is free again.
    if (Name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        Name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
        return THandOver::OwnerGone;
    // No answer from an owner that is still there: it is busy and the call waits in its queue.
    // A second complete program beside it would open the files twice. An owner that ended
    // without answering (killed, crashed) took the command line with it.
    if (Name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        Name == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return OwnerConnected ? THandOver::Done : THandOver::OwnerGone;
    // Whoever owns the name does not take command lines: run on our own.
    return THandOver::Refused;
}

TSingleInstance::TSingleInstance(const QString &Service, QObject *Parent, const QStringList &Switches)
    : QObject(Parent), FService(Service), FSwitches(Switches)
{
}

TSingleInstance::~TSingleInstance()
{
    PassOn();
}

QStringList TSingleInstance::AbsoluteArguments(const QStringList &Arguments, const QStringList &Switches)
{
    QStringList Result;
    for (const QString &A : Arguments)
        Result << ((A.isEmpty() || Switches.contains(A)) ? A : QFileInfo(A).absoluteFilePath());
    return Result;
}

QStringList TSingleInstance::PassableArguments(const QList<QStringList> &CommandLines, const QStringList &Switches,
                                               qsizetype Budget, QStringList *Dropped)
{
    QStringList Result;
    for (const QStringList &Line : CommandLines)
        for (const QString &A : AbsoluteArguments(Line, Switches)) {
            // What names nothing to open would be passed over there as well.
            if (!Switches.contains(A) && !NamesFileToOpen(QFile::encodeName(A).toStdString()))
                continue;
            const qsizetype Size = QFile::encodeName(A).size() + 1;
            if (Size > Budget) {
                if (Dropped)
                    *Dropped << A;
                continue;
            }
            Budget -= Size;
            Result << A;
        }
    return Result;
}

namespace {

// Set in the environment of a start made by PassOn.
constexpr char PassedOnMark[] = "BVK_WEITERGEGEBEN";

// Room for the passed-on items on a new start's command line, well within what the system takes
// together with the environment.
qsizetype ArgumentBudget()
{
    const long Max = ::sysconf(_SC_ARG_MAX);
    return std::clamp<qsizetype>(Max > 0 ? Max / 4 : 0, 32 * 1024, 512 * 1024);
}

bool ModalWindowUp()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::modalWindow();
}

} // namespace

bool TSingleInstance::TakePassedOnMark()
{
    const bool Marked = qEnvironmentVariable(PassedOnMark) == QLatin1String("1");
    qunsetenv(PassedOnMark);
    return Marked;
}

void TSingleInstance::StartSuccessor(const QList<QStringList> &CommandLines) const
{
    QStringList Dropped;
    const QStringList Arguments = PassableArguments(CommandLines, FSwitches, ArgumentBudget(), &Dropped);
    const QString Name = QCoreApplication::applicationName();
    for (const QString &A : Dropped)
        std::fputs((Name + QStringLiteral(": Zu lang zum Weitergeben: ") + A + QLatin1Char('\n')).toLocal8Bit().constData(),
                   stderr);
    if (Arguments.isEmpty())
        return;
    QProcess Successor;
    Successor.setProgram(FProgram.isEmpty() ? QCoreApplication::applicationFilePath() : FProgram);
    Successor.setArguments(Arguments);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QString::fromLatin1(PassedOnMark), QStringLiteral("1"));
    Successor.setProcessEnvironment(Env);
    if (Successor.startDetached())
        return;
    const QString Text = Name + QStringLiteral(": Der übergebene Aufruf konnte nicht weitergegeben werden: ") +
                         Arguments.join(QLatin1Char(' ')) + QLatin1Char('\n');
    std::fputs(Text.toLocal8Bit().constData(), stderr);
}

void TSingleInstance::Receive(const QStringList &Arguments)
{
    if (FPassedOn) {
        StartSuccessor({Arguments});
        return;
    }
    FPending.append(Arguments);
    PostDelivery();
}

void TSingleInstance::SetEnding(bool Ending)
{
    if (Ending == FEnding)
        return;
    FEnding = Ending;
    if (!Ending && !FPending.isEmpty())
        PostDelivery();
}

void TSingleInstance::PassOn()
{
    if (FPassedOn)
        return;
    FPassedOn = true;
    if (QCoreApplication::instance())
        WatchModalEnd(false);
    // Given up first: the new start is to own it, not hand its command line back to us.
    if (FOwnsName) {
        QDBusConnection::sessionBus().unregisterService(FService);
        FOwnsName = false;
    }
    const QList<QStringList> Held = std::exchange(FPending, {});
    if (!Held.isEmpty())
        StartSuccessor(Held);
}

void TSingleInstance::PostDelivery()
{
    if (FDeliveryPosted)
        return;
    FDeliveryPosted = true;
    QMetaObject::invokeMethod(this, &TSingleInstance::Deliver, Qt::QueuedConnection);
}

void TSingleInstance::Deliver()
{
    FDeliveryPosted = false;
    // A command line that arrives while an earlier one is being opened (its load may run an
    // event loop) waits for it: it may name the same file.
    if (FDelivering)
        return;
    while (!FPending.isEmpty() && !FEnding && !FPassedOn) {
        if (ModalWindowUp()) {
            WatchModalEnd(true);
            return;
        }
        WatchModalEnd(false);
        const QStringList Arguments = FPending.takeFirst();
        QPointer<TSingleInstance> Alive(this);
        {
            const QScopedValueRollback<bool> Busy(FDelivering, true);
            emit CommandLineReceived(Arguments);
            if (!Alive)
                return;
        }
    }
}

void TSingleInstance::WatchModalEnd(bool Watch)
{
    if (Watch == FWatching)
        return;
    FWatching = Watch;
    if (Watch)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TSingleInstance::eventFilter(QObject *Watched, QEvent *Event)
{
    // A modal window that ends unblocks the windows beneath it, or hides when there are none.
    if (Event->type() == QEvent::WindowUnblocked || (Event->type() == QEvent::Hide && Watched->isWindowType()))
        PostDelivery();
    return false;
}

bool TSingleInstance::Claim(QObject *ApplicationObject, const QStringList &Arguments)
{
    QDBusConnection Bus = QDBusConnection::sessionBus();
    if (!Bus.isConnected())
        return true;
    if (FService == QLatin1String(BvkDBus::SelkanwService))
        new TSelkanwInstanceAdaptor(ApplicationObject, this);
    else
        new TVortanwInstanceAdaptor(ApplicationObject, this);
    Bus.registerObject(QString::fromLatin1(BvkDBus::ApplicationPath), ApplicationObject,
                       QDBusConnection::ExportAdaptors);

    // Two starts at the same moment race for the name: the loser hands over. Should the owner
    // vanish before it took the command line, the name is tried once more.
    for (int Attempt = 0; Attempt < 2; ++Attempt) {
        QDBusReply<QDBusConnectionInterface::RegisterServiceReply> Reply =
            Bus.interface()->registerService(FService, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (!Reply.isValid())
            return true; // the bus refuses names: every start is a first start
        if (Reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            FOwnsName = true;
            connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &TSingleInstance::PassOn);
            return true;
        }
        // Addressed to the owner's own connection: whether that one is still there afterwards
        // tells a busy owner from one that ended, and a later owner never gets the call twice.
        const QDBusReply<QString> Owner = Bus.interface()->serviceOwner(FService);
        if (!Owner.isValid())
            continue; // the owner left meanwhile
        QDBusMessage Call = QDBusMessage::createMethodCall(
            Owner.value(), QString::fromLatin1(BvkDBus::ApplicationPath),
            FService + QStringLiteral(".Instance"), QString::fromLatin1(BvkDBus::HandOverCommandLine));
        Call << AbsoluteArguments(Arguments, FSwitches);
        // Nothing is served by this process yet, so waiting here cannot deadlock.
        const QDBusMessage Answer = Bus.call(Call, QDBus::Block, FTimeout);
        const bool OwnerConnected = Answer.type() == QDBusMessage::ReplyMessage ||
                                    Bus.interface()->isServiceRegistered(Owner.value()).value();
        switch (HandOverOutcome(Answer, OwnerConnected)) {
        case THandOver::Done:
            // A stopped or hung owner keeps the call queued and serves it when it runs again;
            // the user is told why nothing showed.
            if (Answer.type() != QDBusMessage::ReplyMessage) {
                const QString Text = QCoreApplication::applicationName() +
                                     QStringLiteral(": Die laufende Instanz antwortet nicht. Sie erhält den "
                                                    "Aufruf, sobald sie wieder reagiert.\n");
                std::fputs(Text.toLocal8Bit().constData(), stderr);
            }
            return false;
        case THandOver::OwnerGone:
            continue;
        case THandOver::Refused:
            return true;
        }
    }
    return true;
}

#include "SingleInstance.moc"
