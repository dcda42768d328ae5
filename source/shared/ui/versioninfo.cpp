/*
 * Takes the version from the string the application set, not from the file itself. ReadFileVersion
 * accepts only the running executable and splits applicationVersion into two to four numeric
 * parts. MakeVersionText formats major and minor, and VersionText caches that text once per
 * process.
 */
#include "shared/ui/versioninfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <charconv>

namespace {

const char *const ProgramYear = "2017";

// Accepts only a non-empty run of decimal digits up to 0xFFFF: "", "1a", "-1" and "70000" all
// fail. from_chars into unsigned rejects a leading minus, and the R.ptr check rejects trailing
// characters.
bool ParsePart(const QString &Text, int &Value)
{
    const QByteArray Bytes = Text.toLatin1();
    const char *End = Bytes.constData() + Bytes.size();
    unsigned V = 0;
    const auto R = std::from_chars(Bytes.constData(), End, V);
    if (Bytes.isEmpty() || R.ec != std::errc() || R.ptr != End || V > 0xFFFF)
        return false;
    Value = int(V);
    return true;
}

} // namespace

bool ReadFileVersion(const QString &FileName, int &Major, int &Minor, int &Release, int &Build)
{
    if (!QCoreApplication::instance())
        return false;
    const QFileInfo Wanted(FileName), Running(QCoreApplication::applicationFilePath());
    // A missing file has an empty canonical path, so it never counts as the running program.
    if (Wanted.canonicalFilePath().isEmpty() || Wanted.canonicalFilePath() != Running.canonicalFilePath())
        return false;
    const QStringList Parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    if (Parts.size() < 2 || Parts.size() > 4)
        return false;
    // Parts that are not given stay 0, so "3.7" yields 3, 7, 0, 0.
    int V[4] = {0, 0, 0, 0};
    for (qsizetype i = 0; i < Parts.size(); ++i)
        if (!ParsePart(Parts[i], V[i]))
            return false;
    Major = V[0];
    Minor = V[1];
    Release = V[2];
    Build = V[3];
    return true;
}

QString MakeVersionText(bool HasVersion, int Major, int Minor)
{
    if (HasVersion)
        return QStringLiteral("Version %1.%2").arg(Major).arg(Minor);
    return QStringLiteral("Version %1").arg(QLatin1String(ProgramYear));
}

const QString &VersionText()
{
    // Computed on the first call only. A version set after that call no longer changes the text.
    static const QString Text = [] {
        int Major = 0, Minor = 0, Release = 0, Build = 0;
        const bool Ok = ReadFileVersion(QCoreApplication::applicationFilePath(), Major, Minor, Release, Build);
        return MakeVersionText(Ok, Major, Minor);
    }();
    return Text;
}
