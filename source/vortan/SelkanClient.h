#pragma once
// The workbench's client of the main program (org.bvk.Selkanw). Every call is asynchronous
// with a timeout: the main program may be waiting inside a call to us while we call it.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantList>

#include <functional>

class TSelkanClient : public QObject
{
    Q_OBJECT
public:
    explicit TSelkanClient(QDBusConnection Bus, QObject *Parent = nullptr);

    // Milliseconds a call may wait for its reply.
    int Timeout = 20000;

    // Unique name of the current owner of org.bvk.Selkanw; empty when nobody owns it.
    QString Owner() const;

    // Calls Member of Interface on the main program's object at Path; Done gets the reply or
    // an error message (also for a timeout). Done runs from the event loop, never inside Call.
    void Call(const QString &Path, const char *Interface, const QString &Member,
              const QVariantList &Arguments, std::function<void(const QDBusMessage &)> Done);

    // The German text of a failed call.
    static QString ErrorText(const QDBusMessage &Reply);

private:
    QDBusConnection FBus;
};

// The bus error message for a failure; the text is German.
QDBusMessage BvkErrorReply(const QDBusMessage &Call, const QString &Text);
