// One running instance per program and user session: the first start owns the program's bus
// name; a second start hands its command line to it and ends.
#pragma once

#include <QObject>
#include <QStringList>

class QDBusAbstractAdaptor;
class QDBusMessage;

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    // Service is "org.bvk.Selkanw" or "org.bvk.Vortanw"; the hand-over interface is
    // Service + ".Instance" on the application object.
    explicit TSingleInstance(const QString &Service, QObject *Parent = nullptr);

    // Adds the hand-over interface to ApplicationObject, exports that object at /Application
    // with all its adaptors (attach the automation adaptors before) and tries to own the name.
    // True: this is the first start (also without a session bus). False: another process owns
    // the name and has taken Arguments; the caller ends.
    bool Claim(QObject *ApplicationObject, const QStringList &Arguments);

    bool OwnsName() const { return FOwnsName; }

    // Existing files made absolute against this process's working folder, other items verbatim.
    static QStringList AbsoluteArguments(const QStringList &Arguments);

    // What a second start makes of the owner's answer to the hand-over; OwnerConnected tells
    // whether the connection that owned the name is still on the bus after the answer.
    enum class THandOver { Done, OwnerGone, Refused };
    static THandOver HandOverOutcome(const QDBusMessage &Answer, bool OwnerConnected);
    // The owner answers at once; this bounds a hung one.
    static constexpr int HandOverTimeout = 5000;

signals:
    // A later start handed over its command line.
    void CommandLineReceived(const QStringList &Arguments);

private:
    friend class TInstanceAdaptorBase;
    QString FService;
    bool FOwnsName = false;
};
