#include "shared/comautomation/SingleInstance.h"

#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>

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
    void HandOverCommandLine(const QStringList &Arguments)
    {
        if (FOwner)
            emit FOwner->CommandLineReceived(Arguments);
    }

private:
    TSingleInstance *FOwner;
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

TSingleInstance::TSingleInstance(const QString &Service, QObject *Parent)
    : QObject(Parent), FService(Service)
{
}

QStringList TSingleInstance::AbsoluteArguments(const QStringList &Arguments)
{
    QStringList Result;
    for (const QString &A : Arguments) {
        QFileInfo Info(A);
        Result << ((!A.isEmpty() && Info.exists()) ? Info.absoluteFilePath() : A);
    }
    return Result;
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
    // vanish between the refusal and the hand-over, the name is tried once more.
    for (int Attempt = 0; Attempt < 2; ++Attempt) {
        QDBusReply<QDBusConnectionInterface::RegisterServiceReply> Reply =
            Bus.interface()->registerService(FService, QDBusConnectionInterface::DontQueueService,
                                             QDBusConnectionInterface::DontAllowReplacement);
        if (!Reply.isValid())
            return true; // the bus refuses names: every start is a first start
        if (Reply.value() == QDBusConnectionInterface::ServiceRegistered) {
            FOwnsName = true;
            return true;
        }
        QDBusMessage Call = QDBusMessage::createMethodCall(
            FService, QString::fromLatin1(BvkDBus::ApplicationPath),
            FService + QStringLiteral(".Instance"), QString::fromLatin1(BvkDBus::HandOverCommandLine));
        Call << AbsoluteArguments(Arguments);
        // Nothing is served by this process yet, so waiting here cannot deadlock.
        QDBusMessage Answer = Bus.call(Call, QDBus::Block, 10000);
        if (Answer.type() == QDBusMessage::ReplyMessage)
            return false;
    }
    return true;
}

#include "SingleInstance.moc"
