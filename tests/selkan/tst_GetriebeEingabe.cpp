// The linkage input through its real dialogs: "Neu..." for a four-bar and a slider-crank, saved
// and read back; the dimension grid's keys and range message; the value grid's distribution, its
// block codes and its position column as assistive technology reads it; Enter in the distribution;
// an unchanged dimension edit leaves the document unmodified.
#include "selkan/DialogSkript.h"
#include "selkan/AbmessungDialoge.h"
#include "selkan/AntriebDialoge.h"
#include "selkan/GetriebeEingabe.h"
#include "selkan/SelkanBilder.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "shared/ui/FltEdit.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

std::unique_ptr<TGetriebeDaten> Leer()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    return D;
}

// Structure steps of a chain: drive, first group, no further group, Ja.
void Struktur(TDialogSkript &S, const char *Antrieb, const char *Gruppe)
{
    S.Dann([Antrieb](QWidget *W) {
        Klick(W, Antrieb);
        Klick(W, "Butt_OK");
    });
    S.Dann([Gruppe](QWidget *W) {
        Klick(W, Gruppe);
        Klick(W, "Butt_OK");
    });
    S.Dann([](QWidget *W) {
        Kind<QSpinBox>(W, "SpinEdit1")->setValue(0);
        Klick(W, "Butt_OK");
    });
    S.Dann([](QWidget *W) {
        QCOMPARE(qobject_cast<QMessageBox *>(W)->text(), QStringLiteral("Ist die eingegebene Struktur korrekt?"));
        BoxKlick(W, QStringLiteral("&Ja"));
    });
}

void SpeichernUndLesen(const TGetriebeDaten &D, const char *Struktur)
{
    TTempDir T;
    const std::string Pfad = T / "neu.skn";
    QVERIFY(GetriebeDatenSpeichern(D, Pfad));
    auto E = GetriebeDatenNew();
    GetriebeDatenClear(*E);
    QVERIFY(GetriebeDatenLaden(*E, Pfad, true));
    QCOMPARE(GetrStrukturToString(E->Struktur), std::string(Struktur));
    QVERIFY(!GetrStrukturChanged(E->Struktur, &D.Struktur));
    QVERIFY(!AntriebSteuerungChanged(E->Steuerung, &D.Steuerung));
    QVERIFY(!AbmessungenChanged(E->Abmessungen, &D.Abmessungen));
}

}  // namespace

class tst_GetriebeEingabe : public QObject {
    Q_OBJECT
private slots:
    void NeuViergelenk()
    {
        auto D = Leer();
        TDialogSkript S;
        Struktur(S, "RadioButton_RR", "RadioButton_RRR");
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Antriebssteuerung"));
            Kind<QSpinBox>(W, "Edit_GST")->setValue(4);
            Klick(W, "RaButt3");
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Antriebsgrößen (1. Antrieb)"));
            Tippen(Kind<QTableWidget>(W, "Grid"), 0, 0, QStringLiteral("10"));
            QTimer::singleShot(0, W, [W] { Klick(W, "Butt_Verteilen"); });
        });
        S.Dann([](QWidget *W) {
            // From row 1 (10) to row 4: the value 70.
            QCOMPARE(W->windowTitle(), QStringLiteral("Werte gleichmässig verteilen"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->item(0, 1)->text(), QStringLiteral("10"));
            QCOMPARE(G->item(1, 0)->text(), QStringLiteral("4"));
            G->item(1, 1)->setText(QStringLiteral("70"));
            QWidget *Gitter = W->parentWidget();
            Klick(W, "Butt_OK");
            QTimer::singleShot(0, Gitter, [Gitter] { Klick(Gitter, "Butt_OK"); });
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Abmessungen Antrieb [RR]"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->item(2, 0)->text(), QStringLiteral("L2"));
            Tippen(G, 2, 1, QStringLiteral("30"));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Abmessungen 1. DGB [RRR]"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            Tippen(G, 0, 1, QStringLiteral("100"));
            Tippen(G, 2, 1, QStringLiteral("90"));
            Tippen(G, 3, 1, QStringLiteral("70,5"));
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        GetriebeDatenBearbeiten(*D, nullptr, nullptr, Ok, 0);
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QVERIFY(Ok);
        QVERIFY(D->DatenGueltig && D->Geaendert);
        QCOMPARE(GetrStrukturToString(D->Struktur), std::string("RR_RRR_$"));
        QCOMPARE(D->Steuerung.Stellungen, 4);
        for (int k = 1; k <= 4; ++k) QCOMPARE(D->Steuerung.Tabelle1.Lage[k], 10.0 + 20.0 * (k - 1));
        QCOMPARE(D->Abmessungen.Antrieb[1].r2, 30.0);
        QCOMPARE(D->Abmessungen.DGB[1].xB0, 100.0);
        QCOMPARE(D->Abmessungen.DGB[1].r3, 90.0);
        QCOMPARE(D->Abmessungen.DGB[1].r4, 70.5);
        SpeichernUndLesen(*D, "RR_RRR_$");
    }

    void NeuSchubkurbelMitPolynom()
    {
        auto D = Leer();
        TDialogSkript S;
        Struktur(S, "RadioButton_RR", "RadioButton_RRP");
        S.Dann([](QWidget *W) {
            Kind<QSpinBox>(W, "Edit_GST")->setValue(5);
            Klick(W, "RaButt4");
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Antriebspolynom"));
            FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("0.1"));
            FltTippen(Kind<TFltEdit>(W, "FltEdit3"), QStringLiteral("2"));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            Tippen(Kind<QTableWidget>(W, "Grid"), 2, 1, QStringLiteral("25"));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Abmessungen 1. DGB [RRP]"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->item(1, 0)->text(), QStringLiteral("e4"));
            Tippen(G, 0, 1, QStringLiteral("80"));
            Tippen(G, 1, 1, QStringLiteral("-5"));
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        GetriebeDatenBearbeiten(*D, nullptr, nullptr, Ok, 0);
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QVERIFY(Ok);
        QCOMPARE(GetrStrukturToString(D->Struktur), std::string("RR_RRP_$"));
        QCOMPARE(int(D->Steuerung.Modus), 4);
        QCOMPARE(D->Steuerung.Intervall, 0.1);
        // 2 rad/s for 0.1 s: 0.2 rad per position.
        QVERIFY(std::fabs(D->Steuerung.Tabelle1.Lage[2] - 0.2 * 180.0 / M_PI) < 1e-9);
        QCOMPARE(D->Abmessungen.DGB[1].r3, 80.0);
        QCOMPARE(D->Abmessungen.DGB[1].e4, -5.0);
        SpeichernUndLesen(*D, "RR_RRP_$");
    }

    // After checking the summary, Return on the structure question goes on ("Ja"); Escape
    // still means "Nein".
    void StructureQuestionReturnMeansJa()
    {
        for (const int Taste : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
            TDialogSkript S;
            QString Standard;
            S.Dann([&Standard, Taste](QWidget *W) {
                auto *M = qobject_cast<QMessageBox *>(W);
                QCOMPARE(M->text(), QStringLiteral("Ist die eingegebene Struktur korrekt?"));
                Standard = M->defaultButton() ? M->defaultButton()->text() : QString();
                QTest::keyClick(W, Qt::Key(Taste));
            });
            S.Start();
            TSelkanDialoge Dialoge(nullptr);
            const bool Ja = Dialoge.StrukturKorrekt();
            QVERIFY(S.Fertig());
            QCOMPARE(Standard, QStringLiteral("&Ja"));
            QCOMPARE(Ja, Taste == Qt::Key_Return);
        }
    }

    void CancelLeavesNoDocument()
    {
        auto D = Leer();
        TDialogSkript S;
        S.Dann([](QWidget *W) { Klick(W, "Butt_Abbruch"); });
        S.Start();
        bool Ok = true;
        GetriebeDatenBearbeiten(*D, nullptr, nullptr, Ok, 0);
        QVERIFY(!Ok);
        QVERIFY(!D->DatenGueltig);
    }

    void DimensionKeysAndRangeMessage()
    {
        TAntriebAbm R;
        R.r2 = 0;
        R.x2H = 7;
        TDialogSkript S;
        QString Meldung;
        S.Dann([](QWidget *W) {
            QCOMPARE(Kind<QLabel>(W, "LabelBereich")->text(), QStringLiteral("xA0 beliebig"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            G->setCurrentCell(2, 1);
            QCOMPARE(Kind<QLabel>(W, "LabelBereich")->text(), QStringLiteral("L2 > 0"));
            // "e" and letters are swallowed: "1e3" arrives as 13.
            Tippen(G, 0, 1, QStringLiteral("1e3x"));
            QCOMPARE(G->item(0, 1)->text(), QStringLiteral("13"));
            QTimer::singleShot(0, W, [W] { Klick(W, "Butt_OK"); });
        });
        S.Dann([&Meldung](QWidget *W) {
            Meldung = qobject_cast<QMessageBox *>(W)->text();
            QWidget *Dlg = W->parentWidget();
            BoxKlick(W, QStringLiteral("OK"));
            QTimer::singleShot(0, Dlg, [Dlg] {
                auto *G = Kind<QTableWidget>(Dlg, "Grid");
                QCOMPARE(G->currentRow(), 2);
                QVERIFY(Dlg->isVisible());
                Tippen(G, 2, 1, QStringLiteral("12,5"));
                Klick(Dlg, "Butt_OK");
            });
        });
        S.Start();
        bool Ok = false;
        ShowAbmessungenAntriebDialog(nullptr, Ok, R, 0, 1);
        QVERIFY(Ok);
        QCOMPARE(Meldung, QStringLiteral("Der Wertebereich für \"L2\" wurde nicht eingehalten."));
        QCOMPARE(R.xA0, 13.0);
        QCOMPARE(R.r2, 12.5);
    }

    // L3 := -5 and Return in its cell: the range message, then the same cell open for typing; the
    // cell editor is committed and closed once (Qt warns when an editor is handled twice).
    void DimensionRangeErrorOnReturnKeepsTheCellEditable()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong")));
        TDGBAbm R;
        R.xB0 = 100;
        R.r3 = 90;
        R.r4 = 70;
        TDialogSkript S;
        QString Meldung;
        QPointer<QWidget> Dialog;
        int L3 = -1;
        bool ZelleOffen = false;
        auto Editor = [](QTableWidget *G) { return G->indexWidget(G->currentIndex()); };
        // Types into the open cell (opening it when it is not) and presses Return from the event
        // loop, as the message runs a loop of its own; a dialog that Return left open without a
        // message is closed, so the test fails instead of waiting.
        auto Eingeben = [Editor, &Meldung](QWidget *W, QTableWidget *G, const QString &Text) {
            if (!Editor(G)) G->edit(G->currentIndex());
            auto *L = qobject_cast<QLineEdit *>(Editor(G));
            if (!L) {
                qobject_cast<QDialog *>(W)->reject();
                return;
            }
            L->setFocus();
            L->selectAll();
            QTest::keyClicks(L, Text);
            const bool MeldungVorher = !Meldung.isEmpty();
            QTimer::singleShot(0, W, [W, MeldungVorher, &Meldung] {
                QTest::keyClick(W->windowHandle(), Qt::Key_Return);
                if (W->isVisible() && (MeldungVorher || Meldung.isEmpty())) qobject_cast<QDialog *>(W)->reject();
            });
        };
        S.Dann([&](QWidget *W) {
            Dialog = W;
            W->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(W));
            auto *G = Kind<QTableWidget>(W, "Grid");
            for (int r = 0; r < G->rowCount(); ++r)
                if (G->item(r, 0)->text() == QStringLiteral("L3")) L3 = r;
            QVERIFY(L3 >= 0);
            G->setCurrentCell(L3, 1);
            G->setFocus();
            Eingeben(W, G, QStringLiteral("-5"));
        });
        S.Dann([&](QWidget *W) {
            Meldung = qobject_cast<QMessageBox *>(W)->text();
            if (Dialog) Dialog->setProperty("beantwortet", false); // once more after the message
            BoxKlick(W, QStringLiteral("OK"));
        });
        S.Dann([&](QWidget *W) {
            auto *G = Kind<QTableWidget>(W, "Grid");
            W->activateWindow(); // the window comes back to the front once the message has gone
            QVERIFY(QTest::qWaitForWindowActive(W));
            // The same cell is open again, with the focus: typing goes on there.
            ZelleOffen = G->currentRow() == L3
                && QTest::qWaitFor([&] { return Editor(G) && Editor(G)->hasFocus(); });
            Eingeben(W, G, QStringLiteral("85"));
        });
        S.Start();
        bool Ok = false;
        ShowAbmessungenDGBDialog(nullptr, Ok, R, 1, 1, 1);
        QVERIFY(S.Fertig());
        QCOMPARE(Meldung, QStringLiteral("Der Wertebereich für \"L3\" wurde nicht eingehalten."));
        QVERIFY(ZelleOffen);
        QVERIFY(Ok);
        QCOMPARE(R.r3, 85.0);
    }

    void GraphicToggles()
    {
        TDGBAbm R;
        TForm240 F(nullptr, R, 1, 1, 2);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QCOMPARE(F.windowTitle(), QStringLiteral("Abmessungen 2. DGB [RRR]"));
        QCOMPARE(F.Liste().Items(1)->Name(), std::string("xC0"));
        const int Breit = F.width();
        auto *B = Kind<QPushButton>(&F, "Butt_Grafik");
        B->click();
        QVERIFY(!F.GrafikSichtbar());
        QCOMPARE(B->text(), QStringLiteral(">>"));
        QCOMPARE(B->toolTip(), QStringLiteral("Grafik einblenden"));
        QVERIFY(F.width() < Breit);
        B->click();
        QVERIFY(F.GrafikSichtbar());
        F.Grid()->setCurrentCell(4, 1);
        QCOMPARE(F.HinweisLabel()->text(), QStringLiteral("Bewegungsbereich"));
    }

    // Every dimension drawing and every group sketch of the choice, for each group and with the
    // two-digit numbers behind two cranks. Each label stays inside the picture, apart from every
    // other label, and near what it names; a link number stands on its link and covers no other
    // line nor a block's outline, every other label covers no line at all (the drawing without
    // labels is white under its box); its ink stays within its box. No slider block touches a
    // hatched ground, and no link runs along an axis.
    void DimensionPictureLabelsStandClear_data()
    {
        QTest::addColumn<int>("Art");  // 0 a drive's drawing, 1 a group's drawing, 2 a group's sketch of the choice
        QTest::addColumn<int>("Typ");
        QTest::addColumn<int>("Antrieb");
        QTest::addColumn<int>("Gruppe");
        const char *Antriebe[] = {"", "RR", "PR", "", "", "TR", "ZRR"};
        for (int k : {1, 2, 5, 6}) QTest::addRow("%s", Antriebe[k]) << 0 << k << 0 << 0;
        const char *Gruppen[] = {"", "RRR", "RRP", "RPR", "RPP", "ZRRR", "ZRPR"};
        for (int t = 1; t <= 6; ++t) {
            QTest::addRow("%s, first group", Gruppen[t]) << 1 << t << 1 << 1;
            QTest::addRow("%s, fourth group", Gruppen[t]) << 1 << t << 1 << 4;
            QTest::addRow("%s, sixth group behind two cranks", Gruppen[t]) << 1 << t << 6 << 6;
            for (int g = 2; g <= 6; ++g) QTest::addRow("%s, choice, group %d", Gruppen[t], g) << 2 << t << 1 << g;
            QTest::addRow("%s, choice, sixth group behind two cranks", Gruppen[t]) << 2 << t << 6 << 6;
        }
    }
    void DimensionPictureLabelsStandClear()
    {
        QFETCH(int, Art);
        QFETCH(int, Typ);
        QFETCH(int, Antrieb);
        QFETCH(int, Gruppe);
        const TBeschriftetesBild B = Art == 0   ? AntriebBildZeichnen(Typ)
                                     : Art == 1 ? DGBBildZeichnen(Typ, Antrieb, Gruppe)
                                                : DGBAuswahlZeichnen(Typ, Antrieb, Gruppe);
        QCOMPARE(B.Bild.size(), Art == 2 ? QSize(145, 193) : QSize(300, 300));
        QCOMPARE(B.Formen.size(), B.Bild.size());
        QVERIFY(B.Texte.size() >= (Art == 2 ? 2u : 5u));
        auto Punkt = [](double x, double y) { return TBildRechteck{x, y, x, y}; };
        auto Kasten = [](const QRectF &R) { return TBildRechteck{R.left(), R.top(), R.right(), R.bottom()}; };
        // A pixel a link number may cover: on a line it names. A block's outline it never covers.
        auto Auf = [](const TBildForm &F, const TBildRechteck &Pixel) {
            return F.Art != TBildForm::Flaeche && BildAbstand(F, Pixel) == 0;
        };
        // Every corner of the box in the block, the box off the ink of its outline.
        auto ImBlock = [](const TBildForm &F, const TBildRechteck &K) {
            for (const TBildPunkt &E : {TBildPunkt{K.Links, K.Oben}, TBildPunkt{K.Rechts, K.Oben},
                                        TBildPunkt{K.Rechts, K.Unten}, TBildPunkt{K.Links, K.Unten}})
                if (BildAbstand(F, {E.x, E.y, E.x, E.y}) > 0) return false;
            for (size_t e = 0; e < F.Punkte.size(); ++e) {
                const TBildForm Kante{TBildForm::Strich, {F.Punkte[e], F.Punkte[(e + 1) % F.Punkte.size()]}, F.Mass};
                if (BildAbstand(Kante, K) == 0) return false;
            }
            return true;
        };
        for (size_t i = 0; i < B.Texte.size(); ++i) {
            const TBildText &T = B.Texte[i];
            const QRect K = T.Kasten.toAlignedRect();
            const QString Nr = QString::number(i);
            QVERIFY2(B.Bild.rect().contains(K), qPrintable("label " + Nr + " leaves the picture"));
            QVERIFY2(B.Bild.rect().adjusted(8, 8, -8, -8).contains(K),
                     qPrintable("label " + Nr + " at the picture's edge"));
            for (size_t j = 0; j < i; ++j) {
                const QRectF &A = B.Texte[j].Kasten;
                const double dx = std::max({A.left() - T.Kasten.right(), 0.0, T.Kasten.left() - A.right()});
                const double dy = std::max({A.top() - T.Kasten.bottom(), 0.0, T.Kasten.top() - A.bottom()});
                QVERIFY2(std::hypot(dx, dy) >= 5,
                         qPrintable(QStringLiteral("labels %1 and %2 run together").arg(j).arg(i)));
            }
            // Near what it names: a link number on its link's line, inside its block or clear beside
            // it, any other
            // label at most 10 pixels off.
            QVERIFY2(!T.Bezug.empty(), qPrintable("label " + Nr + " names nothing"));
            if (T.AufBezug && T.Bezug.front().Art == TBildForm::Flaeche) {
                const TBildForm &F = T.Bezug.front();
                const double d = BildAbstand(F, Kasten(T.Kasten));
                QVERIFY2(ImBlock(F, Kasten(T.Kasten)) || (d >= 2 && d <= 10),
                         qPrintable("link number " + Nr + " neither inside its block nor clear beside it"));
            } else if (T.AufBezug) {
                const TBildForm &F = T.Bezug.front();
                const QPointF M = T.Kasten.center();
                QVERIFY2(BildAbstand(F, F.Art == TBildForm::Strich ? Punkt(M.x(), M.y()) : Kasten(T.Kasten)) == 0,
                         qPrintable("link number " + Nr + " beside its link"));
            } else {
                double d = 1e9;
                for (const TBildForm &F : T.Bezug) d = std::min(d, BildAbstand(F, Kasten(T.Kasten)));
                QVERIFY2(d <= 10,
                         qPrintable(QStringLiteral("label %1 stands %2 pixels off what it names").arg(i).arg(d)));
            }
            for (int y = K.top(); y <= K.bottom(); ++y)
                for (int x = K.left(); x <= K.right(); ++x) {
                    if (qGray(B.Formen.pixel(x, y)) > 235) continue;
                    const TBildRechteck Pixel{double(x), double(y), x + 1.0, y + 1.0};
                    const bool Eigen = T.AufBezug && std::any_of(T.Bezug.begin(), T.Bezug.end(),
                                                                 [&](const TBildForm &F) { return Auf(F, Pixel); });
                    QVERIFY2(Eigen, qPrintable(QStringLiteral("label %1 on a shape at %2, %3").arg(i).arg(x).arg(y)));
                }
        }
        for (int y = 0; y < B.Bild.height(); ++y)
            for (int x = 0; x < B.Bild.width(); ++x)
                if (B.Bild.pixel(x, y) != B.Formen.pixel(x, y))
                    QVERIFY2(std::any_of(B.Texte.begin(), B.Texte.end(),
                                         [x, y](const TBildText &T) {
                                             return T.Kasten.toAlignedRect().contains(x, y);
                                         }),
                             qPrintable(QStringLiteral("label ink outside its box at %1, %2").arg(x).arg(y)));
        // Along each hatched ground and each axis in steps of half a pixel.
        auto Schritte = [](const TBildForm &S, auto &&Je) {
            const TBildPunkt A = S.Punkte.front(), E = S.Punkte.back();
            const int n = std::max(1, int(2 * std::hypot(E.x - A.x, E.y - A.y)));
            for (int i = 0; i <= n; ++i) Je(A.x + (E.x - A.x) * i / n, A.y + (E.y - A.y) * i / n);
        };
        double Frei = 1e9;  // the least room between a block and a ground, beyond the ground's width
        for (const TBildForm &Block : B.Bloecke)
            for (const TBildForm &Boden : B.Boeden)
                Schritte(Boden, [&](double x, double y) {
                    Frei = std::min(Frei, BildAbstand(Block, Punkt(x, y)) - Boden.Mass);
                });
        // The RPR group's block turns about a pivot on the frame: in the small sketch of the choice
        // a ground near the block reads as the block lying on it.
        QVERIFY2(Frei >= (Art == 2 && Typ == 3 ? 8 : 1), qPrintable(QStringLiteral("a slider block %1 pixels off the ground").arg(Frei)));
        // Where a link leaves a pivot it covers the axes' first pixels; beyond, it must have left them.
        for (const TBildForm &Achse : B.Achsen) {
            double Gedeckt = 0;
            Schritte(Achse, [&](double x, double y) {
                const auto Darauf = [&](const TBildForm &G) { return BildAbstand(G, Punkt(x, y)) == 0; };
                if (std::any_of(B.Glieder.begin(), B.Glieder.end(), Darauf)) Gedeckt += 0.5;
            });
            QVERIFY2(Gedeckt <= 10, qPrintable(QStringLiteral("a link runs %1 pixels along an axis").arg(Gedeckt)));
        }
    }

    void ValueGridBlockCodes()
    {
        auto E = std::make_unique<TAntriebsgroessenEingabe>();
        AntriebsgroessenEingabeInit(*E);
        E->Anzahl = 3;
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            auto *G = Kind<QTableWidget>(W, "Grid");
            // A block of one position is refused without a message.
            Tippen(G, 0, 3, QStringLiteral("1"));
            Klick(W, "Butt_OK");
            QVERIFY(W->isVisible());
            Tippen(G, 2, 3, QStringLiteral("1"));
            Tippen(G, 1, 4, QStringLiteral("Mitte"));
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        ShowAntriebsgroessenDialog(nullptr, Ok, *E);
        QVERIFY(S.Fertig());
        QVERIFY(Ok);
        QCOMPARE(E->Block[1], 1);
        QCOMPARE(E->Block[2], 0);
        QCOMPARE(E->Block[3], 1);
        QCOMPARE(E->Text[2], std::string("Mitte"));
    }

    // The position column is headed "GST": drawn in the grid's corner, and read there by assistive
    // technology as the table's first header, above the position numbers.
    void ValueGridPositionColumnHeadedGst()
    {
        auto E = std::make_unique<TAntriebsgroessenEingabe>();
        AntriebsgroessenEingabeInit(*E);
        E->Anzahl = 3;
        TEingabeAntriebsgroessenForm F(nullptr, *E);
        QTableWidget *G = F.Grid();
        auto *Ecke = G->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(Ecke);
        QCOMPARE(Ecke->text(), QStringLiteral("GST"));
        QAccessibleInterface *T = QAccessible::queryAccessibleInterface(G);
        QCOMPARE(T->role(), QAccessible::Table);
        QCOMPARE(T->child(0)->text(QAccessible::Name), QStringLiteral("GST"));
        QCOMPARE(T->child(0)->role(), QAccessible::ColumnHeader);
        QCOMPARE(T->child(1)->text(QAccessible::Name), QStringLiteral("Winkel (Grad)"));
        QAccessibleInterface *Zelle = T->tableInterface()->cellAt(1, 0);
        QCOMPARE(Zelle->tableCellInterface()->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("2"));
        QCOMPARE(Zelle->text(QAccessible::Name), QStringLiteral("0"));
        // A value set there counts as typed: it reaches the record.
        Zelle->setText(QAccessible::Value, QStringLiteral("12.5"));
        QCOMPARE(F.Daten().Lage[2], 12.5);
        QCOMPARE(G->currentRow(), 1);
        QCOMPARE(Zelle->text(QAccessible::Name), QStringLiteral("12.5"));
    }

    // Enter in the grid of the distribution closes it with OK, the text being typed taken first (a
    // row number is brought into the column's rows and shows that row's value).
    void RangeFillEnterMeansOk_data()
    {
        QTest::addColumn<int>("Zeile");
        QTest::addColumn<int>("Spalte");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<int>("Von");
        QTest::addColumn<double>("VonWert");
        QTest::addColumn<int>("Bis");
        QTest::addColumn<double>("BisWert");
        QTest::newRow("to value") << 1 << 1 << QStringLiteral("70") << 1 << 10.0 << 2 << 70.0;
        QTest::newRow("from row") << 0 << 0 << QStringLiteral("3") << 3 << 30.0 << 2 << 20.0;
        QTest::newRow("to row beyond") << 1 << 0 << QStringLiteral("9") << 1 << 10.0 << 4 << 40.0;
    }

    void RangeFillEnterMeansOk()
    {
        QFETCH(int, Zeile);
        QFETCH(int, Spalte);
        QFETCH(QString, Text);
        const std::vector<double> Werte{10, 20, 30, 40};
        bool NachEnterOffen = false;
        TDialogSkript S;
        S.Dann([&](QWidget *W) {
            QVERIFY(QTest::qWaitForWindowActive(W));
            auto *G = Kind<QTableWidget>(W, "Grid");
            G->setFocus();
            G->setCurrentCell(Zeile, Spalte);
            QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            auto *L = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            L->selectAll();
            QTest::keyClicks(L, Text);
            QTest::keyClick(L, Qt::Key_Return);
            NachEnterOffen = W->isVisible();
            if (NachEnterOffen) static_cast<QDialog *>(W)->reject();
        });
        S.Start();
        TVerteilung V;
        const bool Ok = ShowRangeFillDialog(nullptr, Werte, 1, 2, V);
        QVERIFY(S.Fertig());
        QVERIFY(!NachEnterOffen);
        QVERIFY(Ok);
        QTEST(V.VonZeile, "Von");
        QTEST(V.VonWert, "VonWert");
        QTEST(V.BisZeile, "Bis");
        QTEST(V.BisWert, "BisWert");
    }

    void UnchangedDimensionsLeaveDocumentUnmodified()
    {
        auto D = Leer();
        GetrStrukturFromString(D->Struktur, "RR_RRR_$");
        D->Steuerung.Stellungen = 2;
        D->Steuerung.Gesetzt = true;
        D->Steuerung.GSTText[1] = "Anfang";
        D->Abmessungen.Antrieb[1].r2 = 30;
        D->Abmessungen.DGB[1].r3 = 90;
        D->Abmessungen.DGB[1].r4 = 70;
        D->Abmessungen.Gueltig = true;
        D->DatenGueltig = true;
        TDialogSkript S;
        S.Dann([](QWidget *W) { Klick(W, "Butt_OK"); });
        S.Start();
        bool Ok = true;
        GetriebeDatenBearbeiten(*D, nullptr, nullptr, Ok, 101);
        QVERIFY(S.Fertig());
        QVERIFY(!Ok);
        QVERIFY(!D->Geaendert);
        QCOMPARE(D->Steuerung.GSTText[1], std::string("Anfang"));
    }
};

QTEST_MAIN(tst_GetriebeEingabe)
#include "tst_GetriebeEingabe.moc"
