// The force table's overlay edit: navigation, scrolling, refused text, fill; the drawn table as
// assistive technology reads it; the overview's height, its hiding while a table is open and a
// cancelled new point staying unset; the whole round trip on an analysed four-bar through the modal
// dialogs, by mouse and by keyboard, OK and Abbruch at either level.
#include "selkan/DialogSkript.h"
#include "selkan/KraftDialoge.h"
#include "selkan/engine/AnalyseDaten.h"
#include "selkan/engine/GetrAnalyse.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

namespace {

TKraftPunkt Punkt()
{
    TKraftPunkt P;
    KraftAngriffClear(P);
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

// The analysed four-bar of the schematic tests: 12 positions, one group.
std::unique_ptr<TGetriebeDaten> Viergelenk()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    if (!GetriebeDatenLaden(*D, BVK_TEST_DATA "/schematic/viergelenk.skn", true)) return nullptr;
    AnalyseAusfuehren(*D);
    return D->AnalyseGueltig ? std::move(D) : nullptr;
}

// Moves the focus by Tab until the named button has it, then presses Space on it.
void TabZu(QWidget *W, const char *Name)
{
    auto *B = Kind<QPushButton>(W, Name);
    // Keys go to the active window: a window shown again is activated from the event loop.
    QVERIFY(QTest::qWaitForWindowActive(W));
    for (int i = 0; i < 30 && QApplication::focusWidget() != B; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : W, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(B));
    QTest::keyClick(B, Qt::Key_Space);
}

void Druecken(QWidget *W, const char *Name, bool Tastatur)
{
    if (Tastatur)
        TabZu(W, Name);
    else
        QTest::mouseClick(Kind<QAbstractButton>(W, Name), Qt::LeftButton);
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
        QCOMPARE(F.Punkt.Betrag[11], 12.5);
        QCOMPARE(F.Nav.Spalte(), 2);
        // "," is not taken here: the old value stays.
        Tippen(F, QStringLiteral("1,5"));
        Taste(F, Qt::Key_Return);
        QCOMPARE(F.Punkt.Richtung[11], 0.0);
        QCOMPARE(F.Nav.Zeile(), 12);
        // Right moves on only from the end of the text.
        Tippen(F, QStringLiteral("7"));
        Taste(F, Qt::Key_Left);
        QCOMPARE(F.Nav.Spalte(), 1);  // caret at the end, Left only moves the caret
        F.Editor()->setCursorPosition(0);
        Taste(F, Qt::Key_Left);
        QCOMPARE(F.Nav.Zeile(), 11);
        QCOMPARE(F.Nav.Spalte(), 2);
        QCOMPARE(F.Punkt.Betrag[12], 7.0);
        // Fill down from the current cell.
        F.Gehe(1, 11);
        Taste(F, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(F.Punkt.Betrag[181], 12.5);
        QCOMPARE(F.Punkt.Betrag[10], 0.0);
        // The scroll bar keeps the current cell visible.
        Sb->setValue(100);
        QCOMPARE(F.Nav.Zeile(), 101);
        F.Gehe(2, 181);
        Taste(F, Qt::Key_Return);
        QCOMPARE(F.Nav.Zeile(), 1);
        QCOMPARE(Sb->value(), 0);
    }

    // Assistive technology reads the drawn table as a table: rows and columns of cells with their
    // texts, the headers and "GST" above the position numbers; a value set there counts as typed.
    void ValueTableReadsAsTable()
    {
        TKraftPunkt P = Punkt();
        for (int k = 1; k <= 12; ++k) {
            P.Betrag[k] = 10 * k;
            P.Richtung[k] = 0.5 * k;
        }
        TForm701 F(nullptr, P, 1, "K(3)", 12);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        auto *Tabelle = F.findChild<QWidget *>(QStringLiteral("Tabelle"));
        QAccessibleInterface *T = QAccessible::queryAccessibleInterface(Tabelle);
        QCOMPARE(T->role(), QAccessible::Table);
        QAccessibleTableInterface *Ti = T->tableInterface();
        QVERIFY(Ti);
        QCOMPARE(Ti->rowCount(), 12);
        QCOMPARE(Ti->columnCount(), 2);
        QCOMPARE(T->childCount(), 13 * 3);
        QCOMPARE(T->child(0)->text(QAccessible::Name), QStringLiteral("GST"));
        QCOMPARE(T->child(1)->text(QAccessible::Name), QStringLiteral("Kraft in N"));
        QCOMPARE(T->child(2)->role(), QAccessible::ColumnHeader);
        QCOMPARE(T->child(2)->text(QAccessible::Name), QStringLiteral("Winkel in Grad"));
        QCOMPARE(Ti->columnDescription(1), QStringLiteral("Winkel in Grad"));
        // Row 7: its header and both cells, as drawn (5 digits).
        QAccessibleInterface *Zelle = Ti->cellAt(6, 1);
        QCOMPARE(Zelle->role(), QAccessible::Cell);
        QCOMPARE(Zelle->text(QAccessible::Name), QStringLiteral("3.5"));
        QCOMPARE(Ti->cellAt(6, 0)->text(QAccessible::Name), QStringLiteral("70"));
        QAccessibleTableCellInterface *Ci = Zelle->tableCellInterface();
        QCOMPARE(Ci->rowIndex(), 6);
        QCOMPARE(Ci->columnIndex(), 1);
        QCOMPARE(Ci->rowHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("7"));
        QCOMPARE(Ci->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("Winkel in Grad"));
        QCOMPARE(Zelle->parent(), T);
        QCOMPARE(T->indexOfChild(Zelle), 7 * 3 + 2);
        // Where the cell is drawn; rows below the ten shown are not on the screen.
        const QRect Gezeichnet = F.findChild<TKraftTabelle *>()->ZellRect(2, 7);
        QCOMPARE(Zelle->rect(), QRect(Tabelle->mapToGlobal(Gezeichnet.topLeft()), Gezeichnet.size()));
        QVERIFY(!Zelle->state().invisible);
        QVERIFY(Ti->cellAt(11, 0)->state().invisible);
        QCOMPARE(T->childAt(Zelle->rect().center().x(), Zelle->rect().center().y()), Zelle);
        // The current cell is the selected one.
        QVERIFY(Ti->cellAt(0, 0)->tableCellInterface()->isSelected());
        QVERIFY(!Ci->isSelected());
        // A value set through assistive technology: the cell becomes current and takes it.
        Zelle->setText(QAccessible::Value, QStringLiteral("12.25"));
        QCOMPARE(F.Punkt.Richtung[7], 12.25);
        QCOMPARE(F.Nav.Zeile(), 7);
        QCOMPARE(F.Nav.Spalte(), 2);
        QCOMPARE(Zelle->text(QAccessible::Name), QStringLiteral("12.25"));
        QVERIFY(Ci->isSelected());
        // The edit over the current cell is named after it.
        QCOMPARE(QAccessible::queryAccessibleInterface(F.Editor())->text(QAccessible::Name),
                 QStringLiteral("Winkel in Grad, GST 7"));
        // With the angle tangential only the force can be set.
        F.SetTangential(true);
        QVERIFY(!Ti->cellAt(2, 1)->state().editable);
        QVERIFY(Ti->cellAt(2, 0)->state().editable);
        Ti->cellAt(2, 1)->setText(QAccessible::Value, QStringLiteral("1"));
        QCOMPARE(F.Punkt.Richtung[3], 103.0);
        // A screen reader finds the table from the dialog.
        QAccessibleInterface *Dlg = QAccessible::queryAccessibleInterface(&F);
        bool Gefunden = false;
        for (int i = 0; i < Dlg->childCount(); ++i) Gefunden |= Dlg->child(i) == T;
        QVERIFY(Gefunden);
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
            QCOMPARE(F->Punkt.Richtung[3], 103.0);
            Klick(W, "ChBox_Tang");  // off again: the directions stay as values
            QCOMPARE(F->Punkt.Richtung[3], 103.0);
            Klick(W, "Butt_OK");
        });
        S.Start();
        ShowKraftTabelleDialog(nullptr, Ok, P, 1, "K(3)", 5);
        QVERIFY(Ok);
        QVERIFY(!P.Tangential);
        QCOMPARE(P.Richtung[3], 103.0);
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

    // The overview is as high as its groups need; its table buttons are named by their point.
    void OverviewHeightFollowsGroups()
    {
        TAnalyseDaten R;
        QVERIFY(AnalyseDatenNew(R));
        R.Stellungen = 4;
        TAeussereKraefte Kr;
        AeussereKraefteClear(Kr);
        for (int n = 1; n <= 6; ++n) {
            R.DGBAnzahl = n;
            TForm700 F(nullptr, Kr, R);
            F.show();
            QVERIFY(QTest::qWaitForWindowExposed(&F));
            QCOMPARE(F.height(), 40 * n + 65);
            auto *Bevel = F.findChild<QWidget *>(QStringLiteral("Bevel1"));
            QCOMPARE(Bevel->height(), 40 * n + 49);
            for (const char *Name : {"Butt_OK", "Butt_Abbruch"})
                QVERIFY(F.rect().contains(Kind<QPushButton>(&F, Name)->geometry()));
            // The headings stand at the frame's top, the rows follow right under them, one every
            // 40 pixels, so nothing is left empty above them.
            auto Oben = [Bevel](QWidget *W) { return W->mapTo(Bevel, QPoint()).y(); };
            auto *Kopf = F.findChild<QLabel *>(QStringLiteral("LabelKopf1"));
            const int Schrift = Kopf->sizeHint().height();
            const int KopfText = Oben(Kopf) + ((Kopf->alignment() & Qt::AlignTop) ? 0 : (Kopf->height() - Schrift) / 2);
            QVERIFY2(KopfText <= 12, qPrintable(QStringLiteral("%1 groups: headings at %2").arg(n).arg(KopfText)));
            for (int i = 1; i <= n; ++i) {
                auto *C = F.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(2 * i - 1));
                const int Erste = Oben(F.findChild<QCheckBox *>(QStringLiteral("CheckBox1")));
                QVERIFY2(Erste >= KopfText + Schrift && Erste <= KopfText + Schrift + 16,
                         qPrintable(QStringLiteral("%1 groups: first row at %2, headings end at %3")
                                        .arg(n).arg(Erste).arg(KopfText + Schrift)));
                QVERIFY2(std::abs(Oben(C) - Erste - 40 * (i - 1)) <= 1,
                         qPrintable(QStringLiteral("%1 groups: row %2 at %3").arg(n).arg(i).arg(Oben(C))));
            }
            for (int j = 1; j <= 2 * n; ++j) {
                auto *B = F.findChild<QPushButton *>(QStringLiteral("Button%1").arg(j));
                auto *C = F.findChild<QCheckBox *>(QStringLiteral("CheckBox%1").arg(j));
                QVERIFY(B->isVisible());
                QVERIFY(Bevel->rect().contains(QRect(B->mapTo(Bevel, QPoint()), B->size())));
                QVERIFY(Bevel->rect().contains(QRect(C->mapTo(Bevel, QPoint()), C->size())));
                QCOMPARE(QAccessible::queryAccessibleInterface(B)->text(QAccessible::Name),
                         QStringLiteral("Wertetabelle ") + C->text());
            }
        }
        AnalyseDatenDispose(R);
    }

    // The overview hides while a value table is open and comes back where it was, also after the
    // user moved it away from the place it was first shown at.
    void OverviewComesBackWhereItWas()
    {
        TAnalyseDaten R;
        QVERIFY(AnalyseDatenNew(R));
        R.DGBAnzahl = 1;
        R.Stellungen = 4;
        TAeussereKraefte Kr;
        AeussereKraefteClear(Kr);
        QWidget Besitzer;
        Besitzer.setGeometry(100, 80, 700, 500);
        Besitzer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Besitzer));
        TForm700 F(&Besitzer, Kr, R);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        // Dragged by its title bar: the window system moves it, not the program.
        const QPoint Ziel = F.windowHandle()->position() + QPoint(-60, 90);
        F.windowHandle()->setPosition(Ziel);
        QTRY_COMPARE(F.geometry().topLeft(), Ziel);
        for (int Runde = 0; Runde < 2; ++Runde) {
            const QRect Vorher = F.geometry();
            TDialogSkript S;
            S.Dann([](QWidget *W) { Klick(W, "Butt_Abbruch"); });
            S.Start();
            QVERIFY(!F.TabelleOeffnen(1));
            QVERIFY(S.Fertig());
            QVERIFY(F.isVisible());
            QCOMPARE(F.geometry(), Vorher);
        }
        AnalyseDatenDispose(R);
    }

    void RoundTrip_data()
    {
        QTest::addColumn<bool>("Tastatur");
        QTest::addColumn<bool>("TabelleOk");
        QTest::addColumn<bool>("UebersichtOk");
        for (bool Tastatur : {false, true}) {
            const char *Weg = Tastatur ? "keyboard" : "mouse";
            QTest::addRow("%s, table OK, overview OK", Weg) << Tastatur << true << true;
            QTest::addRow("%s, table OK, overview Abbruch", Weg) << Tastatur << true << false;
            QTest::addRow("%s, table Abbruch, overview OK", Weg) << Tastatur << false << true;
        }
    }

    // Tick K(3), enter 100 N at 270° filled down, close the table, then the overview. The
    // overview must come back after the table, be the one modal window, and leave none behind.
    void RoundTrip()
    {
        QFETCH(bool, Tastatur);
        QFETCH(bool, TabelleOk);
        QFETCH(bool, UebersichtOk);
        auto D = Viergelenk();
        QVERIFY(D);
        D->Geaendert = false;
        const int n = D->Analyse.Stellungen;
        QCOMPARE(n, 12);
        QWidget *Uebersicht = nullptr;
        bool ZurueckSichtbar = false;
        TDialogSkript S;
        S.Dann([&](QWidget *W) {
            Uebersicht = W;
            QCOMPARE(W->windowTitle(), QStringLiteral("Eingabe - Äußere Kräfte"));
            auto *K3 = Kind<QCheckBox>(W, "CheckBox1");
            QCOMPARE(K3->text(), QStringLiteral("K(3)"));
            // Ticking happens from the event loop, as a user's click or key does.
            QTimer::singleShot(0, W, [K3, Tastatur] {
                if (Tastatur) {
                    K3->setFocus();
                    QTest::keyClick(K3, Qt::Key_Space);
                } else {
                    QTest::mouseClick(K3, Qt::LeftButton);
                }
            });
        });
        S.Dann([&](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Wertetabelle für äußere Kraft"));
            QVERIFY(!Uebersicht->isVisible());
            auto *F = static_cast<TForm701 *>(W);
            Tippen(*F, QStringLiteral("100"));
            Taste(*F, Qt::Key_F, Qt::ControlModifier);
            Taste(*F, Qt::Key_Return);
            Tippen(*F, QStringLiteral("270"));
            Taste(*F, Qt::Key_F, Qt::ControlModifier);
            // A refused value keeps the old one.
            Taste(*F, Qt::Key_Down);
            Tippen(*F, QStringLiteral("x1"));
            Taste(*F, Qt::Key_Up);
            QCOMPARE(F->Punkt.Richtung[2], 270.0);
            Uebersicht->setProperty("beantwortet", false);
            Druecken(W, TabelleOk ? "Butt_OK" : "Butt_Abbruch", Tastatur);
        });
        S.Dann([&](QWidget *W) {
            ZurueckSichtbar = W == Uebersicht && W->isVisible();
            QCOMPARE(Kind<QCheckBox>(W, "CheckBox1")->isChecked(), TabelleOk);
            Druecken(W, UebersichtOk ? "Butt_OK" : "Butt_Abbruch", Tastatur);
        });
        S.Start();
        bool Ok = false;
        KinetostatikBearbeiten(*D, nullptr, Ok);
        QVERIFY(S.Fertig());
        QVERIFY(ZurueckSichtbar);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        const bool Uebernommen = TabelleOk && UebersichtOk;
        QCOMPARE(Ok, Uebernommen);
        QCOMPARE(D->Geaendert, Uebernommen);
        QCOMPARE(D->Kraefte.Definiert, Uebernommen);
        QCOMPARE(D->Kraefte.Punkte, Uebernommen ? 1 : 0);
        const TKraftAngriff &K = D->Kraefte.Angriff[1][KraftK];
        QCOMPARE(K.Gesetzt, Uebernommen);
        for (int k = 1; k <= n; ++k) {
            QCOMPARE(K.Betrag[k], Uebernommen ? 100.0 : 0.0);
            QCOMPARE(K.Richtung[k], Uebernommen ? 270.0 : 0.0);
        }
        // The main window takes input again.
        QWidget Danach;
        Danach.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Danach));
        QVERIFY(!QApplication::activeModalWidget());
    }

    // A document with a force on K(3): a value changed in its table, the point switched off, then
    // the overview cancelled by Escape: the document keeps its force as it was.
    void EscapeKeepsExistingForces()
    {
        auto D = Viergelenk();
        QVERIFY(D);
        TAeussereKraefte &Kr = D->Kraefte;
        Kr.Definiert = true;
        Kr.Punkte = 1;
        Kr.Stellungen = D->Analyse.Stellungen;
        Kr.DGBAnzahl = 1;
        TKraftAngriff &K = Kr.Angriff[1][KraftK];
        K.Gesetzt = true;
        K.Betrag.Fill(50);
        K.Richtung.Fill(90);
        D->Geaendert = false;
        QWidget *Uebersicht = nullptr;
        TDialogSkript S;
        S.Dann([&](QWidget *W) {
            Uebersicht = W;
            QVERIFY(Kind<QCheckBox>(W, "CheckBox1")->isChecked());
            QTimer::singleShot(0, W, [W] { QTest::mouseClick(Kind<QPushButton>(W, "Button1"), Qt::LeftButton); });
        });
        S.Dann([&](QWidget *W) {
            auto *F = static_cast<TForm701 *>(W);
            QCOMPARE(F->Punkt.Betrag[1], 50.0);
            Tippen(*F, QStringLiteral("75"));
            Taste(*F, Qt::Key_Return);
            QCOMPARE(F->Punkt.Betrag[1], 75.0);
            Uebersicht->setProperty("beantwortet", false);
            Druecken(W, "Butt_OK", false);
        });
        S.Dann([&](QWidget *W) {
            QCOMPARE(static_cast<TForm700 *>(W)->Kopie().Punkt[1].Betrag[1], 75.0);
            QTest::mouseClick(Kind<QCheckBox>(W, "CheckBox1"), Qt::LeftButton);
            QVERIFY(!Kind<QCheckBox>(W, "CheckBox1")->isChecked());
            QTest::keyClick(W, Qt::Key_Escape);
        });
        S.Start();
        bool Ok = true;
        KinetostatikBearbeiten(*D, nullptr, Ok);
        QVERIFY(S.Fertig());
        QVERIFY(!Ok);
        QVERIFY(!D->Geaendert);
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        QVERIFY(K.Gesetzt);
        QCOMPARE(Kr.Punkte, 1);
        for (int k = 1; k <= Kr.Stellungen; ++k) {
            QCOMPARE(K.Betrag[k], 50.0);
            QCOMPARE(K.Richtung[k], 90.0);
        }
    }
};

QTEST_MAIN(tst_KraftDialoge)
#include "tst_KraftDialoge.moc"
