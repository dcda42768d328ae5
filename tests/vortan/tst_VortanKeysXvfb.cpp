// The workbench on an X server of its own, driven by the keyboard only: F3 opens a project, F7
// runs it, F2 saves it, Ctrl+W shows the window list; then the picture with the strategy menu.
#include "vortan/CmdTestProject.h"

#include "support/Bildschirmfoto.h"
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"

#include "shared/SknPreferences.h"
#include "support/StandInProject.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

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
