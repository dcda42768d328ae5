/*
 * Checks that file types are registered with the freedesktop MIME and desktop-entry files, and
 * that the program registered for each type can be read back. init points every XDG variable into
 * a new temporary folder before each test, so all reading and writing stays there. Tests call
 * RegisterFileTypes or RegisterFileType, then read the generated MIME package, desktop entry and
 * mimeapps.list directly. Other tests write those files themselves to see how the Get*FileProgram
 * lookups resolve a program.
 */
#include "shared/ui/FileTypeRegistration.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns an empty string when the file cannot be opened, so a missing file fails the later
// contains() checks instead of aborting. The text is decoded as UTF-8 because the expected content
// has non-ASCII letters.
QString ReadAll(const QString &Path)
{
    QFile F(Path);
    return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
}

// Parent folders are created first because the XDG trees under the temporary folder start empty.
// Succeeds only if every byte was written.
bool WriteAll(const QString &Path, const QByteArray &Bytes)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile F(Path);
    return F.open(QIODevice::WriteOnly) && F.write(Bytes) == Bytes.size();
}

} // namespace

class TestFileTypeRegistration : public QObject {
    Q_OBJECT
private:
    // Held by pointer so init can swap in a new folder for each test; reassigning destroys the old
    // QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> Tmp;
    // Mirror XDG_DATA_HOME and XDG_CONFIG_HOME, so expected file paths are built from them.
    QString Data, Config;

private slots:
    void init()
    {
        // Every freedesktop location points into a fresh temporary folder.
        Tmp = std::make_unique<QTemporaryDir>();
        Data = Tmp->filePath(QStringLiteral("data"));
        Config = Tmp->filePath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", Data.toUtf8());
        qputenv("XDG_CONFIG_HOME", Config.toUtf8());
        // The system data and config dirs also point into the temporary folder, so entries
        // installed on the machine cannot answer lookups; ExecLinesOfForeignEntries places its
        // entry under sysdata.
        qputenv("XDG_DATA_DIRS", Tmp->filePath(QStringLiteral("sysdata")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", Tmp->filePath(QStringLiteral("sysconfig")).toUtf8());
        // If QStandardPaths ignored the variables, every later path check would look in the wrong
        // folders.
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), Data);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), Config);
    }

    void NothingRegistered()
    {
        // With empty trees nothing is registered, and each lookup yields an empty string.
        QCOMPARE(GetSknFileProgram(), QString());
        QCOMPARE(GetVtwFileProgram(), QString());
        QCOMPARE(GetTsuFileProgram(), QString());
    }

    void RegisterTheThreeTypes()
    {
        // The path contains spaces and ends in a slash; the expected programs are App plus the
        // name, and the Exec line must quote the path.
        const QString App = QStringLiteral("/opt/bvk mit Leerzeichen/");
        QVERIFY(RegisterFileTypes(App));
        QCOMPARE(GetSknFileProgram(), App + QStringLiteral("selkanw"));
        QCOMPARE(GetVtwFileProgram(), App + QStringLiteral("vortanw"));
        QCOMPARE(GetTsuFileProgram(), App + QStringLiteral("tsuview"));

        const QString Pkg = ReadAll(Data + QStringLiteral("/mime/packages/bvk-tsu.xml"));
        QVERIFY(Pkg.contains(QStringLiteral("<mime-type type=\"application/x-bvk-tsu\">")));
        QVERIFY(Pkg.contains(QStringLiteral("<comment>VORTAN Isofläche</comment>")));
        QVERIFY(Pkg.contains(QStringLiteral("<glob pattern=\"*.tsu\"/>")));
        const QString Entry = ReadAll(Data + QStringLiteral("/applications/bvk-selkanw.desktop"));
        // %f is the desktop-entry field code for a single file argument.
        QVERIFY(Entry.contains(QStringLiteral("Exec=\"/opt/bvk mit Leerzeichen/selkanw\" %f\n")));
        QVERIFY(Entry.contains(QStringLiteral("MimeType=application/x-bvk-skn;\n")));
        const QString Apps = ReadAll(Config + QStringLiteral("/mimeapps.list"));
        QVERIFY(Apps.startsWith(QStringLiteral("[Default Applications]\n")));
        QVERIFY(Apps.contains(QStringLiteral("application/x-bvk-vtw=bvk-vortanw.desktop;\n")));

        // Registering again changes nothing but the program.
        QVERIFY(RegisterFileType(QStringLiteral("skn"), QStringLiteral("SELKAN Projektdatei"), QStringLiteral("/usr/bin/selkanw")));
        QCOMPARE(GetSknFileProgram(), QStringLiteral("/usr/bin/selkanw"));
        // Exactly one skn key proves the second registration replaced the line instead of
        // appending one.
        QCOMPARE(ReadAll(Config + QStringLiteral("/mimeapps.list")).count(QStringLiteral("application/x-bvk-skn=")), 1);
        // The compiled MIME file is only expected when update-mime-database can be found on the
        // PATH.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            QVERIFY(QFile::exists(Data + QStringLiteral("/mime/application/x-bvk-skn.xml")));
    }

    void OneProgramForTwoTypesKeepsBoth()
    {
        // The entry is named after the program's file name, so both types end up in one
        // bvk-prog.desktop with MimeType listing them in registration order.
        QVERIFY(RegisterFileType(QStringLiteral("skn"), QStringLiteral("A"), QStringLiteral("/x/prog")));
        QVERIFY(RegisterFileType(QStringLiteral("vtw"), QStringLiteral("B"), QStringLiteral("/x/prog")));
        QVERIFY(ReadAll(Data + QStringLiteral("/applications/bvk-prog.desktop"))
                    .contains(QStringLiteral("MimeType=application/x-bvk-skn;application/x-bvk-vtw;\n")));
        QCOMPARE(GetRegisteredProgram(QStringLiteral("skn")), QStringLiteral("/x/prog"));
        // The extension lookup ignores case: "VTW" finds the vtw registration.
        QCOMPARE(GetRegisteredProgram(QStringLiteral("VTW")), QStringLiteral("/x/prog"));
    }

    void OtherAssociationsStay()
    {
        // Starts from a list with another group and another default for skn. The expected result
        // is byte-identical except that the skn line is replaced in place, keeping order, the
        // blank line and the foreign entries.
        QVERIFY(WriteAll(Config + QStringLiteral("/mimeapps.list"),
                         "[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                         "application/x-bvk-skn=other.desktop;\ntext/html=browser.desktop;\n"));
        QVERIFY(RegisterFileType(QStringLiteral("skn"), QStringLiteral("SELKAN Projektdatei"), QStringLiteral("/p/selkanw")));
        QCOMPARE(ReadAll(Config + QStringLiteral("/mimeapps.list")),
                 QStringLiteral("[Added Associations]\ntext/plain=editor.desktop;\n\n[Default Applications]\n"
                                "application/x-bvk-skn=bvk-selkanw.desktop;\ntext/html=browser.desktop;\n"));
    }

    // Exec values from a desktop entry the registration did not write, paired with the program
    // expected from them. In the escaped-quote row the file holds \\", which string unescaping
    // turns into \" and quoting into a literal quote. In the percent row %% becomes %.
    void ExecLinesOfForeignEntries_data()
    {
        QTest::addColumn<QByteArray>("Exec");
        QTest::addColumn<QString>("Program");
        QTest::newRow("quoted") << QByteArray("\"/usr/local/mein prog/viewer\" --open %f") << QStringLiteral("/usr/local/mein prog/viewer");
        QTest::newRow("plain") << QByteArray("viewer %U") << QStringLiteral("viewer");
        QTest::newRow("escaped quote") << QByteArray("\"/a/b\\\\\"c\" %f") << QStringLiteral("/a/b\"c");
        QTest::newRow("percent") << QByteArray("\"/a/100%%\" %f") << QStringLiteral("/a/100%");
    }
    void ExecLinesOfForeignEntries()
    {
        QFETCH(QByteArray, Exec);
        QFETCH(QString, Program);
        // missing.desktop comes first but does not exist, so the lookup must skip it and use
        // foreign.desktop.
        QVERIFY(WriteAll(Config + QStringLiteral("/mimeapps.list"), "[Default Applications]\napplication/x-bvk-tsu=missing.desktop;foreign.desktop;\n"));
        // The Exec under the Desktop Action group must be ignored; only the Desktop Entry group's
        // Exec gives the program.
        QVERIFY(WriteAll(Tmp->filePath(QStringLiteral("sysdata/applications/foreign.desktop")),
                         "[Desktop Entry]\nName=X\nExec=" + Exec + "\n[Desktop Action y]\nExec=other\n"));
        QCOMPARE(GetTsuFileProgram(), Program);
    }
};

QTEST_MAIN(TestFileTypeRegistration)
#include "tst_FileTypeRegistration.moc"
