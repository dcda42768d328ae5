// On a private session bus: this process is the running selkanw; the built selkanw is started a
// second time from outside while a message box is up. Also the introspection of the document
// objects, which generic bus browsers need.
#include "selkan/SelkanAutomation.h"
#include "shared/SknPreferences.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/fmPrjCloseForm.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/shell/SelkanDocuments.h"
#include "shared/comautomation/BvkDBusNames.h"
#include "shared/comautomation/SingleInstance.h"
#include "support/BvkVertrag.h"
#include "support/ModalHelper.h"
#include "support/TempDir.h"
#include "support/ZweiterStart.h"

#include <QDBusConnection>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QtTest>

#include <filesystem>
#include <memory>

namespace {

QString Kopie(const TTempDir &T, const char *Name)
{
    const std::string Ziel = T.File(Name);
    std::filesystem::copy_file(std::string(BVK_TEST_DATA "/skn/") + Name, Ziel);
    return QString::fromStdString(Ziel);
}

QString Selkanw() { return QStringLiteral(BVK_PROGRAM_DIR "/selkanw"); }

} // namespace

class TestDBusZweiterStart : public QObject {
    Q_OBJECT
    std::unique_ptr<QObject> FApplication;
    std::unique_ptr<TSingleInstance> FInstance;

    // This process becomes the running selkanw (again, after a case that ended it).
    void Beanspruchen()
    {
        FInstance.reset();
        FApplication = std::make_unique<QObject>();
        FInstance = std::make_unique<TSingleInstance>(QString::fromLatin1(BvkDBus::SelkanwService));
        QVERIFY(FInstance->Claim(FApplication.get(), {}));
        QVERIFY(FInstance->OwnsName());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        Beanspruchen();
    }

    // "selkanw kaputt.skn" while a document is open: the running instance shows one load error,
    // the second start has ended before the user answers it, and a further start with a good
    // file ends as quickly although the box is still up. The open document stays.
    void secondStartEndsWhileTheRunningOneShowsABox()
    {
        TTempDir T;
        const QString A = Kopie(T, "kurbel_tabellen.skn");
        const QString B = Kopie(T, "kurbel_polynom.skn");
        const QString Kaputt = QString::fromStdString(T.File("kaputt.skn"));
        {
            QFile F(Kaputt);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write("Dies ist kein Getriebe.\r\n");
        }
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        int Uebergaben = 0;
        connect(FInstance.get(), &TSingleInstance::CommandLineReceived, &M, &TSelkanMainForm::CommandLineReceived);
        // Connected after the window's slot: runs when the window has finished a hand-over.
        connect(FInstance.get(), &TSingleInstance::CommandLineReceived, &M, [&Uebergaben] { ++Uebergaben; });
        M.show();
        QVERIFY(M.OpenDocument(A));
        QPointer<TSknDocForm> Erstes = M.ActDocForm();
        QVERIFY(Erstes);

        const TStartsWaehrendBox R = StartsWaehrendBox(Selkanw(), Kaputt, B, [&Uebergaben] { return Uebergaben == 2; });
        StartsWaehrendBoxPruefen(R);
        if (QTest::currentTestFailed()) return;
        // The broken file is not open; the document open before is untouched, the good file opened.
        QCOMPARE(M.SelkanDocuments().Count(), 2);
        QVERIFY(Erstes);
        QCOMPARE(Erstes->windowTitle(), QStringLiteral("kurbel_tabellen.skn"));
        QStringList Titel;
        for (int i = 0; i < M.SelkanDocuments().Count(); ++i)
            Titel << M.DocFormOf(M.SelkanDocuments().Items(i)->Dokument())->windowTitle();
        Titel.sort();
        QCOMPARE(Titel, (QStringList{"kurbel_polynom.skn", "kurbel_tabellen.skn"}));
        disconnect(FInstance.get(), nullptr, &M, nullptr);
    }

    // Later starts while a modal window is up (a question here) end at once, but their files
    // open only once the window is gone, never beneath it; the same file under a link to it
    // opens once.
    void handedOverFilesWaitForTheModalWindow()
    {
        TTempDir T;
        const QString B = Kopie(T, "kurbel_polynom.skn");
        const QString Verweis = QString::fromStdString(T.File("verweis.skn"));
        std::filesystem::create_symlink(B.toStdString(), Verweis.toStdString());
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        connect(FInstance.get(), &TSingleInstance::CommandLineReceived, &M, &TSelkanMainForm::CommandLineReceived);
        M.show();
        QMessageBox Frage(QMessageBox::Question, QStringLiteral("SELKAN"), QStringLiteral("Weiter?"),
                          QMessageBox::Yes | QMessageBox::No, &M);
        Frage.setWindowModality(Qt::ApplicationModal);
        Frage.show();
        QCOMPARE(QApplication::activeModalWidget(), &Frage);
        {
            TZweiterStart Zweiter(Selkanw(), {B}), Dritter(Selkanw(), {Verweis});
            // Each ends after the running one has taken its command line; meanwhile this loop runs.
            QVERIFY(Zweiter.Beendet(20000));
            QVERIFY(Dritter.Beendet(20000));
            QCOMPARE(Zweiter.Prozess().exitCode(), 0);
            QCOMPARE(Dritter.Prozess().exitCode(), 0);
        }
        QCoreApplication::processEvents();
        QCOMPARE(M.SelkanDocuments().Count(), 0);
        QVERIFY(Frage.isVisible());
        Frage.accept();
        QTRY_COMPARE(M.SelkanDocuments().Count(), 1);
        // Whichever start came first named it.
        QVERIFY(QStringList({"kurbel_polynom.skn", "verweis.skn"}).contains(M.ActDocForm()->windowTitle()));
        disconnect(FInstance.get(), nullptr, &M, nullptr);
    }

    // "selkanw b.skn" while "Beenden" asks about a modified document: after "Abbruch" the file
    // opens here; after a confirmed close it does not open in the closed window (a hidden program
    // would keep the name), and the ending program hands it to a new start of itself as soon as
    // the close is confirmed.
    void fileHandedOverDuringTheQuitQuestion_data()
    {
        QTest::addColumn<QString>("Antwort");
        QTest::addColumn<bool>("Beendet");
        QTest::newRow("Abbruch") << "btnAbbruch" << false;
        QTest::newRow("Nicht speichern") << "rbNichtSpeichern" << true;
        QTest::newRow("Datei speichern") << "rbSpeichern" << true;
    }
    void fileHandedOverDuringTheQuitQuestion()
    {
        QFETCH(QString, Antwort);
        QFETCH(bool, Beendet);
        TTempDir T;
        const QString A = Kopie(T, "kurbel_tabellen.skn");
        const QString B = Kopie(T, "kurbel_polynom.skn");
        const TNachfolger Nachfolger(QString::fromStdString(T.Path.string()));
        FInstance->SetProgram(Nachfolger.Programm());
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        // As the program's start wires them.
        connect(FInstance.get(), &TSingleInstance::CommandLineReceived, &M, &TSelkanMainForm::CommandLineReceived);
        connect(&M, &TSelkanMainForm::EndingChanged, FInstance.get(), &TSingleInstance::SetEnding);
        connect(&M, &TSelkanMainForm::CloseConfirmed, FInstance.get(), &TSingleInstance::PassOn);
        M.show();
        QVERIFY(M.OpenDocument(A));
        M.ActDocForm()->Dokument().SetGeaendert();

        int Zweiter = -1;
        OnNextModalOf<TPrjCloseForm>([&Zweiter, B, Antwort](TPrjCloseForm *F) {
            Zweiter = StartWaehrendFrage(F, Selkanw(), B, Antwort, QStringLiteral("btnOK"));
        });
        QCOMPARE(M.close(), Beendet);
        QCOMPARE(Zweiter, 0); // handed over and ended during the question
        if (!Beendet) {
            QTRY_COMPARE(M.SelkanDocuments().Count(), 2);
            QVERIFY(M.isVisible());
            QCOMPARE(M.ActDocForm()->windowTitle(), QStringLiteral("kurbel_polynom.skn"));
            disconnect(FInstance.get(), nullptr, &M, nullptr);
            return;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!M.isVisible());
        QCOMPARE(M.SelkanDocuments().Count(), 0);
        // Passed on by the confirmed close itself, before the program's end.
        QVERIFY(!FInstance->OwnsName());
        QTRY_COMPARE_WITH_TIMEOUT(Nachfolger.Aufruf(), B + QLatin1Char('\n'), 20000);
        disconnect(FInstance.get(), nullptr, &M, nullptr);
        Beanspruchen();
    }

    // /Documents and every /Documents/<id> describe themselves as the shared description says;
    // /Documents lists the open documents as its children.
    void documentObjectsAnswerIntrospect()
    {
        TTempDir T;
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.show();
        TSelkanAutomation Auto(M, QDBusConnection::sessionBus());
        QVERIFY(Auto.Export());
        QVERIFY(M.OpenDocument(Kopie(T, "kurbel_tabellen.skn")));
        const QString Pfad = Auto.DocumentPath(M.SelkanDocuments().Items(0));
        const QString Id = Pfad.mid(int(qstrlen(BvkDBus::DocumentPathPrefix)));

        const QString Name = QStringLiteral("browser");
        QDBusConnection Browser = QDBusConnection::connectToBus(QDBusConnection::SessionBus, Name);
        const QString Service = QString::fromLatin1(BvkDBus::SelkanwService);
        const QString Liste = Introspektion(Browser, Service, QString::fromLatin1(BvkDBus::DocumentsPath));
        const QString Dokument = Introspektion(Browser, Service, Pfad);
        const QString Fremd = Introspektion(Browser, Service, QStringLiteral("/Documents/999999"));
        QDBusConnection::disconnectFromBus(Name);

        const QString Xml = VertragsBeschreibung();
        for (const auto &[Live, Interface] : {std::pair{Liste, BvkDBus::ISelkanDocuments},
                                              std::pair{Dokument, BvkDBus::ISelkanDocument}}) {
            // The names of the two interfaces share their start: compare whole names.
            const QString Name = QString::fromLatin1(Interface) + QLatin1Char('.');
            const QStringList Soll = VertragsMitglieder(Xml, QString::fromLatin1(Interface)).filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(Name)));
            QVERIFY(!Soll.isEmpty());
            QCOMPARE(VertragsMitglieder(Live, QStringLiteral("org.bvk.")), Soll);
            QVERIFY(Live.contains(QStringLiteral("org.freedesktop.DBus.Introspectable")));
        }
        QVERIFY2(Liste.contains(QStringLiteral("<node name=\"%1\"/>").arg(Id)), qPrintable(Liste));
        // A path without a document answers too, with nothing of ours.
        QVERIFY(Fremd.contains(QStringLiteral("<node")));
        QVERIFY(!Fremd.contains(QStringLiteral("org.bvk.")));
    }
};

QTEST_MAIN(TestDBusZweiterStart)
#include "tst_DBusZweiterStart.moc"
