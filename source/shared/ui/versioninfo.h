#pragma once
// Version of the running program as shown in the windows.
#include <QString>

// Linux program files carry no version resource: the running program's version is the one it
// sets with QCoreApplication::setApplicationVersion ("major.minor[.release[.build]]").
// False for any other file and when no version was set.
bool ReadFileVersion(const QString &FileName, int &Major, int &Minor, int &Release, int &Build);

// "Version <major>.<minor>", or "Version 2017" without a version. Built once, on first use.
const QString &VersionText();
// The text for the given version parts (what VersionText builds at start-up).
QString MakeVersionText(bool HasVersion, int Major, int Minor);
