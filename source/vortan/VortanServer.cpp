/*
 * Puts the workbench on the session bus through an application object with the automation
 * interface and a single-instance guard for its service name. Claim either takes the name or hands
 * Arguments to a running workbench. Items from a later start reach the main form. The destructor
 * gives up the path and name only when this start owned them.
 */
#include "vortan/VortanServer.h"

#include "vortan/fmVortanMainForm.h"
#include "vortan/uVortanApplication.h"
#include "vortan/engine/VortanSettings.h"

#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"

#include <QPointer>

TVortanServer::TVortanServer(TVortanMainForm &Main, QDBusConnection Bus)
    : FBus(Bus), FApplication(new QObject(this)),
      FInstance(new TSingleInstance(QString::fromLatin1(BvkDBus::VortanwService), this,
                                    {QString::fromLatin1(LoadExternItem)}))
{
    new TAutoVortanApplication(FApplication, &Main, Bus);
    QPointer<TVortanMainForm> M(&Main);
    connect(FInstance, &TSingleInstance::CommandLineReceived, this, [M](const QStringList &Items) {
        // The main form may already be gone when a hand-over arrives; the items are then dropped.
        if (!M)
            return;
        M->BringToFront();
        M->HandleSecondStart(Items);
    });
    connect(&Main, &TVortanMainForm::EndingChanged, FInstance, &TSingleInstance::SetEnding);
    connect(&Main, &TVortanMainForm::CloseConfirmed, FInstance, &TSingleInstance::PassOn);
}

TVortanServer::~TVortanServer()
{
    if (FInstance->OwnsName()) {
        FBus.unregisterObject(QString::fromLatin1(BvkDBus::ApplicationPath));
        FBus.unregisterService(QString::fromLatin1(BvkDBus::VortanwService));
    }
}

bool TVortanServer::Claim(const QStringList &Arguments) { return FInstance->Claim(FApplication, Arguments); }

bool TVortanServer::OwnsName() const { return FInstance->OwnsName(); }
