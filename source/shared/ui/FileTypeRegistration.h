#pragma once
// The suite's file types on the desktop: per-user freedesktop MIME types and .desktop entries.
// A type "ext" becomes the MIME type "application/x-bvk-ext" with the glob "*.ext"; a program
// /path/prog gets the entry "bvk-prog.desktop", which becomes the type's default handler.
// Files: $XDG_DATA_HOME/mime/packages/, $XDG_DATA_HOME/applications/, $XDG_CONFIG_HOME/mimeapps.list.
#include <QString>

QString MimeTypeForExt(const QString &Ext);
QString DesktopIdForProgram(const QString &Exe);

// Writes the MIME type, the program's desktop entry and the default association, then asks
// the desktop databases to update. False when a file could not be written.
bool RegisterFileType(const QString &Ext, const QString &Description, const QString &Exe);
// The program of the type's default handler (the first word of its Exec line, unquoted);
// "" when none is registered.
QString GetRegisteredProgram(const QString &Ext);

// skn, vtw and tsu with the programs beside each other in AppPath (ends with "/").
bool RegisterFileTypes(const QString &AppPath);
QString GetSknFileProgram();
QString GetVtwFileProgram();
QString GetTsuFileProgram();
