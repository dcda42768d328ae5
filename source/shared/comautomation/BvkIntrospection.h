// Introspection data of objects that Qt cannot describe itself (virtual objects), taken from the
// one interface description of the automation contract.
#pragma once

#include <QString>

// The <interface> element of Interface in BvkAutomation.xml; empty when it is not described.
QString BvkInterfaceXml(const QString &Interface);
