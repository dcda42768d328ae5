// The progress window: a run closes by itself only when free of errors, "Stop" ends a run after
// the current step, a close during the run stops it first; tick geometry of the scale.
#include "selkan/fmAnalyseForm.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDaten.h"
#include "support/ModalHelper.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

void ViergelenkFuellen(TGetriebeDaten &D, int n, double L2 = 30)
{
    GetriebeDatenClear(D);
    GetrStrukturFromString(D.Struktur, "RR_RRR_$");
    D.Steuerung.Stellungen = n;
    D.Steuerung.Gesetzt = true;
    for (int k = 1; k <= n; ++k) {
        D.Steuerung.Tabelle1.Lage[k] = (k - 1) * 2.0;
        D.Steuerung.Tabelle1.Geschw[k] = 10;
    }
    D.Abmessungen.Antrieb[1].r2 = L2;
    TDGBAbm &G = D.Abmessungen.DGB[1];
    G.xB0 = 100;
    G.r3 = 90;
    G.r4 = 70;
    D.Abmessungen.Gueltig = true;
    D.DatenGueltig = true;
}

std::unique_ptr<TGetriebeDaten> Viergelenk(int n, double L2 = 30)
{
    auto D = GetriebeDatenNew();
    ViergelenkFuellen(*D, n, L2);
    return D;
}

}  // namespace

class tst_AnalyseForm : public QObject {
    Q_OBJECT
private slots:
    void ScaleTicks()
    {
        // One position: one long tick in the middle of the scale.
        QCOMPARE(TAnalysePaintBox::TickKind(1, 1), 1);
        QCOMPARE(TAnalysePaintBox::TickX(1, 1, 281), 10 + 130 + 1);
        // 60 positions: every 10th long, odd short ones left out.
        QCOMPARE(TAnalysePaintBox::TickKind(10, 60), 1);
        QCOMPARE(TAnalysePaintBox::TickKind(60, 60), 1);
        QCOMPARE(TAnalysePaintBox::TickKind(4, 60), 0);
        QCOMPARE(TAnalysePaintBox::TickKind(5, 60), -1);
        QCOMPARE(TAnalysePaintBox::TickKind(15, 30), 1);
        QCOMPARE(TAnalysePaintBox::TickKind(7, 30), 0);
        // Marks: 4 positions on 260 pixels are 65 wide.
        QCOMPARE(TAnalysePaintBox::MarkLeft(1, 4, 281), 11);
        QCOMPARE(TAnalysePaintBox::MarkLeft(3, 4, 281), 11 + 130);
    }

    void AutoCloseAfterValidRun()
    {
        auto D = Viergelenk(181);
        std::vector<int> Zustaende;
        AnalyseAusfuehrenMitFenster(*D, nullptr, true, true, [&](TDokZustand z) { Zustaende.push_back(int(z)); });
        QVERIFY(D->AnalyseGueltig);
        QCOMPARE(Zustaende, (std::vector<int>{2, 4}));
    }

    void DocumentRunThroughTheWindow()
    {
        // The window drives the document's own run: the document takes the states and tells its
        // observers once the run is over.
        TSknDokument Dok;
        ViergelenkFuellen(Dok.Daten(), 181);
        std::vector<int> Zustaende;
        int Analysen = 0;
        Dok.Abonnieren([&](TSknDokument &D, TDokAenderung A) {
            if (A == TDokAenderung::Zustand) Zustaende.push_back(int(D.Zustand()));
            if (A == TDokAenderung::Analyse) ++Analysen;
        });
        AnalyseAusfuehrenMitFenster(Dok, nullptr, true, false);
        QVERIFY(Dok.Daten().AnalyseGueltig);
        QCOMPARE(Zustaende, (std::vector<int>{2, 4}));
        QCOMPARE(Analysen, 1);

        // A crank too long for the frame: the window waits for OK, the state is 3.
        ViergelenkFuellen(Dok.Daten(), 20, 120);
        OnNextModal([](QWidget *W) {
            auto *F = qobject_cast<TAnalyseForm *>(W);
            QVERIFY(F);
            OnceReady(F, [F] { return !F->Running(); },
                      [F] { F->findChild<QPushButton *>(QStringLiteral("Butt_OK"))->click(); });
        });
        AnalyseAusfuehrenMitFenster(Dok, nullptr, true, false);
        QVERIFY(!Dok.Daten().AnalyseGueltig);
        QCOMPARE(Dok.Zustand(), TDokZustand::Fehlerhaft);
        QCOMPARE(Zustaende, (std::vector<int>{2, 4, 2, 3}));
        QCOMPARE(Analysen, 2);
    }

    void RunWithErrorsStaysOpen()
    {
        // A crank longer than the frame allows: positions fail, the window waits for OK.
        auto D = Viergelenk(20, 120);
        bool Offen = false;
        QString Knopf;
        OnNextModal([&](QWidget *W) {
            auto *F = qobject_cast<TAnalyseForm *>(W);
            QVERIFY(F);
            // Possibly inside the analysis's own event processing: wait by timer.
            OnceReady(F, [F] { return !F->Running(); }, [&Offen, &Knopf, F] {
                Offen = F->isVisible();
                Knopf = F->ButtonText();
                F->findChild<QPushButton *>(QStringLiteral("Butt_OK"))->click();
            });
        });
        std::vector<int> Zustaende;
        AnalyseAusfuehrenMitFenster(*D, nullptr, true, false, [&](TDokZustand z) { Zustaende.push_back(int(z)); });
        QVERIFY(Offen);
        QCOMPARE(Knopf, QStringLiteral("OK"));
        QVERIFY(!D->AnalyseGueltig);
        QCOMPARE(Zustaende.back(), 3);
    }

    void StopEndsAfterCurrentStep()
    {
        auto D = Viergelenk(181);
        AnalyseVorbereiten(*D);
        TAnalyseForm F(nullptr, true, *D);
        QPushButton *B = F.findChild<QPushButton *>(QStringLiteral("Butt_OK"));
        // The first pending-message pass of the run presses "Stop".
        bool Gedrueckt = false;
        QTimer::singleShot(0, &F, [&] {
            QTimer::singleShot(0, &F, [&] {
                QVERIFY(F.Running());
                QCOMPARE(B->text(), QStringLiteral("Stop"));
                B->click();
                QVERIFY(!B->isEnabled());
                Gedrueckt = true;
            });
        });
        F.RequestStop();  // before the run: has no effect, the run resets it
        F.show();
        QTRY_VERIFY(Gedrueckt && !F.Running() && B->text() == QStringLiteral("OK"));
        QVERIFY(Gedrueckt);
        QVERIFY(B->isEnabled());
        QVERIFY(F.isVisible());
        QVERIFY(!D->Analyse.Fertig);
        QVERIFY(!D->AnalyseGueltig);
    }

    void CloseDuringRunStopsFirst()
    {
        auto D = Viergelenk(181);
        AnalyseVorbereiten(*D);
        QPointer<TAnalyseForm> F = new TAnalyseForm(nullptr, false, *D);
        bool Geschlossen = false;
        QTimer::singleShot(0, F, [F, &Geschlossen] {
            QTimer::singleShot(0, F, [F, &Geschlossen] {
                QVERIFY(F->Running());
                F->close();
                Geschlossen = true;
            });
        });
        F->show();
        QTRY_VERIFY(Geschlossen && !F->Running() && !F->isVisible());
        QVERIFY(!D->Analyse.Fertig);
        delete F.data();
    }
};

QTEST_MAIN(tst_AnalyseForm)
#include "tst_AnalyseForm.moc"
