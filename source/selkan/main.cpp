/*
 * Creates the Qt application, runs the shared program setup, then hands control to SelkanMain.
 */
#include "selkan/SelkanStart.h"
#include "shared/ui/AppStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("SELKANW"));
    return SelkanMain(app);
}
