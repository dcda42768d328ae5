#include "shared/ui/AppStart.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("VORTANW"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("VORTANW"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
