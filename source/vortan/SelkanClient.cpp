/*
 * Calls the main program over D-Bus without blocking. Owner asks the bus daemon which connection
 * holds the service name; Call sends an asynchronous method call whose reply or error reaches a
 * callback through a pending-call watcher; ErrorText and BvkErrorReply turn failures into German
 * text for the user and into error replies for the bus.
 */
#include "vortan/SelkanClient.h"

#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>

TSelkanClient::TSelkanClient(QDBusConnection Bus, QObject *Parent) : QObject(Parent), FBus(Bus) {}

QString TSelkanClient::Owner() const
{
    // A disconnected bus or one without a bus interface gives an empty name, the same result as no
    // owner.
    if (!FBus.isConnected() || !FBus.interface())
        return {};
    // Asks the bus daemon, which never waits on us.
    const QDBusReply<QString> R = FBus.interface()->serviceOwner(QString::fromLatin1(BvkDBus::SelkanwService));
    return R.isValid() ? R.value() : QString();
}

void TSelkanClient::Call(const QString &Path, const char *Interface, const QString &Member,
                         const QVariantList &Arguments, std::function<void(const QDBusMessage &)> Done)
{
    QDBusMessage M = QDBusMessage::createMethodCall(QString::fromLatin1(BvkDBus::SelkanwService), Path,
                                                    QString::fromLatin1(Interface), Member);
    M.setArguments(Arguments);
    // Timeout bounds the wait, so a reply or an error always arrives; the watcher is a child of
    // the client and goes with it.
    auto *W = new QDBusPendingCallWatcher(FBus.asyncCall(M, Timeout), this);
    connect(W, &QDBusPendingCallWatcher::finished, this, [W, Done = std::move(Done)] {
        // The reply is copied before deleteLater, which frees the watcher only once control is
        // back in the event loop.
        const QDBusMessage Reply = W->reply();
        W->deleteLater();
        // An empty callback just drops the reply.
        if (Done)
            Done(Reply);
    });
}

QString TSelkanClient::ErrorText(const QDBusMessage &Reply)
{
    // The main program's own error text is shown as it is; if that text is empty, the generic
    // message below is used.
    if (Reply.errorName() == QLatin1String(BvkDBus::ErrorName) && !Reply.errorMessage().isEmpty())
        return Reply.errorMessage();
    if (Reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply"))
        return QStringLiteral("SELKAN antwortet nicht.");
    if (Reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return QStringLiteral("SELKAN läuft nicht mehr.");
    // Any other failure gets a generic heading followed by the bus's error message.
    return QStringLiteral("Fehler beim Aufruf von SELKAN:\n") + Reply.errorMessage();
}

QDBusMessage BvkErrorReply(const QDBusMessage &Call, const QString &Text)
{
    return Call.createErrorReply(QString::fromLatin1(BvkDBus::ErrorName), Text);
}
