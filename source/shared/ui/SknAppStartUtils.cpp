/*
 * Starts other programs and opens documents with the desktop's handler. LaunchProgram and
 * StartSiblingProgram start programs detached; StartSiblingProgram first checks that the file
 * exists in the given folder. LaunchProgramWait runs a nested event loop until the child ends or a
 * TLaunchCancel asks it to stop. DesktopDefaultApp finds the installed desktop entry for a MIME
 * type by reading the freedesktop mimeapps lists in precedence order. ShellOpenUrl asks an
 * optional lookup, set through SetDocumentAppLookup, before handing a local file to
 * QDesktopServices.
 */
#include "shared/ui/SknAppStartUtils.h"

#include "shared/ui/Tools1Ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

bool LaunchProgram(const QString &Program, const QStringList &Args)
{
    if (Program.isEmpty())
        return false;
    return QProcess::startDetached(Program, Args);
}

void TLaunchCancel::Cancel()
{
    // The flag is set before the signal, so a wait that starts later still sees the cancel and
    // returns -1 at once.
    FCancelled = true;
    emit CancelRequested();
}

int LaunchProgramWait(const QString &Program, const QStringList &Args, TLaunchCancel *Cancel)
{
    if (Program.isEmpty() || (Cancel && Cancel->Cancelled()))
        return -1;
    QProcess Proc;
    Proc.setProgram(Program);
    Proc.setArguments(Args);
    // The child writes straight to this process's standard output and error.
    Proc.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop Loop;
    bool Failed = false;
    QObject::connect(&Proc, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&Proc, &QProcess::errorOccurred, &Loop, [&](QProcess::ProcessError E) {
        // Only a failure to start ends the wait here; other errors leave that to finished or a
        // cancel.
        if (E == QProcess::FailedToStart) {
            Failed = true;
            Loop.quit();
        }
    });
    if (Cancel)
        QObject::connect(Cancel, &TLaunchCancel::CancelRequested, &Loop, &QEventLoop::quit);
    Proc.start();
    // If the start already failed or the child is already gone, the loop is not entered, since its
    // quitting signal may have come before exec.
    if (!Failed && Proc.state() != QProcess::NotRunning)
        Loop.exec();
    if (Failed)
        return -1;
    if (Proc.state() != QProcess::NotRunning) {
        // Cancelled: the program does not outlive the wait.
        Proc.kill();
        // The kill is awaited for at most two seconds; the result is -1 either way.
        Proc.waitForFinished(2000);
        return -1;
    }
    // A crash also counts as -1; otherwise the child's exit code is returned unchanged.
    if (Proc.exitStatus() != QProcess::NormalExit || Proc.error() == QProcess::FailedToStart)
        return -1;
    return Proc.exitCode();
}

QString ProgramFileFolder()
{
    QString Dir = QCoreApplication::applicationDirPath();
    if (!Dir.endsWith(QLatin1Char('/')))
        Dir += QLatin1Char('/');
    return Dir;
}

bool StartSiblingProgram(const QString &Folder, const QString &Name, const QString &FileName,
                         const QString &MissingMessage)
{
    QString Dir = Folder;
    // With an empty folder, the existence check resolves the bare name against the working
    // directory.
    if (!Dir.isEmpty() && !Dir.endsWith(QLatin1Char('/')))
        Dir += QLatin1Char('/');
    const QString Program = Dir + Name;
    const QFileInfo Info(Program);
    // A missing file, or a folder of that name, gets the caller's message and no start attempt.
    if (!Info.exists() || Info.isDir()) {
        ErrorMessage(MissingMessage);
        return false;
    }
    QProcess Proc;
    Proc.setProgram(Program);
    Proc.setArguments({FileName});
    if (!Proc.startDetached()) {
        const QString Why = Proc.errorString();
        // The system's reason is shown when Qt gives one, else a general message.
        ErrorMessage(Why.isEmpty() ? QStringLiteral("Fehler beim Starten des Programms") : Why);
        return false;
    }
    return true;
}

QString VortanFehltText()
{
    return QStringLiteral("VORTAN kann nicht gestartet werden.\nDie Anwendung VORTANW.EXE wurde nicht gefunden.");
}

bool StartVortan(const QString &FileName)
{
    // Sibling programs are looked up under lowercase names in the program's own folder.
    return StartSiblingProgram(ProgramFileFolder(), QStringLiteral("vortanw"), FileName, VortanFehltText());
}

bool StartTsuView(const QString &FileName)
{
    return StartSiblingProgram(
        ProgramFileFolder(), QStringLiteral("tsuview"), FileName,
        QStringLiteral("Der VORTAN - Grafikviewer kann nicht gestartet werden.\nDie Anwendung TSUVIEW.EXE wurde nicht gefunden."));
}

bool StartSelkan(const QString &FileName)
{
    return StartSiblingProgram(ProgramFileFolder(), QStringLiteral("selkanw"), FileName,
                               QStringLiteral("SELKAN kann nicht gestartet werden.\nDie Anwendung SELWKANW.EXE wurde nicht gefunden."));
}

namespace {

TDocumentAppLookup &DocumentAppLookup()
{
    // Empty until SetDocumentAppLookup installs one, and while empty ShellOpenUrl skips the check.
    static TDocumentAppLookup Lookup;
    return Lookup;
}

// The entries of one freedesktop list file: section → MIME type → desktop ids.
using TMimeLists = QHash<QString, QHash<QString, QStringList>>;

TMimeLists ReadMimeList(const QString &Path)
{
    TMimeLists Lists;
    QFile F(Path);
    // A missing or unreadable file yields no entries and simply drops out of the search.
    if (!F.open(QIODevice::ReadOnly))
        return Lists;
    QString Section;
    while (!F.atEnd()) {
        // Lines are read up to 64 KiB at a time and trimmed; blank lines and '#' comments are
        // skipped.
        const QString Line = QString::fromUtf8(F.readLine(64 * 1024)).trimmed();
        if (Line.isEmpty() || Line.startsWith(QLatin1Char('#')))
            continue;
        if (Line.startsWith(QLatin1Char('[')) && Line.endsWith(QLatin1Char(']'))) {
            Section = Line.mid(1, Line.size() - 2);
            continue;
        }
        const qsizetype Eq = Line.indexOf(QLatin1Char('='));
        // A key needs a name before '=' and an enclosing section, and a repeated key adds to its
        // ids. Example: "text/plain=a.desktop;b.desktop;" yields a.desktop and b.desktop, and the
        // trailing empty part is dropped.
        if (Eq <= 0 || Section.isEmpty())
            continue;
        QStringList &Ids = Lists[Section][Line.left(Eq).trimmed()];
        for (const QString &Id : Line.mid(Eq + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            Ids.append(Id.trimmed());
    }
    return Lists;
}

// A desktop id names <applications>/<id>, where a '-' of the id may stand for a subfolder.
bool DesktopEntryInstalled(const QString &Id, const QStringList &AppDirs)
{
    QStringList Names{Id};
    QString Name = Id;
    // Dashes are replaced left to right, keeping earlier ones replaced: "a-b-c" is tried as a-b-c,
    // a/b-c and a/b/c.
    for (qsizetype I = Name.indexOf(QLatin1Char('-')); I >= 0; I = Name.indexOf(QLatin1Char('-'), I + 1)) {
        Name[I] = QLatin1Char('/');
        Names.append(Name);
    }
    for (const QString &Dir : AppDirs)
        for (const QString &N : Names)
            if (QFileInfo(Dir + QLatin1Char('/') + N).isFile())
                return true;
    return false;
}

} // namespace

void SetDocumentAppLookup(TDocumentAppLookup Lookup)
{
    DocumentAppLookup() = std::move(Lookup);
}

QString DesktopDefaultApp(const QString &MimeType)
{
    const QMimeType Type = QMimeDatabase().mimeTypeForName(MimeType);
    QStringList Types{MimeType};
    // The canonical name and aliases are tried too, since a list may use any of them.
    if (Type.isValid()) {
        Types.append(Type.name());
        Types.append(Type.aliases());
    }
    QStringList Desktops;
    // Example: "ubuntu:GNOME" makes ubuntu-mimeapps.list and gnome-mimeapps.list read before
    // mimeapps.list in each folder.
    for (const QString &D : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        Desktops.append(D.toLower());

    const QStringList AppDirs = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // Precedence order: the user's config, the system config, then the application folders,
    // each with the desktop's own list before the common one; mimeinfo.cache lists what the
    // installed programs declare.
    QList<TMimeLists> Lists;
    auto AddFolder = [&](const QString &Dir, bool AppFolder) {
        for (const QString &D : Desktops)
            Lists.append(ReadMimeList(Dir + QLatin1Char('/') + D + QStringLiteral("-mimeapps.list")));
        Lists.append(ReadMimeList(Dir + QStringLiteral("/mimeapps.list")));
        if (AppFolder) {
            Lists.append(ReadMimeList(Dir + QStringLiteral("/defaults.list")));
            Lists.append(ReadMimeList(Dir + QStringLiteral("/mimeinfo.cache")));
        }
    };
    for (const QString &Dir : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        AddFolder(Dir, false);
    for (const QString &Dir : AppDirs)
        AddFolder(Dir, true);

    QSet<QString> Removed;
    auto Pick = [&](const QStringList &Sections) -> QString {
        // Removals collected so far apply to the current list and all later ones, so a removal in
        // the user's list hides an id in the system's. A removal in a lower list cannot take back
        // an id that a higher list already returned.
        Removed.clear();
        for (const TMimeLists &L : Lists) {
            for (const QString &T : Types)
                for (const QString &Id : L.value(QStringLiteral("Removed Associations")).value(T))
                    Removed.insert(Id);
            // The first listed id that is not removed and has an installed desktop file wins.
            for (const QString &S : Sections)
                for (const QString &T : Types)
                    for (const QString &Id : L.value(S).value(T))
                        if (!Removed.contains(Id) && DesktopEntryInstalled(Id, AppDirs))
                            return Id;
        }
        return {};
    };
    // A default in any list beats every added association or cache entry, even one from a
    // higher-ranked list.
    const QString Default = Pick({QStringLiteral("Default Applications")});
    if (!Default.isEmpty())
        return Default;
    return Pick({QStringLiteral("Added Associations"), QStringLiteral("MIME Cache")});
}

bool DesktopOpensDocument(const QString &FileName)
{
    const QMimeType Type = QMimeDatabase().mimeTypeForFile(FileName);
    // True only if the file's detected type has an installed handler.
    return Type.isValid() && !DesktopDefaultApp(Type.name()).isEmpty();
}

bool ShellOpenUrl(const QUrl &Url)
{
    // A detached opener cannot report that nothing opens the file: ask the lookup first.
    if (Url.isLocalFile() && DocumentAppLookup() && !DocumentAppLookup()(Url.toLocalFile()))
        return false;
    // Other URLs, and local files when no lookup is set, go straight to QDesktopServices.
    return QDesktopServices::openUrl(Url);
}

void ShellOpenDocument(const QString &FileName, bool Wait)
{
    const QFileInfo Info(FileName);
    // A missing file goes straight to the error box.
    bool Ok = Info.exists();
    if (Ok) {
        // Waiting runs xdg-open and counts only exit code 0 as success.
        if (Wait)
            Ok = LaunchProgramWait(QStringLiteral("xdg-open"), {Info.absoluteFilePath()}) == 0;
        else
            Ok = ShellOpenUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
    }
    if (!Ok) {
        // One error box serves every failure, shown modally over the active window.
        QMessageBox Box(QMessageBox::Critical, QStringLiteral("Hinweis"),
                        QStringLiteral("Fehler beim Starten des Programms"), QMessageBox::NoButton,
                        QApplication::activeWindow());
        Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        Box.exec();
    }
}
