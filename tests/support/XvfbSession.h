#pragma once
// A private X server for tests that try a built program as a person would: it picks a free display
// itself, runs the tools (xdotool, import) on it and grabs pictures. Ending it ends every program
// that was started on it.
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class TXvfbSession {
public:
    ~TXvfbSession() { Stop(); }

    // Empty when everything needed is installed, else the name of what is missing.
    static QString Missing()
    {
        for (const char *T : {"Xvfb", "xdotool", "import"})
            if (QStandardPaths::findExecutable(QLatin1String(T)).isEmpty())
                return QLatin1String(T);
        return {};
    }

    bool Start(const QString &Screen = QStringLiteral("1280x800x24"))
    {
        FServer.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), Screen, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!FServer.waitForStarted())
            return false;
        // The display number arrives on standard output once the server listens.
        while (!FServer.canReadLine())
            if (!FServer.waitForReadyRead(15000))
                return false;
        FDisplay = QStringLiteral(":") + QString::fromLatin1(FServer.readLine()).trimmed();
        return FDisplay.size() > 1;
    }

    void Stop() { End(FServer); }

    QString Display() const { return FDisplay; }

    // Ends a program the test started (politely first).
    static void End(QProcess &P)
    {
        if (P.state() == QProcess::NotRunning)
            return;
        P.terminate();
        if (!P.waitForFinished(5000)) {
            P.kill();
            P.waitForFinished();
        }
    }

    // The environment of a program on this server (Qt's X11 platform).
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment E = QProcessEnvironment::systemEnvironment();
        E.insert(QStringLiteral("DISPLAY"), FDisplay);
        E.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // In a sanitizer build the started program loads libxkbcommon-x11, whose keymap reading
        // (strndup over a longer buffer) trips the strict string checks: not our code.
        QString Asan = E.value(QStringLiteral("ASAN_OPTIONS"));
        if (!Asan.isEmpty()) {
            Asan.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
            E.insert(QStringLiteral("ASAN_OPTIONS"), Asan);
        }
        return E;
    }

    // Runs a tool on this server; true when it ended with exit code 0 within Ms.
    bool Run(const QString &Tool, const QStringList &Args, QString *Output = nullptr, int Ms = 15000) const
    {
        QProcess P;
        P.setProcessEnvironment(Environment());
        P.start(Tool, Args);
        if (!P.waitForFinished(Ms)) {
            P.kill();
            P.waitForFinished();
            return false;
        }
        if (Output)
            *Output = QString::fromUtf8(P.readAllStandardOutput());
        return P.exitStatus() == QProcess::NormalExit && P.exitCode() == 0;
    }

    // The first visible window whose name matches, waiting for it; empty when none came.
    QString WaitForWindow(const QString &Name) const
    {
        QString Out;
        if (!Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), Name},
                 &Out))
            return {};
        return Out.section(QLatin1Char('\n'), 0, 0).trimmed();
    }

    // A picture of the window ("root" for the screen) through a PNG file at File.
    QImage Grab(const QString &Window, const QString &File) const
    {
        QFile::remove(File);
        if (!Run(QStringLiteral("import"), {QStringLiteral("-window"), Window, File}))
            return {};
        return QImage(File);
    }

private:
    QProcess FServer;
    QString FDisplay;
};
