// F1 in the dialogs of the synthesis task and of the schematic opens the help page at the
// dialog's own topic; without a program for the page a message says so.
#include "selkan/AufgabeDialoge.h"
#include "selkan/Form_402.h"
#include "selkan/Form_403.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/SelkanHilfe.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/SchrankenDaten.h"
#include "shared/SknPreferences.h"
#include "shared/ui/SknAppStartUtils.h"
#include "support/ModalHelper.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

// Records every URL that QDesktopServices hands to it instead of opening it, so the test can check
// which page and fragment F1 asked for.
class TUrlFaenger : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Urls;
public slots:
    // Registered by name as the handler slot, so it must stay a slot taking a const QUrl
    // reference; each call appends one URL, and the test expects exactly one per F1 press.
    void Oeffnen(const QUrl &Url) { Urls.append(Url); }
};

using TDialogBauer = std::function<std::unique_ptr<QDialog>()>;
// The std::function column needs this registration, because QFETCH can only read registered
// metatypes.
Q_DECLARE_METATYPE(TDialogBauer)

class TestHilfeKontexte : public QObject {
    Q_OBJECT
    std::unique_ptr<TGetriebeDaten> FDoc;

private slots:
    void initTestCase()
    {
        // The help page beside the program, as the build puts it beside the programs.
        QVERIFY(QDir().mkpath(QFileInfo(HilfeDateiName()).path()));
        // QFile::copy does not overwrite an existing file, so without this removal a second run
        // would fail the copy check.
        QFile::remove(HilfeDateiName());
        QVERIFY(QFile::copy(QStringLiteral(BVK_TEST_DATA "/../../source/selkan/hilfe/selkanhilfe.html"), HilfeDateiName()));
        // The document lives for the whole test case because the Schema-Einstellungen row captures
        // this and dereferences FDoc only when the row's dialog is built.
        FDoc = GetriebeDatenNew();
        GetriebeDatenClear(*FDoc);
        QVERIFY(GetriebeDatenLaden(*FDoc, BVK_TEST_DATA "/skn/kurbel_tabellen.skn", true));
    }

    void F1OpensTheDialogsTopic_data()
    {
        QTest::addColumn<TDialogBauer>("Bauer");
        QTest::addColumn<QString>("Anker");
        QTest::newRow("Syntheseaufgabe") << TDialogBauer([] { return std::make_unique<TEingabeSynthAufgabeForm>(nullptr, 1); })
                                         << "syntheseaufgabe";
        QTest::newRow("Übertragungswinkel")
            << TDialogBauer([] { return std::make_unique<TEingabeMueMinForm>(nullptr, false, 30.0); }) << "uebertragungswinkel";
        QTest::newRow("Schranken") << TDialogBauer([] {
            TSchrankenDaten S;
            SchrankenDatenClear(S);
            S.Anzahl = 2;
            return std::make_unique<TEingabeSchrankenForm>(nullptr, S);
        }) << "schranken";
        QTest::newRow("Schema-Farben")
            << TDialogBauer([] { return std::make_unique<TSchemaColorsForm>(nullptr, SelkanGlobals().AktGrafikFarben); })
            << "schema-farben";
        QTest::newRow("Schema-Einstellungen")
            << TDialogBauer([this] { return std::make_unique<TSchemaPropertiesForm>(nullptr, *FDoc, SknPrefs()); })
            << "schema-einstellungen";
    }

    void F1OpensTheDialogsTopic()
    {
        QFETCH(TDialogBauer, Bauer);
        QFETCH(QString, Anker);
        TUrlFaenger Faenger;
        // The handler covers only the file scheme; the guard unsets it even when a check returns
        // early, so no later code sends URLs to this destroyed catcher.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &Faenger, "Oeffnen");
        auto Weg = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
        std::unique_ptr<QDialog> D = Bauer();
        D->show();
        QVERIFY(QTest::qWaitForWindowExposed(D.get()));
        // Sending F1 to the focused child, when there is one, lets the dialog receive it the way a
        // user's key press would.
        QTest::keyClick(D->focusWidget() ? D->focusWidget() : D.get(), Qt::Key_F1);
        QCOMPARE(Faenger.Urls.size(), 1);
        QCOMPARE(Faenger.Urls.first().fragment(), Anker);
        // Comparing absolute paths keeps the check independent of how the URL spells the path.
        QCOMPARE(QFileInfo(Faenger.Urls.first().toLocalFile()).absoluteFilePath(),
                 QFileInfo(HilfeDateiName()).absoluteFilePath());
        // The page has that topic.
        QFile Seite(HilfeDateiName());
        QVERIFY(Seite.open(QIODevice::ReadOnly));
        // The anchor must exist as an id attribute, e.g. Anker "schranken" requires id="schranken"
        // somewhere in the page.
        QVERIFY(QString::fromUtf8(Seite.readAll()).contains(QStringLiteral("id=\"%1\"").arg(Anker)));
    }

    // No program shows HTML pages: a message instead of silence.
    void NoBrowserShowsAMessage()
    {
        // The lookup reports no program for any file, so opening the help page has to fall back to
        // the message; the guard restores the default lookup afterwards.
        SetDocumentAppLookup([](const QString &) { return false; });
        auto Weg = qScopeGuard([] { SetDocumentAppLookup({}); });
        TEingabeMueMinForm D(nullptr, false, 30.0);
        D.show();
        QVERIFY(QTest::qWaitForWindowExposed(&D));
        QString Text;
        // Armed before F1 so the handler is in place when the message box opens; accepting it
        // closes the box and lets the test go on.
        OnNextModalOf<QMessageBox>([&](QMessageBox *M) {
            Text = M->text();
            M->accept();
        });
        QTest::keyClick(D.focusWidget() ? D.focusWidget() : static_cast<QWidget *>(&D), Qt::Key_F1);
        // Waits through the event loop, since the text may only arrive after the key click has
        // returned.
        QTRY_VERIFY(!Text.isEmpty());
        QCOMPARE(Text, KeinAnzeigeprogrammText(HilfeDateiName()));
    }
};

QTEST_MAIN(TestHilfeKontexte)
#include "tst_HilfeKontexte.moc"
