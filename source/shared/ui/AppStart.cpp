#include "shared/ui/AppStart.h"

#include "shared/ui/ProgrammSymbole.h"
#include "shared/ui/SknAppStartUtils.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <clocale>

void InitBvkApplication(const QString &ApplicationName)
{
    QCoreApplication::setOrganizationName(QStringLiteral("BVK"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("bvk.org"));
    QCoreApplication::setApplicationName(ApplicationName);
    std::setlocale(LC_NUMERIC, "C");
    // xdg-open runs detached and cannot tell us that nothing opens a document: ask first.
    SetDocumentAppLookup(DesktopOpensDocument);
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setWindowIcon(ProgrammSymbol(ApplicationName));
}
