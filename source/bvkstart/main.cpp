#include "bvkstart/MainForm.h"
#include "shared/ui/AppStart.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("BVKSTART"));
    TMainForm MainForm;
    // Without a window manager "maximised" changes nothing: cover the screen's work area first.
    if (const QScreen *S = MainForm.screen())
        MainForm.setGeometry(S->availableGeometry());
    MainForm.showMaximized();
    return app.exec();
}
