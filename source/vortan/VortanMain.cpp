#include "vortan/VortanMain.h"

#include "vortan/MsgBoxen.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/VortanServer.h"
#include "vortan/VortanTestlauf.h"
#include "vortan/fmProjectForm.h"

#include "shared/SknPreferences.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"
#include "shared/ui/AppStart.h"
#include "vortan/fmRegFileTypesForm.h"

#include <QFileInfo>
#include <QMessageBox>

bool CheckHelpFile()
{
    const QString Path = QString::fromStdString(SknPrefs().GetText("Directories", "AppPath")) +
                         QStringLiteral("hilfe/selkanhilfe.html");
    if (QFileInfo(Path).isFile())
        return true;
    QMessageBox::information(nullptr, QStringLiteral("VORTAN"), QStringLiteral("Hilfe-Datei nicht gefunden\r") + Path);
    return false;
}

int VortanMain(const QStringList &Arguments)
{
    const bool Automation = Arguments.contains(QLatin1String(BvkDBus::AutomationArgument));
    // The settings are read here once; every window gets them from the frame.
    TSKNPreferences &Prefs = SknPrefs();
    const std::string AppPath = Prefs.GetText("Directories", "AppPath");
    Prefs.LoadFromFile(SettingsFileName(AppPath));

    QDBusConnection Bus = QDBusConnection::sessionBus();
    TVortanMainForm Main(Prefs, Bus);
    Main.SetStartParameters(Arguments, TSingleInstance::TakePassedOnMark());
    CreateProjectDialogs(&Main);

    // The name is owned before any window shows, so a caller waiting for it is served soon.
    TVortanServer Server(Main, Bus);
    if (!Server.Claim(Arguments))
        return 0;
    StartTestlauf(Main);

    if (!Automation)
        CheckHelpFile();
    Main.showMaximized();
    return RunBvkApplication([&Main, &Prefs, Arguments, Automation] {
        AskFileRegistration(&Main, Prefs, int(Arguments.size()), Automation);
        // The window may have been closed meanwhile; the program is then ending.
        if (Arguments.isEmpty() && Main.Settings.Begruessung && Main.isVisible())
            Main.ShowWelcome();
    });
}
