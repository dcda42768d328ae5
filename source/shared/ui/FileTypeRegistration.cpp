/*
 * Registers the programs' file extensions with a freedesktop desktop and looks up which program
 * opens them. Registering an extension writes three things in order: a shared-mime-info package
 * that maps *.ext to application/x-bvk-ext, a desktop entry for the program that lists its MIME
 * types, and a line in the user's mimeapps.list under [Default Applications]. It then runs
 * update-mime-database and update-desktop-database when they are on the path. Lookup collects the
 * handler ids for the type from every mimeapps.list found. It returns the program from the Exec
 * line of the first handler whose desktop file exists and has one. Files are rewritten whole
 * through SaveFileAtomic.
 */
#include "shared/ui/FileTypeRegistration.h"

#include "shared/SafeFile.h"
#include "shared/ui/SknAppStartUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString DefaultSection = QStringLiteral("[Default Applications]");

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString ConfigHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QStringList ReadLines(const QString &Path)
{
    QFile F(Path);
    // A missing or unreadable file reads as no lines, so the callers treat it like an empty file.
    if (!F.open(QIODevice::ReadOnly))
        return {};
    QString Text = QString::fromUtf8(F.readAll());
    Text.remove(QLatin1Char('\r'));
    QStringList L = Text.split(QLatin1Char('\n'));
    // The final newline would give an empty last element; dropping it keeps rewrites from adding a
    // blank line each time.
    if (!L.isEmpty() && L.last().isEmpty())
        L.removeLast();
    return L;
}

bool WriteLines(const QString &Path, const QStringList &Lines)
{
    // The parent directory is created first, because the user's mime or applications folder may
    // not exist yet.
    if (!QDir().mkpath(QFileInfo(Path).absolutePath()))
        return false;
    const QByteArray Bytes = (Lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return SaveFileAtomic(Path.toStdString(), std::string_view(Bytes.constData(), size_t(Bytes.size())));
}

QString XmlEscaped(const QString &T)
{
    return T.toHtmlEscaped();
}

// One argument of an Exec line, quoted, then escaped for the desktop-entry value.
QString ExecArgument(const QString &Arg)
{
    QString Q;
    for (QChar C : Arg) {
        if (C == QLatin1Char('"') || C == QLatin1Char('`') || C == QLatin1Char('$') || C == QLatin1Char('\\'))
            Q += QLatin1Char('\\');
        if (C == QLatin1Char('%'))
            Q += QLatin1Char('%');
        Q += C;
    }
    Q = QLatin1Char('"') + Q + QLatin1Char('"');
    Q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return Q;
}

// Value of Key in the [Desktop Entry] group.
QString DesktopValue(const QStringList &Lines, const QString &Key)
{
    // Each group header switches the flag, so only keys under [Desktop Entry] match. The first
    // match wins, and its value is taken from the trimmed line.
    bool InGroup = false;
    for (const QString &Raw : Lines) {
        const QString L = Raw.trimmed();
        if (L.startsWith(QLatin1Char('[')))
            InGroup = L == QLatin1String("[Desktop Entry]");
        else if (InGroup && L.startsWith(Key + QLatin1Char('=')))
            return L.mid(Key.size() + 1);
    }
    return {};
}

// The program of an Exec value: the first argument with quoting and escapes resolved.
QString ExecProgram(const QString &Exec)
{
    // Value level: "\\" stands for one backslash.
    QString V;
    // Reverses ExecArgument's value level. Example: "/opt/a\\$b" becomes "/opt/a\$b", which the
    // quoted branch below turns into /opt/a$b.
    for (qsizetype i = 0; i < Exec.size(); ++i) {
        if (Exec[i] == QLatin1Char('\\') && i + 1 < Exec.size()) {
            const QChar N = Exec[++i];
            V += N == QLatin1Char('s') ? QChar(' ') : N == QLatin1Char('t') ? QChar('\t') : N;
        } else {
            V += Exec[i];
        }
    }
    V = V.trimmed();
    // An unquoted Exec yields its first space-separated word.
    if (!V.startsWith(QLatin1Char('"')))
        return V.section(QLatin1Char(' '), 0, 0).replace(QStringLiteral("%%"), QStringLiteral("%"));
    QString Prog;
    for (qsizetype i = 1; i < V.size(); ++i) {
        if (V[i] == QLatin1Char('\\') && i + 1 < V.size())
            Prog += V[++i];
        else if (V[i] == QLatin1Char('"'))
            break;
        else
            Prog += V[i];
    }
    return Prog.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

QStringList ApplicationDirs()
{
    QStringList Dirs;
    for (const QString &D : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        Dirs << D + QStringLiteral("/applications");
    return Dirs;
}

QString FindDesktopFile(const QString &Id)
{
    // The first directory in QStandardPaths' order that holds the file wins; if none does, the
    // result is empty.
    for (const QString &D : ApplicationDirs()) {
        const QString P = D + QLatin1Char('/') + Id;
        if (QFileInfo::exists(P))
            return P;
    }
    return {};
}

// Desktop ids of the default handler of Mime, in the order of the mimeapps.list files.
QStringList DefaultHandlers(const QString &Mime)
{
    QStringList Files;
    // Config directories come before application directories. Ids from all files are collected in
    // that order, and empty items from a trailing ';' are skipped.
    for (const QString &D : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        Files << D + QStringLiteral("/mimeapps.list");
    for (const QString &D : ApplicationDirs())
        Files << D + QStringLiteral("/mimeapps.list");
    QStringList Ids;
    for (const QString &F : Files) {
        bool InGroup = false;
        for (const QString &Raw : ReadLines(F)) {
            const QString L = Raw.trimmed();
            if (L.startsWith(QLatin1Char('[')))
                InGroup = L == DefaultSection;
            else if (InGroup && L.startsWith(Mime + QLatin1Char('=')))
                Ids << L.mid(Mime.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        }
    }
    return Ids;
}

bool WriteMimePackage(const QString &Ext, const QString &Description)
{
    const QString Mime = MimeTypeForExt(Ext);
    const QStringList Xml = {
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
        QStringLiteral("  <mime-type type=\"%1\">").arg(Mime),
        QStringLiteral("    <comment>%1</comment>").arg(XmlEscaped(Description)),
        QStringLiteral("    <glob pattern=\"*.%1\"/>").arg(XmlEscaped(Ext.toLower())),
        QStringLiteral("  </mime-type>"),
        QStringLiteral("</mime-info>"),
    };
    // One package per extension, named after it in lower case, and overwritten on each
    // registration.
    return WriteLines(DataHome() + QStringLiteral("/mime/packages/bvk-%1.xml").arg(Ext.toLower()), Xml);
}

bool WriteDesktopEntry(const QString &Exe, const QString &Mime)
{
    // The entry is rewritten from scratch, so only the MimeType list survives from an earlier
    // file. Any other keys in it are lost.
    const QString Path = DataHome() + QStringLiteral("/applications/") + DesktopIdForProgram(Exe);
    // A program that opens several types keeps all of them.
    QStringList Types = DesktopValue(ReadLines(Path), QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!Types.contains(Mime))
        Types << Mime;
    // Example: /opt/bvk/selkanw gives the name SELKANW.
    const QString Name = QFileInfo(Exe).fileName().toUpper();
    const QStringList Entry = {
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + Name,
        QStringLiteral("Exec=") + ExecArgument(Exe) + QStringLiteral(" %f"),
        QStringLiteral("Terminal=false"),
        QStringLiteral("MimeType=") + Types.join(QLatin1Char(';')) + QLatin1Char(';'),
    };
    return WriteLines(Path, Entry);
}

bool WriteDefaultHandler(const QString &Mime, const QString &Id)
{
    const QString Path = ConfigHome() + QStringLiteral("/mimeapps.list");
    QStringList Lines = ReadLines(Path);
    // Only the first [Default Applications] header is used.
    qsizetype Section = -1;
    for (qsizetype i = 0; i < Lines.size(); ++i)
        if (Lines[i].trimmed() == DefaultSection) {
            Section = i;
            break;
        }
    const QString Entry = Mime + QLatin1Char('=') + Id + QLatin1Char(';');
    // With no such section, one is appended, separated by a blank line from any text already
    // there.
    if (Section < 0) {
        if (!Lines.isEmpty() && !Lines.last().trimmed().isEmpty())
            Lines << QString();
        Lines << DefaultSection << Entry;
        return WriteLines(Path, Lines);
    }
    qsizetype i = Section + 1;
    // The search stops at the next group header. An existing line for the type is replaced whole,
    // which drops any other handlers listed on it.
    for (; i < Lines.size() && !Lines[i].trimmed().startsWith(QLatin1Char('[')); ++i)
        if (Lines[i].trimmed().startsWith(Mime + QLatin1Char('='))) {
            Lines[i] = Entry;
            return WriteLines(Path, Lines);
        }
    // A type not yet listed is inserted right after the header.
    Lines.insert(Section + 1, Entry);
    return WriteLines(Path, Lines);
}

void UpdateDatabases()
{
    const QString Mime = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Either tool is skipped when it is not found, and its outcome does not affect the result.
    if (!Mime.isEmpty())
        LaunchProgramWait(Mime, {DataHome() + QStringLiteral("/mime")});
    const QString Desktop = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!Desktop.isEmpty())
        LaunchProgramWait(Desktop, {DataHome() + QStringLiteral("/applications")});
}

} // namespace

QString MimeTypeForExt(const QString &Ext)
{
    // Example: "SKN" gives application/x-bvk-skn.
    return QStringLiteral("application/x-bvk-") + Ext.toLower();
}

QString DesktopIdForProgram(const QString &Exe)
{
    // Unlike the type, the file name keeps its case: /opt/bvk/selkanw gives bvk-selkanw.desktop.
    return QStringLiteral("bvk-") + QFileInfo(Exe).fileName() + QStringLiteral(".desktop");
}

bool RegisterFileType(const QString &Ext, const QString &Description, const QString &Exe)
{
    // With an empty argument or no writable location, nothing is written and the result is false.
    if (Ext.isEmpty() || Exe.isEmpty() || DataHome().isEmpty() || ConfigHome().isEmpty())
        return false;
    const QString Mime = MimeTypeForExt(Ext);
    // The && chain stops at the first failed write, but the databases are still updated for
    // whatever was written.
    const bool Ok = WriteMimePackage(Ext, Description) && WriteDesktopEntry(Exe, Mime)
                    && WriteDefaultHandler(Mime, DesktopIdForProgram(Exe));
    UpdateDatabases();
    return Ok;
}

QString GetRegisteredProgram(const QString &Ext)
{
    if (Ext.isEmpty())
        return {};
    // Handlers later in the list are tried only when an earlier desktop file is missing or has no
    // Exec line.
    for (const QString &Id : DefaultHandlers(MimeTypeForExt(Ext))) {
        const QString File = FindDesktopFile(Id);
        if (File.isEmpty())
            continue;
        const QString Exec = DesktopValue(ReadLines(File), QStringLiteral("Exec"));
        if (!Exec.isEmpty())
            return ExecProgram(Exec);
    }
    return {};
}

bool RegisterFileTypes(const QString &AppPath)
{
    QString Dir = AppPath;
    // A slash is added so the program names join onto the directory. An empty AppPath leaves bare
    // program names.
    if (!Dir.isEmpty() && !Dir.endsWith(QLatin1Char('/')))
        Dir += QLatin1Char('/');
    // Each registration is kept in its own variable, so all three run even after a failure.
    const bool Skn = RegisterFileType(QStringLiteral("skn"), QStringLiteral("SELKAN Projektdatei"), Dir + QStringLiteral("selkanw"));
    const bool Vtw = RegisterFileType(QStringLiteral("vtw"), QStringLiteral("VORTAN Projektdatei"), Dir + QStringLiteral("vortanw"));
    const bool Tsu = RegisterFileType(QStringLiteral("tsu"), QStringLiteral("VORTAN Isofläche"), Dir + QStringLiteral("tsuview"));
    return Skn && Vtw && Tsu;
}

QString GetSknFileProgram()
{
    return GetRegisteredProgram(QStringLiteral("skn"));
}

QString GetVtwFileProgram()
{
    return GetRegisteredProgram(QStringLiteral("vtw"));
}

QString GetTsuFileProgram()
{
    return GetRegisteredProgram(QStringLiteral("tsu"));
}
