// The main window and the document window driven as a user would: open, edit the file
// information, save, close through the close question, reopen; enabling per document state;
// the print selection; a report printed to PDF.
#include "selkan/Form_102.h"
#include "selkan/Form_220.h"
#include "selkan/Form_310.h"
#include "selkan/SchemaAnbindung.h"
#include "selkan/SelkanDruck.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/SknDocBefehle.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/fmAnalyseForm.h"
#include "selkan/fmDruckerEinstellenForm.h"
#include "selkan/fmFileInfoForm.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/fmPrjCloseForm.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSchemaForm.h"
#include "selkan/fmSelkanMainForm.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/ui/MenueTastatur.h"
#include "shared/ui/RecentFiles.h"
#include "shared/ui/TxtPrint.h"
#include "shared/ui/TxtScBox.h"
#include "support/AllocationCounter.h"
#include "support/HugeFile.h"
#include "support/ModalHelper.h"
#include "support/SymbolDeckung.h"
#include "support/TempDir.h"
#include "support/Unprivileged.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QAction>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

// Finds a child of type T with that object name anywhere below O. A missing one ends the whole run
// with qFatal, so a renamed control fails loudly instead of being dereferenced as null.
template <class T> T *C(QObject *O, const char *Name)
{
    T *c = O->findChild<T *>(QString::fromLatin1(Name));
    if (!c) qFatal("missing control %s", Name);
    return c;
}

// BVK_TEST_DATA is a string literal joined with "/skn/" at compile time.
QString Fixture(const char *Name) { return QStringLiteral(BVK_TEST_DATA "/skn/") + QString::fromLatin1(Name); }

// Copies the fixture into the temporary folder, replacing any earlier copy, so tests that save,
// chmod or link the file never change the shared fixture. Returns the copy's path.
QString CopyFixture(const TTempDir &T, const char *Name)
{
    const std::string dst = T.File(Name);
    std::filesystem::copy_file(Fixture(Name).toStdString(), dst, std::filesystem::copy_options::overwrite_existing);
    return QString::fromStdString(dst);
}

// Answers the next message box with its default button and keeps its text.
void AnswerMessage(QString *Text)
{
    // Any other modal widget is closed instead, so an unexpected dialog does not leave the test
    // waiting.
    OnNextModal([Text](QWidget *W) {
        if (auto *m = qobject_cast<QMessageBox *>(W)) {
            if (Text) *Text = m->text();
            m->accept();
        } else {
            W->close();
        }
    });
}

// Runs During (once) while the analysis window of a load would be up: its event loop lets a
// hand-over or another command in.
class TWaehrendAnalyse : public ISknDocBefehle {
public:
    // Taken out with std::exchange before it runs, so it runs once even if the analysis is entered
    // again while it runs. The analysis then reports false.
    std::function<void()> During;
    bool AnalyseMitFenster(TSknDocForm &, bool) override
    {
        if (auto D = std::exchange(During, nullptr)) D();
        return false;
    }
};

// The program's schematic windows; the analysis runs without its window.
struct TOhneAnalyseFenster : TSelkanDocBefehle {
    // Returning false skips the analysis window; the other commands, including the schematic
    // windows, stay those of TSelkanDocBefehle.
    bool AnalyseMitFenster(TSknDocForm &, bool) override { return false; }
};

} // namespace

class TestSelkanMainForm : public QObject {
    Q_OBJECT
private slots:
    // The main window gets its own preferences P and globals G instead of the program-wide ones.
    // Opening a file writes the user folder into P only, and G's AutoAnalyseEnabled decides at
    // open time whether the document gets analysed.
    void OwnSettingsReachTheDocuments()
    {
        // The settings and values handed to the main window are the ones its documents use: the
        // program's own stay untouched.
        TTempDir T;
        const QString file = CopyFixture(T, "kurbel_tabellen.skn");
        const std::string ordner = SknPrefs().GetText("Directories", "SknUserDirectory");
        TSKNPreferences P;
        TSelkanGlobals G;
        TSelkanMainForm M(P, G);
        // Changed after the window was built but before the open, so the document follows the
        // flag's value at the time it is opened.
        G.AutoAnalyseEnabled = false;
        QVERIFY(M.OpenDocument(file));
        QVERIFY(M.ActDocForm()->HasData());
        QVERIFY(!M.ActDocForm()->IsAnalysed());
        QCOMPARE(M.ActDocForm()->State(), TDokZustand::Neu);
        QCOMPARE(QString::fromStdString(P.GetText("Directories", "SknUserDirectory")),
                 QString::fromStdString(T.Path.string()) + '/');
        QCOMPARE(SknPrefs().GetText("Directories", "SknUserDirectory"), ordner);

        G.AutoAnalyseEnabled = true;
        const std::string zweite = T.File("zweite.skn");
        // Copied under a new name, because the same file asked for again would only bring the
        // first document to the front.
        std::filesystem::copy_file(Fixture("kurbel_tabellen.skn").toStdString(), zweite);
        QVERIFY(M.OpenDocument(QString::fromStdString(zweite)));
        QVERIFY(M.ActDocForm()->IsAnalysed());
        QCOMPARE(M.ActDocForm()->State(), TDokZustand::Analysiert);
        QCOMPARE(M.SelkanDocuments().Count(), 2);
    }

    // Runs before each test function. Several tests switch these flags on the shared globals, so
    // each test starts with both set.
    void init()
    {
        SelkanGlobals().AutoAnalyseEnabled = true;
        SelkanGlobals().PolAnalyseEnabled = true;
    }

    // Drives File open, file info, save, close and reopen through the actions and their dialogs,
    // checking the status panels and action enabling at each stage.
    void openEditSaveCloseReopen()
    {
        TTempDir T;
        const QString file = CopyFixture(T, "kurbel_tabellen.skn");
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        QCOMPARE(M.StatusPanel(1)->text(), QStringLiteral("Willkommen zu SELKAN."));

        // The handler must be registered before the trigger, because the dialog's modal loop runs
        // inside trigger().
        OnNextModal([file](QWidget *W) {
            auto *d = qobject_cast<QFileDialog *>(W);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("SELKAN-Datei öffnen"));
            d->selectFile(file);
            static_cast<QDialog *>(d)->accept();
        });
        M.Action("aFileOpen")->trigger();
        TSknDocForm *doc = M.ActDocForm();
        QVERIFY(doc);
        QCOMPARE(doc->windowTitle(), QStringLiteral("kurbel_tabellen.skn"));
        QCOMPARE(M.SelkanDocuments().Count(), 1);
        QCOMPARE(M.StatusPanel(0)->text(), QStringLiteral("kurbel_tabellen.skn"));
        QCOMPARE(M.StatusPanel(2)->text(), QStringLiteral("analysiert"));
        // The opened file heads the recent-file list, and its folder, with a trailing slash,
        // becomes the user folder.
        QCOMPARE(M.RecentFiles()->GetFile(0), file);
        QCOMPARE(QString::fromStdString(SknPrefs().GetText("Directories", "SknUserDirectory")),
                 QString::fromStdString(T.Path.string()) + '/');
        QVERIFY(M.Action("aInputKinetostatic")->isEnabled());
        QVERIFY(M.Action("aWindowArrange")->isEnabled());

        OnNextModal([](QWidget *W) {
            auto *f = qobject_cast<TFileInfoForm *>(W);
            QVERIFY(f);
            C<QLineEdit>(f, "edBearbeiter")->setText(QStringLiteral("Müller, Grüße"));
            C<QLineEdit>(f, "edVermerk3")->setText(QString(80, 'x'));
            C<QPushButton>(f, "btnOK")->click();
        });
        M.Action("aFileInfo")->trigger();
        QVERIFY(doc->IsModified());
        // The status text is prefixed with "* " while the document has unsaved changes.
        QVERIFY(M.StatusPanel(1)->text().startsWith(QStringLiteral("* ")));
        M.Action("aFileSave")->trigger();
        QVERIFY(!doc->IsModified());

        // Modified again, closed through the question without saving.
        doc->Daten().Geaendert = true;
        QString caption;
        OnNextModal([&caption](QWidget *W) {
            auto *f = qobject_cast<TPrjCloseForm *>(W);
            QVERIFY(f);
            caption = f->windowTitle();
            // The close question preselects saving, so choosing not to save must be done
            // explicitly.
            QVERIFY(C<QRadioButton>(f, "rbSpeichern")->isChecked());
            C<QRadioButton>(f, "rbNichtSpeichern")->setChecked(true);
            C<QPushButton>(f, "btnOK")->click();
        });
        QPointer<TSknDocForm> p = doc;
        M.Action("aFileClose")->trigger();
        // The window goes away after the action returns, so the check waits with QTRY rather than
        // checking at once.
        QTRY_VERIFY(p.isNull());
        QCOMPARE(caption, QStringLiteral("kurbel_tabellen.skn"));
        QCOMPARE(M.SelkanDocuments().Count(), 0);
        QVERIFY(!M.ActDocForm());
        QTRY_COMPARE(M.StatusPanel(1)->text(), QStringLiteral(" "));
        QTRY_VERIFY(!M.Action("aWindowArrange")->isEnabled());
        QVERIFY(!M.Action("aFileSave")->isEnabled());

        QVERIFY(M.OpenDocument(file));
        QCOMPARE(M.ActDocForm()->Daten().DateiInfo.Bearbeiter, std::string("Müller, Grüße"));
        // The 80 characters typed come back as 64, so that note is stored cut to 64 characters.
        QCOMPARE(M.ActDocForm()->Daten().DateiInfo.Vermerk[3], std::string(64, 'x'));
    }

    // A write-protected document is not replaced: "Speichern" shows the save-failure message, the
    // file stays as it was and the document stays modified. The protection binds only a user
    // without root rights, so as root the test runs once more as such a user.
    void savingAWriteProtectedDocumentShowsTheMessage()
    {
        // While FileModesBind() is false, for example for root, mode 0444 does not stop a write.
        // The test then reruns itself as an unprivileged user in a temporary folder, and that
        // run's result decides.
        if (!FileModesBind()) {
            TTempDir T;
            QVERIFY(RerunUnprivileged(T.Path, "savingAWriteProtectedDocumentShowsTheMessage"));
            return;
        }
        TTempDir T;
        const QString file = CopyFixture(T, "kurbel_tabellen.skn");
        std::string alt;
        QVERIFY(ReadFileBytes(file.toStdString(), alt));
        // Read-only for everyone, so the save has to fail.
        QCOMPARE(::chmod(file.toLocal8Bit().constData(), 0444), 0);
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(file));
        TSknDocForm *doc = M.ActDocForm();
        doc->Daten().Geaendert = true;
        QString text;
        AnswerMessage(&text);
        M.Action("aFileSave")->trigger();
        QCOMPARE(text, QStringLiteral("Das Speichern der Datei \"") + file +
                           QStringLiteral("\" konnte nicht erfolgreich durchgeführt werden. Überprüfen Sie den Datenträger!"));
        QVERIFY(doc->IsModified());
        std::string jetzt;
        QVERIFY(ReadFileBytes(file.toStdString(), jetzt));
        QVERIFY(jetzt == alt);
        // The folder still holds only the one file, so the failed save left no temporary or backup
        // file behind.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(T.Path), {}), 1);
        // Cleared before the window is destroyed, so the teardown meets an unmodified document.
        doc->Daten().Geaendert = false;
    }

    // "Speichern unter..." renames the document, and every view of it follows at once: the
    // document window, the status bar and the open schematic, which is not told by hand.
    void saveAsRenamesTheSchematicAtOnce()
    {
        // "Neu..." whose input gives the crank of a fixture.
        struct TNeuAusDatei : TSelkanDocBefehle {
            // Only part 0 is served: it loads the fixture's crank into the new document and marks
            // it changed. Every other part, or a failed load, returns false.
            bool GetriebeDatenBearbeiten(TSknDocForm &F, int Part) override
            {
                if (Part != 0 || !GetriebeDatenLaden(F.Daten(), Fixture("kurbel_tabellen.skn").toStdString(), true))
                    return false;
                F.Daten().Geaendert = true;
                return true;
            }
        };
        TTempDir T;
        const QString Neu = QString::fromStdString(T.File("vg_tastatur.skn"));
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.SetDocBefehle(std::make_shared<TNeuAusDatei>());
        M.show();
        QVERIFY(M.NewDocument());
        TSknDocForm *Doc = M.ActDocForm();
        QVERIFY(Doc);
        // Found as a child of the main window. QPointer turns null once the schematic is deleted,
        // which the later checks rely on.
        QPointer<TSchemaForm> Schema = M.findChild<TSchemaForm *>();
        QVERIFY(Schema);
        QCOMPARE(Doc->windowTitle(), QStringLiteral("Projekt 1"));
        QCOMPARE(Schema->windowTitle(), QStringLiteral("Projekt 1 - Getriebeschema"));

        OnNextModal([Neu](QWidget *W) {
            auto *d = qobject_cast<QFileDialog *>(W);
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("SELKAN-Datei speichern unter"));
            d->selectFile(Neu);
            static_cast<QDialog *>(d)->accept();
        });
        M.Action("aFileSaveAs")->trigger();
        QVERIFY(QFileInfo::exists(Neu));
        QCOMPARE(Doc->windowTitle(), QStringLiteral("vg_tastatur.skn"));
        QCOMPARE(M.StatusPanel(0)->text(), QStringLiteral("vg_tastatur.skn"));
        QVERIFY(Schema);
        QCOMPARE(Schema->windowTitle(), QStringLiteral("vg_tastatur.skn - Getriebeschema"));
        // The parent is the schematic's subwindow, whose caption must follow as well.
        QCOMPARE(Schema->parentWidget()->windowTitle(), QStringLiteral("vg_tastatur.skn - Getriebeschema"));

        // Closing the document closes its schematic with it.
        QVERIFY(Doc->close());
        QTRY_VERIFY(Schema.isNull());
    }

    // "Beenden" asks every document before any closes: an "Abbruch" for one keeps all of them
    // open and unchanged, also a document answered with "Nicht speichern" before and the
    // unmodified ones, and no file is written. The next "Beenden" asks again.
    void quitCancelledByOneDocumentKeepsEveryDocument_data()
    {
        // Geaendert says which of the three documents are modified. Antworten gives, in order, the
        // answers to the close questions. Only modified documents are asked, so row 2 answers one
        // question (the second document) and row 3 answers the first and third.
        QTest::addColumn<QList<bool>>("Geaendert");
        QTest::addColumn<QStringList>("Antworten");
        QTest::newRow("Nicht speichern, then Abbruch") << QList<bool>{true, true, false}
                                                       << QStringList{"rbNichtSpeichern", "btnAbbruch"};
        QTest::newRow("unmodified before Abbruch") << QList<bool>{false, true, false} << QStringList{"btnAbbruch"};
        QTest::newRow("Abbruch for the last") << QList<bool>{true, false, true}
                                              << QStringList{"rbNichtSpeichern", "btnAbbruch"};
    }
    void quitCancelledByOneDocumentKeepsEveryDocument()
    {
        QFETCH(QList<bool>, Geaendert);
        QFETCH(QStringList, Antworten);
        TTempDir T;
        const QStringList Dateien{CopyFixture(T, "kurbel_tabellen.skn"), CopyFixture(T, "gleitstein_tabellen.skn"),
                                  CopyFixture(T, "zweikurbel_tabellen.skn")};
        // The files' bytes before the test, to prove afterwards that nothing was written.
        QList<QByteArray> Inhalt;
        for (const QString &D : Dateien) {
            QFile f(D);
            QVERIFY(f.open(QIODevice::ReadOnly));
            Inhalt << f.readAll();
        }
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        // Loads run without the analysis window, so no extra modal window gets in the way of the
        // close questions.
        M.SetDocBefehle(std::make_shared<TOhneAnalyseFenster>());
        M.show();
        QList<QPointer<TSknDocForm>> Docs;
        QList<QPointer<TSchemaForm>> Schemas;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(M.OpenDocument(Dateien[i]));
            TSknDocForm *D = M.ActDocForm();
            Docs << D;
            Schemas << SchemaVon(D->Dokument());
            QVERIFY(Schemas.last());
            if (Geaendert[i]) {
                D->Daten().DateiInfo.Bearbeiter = "Bearbeitet";
                D->Dokument().SetGeaendert();
            }
        }
        // Answers the close questions in turn; the captions tell which document was asked.
        auto Beantworten = [](QStringList Folge, QStringList *Gefragt) {
            auto Naechste = std::make_shared<std::function<void()>>();
            *Naechste = [Folge, Gefragt, Naechste]() mutable {
                if (Folge.isEmpty()) {
                    *Naechste = nullptr;
                    return;
                }
                const QString A = Folge.takeFirst();
                OnNextModalOf<TPrjCloseForm>([A, Gefragt, Naechste](TPrjCloseForm *F) {
                    *Gefragt << F->windowTitle();
                    if (A == QStringLiteral("btnAbbruch")) {
                        C<QPushButton>(F, "btnAbbruch")->click();
                    } else {
                        // Any answer other than btnAbbruch names the radio button to choose before
                        // OK.
                        C<QRadioButton>(F, A.toLatin1().constData())->setChecked(true);
                        C<QPushButton>(F, "btnOK")->click();
                    }
                    if (*Naechste) (*Naechste)();
                });
            };
            (*Naechste)();
        };
        QStringList Gefragt;
        Beantworten(Antworten, &Gefragt);
        // The refused close returns false. The number of questions equals the answers given:
        // unmodified documents are not asked, and asking stops at "Abbruch".
        QVERIFY(!M.close());
        QCOMPARE(Gefragt.size(), Antworten.size());
        QVERIFY(M.isVisible());
        QCOMPARE(M.SelkanDocuments().Count(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(Docs[i]);
            QVERIFY(Schemas[i]);
            QCOMPARE(Docs[i]->IsModified(), Geaendert[i]);
            QCOMPARE(Docs[i]->Daten().DateiInfo.Bearbeiter == "Bearbeitet", Geaendert[i]);
            QFile f(Dateien[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == Inhalt[i]);
        }
        // Nothing is closed later either: the windows are still there once the events have run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 3; ++i) QVERIFY(Docs[i] && Schemas[i]);

        // The next "Beenden" asks every modified document again, and then closes all.
        QStringList Nochmal;
        // One "rbNichtSpeichern" per modified document; row 1, for example, has two modified
        // documents, so it gets two answers.
        Beantworten(QStringList(Geaendert.count(true), QStringLiteral("rbNichtSpeichern")), &Nochmal);
        QVERIFY(M.close());
        QCOMPARE(Nochmal.size(), Geaendert.count(true));
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(!Docs[i]);
            QTRY_VERIFY(!Schemas[i]);
        }
        // "Nicht speichern" left every file byte for byte as it was.
        for (int i = 0; i < 3; ++i) {
            QFile f(Dateien[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == Inhalt[i]);
        }
    }

    // The same file under another spelling of its path brings the open document to the front:
    // a second copy would overwrite the first one's changes when saved.
    void openingAnOpenDocumentShowsIt()
    {
        TTempDir Dir;
        std::filesystem::create_directory(Dir.Path / "Getriebe");
        std::filesystem::copy_file(Fixture("kurbel_tabellen.skn").toStdString(), Dir / "Getriebe/kurbel.skn");
        // "Verweis" links to the folder "Getriebe", so the same file can be named under three
        // different paths.
        std::filesystem::create_directory_symlink(Dir.Path / "Getriebe", Dir.Path / "Verweis");
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        QVERIFY(M.OpenDocument(QString::fromStdString(Dir / "Getriebe/kurbel.skn")));
        TSknDocForm *First = M.ActDocForm();
        QVERIFY(First);
        QVERIFY(M.OpenDocument(Fixture("zweikurbel_tabellen.skn")));
        QVERIFY(M.ActDocForm() != First);
        First->Daten().Geaendert = true;
        for (const std::string &Again : {Dir / "Getriebe/./kurbel.skn", Dir / "Verweis/kurbel.skn"}) {
            // Minimised first, so the check proves that opening again restores the window.
            First->showMinimized();
            QVERIFY(M.OpenDocument(QString::fromStdString(Again)));
            QCOMPARE(M.SelkanDocuments().Count(), 2);
            // The document form is itself the MDI subwindow, so it can be compared with the active
            // subwindow directly.
            QCOMPARE(M.findChild<QMdiArea *>()->activeSubWindow(), First);
            QCOMPARE(M.ActDocForm(), First);
            QVERIFY(!First->isMinimized());
            // The open copy with its changes, not the file's state.
            QVERIFY(First->Daten().Geaendert);
        }
        First->Daten().Geaendert = false;
    }

    // The same file asked for again, under a link to it, while its load still runs is not
    // opened a second time.
    void aFileBeingOpenedCountsAsOpen()
    {
        // The second open comes through a file link while the first load is still in its analysis
        // step, which During runs inside.
        TTempDir Dir;
        const QString Datei = CopyFixture(Dir, "kurbel_tabellen.skn");
        const QString Verweis = QString::fromStdString(Dir / "verweis.skn");
        std::filesystem::create_symlink(Dir.Path / "kurbel_tabellen.skn", Dir.Path / "verweis.skn");
        auto Befehle = std::make_shared<TWaehrendAnalyse>();
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.SetDocBefehle(Befehle);
        M.show();
        bool Nochmal = false;
        // The nested open reports success without adding a document, and so does a later open
        // through the link.
        Befehle->During = [&] { Nochmal = M.OpenDocument(Verweis); };
        QVERIFY(M.OpenDocument(Datei));
        QVERIFY(Nochmal);
        QCOMPARE(M.SelkanDocuments().Count(), 1);
        QVERIFY(M.OpenDocument(Verweis));
        QCOMPARE(M.SelkanDocuments().Count(), 1);
    }

    // Project numbers keep counting over the run: closing the first document does not hand its
    // number 1 to the next one.
    void captionsCountOverTheRun()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        QCOMPARE(M.ActDocForm()->ProjectNumber(), 1);
        M.ActDocForm()->close();
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        QCOMPARE(M.ActDocForm()->ProjectNumber(), 2);
        QCOMPARE(M.ProjectCounter(), 2);
    }

    // A file with other content, an empty file, and one that ends in the middle of its structure
    // line.
    void failedLoadLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("Inhalt");
        QTest::newRow("foreign") << QStringLiteral("Kein Getriebe\r\n");
        QTest::newRow("empty") << QString();
        QTest::newRow("truncated") << QStringLiteral("SELKAN41\r\nVersion: 4.1\r\nStruktur: RR_RRR_RR");
    }
    void failedLoadLeavesNothingBehind()
    {
        QFETCH(QString, Inhalt);
        TTempDir T;
        const QString f = QString::fromStdString(T.File("kaputt.skn"));
        QFile o(f);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write(Inhalt.toUtf8());
        o.close();
        // A marker folder: a failed load must not take the file's folder as the user folder.
        SknPrefs().SetText("Directories", "SknUserDirectory", "/unverändert/");
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QString text;
        AnswerMessage(&text);
        QVERIFY(!M.OpenDocument(f));
        QVERIFY(text.startsWith(QStringLiteral("Die Datei \"") + f + QStringLiteral("\" konnte nicht erfolgreich eingelesen")));
        // No subwindow, document or current form is left over from the failed load.
        QVERIFY(M.MdiArea()->subWindowList().isEmpty());
        QCOMPARE(M.SelkanDocuments().Count(), 0);
        QVERIFY(!M.ActDocForm());
        QCOMPARE(SknPrefs().GetText("Directories", "SknUserDirectory"), std::string("/unverändert/"));
    }

    // A pipe or a device named on the command line (or handed over by a second start) is
    // reported like any file that does not load; a missing name and a folder are passed over.
    void notADocumentOnTheCommandLineIsReported()
    {
        TTempDir T;
        const QString Pipe = QString::fromStdString(T.File("pipe.skn")), Ordner = QString::fromStdString(T.File("ordner.skn")),
                      Geraet = QString::fromStdString(T.File("null.skn"));
        // A named pipe, a folder and a link to /dev/zero, all with the document extension.
        QCOMPARE(::mkfifo(QFile::encodeName(Pipe).constData(), 0600), 0);
        QVERIFY(QDir().mkdir(Ordner));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), Geraet));
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QStringList Texte;
        // Several message boxes can come up in one call, and the handler only serves one modal, so
        // a timer checks every 20 ms for an active message box. It records the box's text and
        // accepts it.
        QTimer Antwort;
        connect(&Antwort, &QTimer::timeout, [&] {
            if (auto *B = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                Texte << B->text();
                B->accept();
            }
        });
        Antwort.start(20);
        M.OpenCommandLineFiles({Pipe, QString::fromStdString(T.File("fehlt.skn")), Ordner, Geraet});
        // Only the pipe and the device are reported, in the order given. The missing name and the
        // folder pass without a message.
        QCOMPARE(Texte, (QStringList{SknLadeFehlerText(Pipe), SknLadeFehlerText(Geraet)}));
        QVERIFY(M.MdiArea()->subWindowList().isEmpty());
        QCOMPARE(M.SelkanDocuments().Count(), 0);
    }

    // A huge file that is no document, named on the command line or chosen from the recent files,
    // is refused with the load message at the cost of a file of one line: it is never read.
    void hugeFileFromTheCommandLineOrTheRecentFilesIsRefused()
    {
        TTempDir T;
        const QString Kurz = QString::fromStdString(T.File("kurz.skn")), Riesig = QString::fromStdString(T.File("riesig.skn"));
        QFile o(Kurz);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("Kein Getriebe\r\n");
        o.close();
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        // The two ways of opening a file: from the command line, and by adding it to the
        // recent-file list and triggering that list's first entry.
        const std::function<void(const QString &)> Wege[] = {
            [&M](const QString &Datei) { M.OpenCommandLineFiles({Datei}); },
            [&M](const QString &Datei) {
                M.RecentFiles()->AddFile(Datei);
                M.RecentFiles()->MenuItem()->actions().at(0)->trigger();
            },
        };
        for (const auto &Oeffnen : Wege) {
            // Returns the bytes allocated while opening, together with the message text, which
            // AnswerMessage collects.
            const auto Kosten = [&Oeffnen](const QString &Datei) {
                QString Text;
                AnswerMessage(&Text);
                const uint64_t Vorher = AllocatedBytes();
                Oeffnen(Datei);
                const uint64_t Bytes = AllocatedBytes() - Vorher;
                return std::make_pair(Bytes, Text);
            };
            Kosten(Kurz); // the first message sets up what every later one uses
            // For each huge size, the refused huge file may cost at most HugeFileAllowance more
            // than the one-line file. Reading it would make the cost grow with the size.
            for (const off_t Groesse : HugeFileSizes) {
                QVERIFY(MakeHugeFile(Riesig.toStdString(), Groesse));
                const auto [Klein, KleinText] = Kosten(Kurz);
                const auto [Gross, GrossText] = Kosten(Riesig);
                QCOMPARE(KleinText, SknLadeFehlerText(Kurz));
                QCOMPARE(GrossText, SknLadeFehlerText(Riesig));
                QCOMPARE_LE(Gross, Klein + HugeFileAllowance);
                QVERIFY(M.MdiArea()->subWindowList().isEmpty());
            }
        }
    }

    // Which actions a document state enables: one row per state.
    void enablingPerState_data()
    {
        // Zustand 0 has no document. 1 is a file opened without auto analysis. 2 is the same file
        // analysed with complete poles. 3 is the two-crank file with forces and a task marked as
        // defined.
        QTest::addColumn<int>("Zustand");
        QTest::addColumn<QStringList>("An");
        QTest::addColumn<QStringList>("Aus");
        const QStringList immer{"aFileNew", "aFileOpen", "aPrintOptions", "aAnalyseOptions", "aAbout", "aOptiGauss"};
        QTest::newRow("no document") << 0 << immer
                                     << QStringList{"aFileSave", "aPrint", "aShowShema", "aInputKinetostatic", "aOptiStart"};
        QTest::newRow("not analysed") << 1 << QStringList{"aFileSave", "aPrint", "aAnalyse", "aSelectActiveDGB", "aOptiNew"}
                                      << QStringList{"aInputKinetostatic", "aShowFueGroessenDiagram", "aShowMPolCoords",
                                                     "aShowDriveData2", "aOptiEditSynthese", "aImportPole"};
        QTest::newRow("analysed with poles") << 2
                                             << QStringList{"aInputKinetostatic", "aShowFueGroessenDiagram", "aShowFGroessen",
                                                            "aShowMPolFolge", "aExportPole", "aImportPole"}
                                             << QStringList{"aShowDriveForceTable", "aOptiShowIst", "aOptiDelete"};
        QTest::newRow("two drives with forces and a task")
            << 3 << QStringList{"aShowDriveData2", "aShowDriveForceDiagram", "aOptiStart", "aOptiRefreshSoll", "aOptiEditUeWinkel"}
            << QStringList{"aOptiShowIst"};
    }
    void enablingPerState()
    {
        QFETCH(int, Zustand);
        QFETCH(QStringList, An);
        QFETCH(QStringList, Aus);
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        // Automatic analysis is on only for states 2 and 3, so state 1 stays unanalysed.
        SelkanGlobals().AutoAnalyseEnabled = Zustand >= 2;
        if (Zustand >= 1) {
            QVERIFY(M.OpenDocument(Fixture(Zustand == 3 ? "zweikurbel_tabellen.skn" : "kurbel_tabellen.skn")));
            TGetriebeDaten &d = M.ActDocForm()->Daten();
            if (Zustand == 2) QVERIFY(d.PoleVollstaendig);
            if (Zustand == 3) {
                d.Kraefte.Definiert = true;
                d.Aufgabe.Definiert = true;
                // The flags are set directly on the data; Bearbeitet() is called after them so the
                // document's action states take them into account.
                M.ActDocForm()->Dokument().Bearbeitet();
            }
        }
        for (const QString &a : An) QVERIFY2(M.Action(a)->isEnabled(), qPrintable(a));
        for (const QString &a : Aus) QVERIFY2(!M.Action(a)->isEnabled(), qPrintable(a));
    }

    void actionsCarryTheirTexts()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QCOMPARE(M.Action("aPrintOptions")->statusTip(), QStringLiteral("Druckereingenschaften"));
        QCOMPARE(M.Action("aShowShema")->statusTip(), QStringLiteral("Getriebschema anzeigen"));
        QCOMPARE(M.Action("aFileSave")->shortcut(), QKeySequence(Qt::Key_F2));
        QCOMPARE(M.Action("aOptiEditSchranken")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(M.Action("aWindowMax")->text(), QStringLiteral("Hauptfenster max. Grösse"));
        QVERIFY(M.Action("aOptiGauss")->isChecked());
        // The two error criteria act as a pair: choosing Tschebyschev unchecks Gauss and sets the
        // global criterion. Gauss is chosen again afterwards so later tests find it set.
        M.Action("aOptiTscheby")->trigger();
        QVERIFY(!M.Action("aOptiGauss")->isChecked());
        QCOMPARE(SelkanGlobals().GlobalFehlerkrit, FKR_Tschebyschev);
        M.Action("aOptiGauss")->trigger();
        QCOMPARE(M.RecentFiles()->MenuItem()->actions().size(), 1);
        // The recent-file menu of this window holds a lone "<Keine>" entry.
        QCOMPARE(M.RecentFiles()->MenuItem()->actions().at(0)->text(), QStringLiteral("<Keine>"));
    }

    // A hint takes panel 1 only and gives the text back.
    void hintsSwapPanelOne()
    {
        // A status tip replaces panel 1 and leaves panel 0 alone. An empty tip puts back the text
        // panel 1 had before.
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        const QString p0 = M.StatusPanel(0)->text(), p1 = M.StatusPanel(1)->text();
        QStatusTipEvent tip(QStringLiteral("Datei öffnen"));
        QApplication::sendEvent(&M, &tip);
        QCOMPARE(M.StatusPanel(1)->text(), QStringLiteral("Datei öffnen"));
        QCOMPARE(M.StatusPanel(0)->text(), p0);
        QStatusTipEvent leer{QString()};
        QApplication::sendEvent(&M, &leer);
        QCOMPARE(M.StatusPanel(1)->text(), p1);
    }

    void outlineClickAndState()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        TSknDocForm *d = M.ActDocForm();
        QCOMPARE(d->State(), TDokZustand::Analysiert);
        // Top-level item 2 is "Optimierung". Clicking its first child shows the double-click hint,
        // and clicking the item itself clears the hint.
        QTreeWidgetItem *root = d->Outline()->topLevelItem(2);
        QCOMPARE(root->text(0), QStringLiteral("Optimierung"));
        d->OutlineClick(root->child(0));
        QCOMPARE(d->HintLabel()->text(), QStringLiteral("Bearbeiten mit Doppelklick"));
        d->OutlineClick(root);
        QCOMPARE(d->HintLabel()->text(), QString());
        int teil = -99;
        // Records the part passed to OptAufgabeBearbeiten. The double-click on the first child
        // must pass part 0. The commands are reset to nullptr right after.
        struct TTeilMerken : ISknDocBefehle {
            int &Teil;
            explicit TTeilMerken(int &T) : Teil(T) {}
            bool OptAufgabeBearbeiten(TSknDocForm &, int Part) override
            {
                Teil = Part;
                return false;
            }
        };
        M.SetDocBefehle(std::make_shared<TTeilMerken>(teil));
        d->OutlineDblClick(root->child(0));
        M.SetDocBefehle(nullptr);
        QCOMPARE(teil, 0);
        // Choosing the current output group again changes nothing.
        const int g = d->Daten().Struktur.AktDGB;
        QCOMPARE(d->Daten().Struktur.DGBAnzahl, 2);
        d->SetAktDGB(g);
        QVERIFY(!d->IsModified());
        // The fixture has two groups, so 3 is out of range and is ignored. Only the other valid
        // group marks a change: with g=1 that is group 2, whose outline child 2 gets " (Abtrieb)".
        d->SetAktDGB(3);
        QVERIFY(!d->IsModified());
        d->SetAktDGB(g == 1 ? 2 : 1);
        QVERIFY(d->IsModified());
        QCOMPARE(d->Daten().Analyse.AktDGB, g == 1 ? 2 : 1);
        QVERIFY(d->Outline()->topLevelItem(0)->child(g == 1 ? 2 : 1)->text(0).endsWith(QStringLiteral(" (Abtrieb)")));
        d->Daten().Geaendert = false;
    }

    void printSelectionRules()
    {
        // Without analysis, the analysis values and the group box stay off. Unchecking the input
        // values leaves nothing to print, so OK and View turn off and Cancel becomes the default.
        // "Alles markieren" checks the input values again but not the coordinates. On the second
        // page, cbPrintSA and its label are off as well.
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        SelkanGlobals().AutoAnalyseEnabled = false;
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        TDruckenForm f(&M, M.ActDocForm()->Daten(), QString());
        QVERIFY(C<QCheckBox>(&f, "ChBox_EinWerte")->isChecked());
        QVERIFY(!C<QCheckBox>(&f, "ChBox_AnaWerte")->isEnabled() && !C<QCheckBox>(&f, "ChBox_AnaWerte")->isChecked());
        QVERIFY(!C<QCheckBox>(&f, "ChBox_DGB1")->isEnabled());
        QVERIFY(C<QPushButton>(&f, "Butt_OK")->isEnabled() && C<QPushButton>(&f, "Butt_OK")->isDefault());
        C<QCheckBox>(&f, "ChBox_EinWerte")->click();
        QVERIFY(!C<QPushButton>(&f, "Butt_OK")->isEnabled() && !C<QPushButton>(&f, "Butt_View")->isEnabled());
        QVERIFY(C<QPushButton>(&f, "Butt_ESC")->isDefault());
        C<QPushButton>(&f, "Butt_MarkAll")->click();
        QVERIFY(C<QCheckBox>(&f, "ChBox_EinWerte")->isChecked() && !C<QCheckBox>(&f, "ChBox_Koord")->isChecked());
        C<QTabWidget>(&f, "pcDruckauswahl")->setCurrentIndex(1);
        QVERIFY(!C<QCheckBox>(&f, "cbPrintSA")->isEnabled() && !C<QLabel>(&f, "Label1")->isEnabled());
        QVERIFY(!C<QPushButton>(&f, "Butt_OK")->isEnabled());
    }

    // The comment stays with its document window; a report that cannot be written is not printed.
    void printToPdfAndComment()
    {
        TTempDir T;
        const QString pdf = QString::fromStdString(T.File("bericht.pdf"));
        // The shared printer writes a PDF into the temporary folder. SelkanDruckOhneDialog is set
        // for this test and cleared at its end.
        SelkanPrinter().setOutputFormat(QPrinter::PdfFormat);
        SelkanPrinter().setOutputFileName(pdf);
        SelkanDruckOhneDialog = true;
        // The report text file, whose first line must be the comment marker "DRUCKKOMMENTAR" with
        // CRLF.
        SelkanGlobals().PrintFileName = QString::fromStdString(T.File("$$PRINT.TXT"));
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        TSknDocForm *d = M.ActDocForm();
        OnNextModal([](QWidget *W) {
            auto *f = qobject_cast<TDruckenForm *>(W);
            QVERIFY(f);
            C<QPlainTextEdit>(f, "mPrintComment")->setPlainText(QStringLiteral("Prüfung"));
            C<QPushButton>(f, "Butt_MarkAll")->click();
            C<QPushButton>(f, "Butt_OK")->click();
        });
        M.Action("aPrint")->trigger();
        QCOMPARE(d->PrintComment(), QStringLiteral("Prüfung"));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QVERIFY(p.read(4) == "%PDF");
        // A real PDF header and more than 1000 bytes, so the PDF is more than an empty file.
        QVERIFY(p.size() > 1000);
        p.close();
        QFile r(SelkanGlobals().PrintFileName);
        QVERIFY(r.open(QIODevice::ReadOnly));
        QVERIFY(r.readLine() == "DRUCKKOMMENTAR\r\n");
        r.close();

        // An unwritable report file: the message, and the old PDF stays as it was.
        QFile::remove(pdf);
        // The folder "fehlt" does not exist, so the report file cannot be created.
        SelkanGlobals().PrintFileName = QString::fromStdString(T.File("fehlt/$$PRINT.TXT"));
        QString text;
        OnNextModal([&text](QWidget *W) {
            auto *f = qobject_cast<TDruckenForm *>(W);
            QVERIFY(f);
            QCOMPARE(C<QPlainTextEdit>(f, "mPrintComment")->toPlainText(), QStringLiteral("Prüfung"));
            // Registered inside the print dialog's handler, because the message comes up after OK,
            // when this handler has already been used.
            AnswerMessage(&text);
            C<QPushButton>(f, "Butt_OK")->click();
        });
        M.Action("aPrint")->trigger();
        QCOMPARE(text, QStringLiteral("Die Druckdatei konnte nicht erstellt werden."));
        // The PDF was removed before the run, so its absence proves nothing was printed.
        QVERIFY(!QFile::exists(pdf));
        SelkanDruckOhneDialog = false;
    }

    // The pole export starts in the document's folder and asks its own overwrite question.
    void poleExportAsksBeforeOverwriting()
    {
        TTempDir T;
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        QVERIFY(M.OpenDocument(CopyFixture(T, "kurbel_tabellen.skn")));
        TSknDocForm *d = M.ActDocForm();
        QVERIFY(d->HasPoles());
        const QString pol = QString::fromStdString(T.File("kurbel_tabellen.POL"));
        QFile f(pol);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("alt");
        f.close();
        // The existing file holding "alt" is answered "No" first and "Yes" second. Its content
        // stays "alt" only after "No".
        for (bool ja : {false, true}) {
            QString frage, ordner;
            OnNextModal([&, ja](QWidget *W) {
                auto *fd = qobject_cast<QFileDialog *>(W);
                QVERIFY(fd);
                QCOMPARE(fd->windowTitle(), QStringLiteral("Momentanpole exportieren"));
                ordner = fd->directory().absolutePath();
                // The handler for the program's overwrite question is set up before accept(),
                // because the question comes up from within accept().
                OnNextModal([&frage, ja](QWidget *Q) {
                    auto *m = qobject_cast<QMessageBox *>(Q);
                    QVERIFY(m);
                    frage = m->text();
                    for (QAbstractButton *b : m->buttons())
                        if (m->buttonRole(b) == (ja ? QMessageBox::YesRole : QMessageBox::NoRole)) b->click();
                });
                fd->selectFile(pol);
                static_cast<QDialog *>(fd)->accept();
            });
            M.Action("aExportPole")->trigger();
            // The export dialog opens in the document's folder, here the temporary folder.
            QCOMPARE(ordner, QString::fromStdString(T.Path.string()));
            QCOMPARE(frage, QStringLiteral("Es gibt bereits eine Datei mit dem gleichen Namen. Soll diese Datei "
                                           "überschrieben werden?"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll() == "alt", !ja);
            f.close();
        }
    }

    void activatingAWindowMakesItsDocumentCurrent()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        TSknDocForm *erstes = M.ActDocForm();
        QVERIFY(M.OpenDocument(Fixture("zweikurbel_tabellen.skn")));
        QVERIFY(M.ActDocForm() != erstes);
        // Activating the first window makes it the current document: index 0 in the document list,
        // with its name in panel 0.
        M.MdiArea()->setActiveSubWindow(erstes);
        QTRY_COMPARE(M.ActDocForm(), erstes);
        QCOMPARE(M.SelkanDocuments().CurrentIndex(), 0);
        QCOMPARE(M.StatusPanel(0)->text(), QStringLiteral("kurbel_tabellen.skn"));
    }

    // Activating a document window brings its schematic in front of the other documents'
    // schematics; the document window stays the active one.
    void activatingADocumentShowsItsSchematic()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.SetDocBefehle(std::make_shared<TOhneAnalyseFenster>());
        M.resize(1200, 800);
        M.show();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        QList<TSknDocForm *> Docs;
        for (const char *F : {"kurbel_tabellen.skn", "zweikurbel_tabellen.skn", "kolben_tabellen.skn"}) {
            QVERIFY(M.OpenDocument(Fixture(F)));
            Docs << M.ActDocForm();
        }
        // Stacking order lists the topmost subwindow last, so walking it backwards returns the
        // document of the highest schematic window, or null if there is none.
        auto ObersteSchema = [&M]() -> TSknDokument * {
            const auto Liste = M.MdiArea()->subWindowList(QMdiArea::StackingOrder);
            for (auto i = Liste.crbegin(); i != Liste.crend(); ++i)
                if (TSknDokument *D = SchemaDokument(*i)) return D;
            return nullptr;
        };
        QCOMPARE(ObersteSchema(), &Docs[2]->Dokument());
        // The sequence 0, 1, 2, 0 also goes back to a document whose schematic had been covered by
        // two others.
        for (int i : {0, 1, 2, 0}) {
            M.MdiArea()->setActiveSubWindow(Docs[i]);
            QTRY_COMPARE(M.ActDocForm(), Docs[i]);
            QCOMPARE(ObersteSchema(), &Docs[i]->Dokument());
            QCOMPARE(M.MdiArea()->activeSubWindow(), Docs[i]);
            QCOMPARE(M.StatusPanel(0)->text(), Docs[i]->GetProjectText());
        }
    }

    // The analysis window of a new document ("Neu...") and of a document being opened stands
    // centred over the main window, although the document window is not shown yet.
    void analysisWindowOfANewDocumentIsCentred_data()
    {
        QTest::addColumn<bool>("Neu");
        QTest::newRow("Neu...") << true;
        QTest::newRow("Öffnen...") << false;
    }
    void analysisWindowOfANewDocumentIsCentred()
    {
        QFETCH(bool, Neu);
        // "Neu..." whose input gives the crank of a fixture.
        struct TNeuAusDatei : TSelkanDocBefehle {
            bool GetriebeDatenBearbeiten(TSknDocForm &F, int Part) override
            {
                if (Part != 0 || !GetriebeDatenLaden(F.Daten(), Fixture("kurbel_tabellen.skn").toStdString(), true))
                    return false;
                F.Daten().Geaendert = true;
                return true;
            }
        };
        // Where the analysis window was shown (the dialog places itself while it is shown).
        struct TAnalyseOrt : QObject {
            QRect Ort;
            bool eventFilter(QObject *O, QEvent *E) override
            {
                if (auto *W = qobject_cast<TAnalyseForm *>(O); W && E->type() == QEvent::Show)
                    QTimer::singleShot(0, W, [this, W] { Ort = W->geometry(); });
                return false;
            }
        } Ort;
        qApp->installEventFilter(&Ort);
        // The scope guard removes the filter on every exit, including an early return from a
        // failed QVERIFY.
        const auto Weg = qScopeGuard([&Ort] { qApp->removeEventFilter(&Ort); });
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.SetDocBefehle(std::make_shared<TNeuAusDatei>());
        M.setGeometry(60, 40, 700, 500);
        M.show();
        QVERIFY(QTest::qWaitForWindowExposed(&M));
        QVERIFY(Neu ? M.NewDocument() : M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        QVERIFY(!Ort.Ort.isNull());
        const QPoint Mitte = M.geometry().center();
        // The centres may differ by at most 4 pixels. With the geometry 60,40,700,500, the main
        // window's centre is (409,289).
        QVERIFY2((Ort.Ort.center() - Mitte).manhattanLength() <= 4,
                 qPrintable(QStringLiteral("%1,%2 statt %3,%4")
                                .arg(Ort.Ort.center().x()).arg(Ort.Ort.center().y()).arg(Mitte.x()).arg(Mitte.y())));
    }

    // A failed open or a cancelled "Neu..." leaves the window that looks active the current
    // document, so its commands stay usable; with its schematic on top, too.
    void refusedWindowLeavesTheShownDocumentCurrent_data()
    {
        // Each way of failing, with either the document window or its schematic as the top
        // subwindow.
        QTest::addColumn<bool>("Neu");
        QTest::addColumn<bool>("Schema");
        QTest::newRow("failed open") << false << false;
        QTest::newRow("cancelled new") << true << false;
        QTest::newRow("failed open, schematic on top") << false << true;
        QTest::newRow("cancelled new, schematic on top") << true << true;
    }
    void refusedWindowLeavesTheShownDocumentCurrent()
    {
        QFETCH(bool, Neu);
        QFETCH(bool, Schema);
        TTempDir T;
        const QString Kaputt = QString::fromStdString(T.File("kaputt.skn"));
        QFile o(Kaputt);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write("Kein Getriebe\r\n");
        o.close();

        // The schematic windows of the program; a new document is cancelled in its first dialog.
        struct TOhneEingabe : TSelkanDocBefehle {
            bool GetriebeDatenBearbeiten(TSknDocForm &, int) override { return false; }
        };
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        if (Schema) M.SetDocBefehle(std::make_shared<TOhneEingabe>());
        M.show();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        QVERIFY(M.OpenDocument(Fixture("kurbel_tabellen.skn")));
        TSknDocForm *A = M.ActDocForm();
        QVERIFY(A);
        QMdiSubWindow *Oben = M.MdiArea()->currentSubWindow();
        QVERIFY(Oben);
        // The current subwindow is the schematic exactly in the rows with Schema set.
        QCOMPARE(Oben != A, Schema);
        if (Neu) {
            QVERIFY(!M.NewDocument());
        } else {
            AnswerMessage(nullptr);
            QVERIFY(!M.OpenDocument(Kaputt));
        }
        // The refused window changes neither the top subwindow nor the current document. The
        // document's commands stay enabled and panel 0 keeps its name.
        QCOMPARE(M.MdiArea()->currentSubWindow(), Oben);
        QCOMPARE(M.ActDocForm(), A);
        QCOMPARE(M.SelkanDocuments().CurrentIndex(), 0);
        for (const char *a : {"aFileSave", "aFileClose", "aAnalyse", "aShowShema", "aInputDimensions"})
            QVERIFY2(M.Action(QString::fromLatin1(a))->isEnabled(), a);
        QCOMPARE(M.StatusPanel(0)->text(), QStringLiteral("kurbel_tabellen.skn"));
    }

    // The menu bar opens from the keyboard although its captions carry no "&" letters, with the
    // first item of its first menu active.
    void menuBarOpensFromTheKeyboard_data()
    {
        QTest::addColumn<bool>("MitAlt");
        QTest::newRow("F10") << false;
        QTest::newRow("lone Alt") << true;
    }
    void menuBarOpensFromTheKeyboard()
    {
        QFETCH(bool, MitAlt);
        // Installs the application-wide keys that open the menu bar with F10 or a lone Alt.
        InstallMenuBarKeys(*qApp);
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        QMenuBar *Leiste = M.menuBar();
        QStringList Titel;
        for (QAction *A : Leiste->actions()) Titel << A->text();
        QCOMPARE(Titel, (QStringList{QStringLiteral("Datei"), QStringLiteral("Eingabe"), QStringLiteral("Ausgabe"),
                                     QStringLiteral("Momentanpole"), QStringLiteral("Optimierung"), QStringLiteral("Fenster"),
                                     QStringLiteral("Hilfe")}));
        // The key goes to the widget with focus, or to the main window if none has it.
        QWidget *Ziel = QApplication::focusWidget() ? QApplication::focusWidget() : &M;
        if (MitAlt) {
            QTest::keyPress(Ziel, Qt::Key_Alt);
            QTest::keyRelease(Ziel, Qt::Key_Alt);
        } else {
            QTest::keyClick(Ziel, Qt::Key_F10);
        }
        QMenu *Datei = Leiste->actions().value(0)->menu();
        QTRY_VERIFY(Datei->isVisible());
        QCOMPARE(Leiste->activeAction(), Leiste->actions().value(0));
        // Its first item is active: Return would run "Neu...".
        QTRY_COMPARE(Datei->activeAction(), M.Action(QStringLiteral("aFileNew")));
        QTest::keyClick(Datei, Qt::Key_Right);
        QCOMPARE(Leiste->activeAction(), Leiste->actions().value(1));
        while (QWidget *P = QApplication::activePopupWidget()) P->close();
    }

    // Right after a file was opened its window has the keyboard and F2 works without a click,
    // also when another window held the keyboard meanwhile (the analysis window that came and
    // went, the shell a second start handed the file over from).
    void shortcutsWorkRightAfterOpening()
    {
        TTempDir T;
        const QString F = CopyFixture(T, "kurbel_tabellen.skn");
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        QVERIFY(QTest::qWaitForWindowActive(&M));
        // Another window takes the activation first, so opening the file must bring the main
        // window back.
        QWidget Anderes;
        Anderes.show();
        QApplication::setActiveWindow(&Anderes);
        QVERIFY(QTest::qWaitForWindowActive(&Anderes));
        QVERIFY(M.OpenDocument(F));
        QTRY_COMPARE(QApplication::activeWindow(), &M);
        QWidget *Fokus = QApplication::focusWidget();
        QVERIFY(Fokus);
        // The focus is inside the current subwindow, or on it, so F2 reaches the window's shortcut
        // without a click.
        QVERIFY(M.MdiArea()->currentSubWindow()->isAncestorOf(Fokus) || Fokus == M.MdiArea()->currentSubWindow());
        QSignalSpy Speichern(M.Action(QStringLiteral("aFileSave")), &QAction::triggered);
        QTest::keyClick(Fokus, Qt::Key_F2);
        QCOMPARE(Speichern.count(), 1);
    }

    void previewOfAnEmptyReportShowsTheMessage()
    {
        TTempDir T;
        const QString leer = QString::fromStdString(T.File("leer.txt"));
        QFile f(leer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Checked with an empty file and with an empty name. The message ends with CRLF followed
        // by the name, which for the empty name leaves nothing after CRLF.
        for (const QString &name : {leer, QString()}) {
            QString text;
            AnswerMessage(&text);
            ShowTextanzeige(nullptr, name, QString());
            QCOMPARE(text, QStringLiteral("Folgende Datei kann nicht gelesen werden: \r\n") + name);
        }
    }

    // Without a document most tool-bar buttons are off, and they look it: faint, not as dark
    // as when they work.
    void disabledToolButtonsLookDisabled()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        int Aus = 0;
        for (int t = 0; t < 2; ++t)
            for (QAction *A : M.ToolBar(t)->actions()) {
                // Separators, buttons without a picture, and enabled buttons are skipped. A
                // disabled picture must cover less than a third of the normal one.
                if (A->isSeparator() || A->icon().isNull() || A->isEnabled()) continue;
                ++Aus;
                QVERIFY2(SymbolDeckung(A->icon(), QIcon::Disabled) < SymbolDeckung(A->icon(), QIcon::Normal) / 3,
                         qPrintable(A->objectName()));
            }
        // At least three disabled buttons were checked, so the loop did not pass with nothing to
        // compare.
        QVERIFY(Aus >= 3);
    }

    // Every tool-bar picture is as large as the bar's buttons show it, not a small picture in
    // the middle of a large button.
    void toolBarIconsFillTheBar()
    {
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        for (int t = 0; t < 2; ++t) {
            const int Seite = M.ToolBar(t)->iconSize().width();
            // Both tool bars show 32-pixel pictures; SymbolFuelltNicht returns an empty text when
            // a picture fills that size.
            QCOMPARE(Seite, 32);
            for (QAction *A : M.ToolBar(t)->actions()) {
                if (A->isSeparator()) continue;
                const QString Fehler = SymbolFuelltNicht(A->icon(), Seite);
                QVERIFY2(Fehler.isEmpty(), qPrintable(A->objectName() + QStringLiteral(": ") + Fehler));
            }
        }
    }

    // The preview's columns stand as printed: the same fixed-pitch font as the printout.
    void previewUsesThePrintFont()
    {
        TTempDir T;
        const QString name = QString::fromStdString(T.File("bericht.txt"));
        QFile f(name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("  GST    iiii\r\n  111    WWWW\r\n");
        f.close();
        TForm310 F(nullptr, name, QString());
        QVERIFY(F.Loaded());
        const QFont Font = F.TextBox()->font();
        QCOMPARE(Font.family(), TextPrintFont().family());
        QCOMPARE(Font.pointSize(), 10);
        const QFontMetrics M(Font);
        // "iiii" and "WWWW" having the same width proves a fixed-pitch font.
        QCOMPARE(M.horizontalAdvance(QStringLiteral("iiii")), M.horizontalAdvance(QStringLiteral("WWWW")));
    }

    // "Nein" with "Nicht wieder nachfragen" stores "Nein"; "Abbrechen" changes nothing; two
    // arguments or an automation start never ask.
    void fileTypeQuestion()
    {
        // -1 means the question was not asked, 0 means it was cancelled, and a positive value
        // means it was answered. "Abbrechen" stores nothing even with "Nicht wieder nachfragen"
        // checked. After "Nein" has been stored, the next call does not ask. The setting is put
        // back to "Ja" at the end for later tests.
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        SknPrefs().SetText("Global", "AskFileRegistration", "Ja");
        QCOMPARE(M.FileTypeQuestion({"a.skn", "b.skn"}), -1);
        QCOMPARE(M.FileTypeQuestion({"--automation"}), -1);
        OnNextModal([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Dateitypen registrieren"));
            C<QCheckBox>(W, "chkDoNotAsk")->setChecked(true);
            C<QPushButton>(W, "btnAbbrechen")->click();
        });
        QCOMPARE(M.FileTypeQuestion({}), 0);
        QCOMPARE(SknPrefs().GetText("Global", "AskFileRegistration"), std::string("Ja"));
        OnNextModal([](QWidget *W) {
            C<QCheckBox>(W, "chkDoNotAsk")->setChecked(true);
            C<QPushButton>(W, "btnNein")->click();
        });
        QVERIFY(M.FileTypeQuestion({"eine.skn"}) > 0);
        QCOMPARE(SknPrefs().GetText("Global", "AskFileRegistration"), std::string("Nein"));
        QCOMPARE(M.FileTypeQuestion({}), -1);
        SknPrefs().SetText("Global", "AskFileRegistration", "Ja");
    }

    void outputGroupDialog()
    {
        bool ok = false;
        int index = 0;
        // With one group the call reports ok and index 1; no dialog handler is set up for it.
        ShowAktDGBDialog(nullptr, ok, index, 1);
        QVERIFY(ok);
        QCOMPARE(index, 1);
        OnNextModal([](QWidget *W) {
            auto *s = C<QSpinBox>(W, "SpinEdit1");
            QCOMPARE(s->value(), 3);
            QCOMPARE(s->maximum(), 3);
            QTest::keyClick(s, Qt::Key_Minus);
            C<QPushButton>(W, "btnOK")->click();
        });
        // Index 7 with 3 groups: the spin box starts at 3, its maximum, and one Minus gives 2.
        index = 7;
        ShowAktDGBDialog(nullptr, ok, index, 3);
        QVERIFY(ok);
        QCOMPARE(index, 2);
    }

    void marginsAreRefusedOutsideTheirRange()
    {
        TDruckerEinstellenForm f;
        // Starting margins 5, 6, 7 and 8 for left, right, top and bottom. A rejected entry shows
        // the old value again: -5 and "abc" give back 5, and 70000 and 5000 give back 6. A top
        // margin of 12 is kept.
        f.SetMargins({5, 6, 7, 8});
        const struct {
            QLineEdit *Edit;
            const char *Text;
            const char *Shown;
        } faelle[] = {{C<QLineEdit>(&f, "edLinks"), "-5", "5"}, {C<QLineEdit>(&f, "edLinks"), "abc", "5"}, {C<QLineEdit>(&f, "edRechts"), "70000", "6"},
                      {C<QLineEdit>(&f, "edRechts"), "5000", "6"}, {C<QLineEdit>(&f, "edOben"), "12", "12"}};
        for (const auto &c : faelle) {
            c.Edit->setText(QString::fromLatin1(c.Text));
            // EditVerlassen gets 0 for left, 1 for right and 2 for every other edit, here the top
            // one.
            f.EditVerlassen(c.Edit == C<QLineEdit>(&f, "edLinks") ? 0 : c.Edit == C<QLineEdit>(&f, "edRechts") ? 1 : 2);
            QCOMPARE(c.Edit->text(), QString::fromLatin1(c.Shown));
        }
        QCOMPARE(f.Margins().Oben, int16_t(12));
        QVERIFY(!C<QLabel>(&f, "lblFormat")->text().isEmpty());
    }
};

// Runs the private slots in declaration order, and they share SknPrefs() and SelkanGlobals(), so
// what one test leaves in them reaches the next.
QTEST_MAIN(TestSelkanMainForm)
#include "tst_SelkanMainForm.moc"
