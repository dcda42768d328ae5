/*
 * Creates the Qt application and returns VortanMain's result for the arguments after the program
 * name.
 */
#include "shared/ui/AppStart.h"
#include "vortan/VortanMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("VORTANW"));
    return VortanMain(app.arguments().mid(1));
}
