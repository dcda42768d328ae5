// The command "Daten für Excel...": its dialog, the written workbook, the open request and the
// error box of a failed save.
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "selkan/SknExcelExportCmd.h"
#include "shared/SknPreferences.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "support/ModalHelper.h"

// Records the URL of each open request instead of starting a program; Qt calls the Oeffnen slot by
// name once this object is registered with QDesktopServices::setUrlHandler for the "file" scheme.
class TUrlFaenger : public QObject {
    Q_OBJECT
public:
    // Holds the requests in arrival order; the command test expects exactly one entry.
    QList<QUrl> Urls;
public slots:
    void Oeffnen(const QUrl &Url) { Urls.append(Url); }
};

class tst_SknExcelExportCmd : public QObject {
    Q_OBJECT
private slots:
    void Vorgabe_data();
    void Vorgabe();
    void CommandWritesAndOpensTheWorkbook();
    void NewDocumentStartsInTheGivenSettingsFolder();
    void FailedSaveShowsTheWriterText();
};

// Rows cover a saved document, where the ".skn" beside the file becomes ".xlsx", and a new
// document with an empty file path, where the project name plus ".xlsx" goes into the given
// folder. In "two dots" only the last suffix changes: "a.b.skn" gives "a.b.xlsx".
void tst_SknExcelExportCmd::Vorgabe_data()
{
    QTest::addColumn<QString>("Projekt");
    QTest::addColumn<QString>("Datei");
    QTest::addColumn<QString>("Erwartet");
    QTest::newRow("document") << "kurbel.skn" << "/daten/skn/kurbel.skn" << "/daten/skn/kurbel.xlsx";
    QTest::newRow("new") << "Projekt1" << "" << "/home/n/DAT_SKN/Projekt1.xlsx";
    QTest::newRow("two dots") << "a.b.skn" << "/x/a.b.skn" << "/x/a.b.xlsx";
}

void tst_SknExcelExportCmd::Vorgabe()
{
    QFETCH(QString, Projekt);
    QFETCH(QString, Datei);
    QFETCH(QString, Erwartet);
    // The folder ends in a slash and the expected path joins it directly to the name, as in
    // "/home/n/DAT_SKN/" + "Projekt1.xlsx".
    QCOMPARE(ExcelExportVorgabe(Projekt, Datei, QStringLiteral("/home/n/DAT_SKN/")), Erwartet);
}

void tst_SknExcelExportCmd::CommandWritesAndOpensTheWorkbook()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    const QString Skn = Dir.filePath(QStringLiteral("kurbel.skn"));
    // The copy puts the document into the temporary folder, so the workbook written beside it is
    // removed along with the folder.
    QVERIFY(QFile::copy(QStringLiteral(BVK_TEST_DATA "/skn/kurbel_tabellen.skn"), Skn));
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    QVERIFY(GetriebeDatenLaden(*D, Skn.toStdString(), true));
    // The file name points at the copy, so the proposed target is "kurbel.xlsx" in the temporary
    // folder.
    D->DateiName = Skn.toStdString();

    TUrlFaenger Faenger;
    // The handler must be removed again before Faenger goes out of scope, because the registration
    // is global to QDesktopServices.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &Faenger, "Oeffnen");
    QString Titel, Filter, Vorgabe;
    // Reads the title, the filters and the preselected path of the next file dialog, then accepts
    // it, so the preselected path becomes the target.
    OnNextModalOf<QFileDialog>([&](QFileDialog *Dlg) {
        Titel = Dlg->windowTitle();
        Filter = Dlg->nameFilters().join(QStringLiteral(";;"));
        Vorgabe = Dlg->selectedFiles().value(0);
        static_cast<QDialog *>(Dlg)->accept();
    });
    DatenFuerExcel(nullptr, SknPrefs(), *D, QStringLiteral("kurbel.skn"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    const QString Xlsx = Dir.filePath(QStringLiteral("kurbel.xlsx"));
    QCOMPARE(Titel, QStringLiteral("Daten exportieren"));
    QCOMPARE(Filter, QStringLiteral("Excel-Arbeitsmappe (*.xlsx)"));
    QCOMPARE(QFileInfo(Vorgabe).absoluteFilePath(), QFileInfo(Xlsx).absoluteFilePath());
    // The size check only tells a real workbook apart from an empty or truncated file.
    QVERIFY(QFileInfo(Xlsx).size() > 1000);
    QCOMPARE(Faenger.Urls.size(), 1);
    QCOMPARE(QFileInfo(Faenger.Urls.constFirst().toLocalFile()).absoluteFilePath(), QFileInfo(Xlsx).absoluteFilePath());
}

// A document without a file starts in the user's folder of the settings the command is given.
void tst_SknExcelExportCmd::NewDocumentStartsInTheGivenSettingsFolder()
{
    QTemporaryDir Dir;
    QVERIFY(Dir.isValid());
    TSKNPreferences Prefs;
    RegisterSknDefaults(Prefs, "/opt/bvk/");
    // The temporary path plus a trailing slash replaces the registered default, and the
    // preselection must follow it.
    Prefs.SetText("Directories", "SknUserDirectory", Dir.path().toStdString() + "/");
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    QString Vorgabe;
    OnNextModalOf<QFileDialog>([&](QFileDialog *Dlg) {
        Vorgabe = Dlg->selectedFiles().value(0);
        // Rejecting writes nothing; only the preselected path is checked.
        static_cast<QDialog *>(Dlg)->reject();
    });
    DatenFuerExcel(nullptr, Prefs, *D, QStringLiteral("Projekt1"));
    QCOMPARE(QFileInfo(Vorgabe).absoluteFilePath(), QFileInfo(Dir.filePath(QStringLiteral("Projekt1.xlsx"))).absoluteFilePath());
}

void tst_SknExcelExportCmd::FailedSaveShowsTheWriterText()
{
    QTemporaryDir Dir;
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    QString Text;
    OnNextModalOf<QMessageBox>([&](QMessageBox *Box) {
        Text = Box->text();
        Box->accept();
    });
    // The subfolder "fehlt" does not exist, so the save must fail, return false and show the
    // writer's message in the box.
    QVERIFY(!ExcelExportSchreiben(*D, Dir.filePath(QStringLiteral("fehlt/a.xlsx"))));
    QCOMPARE(Text, QStringLiteral("Beim Speichern der Datei ist folgender Fehler aufgetreten:\n\r"
                                  "Der Ordner existiert nicht."));
    // Hidden entries are listed too, so a temporary file left behind by the failed save would also
    // fail this check.
    QVERIFY(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
}

QTEST_MAIN(tst_SknExcelExportCmd)
#include "tst_SknExcelExportCmd.moc"
