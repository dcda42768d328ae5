#include "shared/ui/SknAppStartUtils.h"

#include "shared/ui/Tools1Ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

bool LaunchProgram(const QString &Program, const QStringList &Args)
{
    if (Program.isEmpty())
        return false;
    return QProcess::startDetached(Program, Args);
}

void TLaunchCancel::Cancel()
{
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
    Proc.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop Loop;
    bool Failed = false;
    QObject::connect(&Proc, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&Proc, &QProcess::errorOccurred, &Loop, [&](QProcess::ProcessError E) {
        if (E == QProcess::FailedToStart) {
            Failed = true;
            Loop.quit();
        }
    });
    if (Cancel)
        QObject::connect(Cancel, &TLaunchCancel::CancelRequested, &Loop, &QEventLoop::quit);
    Proc.start();
    if (!Failed && Proc.state() != QProcess::NotRunning)
        Loop.exec();
    if (Failed)
        return -1;
    if (Proc.state() != QProcess::NotRunning) {
        // Cancelled: the program does not outlive the wait.
        Proc.kill();
        Proc.waitForFinished(2000);
        return -1;
    }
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
    if (!Dir.isEmpty() && !Dir.endsWith(QLatin1Char('/')))
        Dir += QLatin1Char('/');
    const QString Program = Dir + Name;
    const QFileInfo Info(Program);
    if (!Info.exists() || Info.isDir()) {
        ErrorMessage(MissingMessage);
        return false;
    }
    QProcess Proc;
    Proc.setProgram(Program);
    Proc.setArguments({FileName});
    if (!Proc.startDetached()) {
        const QString Why = Proc.errorString();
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

void ShellOpenDocument(const QString &FileName, bool Wait)
{
    const QFileInfo Info(FileName);
    bool Ok = Info.exists();
    if (Ok) {
        if (Wait)
            Ok = LaunchProgramWait(QStringLiteral("xdg-open"), {Info.absoluteFilePath()}) == 0;
        else
            Ok = QDesktopServices::openUrl(QUrl::fromLocalFile(Info.absoluteFilePath()));
    }
    if (!Ok) {
        QMessageBox Box(QMessageBox::Critical, QStringLiteral("Hinweis"),
                        QStringLiteral("Fehler beim Starten des Programms"), QMessageBox::NoButton,
                        QApplication::activeWindow());
        Box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        Box.exec();
    }
}
