/*
 * Tests the shared UI helpers: confirm and message boxes, save and open dialogs, version text and
 * version reading, minimising and restoring MDI children, eliding text, and fitting a maximised
 * form to the work area. Every helper that opens a modal box blocks until the box closes. Each
 * such test therefore first passes a handler to OnNextModal, which runs on the next modal widget.
 * The handler records what the box showed in variables captured by reference, then answers it.
 * Only after that do the assertions compare the captured values with the helper's result.
 */
#include "shared/ui/MdiUnit3.h"
#include "support/ModalHelper.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"
#include "shared/ui/versioninfo.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestTools1Ui : public QObject {
    Q_OBJECT
private:
    // Button texts keep their mnemonic marker, so callers pass "&Ja", not "Ja". QVERIFY and QFAIL
    // here return only from this helper; the failure is still recorded for the running test.
    static void ClickButton(QWidget *W, const QString &Text)
    {
        auto *Box = qobject_cast<QMessageBox *>(W);
        QVERIFY(Box);
        for (QAbstractButton *B : Box->buttons())
            if (B->text() == Text) {
                B->click();
                return;
            }
        QFAIL(qPrintable("no button " + Text));
    }

private slots:
    void ConfirmYesNoAnswers()
    {
        QString Caption, Text;
        // The handler must be installed before ConfirmYesNo runs, because the box is modal. Title
        // and text are read before the click, since the click closes the box.
        OnNextModal([&](QWidget *W) {
            Caption = W->windowTitle();
            Text = static_cast<QMessageBox *>(W)->text();
            ClickButton(W, QStringLiteral("&Ja"));
        });
        // The "&Ja" answer makes ConfirmYesNo return true; the "&Nein" answer below makes it
        // return false.
        QVERIFY(ConfirmYesNo(QStringLiteral("Daten speichern?")));
        QCOMPARE(Text, QStringLiteral("Daten speichern?"));
        QCOMPARE(Caption, QStringLiteral("Bestätigen"));

        OnNextModal([&](QWidget *W) { ClickButton(W, QStringLiteral("&Nein")); });
        QVERIFY(!ConfirmYesNo(QStringLiteral("Daten speichern?")));
    }

    void EmptyTextsShowNothing()
    {
        // With no dialog shown these return at once; a box would block the test.
        QVERIFY(!ConfirmYesNo(QString()));
        ErrorMessage(QString());
        InfoMessage(QString());
    }

    void ErrorMessageShowsTheText()
    {
        QMessageBox::Icon Icon = QMessageBox::NoIcon;
        OnNextModal([&](QWidget *W) {
            // The icon is read before OK closes the box. ErrorMessage is expected to use the
            // critical icon.
            Icon = static_cast<QMessageBox *>(W)->icon();
            ClickButton(W, QStringLiteral("OK"));
        });
        ErrorMessage(QStringLiteral("Datei nicht gefunden."));
        QCOMPARE(Icon, QMessageBox::Critical);
    }

    void SaveDialogSplitsThePreset()
    {
        QTemporaryDir Tmp;
        // The trailing slash matters: after the dialog is accepted, InitialDir is compared against
        // this exact string.
        const QString Dir = Tmp.path() + QStringLiteral("/dat/");
        QVERIFY(QDir().mkpath(Dir));
        TSaveDlgParams P;
        P.FileName = Dir + QStringLiteral("a.skn");
        P.Filter = QStringLiteral("SELKAN-Dateien (*.skn)|*.skn");
        P.DefaultExt = QStringLiteral("skn");
        QString ShownDir, ShownName;
        OnNextModal([&](QWidget *W) {
            auto *Dlg = qobject_cast<QFileDialog *>(W);
            QVERIFY(Dlg);
            // absolutePath carries no trailing slash, so one is added to match Dir.
            ShownDir = Dlg->directory().absolutePath() + QLatin1Char('/');
            // Finding the name field by this object name assumes Qt's own widget dialog rather
            // than a native one.
            ShownName = Dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            Dlg->selectFile(QStringLiteral("b.skn"));
            QMetaObject::invokeMethod(Dlg, "accept");
        });
        // The preset full path is split by the dialog into its folder and the name "a.skn". After
        // accept, FileName holds the chosen full path and InitialDir holds its folder, ending in
        // '/'.
        ExecuteSaveDialog(P);
        QCOMPARE(ShownDir, Dir);
        QCOMPARE(ShownName, QStringLiteral("a.skn"));
        QVERIFY(P.Executed);
        QVERIFY(P.FileOk);
        QCOMPARE(P.FileName, Dir + QStringLiteral("b.skn"));
        QCOMPARE(P.InitialDir, Dir);
    }

    void CancelledSaveClearsNameAndFolder()
    {
        TSaveDlgParams P;
        P.FileName = QDir::tempPath() + QStringLiteral("/a.skn");
        // On reject, both FileName and InitialDir are cleared, even though FileName was preset.
        OnNextModal([](QWidget *W) { static_cast<QDialog *>(W)->reject(); });
        ExecuteSaveDialog(P);
        QVERIFY(!P.Executed);
        QVERIFY(!P.FileOk);
        QVERIFY(P.FileName.isEmpty());
        QVERIFY(P.InitialDir.isEmpty());
    }

    void OpenDialogTakesAnExistingFile()
    {
        QTemporaryDir Tmp;
        const QString File = Tmp.path() + QStringLiteral("/x.vtw");
        QFile F(File);
        QVERIFY(F.open(QIODevice::WriteOnly));
        F.close();
        TOpenDlgParams P;
        P.InitialDir = Tmp.path();
        // The placeholder "old" must be replaced by the selected path.
        P.FileName = QStringLiteral("old");
        P.DefaultExt = QStringLiteral("vtw");
        // Filters come as description|pattern pairs. A description without a pattern gains
        // "(*.vtw)". A description ending in "(*.*)" comes out as "(*)", as the comparison below
        // shows.
        P.Filter = QStringLiteral("VORTAN-Projekte|*.vtw|Alle Dateien (*.*)|*.*");
        QStringList Filters;
        OnNextModal([&](QWidget *W) {
            auto *Dlg = qobject_cast<QFileDialog *>(W);
            Filters = Dlg->nameFilters();
            Dlg->selectFile(File);
            QMetaObject::invokeMethod(Dlg, "accept");
        });
        ExecuteOpenDialog(P);
        QCOMPARE(Filters, (QStringList{QStringLiteral("VORTAN-Projekte (*.vtw)"), QStringLiteral("Alle Dateien (*)")}));
        QVERIFY(P.Executed);
        QVERIFY(P.FileOk);
        QCOMPARE(P.FileName, File);
        QCOMPARE(P.InitialDir, Tmp.path() + QLatin1Char('/'));
    }

    // What exists in place of a file is accepted: the reader then reports it.
    void OpenDialogTakesAPipeOrADevice()
    {
        QTemporaryDir Tmp;
        const QString Pipe = Tmp.path() + QStringLiteral("/pipe.vtw"), Device = Tmp.path() + QStringLiteral("/null.vtw");
        // mkfifo makes a named pipe and link makes a symbolic link to a device. Both carry the
        // filter's extension, so the dialog lists them.
        QCOMPARE(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Device));
        for (const QString &File : {Pipe, Device}) {
            TOpenDlgParams P;
            P.InitialDir = Tmp.path();
            P.DefaultExt = QStringLiteral("vtw");
            P.Filter = QStringLiteral("VORTAN-Dateien (*.vtw)|*.vtw|Alle Dateien (*.*)|*.*");
            // Capturing File by reference holds because the handler runs inside ExecuteOpenDialog
            // during the same loop pass.
            OnNextModal([&](QWidget *W) {
                auto *Dlg = qobject_cast<QFileDialog *>(W);
                Dlg->selectFile(File);
                QMetaObject::invokeMethod(Dlg, "accept");
            });
            ExecuteOpenDialog(P);
            QVERIFY(P.Executed);
            QVERIFY2(P.FileOk, qPrintable(File));
            QCOMPARE(P.FileName, File);
            QCOMPARE(P.InitialDir, Tmp.path() + QLatin1Char('/'));
        }
    }

    void VersionTextWithAndWithoutVersion()
    {
        // With the flag true the numbers form "Version 4.1". With it false the numbers are
        // ignored.
        QCOMPARE(MakeVersionText(true, 4, 1), QStringLiteral("Version 4.1"));
        QCOMPARE(MakeVersionText(false, 0, 0), QStringLiteral("Version 2017"));
        // Starting at -1 shows whether each field was really written.
        int Ma = -1, Mi = -1, Re = -1, Bu = -1;
        QCoreApplication::setApplicationVersion(QStringLiteral("4.12.3.77"));
        QVERIFY(ReadFileVersion(QCoreApplication::applicationFilePath(), Ma, Mi, Re, Bu));
        QCOMPARE((QList<int>{Ma, Mi, Re, Bu}), (QList<int>{4, 12, 3, 77}));
        QVERIFY(!ReadFileVersion(QStringLiteral("/bin/sh"), Ma, Mi, Re, Bu));
        QCoreApplication::setApplicationVersion(QStringLiteral("4.x"));
        QVERIFY(!ReadFileVersion(QCoreApplication::applicationFilePath(), Ma, Mi, Re, Bu));
    }

    void MdiChildrenMinimiseAndRestore()
    {
        QMdiArea Area;
        Area.resize(800, 600);
        QList<QMdiSubWindow *> Subs;
        for (int i = 0; i < 3; ++i) {
            Subs << Area.addSubWindow(new QWidget);
            Subs.last()->show();
        }
        Area.show();
        // The middle window is made active, so minimising must also reach the inactive ones.
        Area.setActiveSubWindow(Subs[1]);
        MinimizeAllMdiChildren(&Area);
        for (QMdiSubWindow *S : Subs)
            QVERIFY(S->isMinimized());
        RestoreAllMdiChildren(&Area);
        for (QMdiSubWindow *S : Subs)
            QVERIFY(!S->isMinimized() && !S->isMaximized());
        // A null area and an area without children must both be accepted quietly.
        MinimizeAllMdiChildren(nullptr);
        QMdiArea Empty;
        MinimizeAllMdiChildren(&Empty);
        RestoreAllMdiChildren(&Empty);
    }

    // A text in exactly its own width stands whole; a narrower width shortens it in its middle.
    void FitTextElidesOnlyWhatDoesNotFit()
    {
        const QFontMetrics M(QApplication::font());
        for (const QString &T : {QStringLiteral("viergelenk.vtw"), QStringLiteral("Rosenbrock.vtw"),
                                 QStringLiteral("Projekt 12"), QStringLiteral("kurz.vtw")}) {
            // Example: a text 90 px wide fits whole at 90 px. At 60 px it must come back shorter
            // while keeping its first and last character.
            QCOMPARE(FitText(M, T, M.horizontalAdvance(T)), T);
            const QString Short = FitText(M, T, M.horizontalAdvance(T) * 2 / 3);
            QVERIFY2(Short.size() < T.size() && Short.front() == T.front() && Short.back() == T.back(), qPrintable(Short));
        }
    }

    void MaximizedSizeFitsTheScreen()
    {
        int W = 0, H = 0;
        // GetMaximizedSize fills W and H and reports success.
        QVERIFY(GetMaximizedSize(W, H));
        QVERIFY(W > 0 && H > 0);
        // The frame, not the client, has the size and stands in the work area's corner: the
        // status bar of a main window stays on the screen.
        const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget Form;
        Form.showMaximized();
        // Waiting until the window is exposed lets the window manager finish maximising before
        // FitFormToWorkArea changes it.
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        FitFormToWorkArea(&Form);
        QVERIFY(!Form.isMaximized());
        // The frame geometry is applied asynchronously by the window manager, so QTRY_COMPARE
        // polls until it settles.
        QTRY_COMPARE(Form.frameGeometry(), QRect(Area.topLeft(), QSize(W, H)));
        QVERIFY(Area.contains(Form.frameGeometry()));
        // The client area is lower than H because the title bar and frame take part of the frame's
        // height.
        QVERIFY(Form.geometry().height() < H);
    }
};

QTEST_MAIN(TestTools1Ui)
#include "tst_Tools1Ui.moc"
