#include "shared/ui/AppStart.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    InitBvkApplication(QStringLiteral("BVKSTART"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("BVKSTART"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
