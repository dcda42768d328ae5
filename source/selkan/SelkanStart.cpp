#include "selkan/SelkanStart.h"

#include "selkan/SelkanGlobals.h"
#include "selkan/SchemaAnbindung.h"
#include "selkan/SelkanAutomation.h"
#include "selkan/SknDocBefehle.h"
#include "selkan/fmSelkanMainForm.h"
#include "shared/SknPreferences.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"
#include "shared/ui/AppStart.h"

#include <QApplication>
#include <QDBusConnection>

#include <memory>

TSelkanMainForm *TSelkanApplication::MainForm() const { return static_cast<TSelkanMainForm *>(FMainForm.data()); }
void TSelkanApplication::SetMainForm(TSelkanMainForm *F) { FMainForm = F; }

int SelkanMain(QApplication &App)
{
    const QStringList args = App.arguments().mid(1);
    TSelkanApplication appObject;
    // The automation members attach before the application object is exported.
    auto *autoApp = new TAutoSelkanApplication(&appObject, QDBusConnection::sessionBus());
    TSingleInstance instance(QString::fromLatin1(BvkDBus::SelkanwService));
    // A start made by an ending program serves its files as it would: nothing to tell apart
    // here, but the programs started from this one must not carry the mark.
    TSingleInstance::TakePassedOnMark();
    if (!instance.Claim(&appObject, args)) return 0;

    SknPrefs().LoadFromFile(SettingsFileName(ProgramFolder()));
    SelkanGlobals().PrintFileName = SelkanPrintFileName();
    SchemaDruckEinrichten(SelkanGlobals());
    TSelkanMainForm main(SknPrefs(), SelkanGlobals());
    main.SetDocBefehle(std::make_shared<TSelkanDocBefehle>());
    appObject.SetMainForm(&main);

    TSelkanAutomation automation(main, QDBusConnection::sessionBus());
    automation.Export();
    autoApp->SetAutomation(&automation);

    QObject::connect(&instance, &TSingleInstance::CommandLineReceived, &main, &TSelkanMainForm::CommandLineReceived);
    QObject::connect(&main, &TSelkanMainForm::EndingChanged, &instance, &TSingleInstance::SetEnding);
    QObject::connect(&main, &TSelkanMainForm::CloseConfirmed, &instance, &TSingleInstance::PassOn);
    main.SetCommandLine(args);
    main.showMaximized();
    return RunBvkApplication([&main, args] {
        main.HilfePruefen();
        main.FileTypeQuestion(args);
        // The window may have been closed meanwhile; the program is then ending.
        if (args.isEmpty() && main.Begruessung() && main.isVisible()) main.ShowWelcome();
    });
}
