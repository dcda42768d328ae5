// The schematic settings and colours dialogs driven through the schematic window, and the film
// export into a temporary folder: frames, list file, GIF read back, the video tool's call.
#include "selkan/FarbBox.h"
#include "selkan/Form_402.h"
#include "selkan/Form_403.h"
#include "selkan/SchemaAnbindung.h"
#include "selkan/SchemaFilm.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/fmSchemaForm.h"
#include "selkan/schema/SchemaTestHilfe.h"
#include "shared/IdleJob.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/graphics/GraBoxWC.h"
#include "shared/ui/ChkScBox.h"
#include "shared/ui/FltEdit.h"
#include "support/Bildschirmfoto.h"
#include "support/GifLesen.h"
#include "support/ModalHelper.h"
#include "ui_Form_403.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cstring>
#include <deque>

using namespace schematest;

namespace {

// Section name under which every preference this file sets or checks is stored in SknPrefs.
constexpr const char *GO = "GraphicOptions";

// One answer to a modal window: which one, and what to do with it.
struct TSchritt {
    // Decides whether a modal window is the one this step answers; a window it rejects is left for
    // other handlers.
    std::function<bool(QWidget *)> Passt;
    // Answers the matched window, for example by choosing a file or clicking a button.
    std::function<void(QWidget *)> Tun;
};

// Answers the modal windows one after the other; Offen counts the answers still waiting.
void Nacheinander(std::shared_ptr<std::deque<TSchritt>> Schritte)
{
    // An empty queue ends the chain, so no handler stays armed after the last expected window.
    if (Schritte->empty()) return;
    // Copied by value because the handler pops the front element, which would otherwise destroy
    // the step it is still running.
    TSchritt s = Schritte->front();
    // The shared queue is captured so it lives as long as the pending handler. The next step is
    // armed before Tun answers this window, so a window the code opens as soon as this one closes
    // already finds a handler.
    OnNextModalIf(s.Passt, [Schritte, s](QWidget *W) {
        Schritte->pop_front();
        Nacheinander(Schritte);
        s.Tun(W);
    });
}

// Builds a step for a QFileDialog recognised by its exact title; an empty path cancels it, any
// other path is selected and accepted.
TSchritt Datei(const QString &Titel, const QString &Pfad)
{
    return {[Titel](QWidget *W) { return qobject_cast<QFileDialog *>(W) && W->windowTitle() == Titel; },
            [Pfad](QWidget *W) {
                auto *d = qobject_cast<QFileDialog *>(W);
                if (Pfad.isEmpty()) {
                    // An empty path stands for the user cancelling the file dialog.
                    d->reject();
                    return;
                }
                d->selectFile(Pfad);
                static_cast<QDialog *>(d)->accept();
            }};
}

// Builds a step for a QMessageBox recognised by its exact text. It clicks the button whose text
// equals Knopf, including its mnemonic ampersand (e.g. "&Nein"), and records the text in Gesehen
// when a list is given.
TSchritt Frage(const QString &Text, const QString &Knopf, QStringList *Gesehen = nullptr)
{
    return {[Text](QWidget *W) { return qobject_cast<QMessageBox *>(W) && static_cast<QMessageBox *>(W)->text() == Text; },
            [Knopf, Gesehen](QWidget *W) {
                auto *b = qobject_cast<QMessageBox *>(W);
                // Recorded before any button is pressed, so the list counts every question that
                // appeared, whichever answer follows.
                if (Gesehen) *Gesehen << b->text();
                for (QAbstractButton *k : b->buttons())
                    if (k->text() == Knopf) {
                        k->click();
                        return;
                    }
                // No button carries the wanted text: the box is rejected rather than left open,
                // which would block the test.
                b->reject();
            }};
}

// Writes a shell script with its interpreter line and makes it executable, so the movie bar can
// run it as its video tool.
void Skript(const QString &Pfad, const QString &Text)
{
    QVERIFY(SaveFileAtomic(Pfad.toStdString(), "#!/bin/sh\n" + Text.toStdString()));
    ::chmod(Pfad.toLocal8Bit().constData(), 0755);
}

// Reads a text file line by line into a QStringList, so list and argument files can be compared
// with QCOMPARE.
QStringList Zeilen(const QString &Datei)
{
    std::vector<std::string> z;
    ReadTextLines(Datei.toStdString(), z);
    QStringList l;
    for (const std::string &s : z) l << QString::fromStdString(s);
    return l;
}

} // namespace

class TestSchemaEinstellungen : public QObject {
    Q_OBJECT
    QTemporaryDir FTemp;
    // Job scheduler handed to every schematic window this test creates.
    TThreadMaster FMaster;

    // Creates a schematic window that uses the global preferences and colours, hooks the options
    // and colours dialogs to it, and shows it. The document is bound only after the window has
    // been exposed.
    std::unique_ptr<TSchemaForm> Fenster(TGetriebeDaten &D)
    {
        auto f = std::make_unique<TSchemaForm>(nullptr, SknPrefs(), SelkanGlobals().AktGrafikFarben, &FMaster);
        f->OnShowOptions = [](TSchemaForm &F) { return SchemaEinstellungenZeigen(F, SknPrefs(), SelkanGlobals()); };
        f->OnShowColors = [](TSchemaForm &F) { return SchemaFarbenZeigen(F, SelkanGlobals()); };
        f->SetProjektText(QStringLiteral("viergelenk.skn"));
        f->resize(700, 420);
        f->show();
        // Returning null lets each caller fail through QVERIFY(F) instead of working with a window
        // that never appeared.
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        f->SetDocument(&D);
        return f;
    }

private slots:
    // The colours and options are process-wide globals shared by every test here, so they start
    // from their defaults.
    void initTestCase()
    {
        QVERIFY(FTemp.isValid());
        GrafikFarbenDefault(SelkanGlobals().AktGrafikFarben);
        GrafikOptionenDefault(SelkanGlobals().AktGrafikOptionen);
    }

    void settingsOkWritesDocumentAndStore()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D && D->AnalyseGueltig);
        // Clears every display flag for rows 1 to 6 and all groups, so only the flags set below
        // influence the dialog.
        for (int t = 1; t <= 6; ++t)
            for (int j = 0; j <= MaxDGB; ++j) D->Optionen.Anzeige[t][j] = 0;
        D->Optionen.Anzeige[4][1] = 1;  // acceleration vector of K(3): switched off below
        D->Optionen.GrafikOptionen[4] = true;
        auto F = Fenster(*D);
        QVERIFY(F);
        // Set beforehand so the test can watch the "path points" option clear it.
        SknPrefs().SetBoolean(GO, "HideLinesBetweenPoints", true);
        bool gesehen = false;
        int strukturpole = 0, pole = 0;
        QString bild;
        // Runs while the dialog opened by aShowOptions is modal. The counters and flags are read
        // after trigger() returns.
        OnNextModalOf<TSchemaPropertiesForm>([&](TSchemaPropertiesForm *d) {
            gesehen = true;
            Ui::TSchemaPropertiesForm &u = d->Form();
            QCOMPARE(d->windowTitle(), QStringLiteral("Getriebeschema - Einstellungen"));
            QStringList seiten;
            for (int i = 0; i < u.TabSet1->count(); ++i) seiten << u.TabSet1->tabText(i);
            QCOMPARE(seiten, (QStringList{"Grafik", "Maßstäbe", "Optionen", "Momentanpole", "Koordinatensystem", "Ebenenlagen"}));
            // Grafik: the first point with a drawing is preselected (K of the only group).
            QCOMPARE(u.cbbSteuerPunkt->currentText(), QStringLiteral("K(3) am 1. DGB"));
            QVERIFY(u.chkBeschlVektor->isChecked());
            u.chkBeschlVektor->setChecked(false);
            // From here on the vector, path and plane checkboxes refer to S(4), not K(3).
            u.cbbSteuerPunkt->setCurrentIndex(u.cbbSteuerPunkt->findText(QStringLiteral("S(4) am 1. DGB")));
            u.chkGeschwVektor->setChecked(true);
            u.chkBahnkurve->setChecked(true);
            // Maßstäbe.
            u.edtGeschwMassstab->SetText(QStringLiteral("0,05"));
            u.edtKraftMassstab->SetText(QStringLiteral("2.5"));
            // Optionen: unchecking the path points also unchecks and disables the hidden lines.
            QVERIFY(u.chkHideLinesBetweenPoints->isChecked());
            u.chkOption4->setChecked(false);
            QVERIFY(!u.chkHideLinesBetweenPoints->isChecked());
            QVERIFY(!u.chkHideLinesBetweenPoints->isEnabled());
            u.chkShowMultipleGST->setChecked(true);
            // Momentanpole.
            u.TabSet1->setCurrentIndex(3);
            // After the structure-pole preset, exactly the entries labelled as structure poles
            // start with '*'.
            u.btnStrukturpole->click();
            for (const QString &e : u.chsPole->Items()) {
                ++pole;
                if (e.contains(QStringLiteral(" (Strukturpol)"))) {
                    ++strukturpole;
                    QVERIFY(e.startsWith('*'));
                } else {
                    QVERIFY(!e.startsWith('*'));
                }
            }
            u.btnKeinePole->click();
            // Box indices are 1-based while indexOf is 0-based, hence +1. A missing "13" gives -1
            // + 1 = 0 and fails the check below.
            const int i13 = static_cast<int>(u.chsPole->Items().indexOf(QStringLiteral("13"))) + 1;
            QVERIFY(i13 > 0);
            u.chsPole->Box(i13)->click();
            // Switching on the pole paths also checks option 7.
            u.chkPolbahnen->setChecked(true);
            QVERIFY(u.chkOption7->isChecked());
            // Koordinatensystem.
            u.rbKoord3->setChecked(true);
            // Ebenenlagen: the list follows the point of page "Grafik".
            u.btnUmblaettern->click();
            u.btnUmblaettern->click();
            QCOMPARE(u.TabSet1->currentIndex(), 5);
            QCOMPARE(u.cbbSteuerPunktEbene->currentText(), QStringLiteral("S(4) am 1. DGB"));
            // The length field is enabled only while plane positions are shown.
            QVERIFY(!u.edtEbenenLaenge->isEnabled());
            u.chkEbenenlagenAnzeigen->setChecked(true);
            QVERIFY(u.edtEbenenLaenge->isEnabled());
            u.chkEbenenlagenBezeichnen->setChecked(true);
            u.edtEbenenLaenge->SetText(QStringLiteral("33"));
            // Only with the environment variable set: a picture of page 0 is saved, then the
            // dialog returns to page 5 so the rest of the test is unchanged.
            if (qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")) {
                u.TabSet1->setCurrentIndex(0);
                QVERIFY(SaveSettled(*d, QStringLiteral("selkanw-einstellungen.png"), FTemp.path()));
                u.TabSet1->setCurrentIndex(5);
            }
            u.btnOk->click();
        });
        F->Action("aShowOptions")->trigger();
        QVERIFY(gesehen);
        QVERIFY(strukturpole > 0 && strukturpole < pole);
        // Four links form 4·3/2 = 6 pole pairs.
        QCOMPARE(pole, 6);  // four links
        const TAnalyseOptionen &o = D->Optionen;
        QCOMPARE(int(o.Anzeige[4][1]), 0);
        QCOMPARE(int(o.Anzeige[3][1]), 2);        // velocity vector of S(4)
        // Only bit 2 of row 1 is checked; other bits of that row may be set as well.
        QCOMPARE(int(o.Anzeige[1][1] & 2), 2);    // path of S(4)
        QCOMPARE(int(o.Anzeige[2][1]), 2);        // plane positions of S(4)
        QCOMPARE(o.GeschwMassstab, 0.05);
        QCOMPARE(o.KraftMassstab, 2.5);
        QVERIFY(!o.GrafikOptionen[4]);
        QVERIFY(o.GrafikOptionen[7]);
        QVERIFY(!SelkanGlobals().AktGrafikOptionen.Option[4]);
        QVERIFY(SelkanGlobals().AktGrafikOptionen.Option[7]);
        // Only the pair 1-3 is selected, matching the single box clicked after "none".
        for (int p = 1; p <= MaxPolPaare; ++p) QCOMPARE(o.PolAuswahl[p] != 0, p == PolPaarIndex(1, 3));
        // Radio button 3 sets coordinate mode 3 in the document and the axis mode of the open
        // window.
        QCOMPARE(int(o.KoordinatenModus), 3);
        QCOMPARE(F->AxisMode(), 3);
        QVERIFY(SknPrefs().GetBoolean(GO, "ShowMultipleGST"));
        QVERIFY(!SknPrefs().GetBoolean(GO, "HideLinesBetweenPoints", true));
        QVERIFY(SknPrefs().GetBoolean(GO, "PlaneShowNumbers_1_1"));
        QCOMPARE(SknPrefs().GetDouble(GO, "PlaneLength_1_1"), 33.0);
        QVERIFY(SknPrefs().FindItem(GO, "PlaneLength_1_1")->NotStored);
        QVERIFY(SknPrefs().FindItem(GO, "SelectedSteuerpunkt")->NotStored);
        // Reset so later tests do not inherit the multiple-positions option.
        SknPrefs().SetBoolean(GO, "ShowMultipleGST", false);

        // Again: the last page and point come back; Abbruch keeps the document, the plane
        // items keep what was written meanwhile.
        const TAnalyseOptionen vorher = D->Optionen;
        gesehen = false;
        OnNextModalOf<TSchemaPropertiesForm>([&](TSchemaPropertiesForm *d) {
            gesehen = true;
            Ui::TSchemaPropertiesForm &u = d->Form();
            // The dialog reopens on page 5 with S(4), where the previous OK left it.
            QCOMPARE(u.TabSet1->currentIndex(), 5);
            QCOMPARE(u.cbbSteuerPunkt->currentText(), QStringLiteral("S(4) am 1. DGB"));
            QCOMPARE(u.edtEbenenLaenge->Value(), 33.0);
            u.edtEbenenLaenge->SetText(QStringLiteral("12"));
            u.chkOption1->setChecked(!u.chkOption1->isChecked());
            u.btnKeinePole->click();
            u.chkGeschwVektor->setChecked(false);
            u.btnAbbruch->click();
        });
        F->Action("aShowOptions")->trigger();
        QVERIFY(gesehen);
        // memcmp compares the whole display array byte by byte.
        QCOMPARE(std::memcmp(&D->Optionen.Anzeige, &vorher.Anzeige, sizeof vorher.Anzeige), 0);
        QCOMPARE(D->Optionen.GrafikOptionen[1], vorher.GrafikOptionen[1]);
        // The "no poles" click is discarded by Abbruch: pair 1-3 stays selected.
        QCOMPARE(D->Optionen.PolAuswahl[PolPaarIndex(1, 3)], uint8_t(1));
        QCOMPARE(SknPrefs().GetDouble(GO, "PlaneLength_1_1"), 12.0);
    }

    void coloursStandardAndRedrawEveryWindow()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        auto A = Fenster(*D);
        // Two windows on one document: the colours dialog of one must redraw both.
        auto B = Fenster(*D);
        QVERIFY(A && B);
        TGrafikFarben &g = SelkanGlobals().AktGrafikFarben;
        // Colour 3 gets a non-default value so that "Standard" visibly changes it.
        g.Farbe[3] = 0x123456;
        // The pictures as drawn with the odd coupler colour: repainting an old drawing keeps them.
        auto bild = [](TSchemaForm &F) {
            // Painted before the copy so the bitmap reflects the colours currently in use.
            F.SchemeBox()->PaintBox()->PaintNow();
            return F.SchemeBox()->PaintBox()->Bitmap().copy();
        };
        A->RedrawScheme();
        B->RedrawScheme();
        const QImage a0 = bild(*A), b0 = bild(*B);
        bool gesehen = false;
        OnNextModalOf<TSchemaColorsForm>([&](TSchemaColorsForm *d) {
            gesehen = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Getriebeschema - Farben"));
            QCOMPARE(d->ColorBox(3)->Selected(), 0x123456);
            d->findChild<QPushButton *>(QStringLiteral("btnStandard"))->click();
            // Every colour box shows its default value after "Standard".
            for (int i = 1; i <= GrafikFarbenAnzahl; ++i) QCOMPARE(d->ColorBox(i)->Selected(), GrafikFarbeVorgabe(i));
            TColorBox *b = d->ColorBox(18);
            const int gelb = b->findText(QStringLiteral("Gelb"));
            b->setCurrentIndex(gelb);
            // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to
            // make the dialog react as it would to a user's choice.
            emit b->activated(gelb);
            d->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        A->Action("aShowColors")->trigger();
        QVERIFY(gesehen);
        QCOMPARE(g.Farbe[3], GrafikFarbeVorgabe(3));
        QCOMPARE(g.Farbe[18], 0x00FFFF);
        QVERIFY(g.Geaendert);
        // Both windows were repainted, not only the one that opened the dialog.
        QVERIFY(bild(*A) != a0);
        QVERIFY(bild(*B) != b0);

        OnNextModalOf<TSchemaColorsForm>([](TSchemaColorsForm *d) {
            d->ColorBox(1)->SetSelected(0x0000FF);
            d->findChild<QPushButton *>(QStringLiteral("btnAbbruch"))->click();
        });
        B->Action("aShowColors")->trigger();
        // Abbruch drops the change to colour 1, which keeps the default set by "Standard".
        QCOMPARE(g.Farbe[1], GrafikFarbeVorgabe(1));
        // Restores the global colours for the tests that follow.
        GrafikFarbenDefault(g);
    }

    void filmFramesListGifAndVideoCall()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        // With option 1 off the GIF loops (10000 loops below); with it on, later in this test, it
        // plays once.
        D->Optionen.GrafikOptionen[1] = false;
        auto F = Fenster(*D);
        QVERIFY(F);
        QVERIFY(!F->MovieBar()->isVisible());
        F->Action("aShowMovieBar")->trigger();
        QVERIFY(F->MovieBar()->isVisible());
        TMovieToolBar &m = *F->MovieBar();
        // Bar defaults: 2 seconds of film and a height of 250.
        QCOMPARE(m.MovieTime()->value(), 2);
        QCOMPARE(m.Height()->value(), 250);

        // A missing folder: the message and nothing else.
        const QString fehlt = FTemp.filePath(QStringLiteral("gibt-es-nicht"));
        // The trailing slash names a folder that does not exist.
        m.MovieFileName()->setText(fehlt + QLatin1Char('/'));
        QStringList gesehen;
        auto s0 = std::make_shared<std::deque<TSchritt>>();
        s0->push_back(Frage(QStringLiteral("Das Verzeichnis ") + fehlt + QStringLiteral(" existiert nicht."), QStringLiteral("OK"), &gesehen));
        Nacheinander(s0);
        // CreateMovie fails, and the one message is the only window shown.
        QVERIFY(!m.CreateMovie());
        QCOMPARE(gesehen.size(), 1);

        const QString ordner = FTemp.filePath(QStringLiteral("Film"));
        QVERIFY(QDir().mkpath(ordner));
        m.MovieFileName()->setText(ordner);
        const QString args = FTemp.filePath(QStringLiteral("args.txt"));
        m.Img2AviProgram = FTemp.filePath(QStringLiteral("img2avi-gut"));
        // The fake tool writes each argument on its own line into args.txt, and writes "avi" into
        // its third argument, which is the video path.
        Skript(m.Img2AviProgram, QStringLiteral("for a; do echo \"$a\"; done > '%1'\necho avi > \"$3\"\n").arg(args));
        const QString alt = ordner + QStringLiteral("/viergelenk.gif");
        // An existing GIF makes the save dialog ask whether to overwrite. Answering "&Nein" brings
        // the dialog back, and neu.gif is chosen instead.
        QVERIFY(SaveFileAtomic(alt.toStdString(), "alt"));
        const QString gif = ordner + QStringLiteral("/neu.gif"), avi = ordner + QStringLiteral("/film.avi");
        gesehen.clear();
        auto s = std::make_shared<std::deque<TSchritt>>();
        s->push_back(Datei(QStringLiteral("Animiertes Gif speichern"), alt));
        s->push_back(Frage(QStringLiteral("Soll die vorhandene Datei überschrieben werden?"), QStringLiteral("&Nein"), &gesehen));
        s->push_back(Datei(QStringLiteral("Animiertes Gif speichern"), gif));
        s->push_back(Datei(QStringLiteral("Video-Datei speichern"), avi));
        s->push_back(Frage(QStringLiteral("Erstellte GIF-Datei anzeigen?"), QStringLiteral("&Nein"), &gesehen));
        s->push_back(Frage(QStringLiteral("Erstellte AVI-Datei anzeigen?"), QStringLiteral("&Nein"), &gesehen));
        Nacheinander(s);
        QVERIFY(m.CreateMovie());
        // Every queued step was used, so every expected window appeared in this order.
        QVERIFY(s->empty());
        // Three questions: overwrite, show GIF, show AVI.
        QCOMPARE(gesehen.size(), 3);

        // Twelve frames from the current position on, and their list.
        const QString unter = ordner + QStringLiteral("/viergelenk");
        // Frames go into a subfolder named after the project, with a list file naming them.
        const QStringList liste = Zeilen(unter + QStringLiteral("/liste_viergelenk.txt"));
        QCOMPARE(liste.size(), 12);
        for (int k = 1; k <= 12; ++k) {
            // Frames are numbered 1 to 12 as .bmp files, each the size of the schematic paint box.
            QCOMPARE(liste[k - 1], unter + QStringLiteral("/%1.bmp").arg(k));
            QImage b(liste[k - 1]);
            QVERIFY(!b.isNull());
            QCOMPARE(b.size(), F->SchemeBox()->PaintBox()->size());
        }
        // The frames stepped the window through all twelve positions, so it stops at 12.
        QCOMPARE(F->Position(), 12);
        std::string altInhalt;
        QVERIFY(ReadFileBytes(alt.toStdString(), altInhalt));
        // Declining to overwrite left the old file byte for byte.
        QCOMPARE(altInhalt, std::string("alt"));
        const TGifGelesen g = GifLesen(gif.toStdString());
        QVERIFY(g.Ok);
        QCOMPARE(int(g.Bilder.size()), 12);
        QCOMPARE(g.Schleifen, 10000);
        // GIF delays count hundredths of a second, so 166 ms is stored as 16.
        for (int v : g.Verzoegerung) QCOMPARE(v, 16);  // 2000 ms / 12 = 166 ms
        QCOMPARE(g.Breite, F->SchemeBox()->PaintBox()->width());
        // The tool's exact command line, one argument per line as the script wrote them.
        QCOMPARE(Zeilen(args), (QStringList{"-list", unter + QStringLiteral("/liste_viergelenk.txt"), avi, "-f", "7", "-c", "select"}));

        // Scaled frames beside the diagram, played once; the tool fails: the message, no question.
        D->Optionen.GrafikOptionen[1] = true;
        // With the diagram visible, each frame holds the schematic and the diagram side by side.
        F->SetDiagramIsVisible(true);
        m.Resize()->setChecked(true);
        m.Height()->setValue(100);
        m.Img2AviProgram = FTemp.filePath(QStringLiteral("img2avi-fehler"));
        // A tool that exits with status 1, so the failure message appears.
        Skript(m.Img2AviProgram, QStringLiteral("exit 1\n"));
        // Removes the first run's AVI, so the check at the end proves the failing tool left none.
        QFile::remove(avi);
        gesehen.clear();
        const QString gif2 = ordner + QStringLiteral("/einmal.gif");
        auto t = std::make_shared<std::deque<TSchritt>>();
        t->push_back(Datei(QStringLiteral("Animiertes Gif speichern"), gif2));
        t->push_back(Datei(QStringLiteral("Video-Datei speichern"), avi));
        t->push_back(Frage(QStringLiteral("Die Video-Datei konnte nicht erstellt werden."), QStringLiteral("OK"), &gesehen));
        t->push_back(Frage(QStringLiteral("Erstellte GIF-Datei anzeigen?"), QStringLiteral("&Nein"), &gesehen));
        Nacheinander(t);
        QVERIFY(m.CreateMovie());
        QVERIFY(t->empty());
        // Two windows: the failure message and the GIF question; no AVI question follows a failed
        // tool.
        QCOMPARE(gesehen.size(), 2);
        const TGifGelesen e = GifLesen(gif2.toStdString());
        QVERIFY(e.Ok);
        QCOMPARE(e.Schleifen, 1);
        QCOMPARE(e.Hoehe, 100);
        const int gesamt = F->SchemeBox()->PaintBox()->width() + 10 + F->DiagramBox()->PaintBox()->width();
        // The frame width is scaled with the height. Example: 500 + 10 + 400 = 910 pixels at a
        // scheme height of 300 gives 910·100/300 = 303.3, rounded to 303.
        QCOMPARE(e.Breite, static_cast<int>(std::lround(gesamt * 100.0 / F->SchemeBox()->PaintBox()->height())));
        QVERIFY(!QFile::exists(avi));
        F->SetDiagramIsVisible(false);
    }

    void filmThroughTheRealVideoTool()
    {
        // Skipped where ffmpeg is not found on the PATH.
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is not installed");
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        D->Optionen.GrafikOptionen[1] = false;
        D->Optionen.Anzeige[1][1] = 1;  // the coupler curve of K(3)
        auto F = Fenster(*D);
        QVERIFY(F);
        if (qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")) {
            F->resize(600, 440);
            QCoreApplication::processEvents();
            F->SchemeBox()->PaintBox()->SetZoomFactor(0.6);
        }
        TMovieToolBar &m = *F->MovieBar();
        // The real conversion program from the build's program directory.
        m.Img2AviProgram = QStringLiteral(BVK_PROGRAM_DIR "/img2avi");
        m.MovieFileName()->setText(FTemp.path());
        m.Resize()->setChecked(true);
        m.Height()->setValue(250);
        const QString gif = FTemp.filePath(QStringLiteral("echt.gif")), avi = FTemp.filePath(QStringLiteral("echt.avi"));
        auto s = std::make_shared<std::deque<TSchritt>>();
        s->push_back(Datei(QStringLiteral("Animiertes Gif speichern"), gif));
        s->push_back(Datei(QStringLiteral("Video-Datei speichern"), avi));
        s->push_back(Frage(QStringLiteral("Erstellte GIF-Datei anzeigen?"), QStringLiteral("&Nein")));
        s->push_back(Frage(QStringLiteral("Erstellte AVI-Datei anzeigen?"), QStringLiteral("&Nein")));
        Nacheinander(s);
        QVERIFY(m.CreateMovie());
        QVERIFY(s->empty());
        std::string b;
        QVERIFY(ReadFileBytes(avi.toStdString(), b));
        QVERIFY(b.size() > 1000);
        // An AVI file is a RIFF container, so its first four bytes are "RIFF"; the size check
        // rules out a stub.
        QCOMPARE(b.substr(0, 4), std::string("RIFF"));
        if (qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS")) {
            // Only in screenshot mode: the GIF is copied into the docs folder, replacing any
            // previous copy.
            const QString ziel = QStringLiteral(BVK_TEST_DATA "/../../docs/selkanw-viergelenk.gif");
            QFile::remove(ziel);
            QVERIFY(QFile::copy(gif, ziel));
        }
    }

    void aspectRatio()
    {
        auto D = Analysiert("viergelenk.skn");
        QVERIFY(D);
        auto F = Fenster(*D);
        QVERIFY(F);
        F->resize(900, 600);
        QCoreApplication::processEvents();
        const int w = F->width();
        const TPaintBoxWC *p = F->SchemeBox()->PaintBox();
        // The paint box should become 1.16 times as wide as it is high. Example: a box 700×500
        // wants 580, so soll = -120 and the window narrows by 120 pixels.
        const int soll = static_cast<int>(std::lround(1.16 * p->height())) - p->width();
        F->MovieBar()->SetRatioButton()->click();
        QCOMPARE(F->width(), w + soll);
    }
};

QTEST_MAIN(TestSchemaEinstellungen)
#include "tst_SchemaEinstellungen.moc"
