#pragma once
// The workbench's own 32 x 32 tool-bar pictures, drawn at run time.
#include <QIcon>
#include <QString>

// The picture of an action; a null icon for an action without one.
QIcon VortanActionIcon(const QString &Action);
