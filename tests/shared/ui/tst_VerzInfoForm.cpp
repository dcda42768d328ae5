/*
 * Tests the folder information dialog built from a preferences store. init runs before each test
 * and points all XDG folders into a fresh temporary directory. Program registration therefore
 * writes its desktop files there, and every test starts with nothing registered. The Text helper
 * reads a line edit by object name. It returns a marker when the edit is missing, so a failed
 * comparison shows a readable value.
 */
#include "shared/SknPreferences.h"
#include "shared/ui/fmVerzInfoForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestVerzInfoForm : public QObject {
    Q_OBJECT
private:
    // Held by pointer so that init can replace it for each test; replacing it removes the previous
    // directory.
    std::unique_ptr<QTemporaryDir> Tmp;

    static QString Text(QDialog &D, const char *Name)
    {
        auto *E = D.findChild<QLineEdit *>(QString::fromLatin1(Name));
        return E ? E->text() : QStringLiteral("<fehlt>");
    }

private slots:
    void init()
    {
        Tmp = std::make_unique<QTemporaryDir>();
        // These variables must be set before the form asks for standard paths.
        qputenv("XDG_DATA_HOME", Tmp->filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", Tmp->filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_DIRS", Tmp->filePath(QStringLiteral("sysdata")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", Tmp->filePath(QStringLiteral("sysconfig")).toUtf8());
    }

    void ShowsFoldersAndUnregisteredTypes()
    {
        TSKNPreferences P;
        RegisterSknDefaults(P, "/opt/bvk/");
        P.SetText("Directories", "VtwUserDirectory", "/home/anna/Projekte");
        // An empty folder is shown as "(nicht bekannt)". With no registration in the fresh
        // folders, every program shows "(nicht registriert)".
        P.SetText("Directories", "TsuUserDirectory", "");
        TVerzInfoForm D(P);
        QCOMPARE(D.windowTitle(), QStringLiteral("Systeminformationen"));
        QCOMPARE(D.size(), QSize(338, 294));
        QCOMPARE(Text(D, "edAppPath"), QStringLiteral("/opt/bvk/"));
        QCOMPARE(Text(D, "edVtwDir"), QStringLiteral("/home/anna/Projekte"));
        QCOMPARE(Text(D, "edTsuDir"), QStringLiteral("(nicht bekannt)"));
        for (const char *E : {"edSknProgram", "edVtwProgram", "edTsuProgram"})
            QCOMPARE(Text(D, E), QStringLiteral("(nicht registriert)"));
    }

    void ExampleFoldersAndRegistration()
    {
        TSKNPreferences P;
        RegisterSknDefaults(P, "/opt/bvk/");
        P.SetText("Directories", "SknUserDirectory", "/home/anna/x");
        TVerzInfoForm D(P);
        // The default button sets each folder to the program folder plus a subfolder, and writes
        // the result back into the preferences.
        D.findChild<QPushButton *>(QStringLiteral("btnSetDefaultDirs"))->click();
        QCOMPARE(Text(D, "edSknDir"), QStringLiteral("/opt/bvk/DAT_SKN"));
        QCOMPARE(Text(D, "edVtwDir"), QStringLiteral("/opt/bvk/DAT_VTW"));
        QCOMPARE(Text(D, "edTsuDir"), QStringLiteral("/opt/bvk/DAT_TSU"));
        QCOMPARE(P.GetText("Directories", "SknUserDirectory"), std::string("/opt/bvk/DAT_SKN"));

        auto *Reg = D.findChild<QPushButton *>(QStringLiteral("Button2"));
        QVERIFY(Reg->isEnabled());
        // Registration shows each program as the program folder plus its file name. It also writes
        // a desktop file below XDG_DATA_HOME/applications.
        Reg->click();
        QCOMPARE(Text(D, "edSknProgram"), QStringLiteral("/opt/bvk/selkanw"));
        QCOMPARE(Text(D, "edVtwProgram"), QStringLiteral("/opt/bvk/vortanw"));
        QCOMPARE(Text(D, "edTsuProgram"), QStringLiteral("/opt/bvk/tsuview"));
        QVERIFY(QFile::exists(Tmp->filePath(QStringLiteral("data/applications/bvk-tsuview.desktop"))));
    }

    void LongProgramFolderIsShortened()
    {
        const std::string Long = "/" + std::string(148, 'p') + "/"; // 150 characters
        TSKNPreferences P;
        RegisterSknDefaults(P, Long);
        TVerzInfoForm D(P);
        const QString Shown = Text(D, "edAppPath");
        QCOMPARE(Shown.size(), 120);
        // The folder is 150 characters long and the edit shows at most 120: the first 3
        // characters, "...", then the last 114, since 3 + 3 + 114 = 120.
        QCOMPARE(Shown, QStringLiteral("/pp...") + QString::fromStdString(Long.substr(150 - 114)));
    }

    void OkClosesTheDialog()
    {
        TSKNPreferences P;
        RegisterSknDefaults(P, "/opt/bvk/");
        TVerzInfoForm D(P);
        D.show();
        // Escape closes the dialog the same way a rejection does.
        QTest::keyClick(&D, Qt::Key_Escape);
        QVERIFY(!D.isVisible());
        D.show();
        // The first button is only a fallback; the loop then picks the button labelled OK, which
        // must be the default.
        auto *Ok = D.findChild<QPushButton *>();
        for (QPushButton *B : D.findChildren<QPushButton *>())
            if (B->text() == QStringLiteral("OK"))
                Ok = B;
        QVERIFY(Ok->isDefault());
        Ok->click();
        QCOMPARE(D.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestVerzInfoForm)
#include "tst_VerzInfoForm.moc"
