/*
 * Starts the viewer: sets up the application, centres the main window on its screen when one is
 * known, shows it, opens a file named on the command line, and reports any std::exception before
 * exiting with code 1.
 */
#include "shared/SknPreferences.h"
#include "shared/ui/AppStart.h"
#include "shared/ui/Tools1Ui.h"
#include "tsuview/fmMainForm.h"

#include <QApplication>
#include <QScreen>

#include <exception>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("TSUVIEW"));
    try {
        TMainForm MainForm(SknPrefs());
        if (const QScreen *S = MainForm.screen())
            MainForm.move(S->availableGeometry().center() - MainForm.rect().center());
        MainForm.show();
        // mid(1) drops the program name, so the first real argument is the file to open.
        MainForm.OpenCommandLineFile(QApplication::arguments().mid(1));
        return app.exec();
    } catch (const std::exception &E) {
        ErrorMessage(QString::fromLocal8Bit(E.what()));
        return 1;
    }
}
