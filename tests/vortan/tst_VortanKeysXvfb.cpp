// The workbench on an X server of its own, driven by the keyboard only: F3 opens a project, F7
// runs it, F2 saves it, Ctrl+W shows the window list; then the picture with the strategy menu.
#include "vortan/CmdTestProject.h"

#include "support/Bildschirmfoto.h"
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"

#include "shared/SknPreferences.h"
#include "shared/ui/Tools1Ui.h"
#include "support/StandInProject.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <cstring>
#include <filesystem>

namespace {
TXvfbSession *GX = nullptr;
QString GMissing;
} // namespace

class TestVortanKeysXvfb : public QObject
{
    Q_OBJECT

    static void Key(const QString &K) { GX->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), K}); }
    static void Focus(QWidget *W)
    {
        GX->Run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(W->winId())});
    }

private slots:
    void init()
    {
        if (!GMissing.isEmpty())
            QSKIP(qPrintable(GMissing + QStringLiteral(" fehlt")));
    }

    void KeyboardOnly()
    {
        TTempDir Dir;
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Dir.File("fixture.vtw"));
        SknPrefs().SetText("Directories", "VtwUserDirectory", Dir.Path.string() + "/");
        TVortanMainForm Main(SknPrefs());
        auto Factory = std::make_shared<TCmdTestFactory>();
        Main.SetProjectFactory(Factory);
        Main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Main));
        Focus(&Main);
        QTRY_VERIFY(Main.isActiveWindow());

        bool Typed = false;
        OnNextModalOf<QFileDialog>([&Typed](QFileDialog *D) {
            Focus(D);
            Key(QStringLiteral("ctrl+a"));
            GX->Run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("fixture.vtw")});
            Key(QStringLiteral("Return"));
            Typed = true;
        });
        Key(QStringLiteral("F3"));
        QTRY_VERIFY_WITH_TIMEOUT(Factory->Last, 15000);
        QVERIFY(Typed);
        TCmdTestProject *P = Factory->Last;
        QCOMPARE(P->FileName(), QString::fromStdString(Dir.File("fixture.vtw")));
        QCOMPARE(Main.ActiveProject(), P);
        // Without a window manager the focus does not return from the closed dialog by itself.
        Focus(&Main);
        QTRY_VERIFY(Main.isActiveWindow());

        Key(QStringLiteral("F7"));
        QTRY_VERIFY(P->Calls.contains(QStringLiteral("Run")));
        Key(QStringLiteral("F2"));
        QTRY_VERIFY(P->Calls.contains(QStringLiteral("Save")));
        // F9 has no command.
        Key(QStringLiteral("F9"));
        Key(QStringLiteral("ctrl+w"));
        QTRY_VERIFY(Main.WinListForm());
        QCOMPARE(Main.Projects().size(), 1);
    }

    void WorkbenchWithStrategyMenu()
    {
        TTempDir Dir;
        const QString Project =
            PictureFileFolder(QString::fromStdString(Dir.Path.string())) + QStringLiteral("/viergelenk.vtw");
        std::filesystem::copy_file(BVK_TEST_DATA "/vtw/saved-403.vtw", Project.toStdString(),
                                   std::filesystem::copy_options::overwrite_existing);
        TVortanMainForm Main(SknPrefs());
        Main.SetProjectFactory(std::make_shared<TStandInProjectFactory>());
        Main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&Main));
        QVERIFY(Main.OpenProject(Project));
        Focus(&Main);
        QTRY_VERIFY(Main.isActiveWindow());
        Key(QStringLiteral("alt+s"));
        QMenu *M = Main.menuBar()->findChild<QMenu *>(QStringLiteral("mnuStrategien"));
        QTRY_VERIFY(M && M->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(M));
        M->repaint();
        QCoreApplication::processEvents();
        const QString Target = qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")
                                   ? QStringLiteral(BVK_TEST_DATA "/../../docs/vortanw.png")
                                   : QString::fromStdString(Dir.File("vortanw.png"));
        const QImage Shot = GX->Grab(QStringLiteral("root"), Target);
        QVERIFY(!Shot.isNull());
        QCOMPARE(Shot.size(), QSize(1280, 800));
        Key(QStringLiteral("Escape"));
    }

    // "Hauptfenster max. Grösse" under a window manager: the whole frame, title bar and status
    // bar, stands in the work area with the maximised size, also when the window was maximised
    // (the manager frames it anew when it leaves that state). The helper is shared with the main
    // program.
    void WindowMaxFitsTheFrameIntoTheWorkArea()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            QSKIP("openbox fehlt");
        QProcess Wm;
        Wm.setProcessEnvironment(GX->Environment());
        Wm.start(QStringLiteral("openbox"), {});
        QVERIFY(Wm.waitForStarted());
        const auto Ende = qScopeGuard([&Wm] { TXvfbSession::End(Wm); });
        // Ready once it has told the work area.
        auto Bereit = [] {
            QString Out;
            return GX->Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")}, &Out) &&
                   Out.contains(QLatin1String("CARDINAL"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(Bereit(), 10000);

        TVortanMainForm Main(SknPrefs());
        Main.showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&Main));
        const QString Id = QString::number(Main.winId());
        // The frame as the window manager drew it: the client's place and the frame's extents.
        auto Rahmen = [&Id]() {
            QString Info, Extents;
            if (!GX->Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Id}, &Info) ||
                !GX->Run(QStringLiteral("xprop"), {QStringLiteral("-id"), Id, QStringLiteral("_NET_FRAME_EXTENTS")}, &Extents))
                return QRect();
            auto Wert = [&Info](const char *Name) {
                const int I = Info.indexOf(QLatin1String(Name));
                return I < 0 ? -1 : Info.mid(I + int(strlen(Name))).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
            };
            const QStringList E = Extents.section(QLatin1Char('='), 1).split(QLatin1Char(','));
            if (E.size() != 4)
                return QRect();
            const int L = E[0].trimmed().toInt(), R = E[1].trimmed().toInt(), T = E[2].trimmed().toInt(),
                      B = E[3].trimmed().toInt();
            return QRect(Wert("Absolute upper-left X:") - L, Wert("Absolute upper-left Y:") - T,
                         Wert("Width:") + L + R, Wert("Height:") + T + B);
        };
        QTRY_VERIFY_WITH_TIMEOUT(Main.isMaximized() && Rahmen().width() == 1280, 10000);
        int W = 0, H = 0;
        QVERIFY(GetMaximizedSize(W, H));
        Main.Action("aWindowMax")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Rahmen(), QRect(0, 0, W, H), 10000);
        QVERIFY(!Main.isMaximized());
        QVERIFY(QRect(0, 0, 1280, 800).contains(Rahmen()));
        // Once more from the normal state, after the user moved and sized the window.
        Main.setGeometry(200, 150, 700, 500);
        QTRY_VERIFY_WITH_TIMEOUT(Rahmen().width() < 800, 10000);
        Main.Action("aWindowMax")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(Rahmen(), QRect(0, 0, W, H), 10000);
    }
};

int main(int argc, char **argv)
{
    TXvfbSession X;
    GMissing = TXvfbSession::Missing();
    if (GMissing.isEmpty() && !X.Start())
        GMissing = QStringLiteral("Xvfb");
    if (GMissing.isEmpty()) {
        GX = &X;
        qputenv("DISPLAY", X.Display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication App(argc, argv);
    TestVortanKeysXvfb T;
    return QTest::qExec(&T, argc, argv);
}

#include "tst_VortanKeysXvfb.moc"
