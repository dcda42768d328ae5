#pragma once
// A scripted stand-in of the main program on the bus: owns org.bvk.Selkanw on a connection of
// its own, answers the automation members from its script and logs every call.
#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QMap>
#include <QStringList>
#include <QTimer>

class TSelkanDouble : public QDBusVirtualObject
{
public:
    struct TDocument {
        bool HasOptimizationProject = true;
        QString TemporaryProjectFile;
        int FehlerKriterium = 0;
        bool MueMinSollRestriktEnabled = false;
    };

    // Each double has a connection of its own (a name is not reused while its old connection
    // may still be going down).
    explicit TSelkanDouble(const QString &ConnectionName = NextName())
        : FBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName)), FName(ConnectionName)
    {
        FBus.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
    }
    ~TSelkanDouble() override
    {
        Release();
        FBus.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(FName);
    }

    bool Own()
    {
        return FBus.interface()->registerService(QString::fromLatin1(BvkDBus::SelkanwService)).value() ==
               QDBusConnectionInterface::ServiceRegistered;
    }
    void Release() { FBus.unregisterService(QString::fromLatin1(BvkDBus::SelkanwService)); }
    QDBusConnection &Bus() { return FBus; }

    // The script. Current: the id of the current document, empty for none.
    QMap<QString, TDocument> Documents;
    QString Current;
    // Members that answer with an error; members that never answer; a delay of every answer.
    QStringList Failing, Silent;
    int ReplyDelayMs = 0;
    // The log: "Member path" per call.
    QStringList Log;
    int QuitCalls() const { return int(Log.filter(QStringLiteral("Quit ")).size()); }
    // Whether the last Quit came from the owner of the workbench's name, as the main program
    // requires of it.
    bool QuitFromOwner = false;

    // Calls a member of the workbench from this connection; Done gets the reply.
    template <class F>
    void CallVortan(const QString &Member, F Done, QDBusConnection *From = nullptr)
    {
        QDBusConnection &B = From ? *From : FBus;
        const QDBusMessage M = QDBusMessage::createMethodCall(QString::fromLatin1(BvkDBus::VortanwService),
            QString::fromLatin1(BvkDBus::ApplicationPath), QString::fromLatin1(BvkDBus::IVortanApplication), Member);
        // The real main program waits without a limit: the workbench may show message boxes.
        auto *W = new QDBusPendingCallWatcher(B.asyncCall(M, -1));
        QObject::connect(W, &QDBusPendingCallWatcher::finished, W, [W, Done] {
            Done(W->reply());
            W->deleteLater();
        });
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
    {
        const QString Member = Message.member(), Path = Message.path();
        Log << Member + QLatin1Char(' ') + Path;
        if (Member == QLatin1String("Quit"))
            QuitFromOwner = FBus.interface()->serviceOwner(QString::fromLatin1(BvkDBus::VortanwService)).value() ==
                            Message.service();
        if (Silent.contains(Member))
            return true; // never answered
        QDBusConnection C = Connection;
        if (Failing.contains(Member)) {
            C.send(Message.createErrorReply(QString::fromLatin1(BvkDBus::ErrorName), QStringLiteral("Gescheitert: ") + Member));
            return true;
        }
        QVariantList Out;
        const QString Id = Path.section(QLatin1Char('/'), 2, 2);
        if (Member == QLatin1String("Documents"))
            Out << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/Documents")));
        else if (Member == QLatin1String("CurrentDocument"))
            Out << QVariant::fromValue(QDBusObjectPath(Current.isEmpty() ? QStringLiteral("/") : QStringLiteral("/Documents/") + Current));
        else if (Member == QLatin1String("HasOptimizationProject"))
            Out << Documents.value(Id).HasOptimizationProject;
        else if (Member == QLatin1String("TemporaryProjectFile"))
            Out << Documents.value(Id).TemporaryProjectFile;
        else if (Member == QLatin1String("FehlerKriterium"))
            Out << Documents.value(Id).FehlerKriterium;
        else if (Member == QLatin1String("MueMinSollRestriktEnabled"))
            Out << Documents.value(Id).MueMinSollRestriktEnabled;
        if (ReplyDelayMs > 0)
            QTimer::singleShot(ReplyDelayMs, [C, Reply = Message.createReply(Out)]() mutable { C.send(Reply); });
        else
            C.send(Message.createReply(Out));
        return true;
    }

private:
    static QString NextName()
    {
        static int N = 0;
        return QStringLiteral("selkan-double-%1").arg(++N);
    }
    QDBusConnection FBus;
    QString FName;
};
