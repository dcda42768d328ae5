// One running instance per program and user session: the first start owns the program's bus
// name; a second start hands its command line to it and ends.
#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QDBusAbstractAdaptor;
class QDBusMessage;

class TSingleInstance : public QObject
{
    Q_OBJECT
public:
    // Service is "org.bvk.Selkanw" or "org.bvk.Vortanw"; the hand-over interface is
    // Service + ".Instance" on the application object. Switches are the items of a command line
    // that the program serves as commands ("/loadextern"), not as file names.
    explicit TSingleInstance(const QString &Service, QObject *Parent = nullptr, const QStringList &Switches = {});
    // Passes on what is still held (PassOn).
    ~TSingleInstance() override;

    // Adds the hand-over interface to ApplicationObject, exports that object at /Application
    // with all its adaptors (attach the automation adaptors before) and tries to own the name.
    // True: this is the first start (also without a session bus). False: another process owns
    // the name and has taken Arguments, or holds them unanswered (stopped, hung: said on stderr);
    // the caller ends.
    bool Claim(QObject *ApplicationObject, const QStringList &Arguments);
    // How long a second start waits for the owner's answer (tests shorten it).
    void SetHandOverTimeout(int Milliseconds) { FTimeout = Milliseconds; }

    bool OwnsName() const { return FOwnsName; }

    // The program's end: the name is given up, and the command lines not served yet go, in the
    // order they came, to one new start of the program, which serves them as handed over (or
    // hands them to whoever owns the name by then). Called once the close is confirmed and its
    // saves are done; the end of the event loop and the destructor call it too. A command line
    // that still comes is passed on at once.
    void PassOn();
    // The program that PassOn starts; this one's by default (tests name another).
    void SetProgram(const QString &Path) { FProgram = Path; }

    // Every item but the switches and empty ones made absolute against this process's working
    // folder, whether it names something or not: the receiver works in another folder.
    static QStringList AbsoluteArguments(const QStringList &Arguments, const QStringList &Switches = {});
    // What a new start is given of held command lines: the switches, and the items that name an
    // existing file that is no folder (absolute, so no item can read as an option of the new
    // start), in order, as long as they fit into Budget characters; an item that does not fit
    // is left out alone and named in Dropped.
    static QStringList PassableArguments(const QList<QStringList> &CommandLines, const QStringList &Switches,
                                         qsizetype Budget, QStringList *Dropped = nullptr);
    // Whether this process is a new start made by PassOn, so its command line is one that was
    // handed over (with its switches); the mark is taken, so programs started from here lack it.
    static bool TakePassedOnMark();

    // What a second start makes of the owner's answer to the hand-over; OwnerConnected tells
    // whether the connection that owned the name is still on the bus after the answer.
    enum class THandOver { Done, OwnerGone, Refused };
    static THandOver HandOverOutcome(const QDBusMessage &Answer, bool OwnerConnected);
    // The owner answers at once; this bounds a hung one.
    static constexpr int HandOverTimeout = 5000;

public slots:
    // While the program is closing, command lines are held: the window that would show them is
    // going away. A cancelled close serves them here; otherwise PassOn takes them.
    void SetEnding(bool Ending);

signals:
    // A later start handed over its command line. Emitted from the event loop, one command line
    // at a time and in the order they came, and never while a modal window is up: the files are
    // user commands, and the user is answering something else.
    void CommandLineReceived(const QStringList &Arguments);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    friend class TInstanceAdaptorBase;
    void Receive(const QStringList &Arguments);
    void PostDelivery();
    void Deliver();
    void WatchModalEnd(bool Watch);

    void StartSuccessor(const QList<QStringList> &CommandLines) const;

    QString FService;
    QStringList FSwitches;
    QString FProgram;
    bool FOwnsName = false;
    bool FEnding = false;
    bool FPassedOn = false;
    int FTimeout = HandOverTimeout;
    QList<QStringList> FPending;
    bool FDeliveryPosted = false;
    bool FDelivering = false;
    bool FWatching = false;
};
