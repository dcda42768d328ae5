// The force table's overlay edit: navigation, scrolling, refused text, fill; the overview hides
// while a table is open and a cancelled new point stays unset.
#include "selkan/DialogSkript.h"
#include "selkan/KraftDialoge.h"
#include "selkan/engine/AnalyseDaten.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

namespace {

TKraftPunkt Punkt()
{
    TKraftPunkt P;
    KraftPunktLeeren(P);
    for (int k = 1; k <= MaxStellungen; ++k) P.Tangente[k] = 100 + k;
    return P;
}

void Taste(TForm701 &F, Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier)
{
    QTest::keyClick(F.Editor(), K, M);
}

void Tippen(TForm701 &F, const QString &T)
{
    F.Editor()->selectAll();
    QTest::keyClicks(F.Editor(), T);
}

}  // namespace

class tst_KraftDialoge : public QObject {
    Q_OBJECT
private slots:
    void NavigationAndScrolling()
    {
        TForm701 F(nullptr, Punkt(), 2, "K(5)", 181);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        for (int i = 0; i < 10; ++i) Taste(F, Qt::Key_Down);
        QCOMPARE(F.Nav.Zeile(), 11);
        QCOMPARE(F.Nav.Oben(), 5);  // rows 5 … 14
        auto *Sb = F.findChild<QScrollBar *>(QStringLiteral("ScrollBar1"));
        QCOMPARE(Sb->value(), 4);
        QCOMPARE(Sb->maximum(), 171);
        Tippen(F, QStringLiteral("12.5"));
        Taste(F, Qt::Key_Return);
        QCOMPARE(F.Punkt.Kraft[11], 12.5);
        QCOMPARE(F.Nav.Spalte(), 2);
        // "," is not taken here: the old value stays.
        Tippen(F, QStringLiteral("1,5"));
        Taste(F, Qt::Key_Return);
        QCOMPARE(F.Punkt.Winkel[11], 0.0);
        QCOMPARE(F.Nav.Zeile(), 12);
        // Right moves on only from the end of the text.
        Tippen(F, QStringLiteral("7"));
        Taste(F, Qt::Key_Left);
        QCOMPARE(F.Nav.Spalte(), 1);  // caret at the end, Left only moves the caret
        F.Editor()->setCursorPosition(0);
        Taste(F, Qt::Key_Left);
        QCOMPARE(F.Nav.Zeile(), 11);
        QCOMPARE(F.Nav.Spalte(), 2);
        QCOMPARE(F.Punkt.Kraft[12], 7.0);
        // Fill down from the current cell.
        F.Gehe(1, 11);
        Taste(F, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(F.Punkt.Kraft[181], 12.5);
        QCOMPARE(F.Punkt.Kraft[10], 0.0);
        // The scroll bar keeps the current cell visible.
        Sb->setValue(100);
        QCOMPARE(F.Nav.Zeile(), 101);
        F.Gehe(2, 181);
        Taste(F, Qt::Key_Return);
        QCOMPARE(F.Nav.Zeile(), 1);
        QCOMPARE(Sb->value(), 0);
    }

    void TangentialLeavesOnlyForce()
    {
        bool Ok = false;
        TKraftPunkt P = Punkt();
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            auto *F = static_cast<TForm701 *>(W);
            F->Gehe(2, 3);
            Klick(W, "ChBox_Tang");
            QCOMPARE(F->Nav.Spalte(), 1);
            QCOMPARE(F->Punkt.Winkel[3], 103.0);
            Klick(W, "ChBox_Tang");  // off again: the directions stay as values
            QCOMPARE(F->Punkt.Winkel[3], 103.0);
            Klick(W, "Butt_OK");
        });
        S.Start();
        ShowKraftTabelleDialog(nullptr, Ok, P, 1, "K(3)", 5);
        QVERIFY(Ok);
        QVERIFY(!P.Tangential);
        QCOMPARE(P.Winkel[3], 103.0);
    }

    void OverviewHidesAndCancelUnsets()
    {
        TAnalyseDaten R;
        QVERIFY(AnalyseDatenNew(R));
        R.DGBAnzahl = 2;
        R.Stellungen = 4;
        R.Antrieb[1]->Typ = 6;
        TAeussereKraefte Kr;
        AeussereKraefteClear(Kr);
        TForm700 F(nullptr, Kr, R);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QCOMPARE(F.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->text(), QStringLiteral("K(6)"));
        QVERIFY(!F.findChild<QCheckBox *>(QStringLiteral("CheckBox5"))->isVisible());
        bool Versteckt = false;
        TDialogSkript S;
        S.Dann([&](QWidget *W) {
            Versteckt = !F.isVisible();
            Klick(W, "Butt_Abbruch");
        });
        S.Start();
        F.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->click();
        QVERIFY(Versteckt);
        QVERIFY(F.isVisible());
        QVERIFY(!F.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->isChecked());
        QVERIFY(!F.Kopie().Punkt[4].Gesetzt);
        AnalyseDatenDispose(R);
    }
};

QTEST_MAIN(tst_KraftDialoge)
#include "tst_KraftDialoge.moc"
