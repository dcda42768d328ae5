#include "shared/ui/AppStart.h"

#include <QCoreApplication>
#include <clocale>

void InitBvkApplication(const QString &ApplicationName)
{
    QCoreApplication::setOrganizationName(QStringLiteral("BVK"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("bvk.org"));
    QCoreApplication::setApplicationName(ApplicationName);
    std::setlocale(LC_NUMERIC, "C");
}
