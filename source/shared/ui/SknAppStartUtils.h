#pragma once
// Starting other programs: the sibling programs beside the running executable, an external
// tool that the caller waits for, and the desktop's default program for a document.
// Programs always get an argument list; no shell ever parses a command line.
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QUrl;

// Starts the program detached. True when the process was created.
bool LaunchProgram(const QString &Program, const QStringList &Args = {});

// Ends a LaunchProgramWait early (its program is then ended too).
class TLaunchCancel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool Cancelled() const { return FCancelled; }
public slots:
    void Cancel();
signals:
    void CancelRequested();

private:
    bool FCancelled = false;
};

// Runs the program and waits in an event loop, so the windows stay alive, until it ends.
// Its exit code; -1 when it could not be started, crashed, or the wait was cancelled.
int LaunchProgramWait(const QString &Program, const QStringList &Args = {}, TLaunchCancel *Cancel = nullptr);

// Folder of the running program file with a trailing "/".
QString ProgramFileFolder();

// Starts Folder + Name with the one argument FileName (also when it is empty).
// A missing program: ErrorMessage(MissingMessage) and false. A failed start: the system's
// error text as ErrorMessage and false.
bool StartSiblingProgram(const QString &Folder, const QString &Name, const QString &FileName,
                         const QString &MissingMessage);
bool StartVortan(const QString &FileName);
// The message for a missing vortanw beside the running program.
QString VortanFehltText();
bool StartTsuView(const QString &FileName);
bool StartSelkan(const QString &FileName);

// Opens the file with the desktop's default program. On failure the box "Fehler beim Starten
// des Programms" (caption "Hinweis"). With Wait, waits for the opener in an event loop.
// Without Wait the opener runs detached and cannot report that nothing opens the file, so the
// installed document-program lookup is asked first; without one, QDesktopServices decides (and
// a URL handler set by a test receives the request).
void ShellOpenDocument(const QString &FileName, bool Wait);

// Opens Url (a local file may carry an anchor) with the desktop's program; false when the
// installed lookup knows no program for a local file or the desktop refuses the URL.
bool ShellOpenUrl(const QUrl &Url);

// Whether some program of the desktop opens the file. InitBvkApplication installs
// DesktopOpensDocument; tests install their own or none ({}).
using TDocumentAppLookup = std::function<bool(const QString &FileName)>;
void SetDocumentAppLookup(TDocumentAppLookup Lookup);

// The desktop entry id (e.g. "calc.desktop") that opens files of MimeType by the freedesktop
// mimeapps lists and mimeinfo.cache of the XDG folders; empty when none is installed.
QString DesktopDefaultApp(const QString &MimeType);
// DesktopDefaultApp for the file's MIME type (by name and content) or one of its aliases.
bool DesktopOpensDocument(const QString &FileName);
