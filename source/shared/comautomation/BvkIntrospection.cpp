/*
 * Returns the text of one <interface> element from the automation description compiled into the
 * program's resources, for objects whose introspection Qt cannot generate itself.
 */
#include "shared/comautomation/BvkIntrospection.h"

#include <QFile>

// Outside any namespace, as the resource initialiser wants.
static void InitAutomationResources() { Q_INIT_RESOURCE(BvkAutomation); }

QString BvkInterfaceXml(const QString &Interface)
{
    // Read once, on the first call; an unreadable resource leaves it empty, so every lookup then
    // returns empty. The cut ends at the first closing tag after the start.
    static const QString Description = [] {
        InitAutomationResources();
        QFile F(QStringLiteral(":/comautomation/BvkAutomation.xml"));
        return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
    }();
    const QString Start = QStringLiteral("<interface name=\"") + Interface + QStringLiteral("\">");
    const qsizetype From = Description.indexOf(Start);
    if (From < 0)
        return {};
    const QString End = QStringLiteral("</interface>");
    const qsizetype To = Description.indexOf(End, From);
    return To < 0 ? QString() : Description.mid(From, To + End.size() - From) + QLatin1Char('\n');
}
