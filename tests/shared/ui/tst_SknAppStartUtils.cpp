/*
 * Exercises the program-start helpers: StartSiblingProgram and LaunchProgram run programs,
 * LaunchProgramWait waits for their exit with an optional TLaunchCancel, ShellOpenDocument hands
 * files to the desktop, DesktopDefaultApp reads the freedesktop MIME lists, and InitBvkApplication
 * and RunBvkApplication set up and run the application. The programs started are shell scripts
 * made by MakeProgram, and RecordArgs lets a script write what it received into args.txt. Message
 * boxes are answered through OnNextModal, which inspects the next modal widget and clicks its
 * first button.
 */
#include "support/ModalHelper.h"
#include "shared/ui/AppStart.h"
#include "shared/ui/ProgrammSymbole.h"
#include "shared/ui/SknAppStartUtils.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A stand-in sibling program that writes its argument count and arguments beside itself.
QString MakeProgram(const QString &Dir, const QString &Name, const QByteArray &Body, bool Executable = true)
{
    // The script is the sh header followed by Body; an empty string means the file could not be
    // created.
    const QString Path = Dir + QLatin1Char('/') + Name;
    QFile F(Path);
    if (!F.open(QIODevice::WriteOnly))
        return {};
    F.write("#!/bin/sh\n" + Body);
    F.close();
    // Without ExeOwner the file exists but cannot be run, which the failed-start case relies on.
    QFile::Permissions P = QFile::ReadOwner | QFile::WriteOwner;
    if (Executable)
        P |= QFile::ExeOwner;
    F.setPermissions(P);
    return Path;
}

const QByteArray RecordArgs = "printf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";

QStringList ReadArgs(const QString &Dir)
{
    QFile F(Dir + QStringLiteral("/args.txt"));
    if (!F.open(QIODevice::ReadOnly))
        return {};
    // A file not yet written gives an empty list, so QTRY simply retries; the closing newline
    // leaves an empty last element.
    return QString::fromUtf8(F.readAll()).split(QLatin1Char('\n'));
}

// Receives what QDesktopServices would hand to the desktop.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl &Url) { Urls.append(Url); }
};

} // namespace

class TestSknAppStartUtils : public QObject {
    Q_OBJECT
private slots:
    void SiblingGetsTheFileAsOneArgument_data()
    {
        QTest::addColumn<QString>("FileName");
        QTest::newRow("empty") << QString();
        // Blanks and double quotes must reach the program unchanged, neither split nor stripped.
        QTest::newRow("blanks and quotes") << QStringLiteral("/tmp/mein \"Getriebe\" 1.skn");
    }
    void SiblingGetsTheFileAsOneArgument()
    {
        QFETCH(QString, FileName);
        QTemporaryDir Tmp;
        // The blank in the folder name checks that the program path is not split either.
        const QString Dir = Tmp.path() + QStringLiteral("/Programme mit Leerzeichen");
        QVERIFY(QDir().mkpath(Dir));
        QVERIFY(!MakeProgram(Dir, QStringLiteral("vortanw"), RecordArgs).isEmpty());
        QVERIFY(StartSiblingProgram(Dir, QStringLiteral("vortanw"), FileName, QStringLiteral("fehlt")));
        // Even an empty file name arrives as one argument, so the count reads 1; QTRY waits
        // because the program runs on its own.
        QTRY_COMPARE(ReadArgs(Dir).value(0), QStringLiteral("1"));
        QTRY_COMPARE(ReadArgs(Dir).value(1), FileName);
    }

    void MissingSiblingShowsTheMessage()
    {
        QTemporaryDir Tmp;
        QString Text;
        OnNextModal([&](QWidget *W) {
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        const QString Msg = QStringLiteral("VORTAN kann nicht gestartet werden.\nDie Anwendung VORTANW.EXE wurde nicht gefunden.");
        // No program of that name in the folder: false, and the given message is shown word for
        // word.
        QVERIFY(!StartSiblingProgram(Tmp.path(), QStringLiteral("vortanw"), QString(), Msg));
        QCOMPARE(Text, Msg);
    }

    void FailedStartReportsTheSystemError()
    {
        QTemporaryDir Tmp;
        // The program exists but lacks execute permission, so starting it fails for a reason other
        // than absence.
        MakeProgram(Tmp.path(), QStringLiteral("tsuview"), RecordArgs, false);
        QString Text;
        OnNextModal([&](QWidget *W) {
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        QVERIFY(!StartSiblingProgram(Tmp.path(), QStringLiteral("tsuview"), QStringLiteral("a.tsu"), QStringLiteral("fehlt")));
        QVERIFY(!Text.isEmpty());
        // The box shows some other text, not the message meant for a missing program.
        QVERIFY(Text != QStringLiteral("fehlt"));
    }

    void WaitReturnsTheExitCode()
    {
        QTemporaryDir Tmp;
        const QString P = MakeProgram(Tmp.path(), QStringLiteral("tool"), "exit \"$1\"\n");
        // The script exits with its first argument, so 7 comes back as 7.
        QCOMPARE(LaunchProgramWait(P, {QStringLiteral("7")}), 7);
        QCOMPARE(LaunchProgramWait(P, {QStringLiteral("0")}), 0);
        // A missing program and an empty path both give -1.
        QCOMPARE(LaunchProgramWait(Tmp.path() + QStringLiteral("/none")), -1);
        QCOMPARE(LaunchProgramWait(QString()), -1);
        // LaunchProgram does not wait; true only says the start worked.
        QVERIFY(LaunchProgram(P, {QStringLiteral("0")}));
        QVERIFY(!LaunchProgram(Tmp.path() + QStringLiteral("/none")));
    }

    void WaitKeepsEventsFlowingAndCanBeCancelled()
    {
        QTemporaryDir Tmp;
        // exec replaces the shell with sleep, so the launched process itself sleeps for 30
        // seconds.
        const QString P = MakeProgram(Tmp.path(), QStringLiteral("slow"), "exec sleep 30\n");
        TLaunchCancel Cancel;
        int Ticks = 0;
        QTimer Ticker;
        connect(&Ticker, &QTimer::timeout, [&] {
            // The 20 ms timer can only tick while the wait processes events; the fifth tick, near
            // 100 ms, cancels.
            if (++Ticks == 5)
                Cancel.Cancel();
        });
        Ticker.start(20);
        QElapsedTimer Clock;
        Clock.start();
        QCOMPARE(LaunchProgramWait(P, {}, &Cancel), -1);
        QVERIFY(Ticks >= 5);
        // Ending long before the 30-second sleep shows that the cancel stopped the wait, with
        // ample room for slow machines.
        QVERIFY(Clock.elapsed() < 20000);
        QVERIFY(Cancel.Cancelled());
        QCOMPARE(LaunchProgramWait(P, {}, &Cancel), -1); // already cancelled: not started
    }

    void OpeningAMissingDocumentReportsFailure()
    {
        QString Caption, Text;
        OnNextModal([&](QWidget *W) {
            Caption = W->windowTitle();
            Text = static_cast<QMessageBox *>(W)->text();
            static_cast<QMessageBox *>(W)->buttons().first()->click();
        });
        // The path does not exist, so opening fails and a "Hinweis" box reports it.
        ShellOpenDocument(QStringLiteral("/nonexistent/film.avi"), false);
        QCOMPARE(Caption, QStringLiteral("Hinweis"));
        QCOMPARE(Text, QStringLiteral("Fehler beim Starten des Programms"));
    }

    // Nothing opens the document: the box instead of a silent detached opener.
    void NoProgramForTheDocumentShowsTheMessage_data()
    {
        QTest::addColumn<bool>("HasProgram");
        QTest::newRow("no program") << false;
        QTest::newRow("program") << true;
    }
    void NoProgramForTheDocumentShowsTheMessage()
    {
        QFETCH(bool, HasProgram);
        QTemporaryDir Tmp;
        const QString Doc = Tmp.filePath(QStringLiteral("mappe.xlsx"));
        // MakeProgram only serves to create the file here; its content plays no part.
        QVERIFY(MakeProgram(Tmp.path(), QStringLiteral("mappe.xlsx"), "") == Doc);
        QString Asked, Text;
        // The lookup replaces the check for a program that opens the file, and records which path
        // it was asked about.
        SetDocumentAppLookup([&](const QString &F) {
            Asked = F;
            return HasProgram;
        });
        TUrlCatcher Catcher;
        // File URLs that QDesktopServices would hand to the desktop go to Catcher instead.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &Catcher, "Open");
        if (!HasProgram)
            OnNextModal([&](QWidget *W) {
                Text = static_cast<QMessageBox *>(W)->text();
                static_cast<QMessageBox *>(W)->buttons().first()->click();
            });
        ShellOpenDocument(Doc, false);
        // The hooks are undone before the compares, as a failing compare returns at once and would
        // leave them set for later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetDocumentAppLookup({});
        QCOMPARE(Asked, QFileInfo(Doc).absoluteFilePath());
        QCOMPARE(Text, HasProgram ? QString() : QStringLiteral("Fehler beim Starten des Programms"));
        // With a program the file is handed on once and no box appears; without one the box shows
        // and nothing is handed on.
        QCOMPARE(Catcher.Urls.size(), HasProgram ? 1 : 0);
    }

    // The freedesktop lists under private XDG folders; "path=content" with "|" for line breaks.
    void DefaultProgramFromTheMimeLists_data()
    {
        QTest::addColumn<QStringList>("Files");
        QTest::addColumn<QString>("Desktop");
        QTest::addColumn<QString>("Expected");
        const QString Calc = QStringLiteral("data/applications/calc.desktop=[Desktop Entry]");
        const QString Other = QStringLiteral("share/applications/other.desktop=[Desktop Entry]");
        const QString Type = QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        // An installed entry that no list names gives no default.
        QTest::newRow("nothing") << QStringList{Calc} << QString() << QString();
        // The user's default in mimeapps.list wins over the cache entry.
        QTest::newRow("user default") << QStringList{Calc, Other, QStringLiteral("cfg/mimeapps.list=[Default Applications]|%1=calc.desktop").arg(Type),
                                                     QStringLiteral("share/applications/mimeinfo.cache=[MIME Cache]|%1=other.desktop;").arg(Type)}
                                      << QString() << QStringLiteral("calc.desktop");
        // A default whose desktop file is not installed is passed over for the cache entry.
        QTest::newRow("default not installed") << QStringList{Other, QStringLiteral("cfg/mimeapps.list=[Default Applications]|%1=gone.desktop;").arg(Type),
                                                              QStringLiteral("share/applications/mimeinfo.cache=[MIME Cache]|%1=other.desktop;").arg(Type)}
                                               << QString() << QStringLiteral("other.desktop");
        // With XDG_CURRENT_DESKTOP set to KDE, kde-mimeapps.list is read before the plain list.
        QTest::newRow("desktop's own list first") << QStringList{Calc, Other, QStringLiteral("cfg/mimeapps.list=[Default Applications]|%1=calc.desktop").arg(Type),
                                                                 QStringLiteral("cfg/kde-mimeapps.list=[Default Applications]|%1=other.desktop").arg(Type)}
                                                  << QStringLiteral("KDE") << QStringLiteral("other.desktop");
        // A removed association hides the cache's entry, leaving nothing.
        QTest::newRow("removed association") << QStringList{Other, QStringLiteral("cfg/mimeapps.list=[Removed Associations]|%1=other.desktop").arg(Type),
                                                            QStringLiteral("share/applications/mimeinfo.cache=[MIME Cache]|%1=other.desktop;").arg(Type)}
                                             << QString() << QString();
        // A desktop file in a subfolder is named with its folder joined by "-", and an added
        // association in a system list finds it past the comment line.
        QTest::newRow("added association in a subfolder")
            << QStringList{QStringLiteral("share/applications/org/calc.desktop=[Desktop Entry]"),
                           QStringLiteral("etc/mimeapps.list=# system|[Added Associations]|%1=org-calc.desktop").arg(Type)}
            << QString() << QStringLiteral("org-calc.desktop");
        // A default for another type does not count.
        QTest::newRow("other type only") << QStringList{Calc, QStringLiteral("cfg/mimeapps.list=[Default Applications]|text/plain=calc.desktop")}
                                         << QString() << QString();
    }
    void DefaultProgramFromTheMimeLists()
    {
        QFETCH(QStringList, Files);
        QFETCH(QString, Desktop);
        QFETCH(QString, Expected);
        QTemporaryDir Tmp;
        for (const QString &F : Files) {
            // Each entry is split at its first "=": the path under Tmp before it, the content
            // after it, with "|" turned into line breaks.
            const qsizetype Eq = F.indexOf(QLatin1Char('='));
            const QString Path = Tmp.filePath(F.left(Eq));
            QVERIFY(QDir().mkpath(QFileInfo(Path).path()));
            QFile Out(Path);
            QVERIFY(Out.open(QIODevice::WriteOnly));
            Out.write(F.mid(Eq + 1).replace(QLatin1Char('|'), QLatin1Char('\n')).toUtf8() + "\n");
        }
        const QList<QPair<const char *, QString>> Env{{"XDG_CONFIG_HOME", Tmp.filePath(QStringLiteral("cfg"))},
                                                      {"XDG_CONFIG_DIRS", Tmp.filePath(QStringLiteral("etc"))},
                                                      {"XDG_DATA_HOME", Tmp.filePath(QStringLiteral("data"))},
                                                      {"XDG_DATA_DIRS", Tmp.filePath(QStringLiteral("share"))},
                                                      {"XDG_CURRENT_DESKTOP", Desktop}};
        // The old values are kept so the environment can be put back once the lookup is done.
        QList<QPair<const char *, QByteArray>> Saved;
        for (const auto &[Name, Value] : Env) {
            Saved.append({Name, qgetenv(Name)});
            qputenv(Name, Value.toUtf8());
        }
        const QString Got = DesktopDefaultApp(QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"));
        for (const auto &[Name, Value] : Saved)
            Value.isEmpty() ? qunsetenv(Name) : qputenv(Name, Value);
        QCOMPARE(Got, Expected);
    }
    // Last: it names the test program like one of ours.
    void EveryProgramGetsItsWindowIcon()
    {
        const QImage Selkan = ProgrammSymbol(QStringLiteral("SELKANW")).pixmap(32).toImage();
        const QImage Vortan = ProgrammSymbol(QStringLiteral("VORTANW")).pixmap(32).toImage();
        // Sibling programs share icons: TSUVIEW shows the VORTANW icon and BVKSTART the SELKANW
        // one.
        QCOMPARE(ProgrammSymbol(QStringLiteral("TSUVIEW")).pixmap(32).toImage(), Vortan);
        QCOMPARE(ProgrammSymbol(QStringLiteral("BVKSTART")).pixmap(32).toImage(), Selkan);
        QVERIFY(Selkan != Vortan);
        for (const QImage &I : {Selkan, Vortan}) {
            QCOMPARE(I.size(), QSize(32, 32));
            // A dark ground to the edges, so the white glyph reads on a light title bar.
            const QColor Rand = I.pixelColor(16, 1);
            QCOMPARE(Rand.alpha(), 255);
            QVERIFY(Rand.lightness() < 80);
        }
        // Setting up as VORTANW makes its icon the application window icon, with 16, 32 and 64
        // pixel versions.
        InitBvkApplication(QStringLiteral("VORTANW"));
        QCOMPARE(QGuiApplication::windowIcon().pixmap(32).toImage(), Vortan);
        for (int Seite : {16, 32, 64}) QVERIFY(QGuiApplication::windowIcon().availableSizes().contains(QSize(Seite, Seite)));
    }
    void QtsOwnTextsAreGerman()
    {
        InitBvkApplication(QStringLiteral("SELKANW"));
        // After setup, Qt's own dialog texts come in German.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"), QStringLiteral("Datei&name:"));
    }
    void DialogsAreWideEnoughForTheirCaptions()
    {
        InitBvkApplication(QStringLiteral("SELKANW"));
        const QString Titel = QStringLiteral("Weitere Dreigelenkbögen?");
        QDialog Schmal;
        Schmal.setWindowTitle(Titel);
        (new QVBoxLayout(&Schmal))->addWidget(new QLabel(QStringLiteral("0...5")));
        Schmal.show();
        // A dialog with only a narrow label is widened to its caption, and CaptionWidth allows
        // more than the bare text width.
        QVERIFY(Schmal.width() >= CaptionWidth(Titel));
        QVERIFY(CaptionWidth(Titel) > QFontMetrics(QApplication::font()).horizontalAdvance(Titel));
        // A layout of fixed size grows with it, in a grid too; a fixed size without layout stays.
        QDialog Geschachtelt;
        Geschachtelt.setWindowTitle(Titel);
        auto *Box = new QVBoxLayout(&Geschachtelt);
        Box->setSizeConstraint(QLayout::SetFixedSize);
        Box->addWidget(new QLabel(QStringLiteral("1")));
        Geschachtelt.show();
        QVERIFY(Geschachtelt.width() >= CaptionWidth(Titel));
        // The fixed-size constraint stays in force: the maximum width follows the widened width.
        QCOMPARE(Geschachtelt.maximumWidth(), Geschachtelt.width());
        QDialog Gitter;
        Gitter.setWindowTitle(Titel);
        auto *G = new QGridLayout(&Gitter);
        G->setSizeConstraint(QLayout::SetFixedSize);
        G->addWidget(new QLabel(QStringLiteral("1")), 0, 0);
        G->addWidget(new QLabel(QStringLiteral("2")), 0, 1);
        Gitter.show();
        QVERIFY(Gitter.width() >= CaptionWidth(Titel));
        QDialog Fest;
        Fest.setWindowTitle(Titel);
        Fest.setFixedSize(120, 60);
        Fest.show();
        // A fixed size set directly is not widened.
        QCOMPARE(Fest.width(), 120);
        // Shown again: no second widening.
        Geschachtelt.hide();
        const int Breite = Geschachtelt.width();
        Geschachtelt.show();
        QCOMPARE(Geschachtelt.width(), Breite);
        QDialog Breit;
        Breit.setWindowTitle(Titel);
        Breit.resize(900, 100);
        Breit.show();
        // A dialog already wider than its caption keeps its width.
        QCOMPARE(Breit.width(), 900);
    }

    // Assistive technology reaches the main window's "Beenden" past the modal question at the
    // start (the press action of its menu item, as an AT-SPI client sends it): the program ends,
    // and the question goes with it.
    void MainWindowClosedDuringTheStartQuestionEndsTheProgram()
    {
        QMainWindow Main;
        QMenu *Datei = Main.menuBar()->addMenu(QStringLiteral("Datei"));
        Datei->addAction(QStringLiteral("Beenden"), &Main, &QWidget::close);
        Main.show();
        // Should the loop never end, the test fails instead of hanging.
        QTimer Notbremse;
        // After 10 seconds this closes any modal widget and ends the loop with 1, so Ende differs
        // from 0 and the test fails.
        connect(&Notbremse, &QTimer::timeout, [] {
            if (QWidget *W = QApplication::activeModalWidget()) W->close();
            QCoreApplication::exit(1);
        });
        Notbremse.start(10000);
        int Antwort = -1;
        const int Ende = RunBvkApplication([&] {
            QDialog Frage(&Main);
            // The zero timer fires once Frage.exec has started its loop, so the press arrives
            // while the question is modal.
            QTimer::singleShot(0, &Main, [Datei] {
                QAccessibleInterface *Menue = QAccessible::queryAccessibleInterface(Datei);
                for (int I = 0; I < Menue->childCount(); ++I) {
                    // The item is found by its accessible name and pressed through its press
                    // action, the way an assistive client does it.
                    QAccessibleInterface *Eintrag = Menue->child(I);
                    if (Eintrag->text(QAccessible::Name) == QLatin1String("Beenden"))
                        Eintrag->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                }
            });
            Antwort = Frage.exec();
        });
        QCOMPARE(Ende, 0);
        QVERIFY(!Main.isVisible());
        // The question ends rejected, closed together with the main window.
        QCOMPARE(Antwort, int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestSknAppStartUtils)
#include "tst_SknAppStartUtils.moc"
