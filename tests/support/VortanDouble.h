#pragma once
// A scripted stand-in of the workbench on the bus: owns org.bvk.Vortanw on a connection of its
// own, answers IVortanApplication from its script, logs every call and calls the main program
// back as the workbench does.
#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class TVortanDouble : public QDBusVirtualObject
{
public:
    // What the workbench learned in its fetch of the current task.
    struct TFetch {
        QString Document;  // object path, "/" for none
        bool HasOptimizationProject = false;
        QString TemporaryProjectFile;
        int FehlerKriterium = -1;
        bool Restrikt = false;
        double MueMinSoll = -1;
        QStringList Errors;  // texts of the calls that failed
    };

    explicit TVortanDouble(const QString &ConnectionName = NextName())
        : FBus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, ConnectionName)), FName(ConnectionName)
    {
        FBus.registerVirtualObject(QString::fromLatin1(BvkDBus::ApplicationPath), this, QDBusConnection::SubPath);
    }
    ~TVortanDouble() override
    {
        Release();
        FBus.unregisterObject(QString::fromLatin1(BvkDBus::ApplicationPath), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(FName);
    }

    bool Own()
    {
        return FBus.interface()->registerService(QString::fromLatin1(BvkDBus::VortanwService)).value() ==
               QDBusConnectionInterface::ServiceRegistered;
    }
    void Release() { FBus.unregisterService(QString::fromLatin1(BvkDBus::VortanwService)); }
    QDBusConnection &Bus() { return FBus; }

    // The script of GetCurrentSelkanDocument. Silent: never answered. Refuse: the task is
    // refused with AbortOptimization inside the call. FetchError: the call answers with it.
    bool Silent = false, Refuse = false;
    QString FetchError;
    // Runs inside the call, after the fetch and before the answer.
    std::function<void(TVortanDouble &)> DuringFetch;
    // Runs from the event loop after the answer.
    std::function<void(TVortanDouble &)> AfterFetch;

    TFetch Fetch;
    QStringList Log;  // "Member" per call received
    int Calls(const QString &Member) const { return int(Log.count(Member)); }

    // Calls the main program from this connection and waits for the reply while the event loop
    // serves both sides.
    QDBusMessage CallSelkan(const QString &Path, const char *Interface, const QString &Member, const QVariantList &Args = {})
    {
        QDBusMessage M = QDBusMessage::createMethodCall(QString::fromLatin1(BvkDBus::SelkanwService), Path,
                                                        QString::fromLatin1(Interface), Member);
        M.setArguments(Args);
        return FBus.call(M, QDBus::BlockWithGui, 20000);
    }
    QDBusMessage CallDocument(const QString &Member) { return CallSelkan(Fetch.Document, BvkDBus::ISelkanDocument, Member); }
    QDBusMessage Quit() { return CallSelkan(QString::fromLatin1(BvkDBus::ApplicationPath), BvkDBus::ISelkanApplication, QStringLiteral("Quit")); }

    // The workbench's fetch: the current document and what it asks of it.
    void RunFetch()
    {
        Fetch = TFetch();
        auto Value = [this](const QDBusMessage &R) {
            if (R.type() != QDBusMessage::ReplyMessage || R.arguments().isEmpty()) {
                Fetch.Errors << R.errorMessage();
                return QVariant();
            }
            return R.arguments().constFirst();
        };
        const QString Documents =
            Value(CallSelkan(QString::fromLatin1(BvkDBus::ApplicationPath), BvkDBus::ISelkanApplication, QStringLiteral("Documents")))
                .value<QDBusObjectPath>()
                .path();
        Fetch.Document = Value(CallSelkan(Documents, BvkDBus::ISelkanDocuments, QStringLiteral("CurrentDocument")))
                             .value<QDBusObjectPath>()
                             .path();
        if (Fetch.Document.isEmpty() || Fetch.Document == QLatin1String(BvkDBus::NoDocumentPath)) return;
        Fetch.HasOptimizationProject = Value(CallDocument(QStringLiteral("HasOptimizationProject"))).toBool();
        if (!Fetch.HasOptimizationProject) return;
        Fetch.TemporaryProjectFile = Value(CallDocument(QStringLiteral("TemporaryProjectFile"))).toString();
        Fetch.FehlerKriterium = Value(CallDocument(QStringLiteral("FehlerKriterium"))).toInt();
        Fetch.Restrikt = Value(CallDocument(QStringLiteral("MueMinSollRestriktEnabled"))).toBool();
        Fetch.MueMinSoll = Value(CallDocument(QStringLiteral("MueMinSoll"))).toDouble();
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &Message, const QDBusConnection &Connection) override
    {
        const QString Member = Message.member();
        Log << Member;
        QDBusConnection C = Connection;
        if (Member != QLatin1String("GetCurrentSelkanDocument")) {
            C.send(Message.createReply());
            return true;
        }
        if (Silent) return true;
        // From the event loop, as the workbench does: the fetch calls back into the caller.
        QTimer::singleShot(0, [this, C, Message]() mutable {
            RunFetch();
            if (Refuse && Fetch.HasOptimizationProject) CallDocument(QStringLiteral("AbortOptimization"));
            if (DuringFetch) DuringFetch(*this);
            C.send(FetchError.isEmpty() ? Message.createReply()
                                        : Message.createErrorReply(QString::fromLatin1(BvkDBus::ErrorName), FetchError));
            if (AfterFetch) QTimer::singleShot(0, [this] { AfterFetch(*this); });
        });
        return true;
    }

private:
    static QString NextName()
    {
        static int N = 0;
        return QStringLiteral("vortan-double-%1").arg(++N);
    }
    QDBusConnection FBus;
    QString FName;
};
