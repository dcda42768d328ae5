#pragma once
// The workbench's automation object on the bus: org.bvk.Vortanw.IVortanApplication at
// /Application. Close and GetCurrentSelkanDocument serve only the current owner of
// org.bvk.Selkanw; BringToFront is open.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

class TVortanMainForm;

class TAutoVortanApplication : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bvk.Vortanw.IVortanApplication")
public:
    // Attach to the application object before TSingleInstance::Claim exports it.
    TAutoVortanApplication(QObject *ApplicationObject, TVortanMainForm *Main, QDBusConnection Bus);

    // The German refusal of a caller that is not the main program.
    static QString NotAllowedText();
    static QString WrongArgumentsText();

public slots:
    // Replies when the fetch is done (a delayed reply): the main program waits meanwhile and
    // answers our calls from its event loop.
    void GetCurrentSelkanDocument(const QDBusMessage &Message);
    void BringToFront(const QDBusMessage &Message);
    void Close(const QDBusMessage &Message);

private:
    bool CallerIsSelkan(const QDBusMessage &Message) const;
    bool Refuse(const QDBusMessage &Message, const QString &Text);
    // No arguments, a frame, and for MainProgramOnly the main program as caller; else the
    // error reply is sent and false returned.
    bool Admit(const QDBusMessage &Message, bool MainProgramOnly);
    static QString ClosingText();

    QPointer<TVortanMainForm> FMain;
    QDBusConnection FBus;
};
