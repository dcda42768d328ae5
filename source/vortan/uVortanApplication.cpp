/*
 * Serves the workbench's bus methods. Each call first passes Admit, which checks for no arguments,
 * a live main form and, where required, the main program as caller; otherwise Admit sends an error
 * reply. GetCurrentSelkanDocument and Close defer their work to the event loop with a zero timer,
 * and GetCurrentSelkanDocument answers later through a delayed reply.
 */
#include "vortan/uVortanApplication.h"

#include "vortan/SelkanClient.h"
#include "vortan/fmVortanMainForm.h"

#include "shared/comautomation/BvkDBusNames.h"

#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QTimer>

TAutoVortanApplication::TAutoVortanApplication(QObject *ApplicationObject, TVortanMainForm *Main, QDBusConnection Bus)
    : QDBusAbstractAdaptor(ApplicationObject), FMain(Main), FBus(Bus)
{
}

QString TAutoVortanApplication::NotAllowedText()
{
    return QStringLiteral("Diese Funktion von VORTAN darf nur SELKAN aufrufen.");
}

QString TAutoVortanApplication::WrongArgumentsText()
{
    return QStringLiteral("Diese Funktion von VORTAN erwartet keine Argumente.");
}

bool TAutoVortanApplication::CallerIsSelkan(const QDBusMessage &Message) const
{
    // The owner may have changed since the last call (a restarted main program).
    if (!FBus.interface())
        return false;
    // The owner is asked on each call and compared with the sender's unique name; an unowned name
    // gives an invalid or empty reply, and the caller is refused.
    const QDBusReply<QString> Owner = FBus.interface()->serviceOwner(QString::fromLatin1(BvkDBus::SelkanwService));
    return Owner.isValid() && !Owner.value().isEmpty() && Owner.value() == Message.service();
}

bool TAutoVortanApplication::Refuse(const QDBusMessage &Message, const QString &Text)
{
    // Marking the reply as delayed keeps Qt from sending its own empty reply besides the error.
    Message.setDelayedReply(true);
    FBus.send(BvkErrorReply(Message, Text));
    return false;
}

bool TAutoVortanApplication::Admit(const QDBusMessage &Message, bool MainProgramOnly)
{
    // Arguments are checked before the frame and the caller, so a call with arguments gets this
    // text even from a foreign caller.
    if (!Message.arguments().isEmpty())
        return Refuse(Message, WrongArgumentsText());
    if (!FMain)
        return Refuse(Message, ClosingText());
    if (MainProgramOnly && !CallerIsSelkan(Message))
        return Refuse(Message, NotAllowedText());
    return true;
}

QString TAutoVortanApplication::ClosingText() { return QStringLiteral("VORTAN wird beendet."); }

void TAutoVortanApplication::GetCurrentSelkanDocument(const QDBusMessage &Message)
{
    if (!Admit(Message, true))
        return;
    Message.setDelayedReply(true);
    QDBusConnection Bus = FBus;
    // From the event loop, not inside this call: the fetch calls back into the caller.
    QTimer::singleShot(0, FMain, [Main = FMain, Message, Bus]() mutable {
        if (!Main) {
            Bus.send(BvkErrorReply(Message, ClosingText()));
            return;
        }
        Main->GetCurrentOptimizationProject([Message, Bus](const QString &Error) mutable {
            // An empty error text means success and gives the plain empty reply.
            Bus.send(Error.isEmpty() ? Message.createReply() : BvkErrorReply(Message, Error));
        });
    });
}

void TAutoVortanApplication::BringToFront(const QDBusMessage &Message)
{
    if (Admit(Message, false))
        FMain->BringToFront();
}

void TAutoVortanApplication::Close(const QDBusMessage &Message)
{
    if (!Admit(Message, true))
        return;
    // The close asks its questions from the event loop; the caller is not kept waiting.
    QTimer::singleShot(0, FMain, [Main = FMain] {
        if (Main)
            Main->RequestClose();
    });
}
