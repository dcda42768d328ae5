// The synthesis task input through its real dialogs: a coupler-point task for a four-bar made
// with the wizard (a refused weight and a refused bound on the way), saved and read back; the
// wizard's abort question both ways; the vector editor's keys and limits; the drive page's start
// value rule; single-part edits that change nothing.
#include "selkan/DialogSkript.h"
#include "shared/SknPreferences.h"
#include "selkan/AufgabeDialoge.h"
#include "selkan/EingabeHilfe.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/SknDocBefehle.h"
#include "selkan/fmSKNDocForm.h"
#include "selkan/fmSelkanMainForm.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/OptAufgabeEingabe.h"
#include "selkan/engine/SchrankenDaten.h"
#include "shared/ui/FltEdit.h"
#include "support/Bildschirmfoto.h"
#include "support/TempDir.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QAction>
#include <QTabWidget>
#include <QTreeWidget>
#include <QtTest>

#include <filesystem>
#include <functional>

namespace {

std::unique_ptr<TGetriebeDaten> Viergelenk()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // failed load ends the whole test program with qFatal.
    if (!GetriebeDatenLaden(*D, BVK_TEST_DATA "/schematic/viergelenk.skn", true)) qFatal("fixture");
    return D;
}

// The script answers W once more (after a nested dialog it opened has closed).
void Nochmal(QWidget *W)
{
    // The owner's pointer is always read before the nested dialog's OK is clicked, because that
    // click may close the nested dialog.
    W->setProperty("beantwortet", false);
}

// Clicks a button after the current step has returned (the button opens a dialog of its own).
void Spaeter(QWidget *W, const char *Knopf)
{
    // The button's own dialog would run its modal loop inside the script step; a zero-delay timer
    // lets the step return first, and W as context drops the click if W is destroyed before then.
    QTimer::singleShot(0, W, [W, Knopf] { Klick(W, Knopf); });
}

// Selects the lines whose short name is one of Namen, as Ctrl+clicks would.
void Waehlen(QListWidget *L, const QStringList &Namen)
{
    // Pending events are handled first so that the items are laid out and visualItemRect gives
    // real positions.
    QApplication::processEvents();
    for (int i = 0; i < L->count(); ++i) {
        // The short name is field 1 of the list entry kept under Qt::UserRole + 1.
        const QString Kurz = Q(VarListenFeld(S(L->item(i)->data(Qt::UserRole + 1).toString()), 1));
        if (!Namen.contains(Kurz)) continue;
        L->scrollToItem(L->item(i));
        // A Ctrl+click toggles selection, so a name that is already selected becomes unselected.
        QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::ControlModifier, L->visualItemRect(L->item(i)).center());
    }
}

// A message box step: keeps its text, answers OK and lets the script answer its owner again.
void Box(TDialogSkript &S, QString *Text)
{
    // The box text is appended, not assigned, so the caller's string collects every box that goes
    // through this step.
    S.Dann([Text](QWidget *W) {
        QVERIFY(qobject_cast<QMessageBox *>(W));
        *Text += qobject_cast<QMessageBox *>(W)->text();
        BoxKlick(W, QStringLiteral("OK"));
        // The dialog under the box is set to be answered again, so the next script step goes to
        // it.
        Nochmal(W->parentWidget());
    });
}

QTreeWidgetItem *Knoten(QTreeWidget *T, const QString &Text)
{
    // Matches the whole text anywhere in the tree and returns the first hit, or null when there is
    // none.
    const auto L = T->findItems(Text, Qt::MatchExactly | Qt::MatchRecursive);
    return L.isEmpty() ? nullptr : L.first();
}

QStringList Kurznamen(QListWidget *L)
{
    QStringList N;
    for (int i = 0; i < L->count(); ++i) N << Q(VarListenFeld(S(L->item(i)->data(Qt::UserRole + 1).toString()), 1));
    return N;
}

// Steps of the wizard up to the vector dialog: transmission class 4, weight W0 of row 1 = 1.
void BisZumVektor(TDialogSkript &S)
{
    S.Dann([](QWidget *W) { Klick(W, "Butt_OK"); });
    S.Dann([](QWidget *W) {
        // Row 0, column 2 holds a weight; a catalogue whose weights are all 0 is refused, as the
        // wizard test shows.
        Tippen(Kind<QTableWidget>(W, "Grid"), 0, 2, QStringLiteral("1"));
        Klick(W, "Butt_OK");
    });
}

// The vector dialog: add L3 and L4, then OK.
void VektorL3L4(TDialogSkript &S)
{
    // Answers the vector dialog by opening its add dialog; the next step then answers the add
    // dialog.
    S.Dann([](QWidget *W) { Spaeter(W, "Butt_Hinzufuegen"); });
    S.Dann([](QWidget *W) {
        Waehlen(Kind<QListWidget>(W, "ListKonstruktiv"), {QStringLiteral("L3"), QStringLiteral("L4")});
        QWidget *P = W->parentWidget();
        Klick(W, "Butt_OK");
        Nochmal(P);
    });
    // Back in the vector dialog, now holding L3 and L4.
    S.Dann([](QWidget *W) { Klick(W, "Butt_OK"); });
}

void Schranken(QWidget *W, const QStringList &Werte)
{
    auto *G = Kind<QTableWidget>(W, "Grid");
    // Values go in pairs per row: index i goes to row i / 2 and column 2 + i % 2, so lower bounds
    // land in column 2 and upper bounds in column 3; for example Werte[3] lands in row 1, column
    // 3.
    for (int i = 0; i < Werte.size(); ++i) Tippen(G, i / 2, 2 + i % 2, Werte[i]);
}

// A whole wizard run: class 4, L3 in 40 … 60, L4 in 30 … 50, µ_min 0.
void GanzerAssistent(TDialogSkript &S)
{
    BisZumVektor(S);
    VektorL3L4(S);
    S.Dann([](QWidget *W) {
        Schranken(W, {QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("50")});
        Klick(W, "Butt_OK");
    });
    // The µ_min page is confirmed as it is, with its starting value 0.
    S.Dann([](QWidget *W) { Klick(W, "Butt_OK"); });
}

}  // namespace

class tst_AufgabeDialoge : public QObject {
    Q_OBJECT
private slots:
    void WizardForACouplerPointTask()
    {
        auto D = Viergelenk();
        // Position 3 gets its own text, to be found in row 2, column 7 of the catalogue: rows
        // count from 0, positions from 1.
        D->Steuerung.GSTText[3] = "Lage drei";
        TDialogSkript S;
        QString Meldung, Meldung2;
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Syntheseaufgabe auswählen für ..."));
            QVERIFY(Kind<QRadioButton>(W, "RadioBtn11")->isChecked());
            Klick(W, "RadioBtn12");
            QCOMPARE(Kind<QStackedWidget>(W, "Notebook")->currentIndex(), 1);
            QVERIFY(Kind<QRadioButton>(W, "rbBtnGemeinsam")->isChecked());  // preselected
            Klick(W, "rbBtnGetrennt");
            Klick(W, "rbBtnKoppelpunkt");
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Forderungskatalog bearbeiten"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->rowCount(), 12);
            QStringList Koepfe;
            for (int c = 0; c < G->columnCount(); ++c) Koepfe << G->horizontalHeaderItem(c)->text();
            QCOMPARE(Koepfe.join(QLatin1Char(' ')),
                     QStringLiteral("Antr.-Winkel xK Wx yK Wy v Wv Syntheseinformationen"));
            // The catalogue columns are drive angle, xK, Wx, yK, Wy, v, Wv and text. T[c - 1][r +
            // 1] in the stored task holds grid column c and row r.
            QCOMPARE(G->item(2, 7)->text(), QStringLiteral("Lage drei"));  // the edited document's text
            // "GST" heads the position numbers, drawn in the corner and read there as the first header.
            QCOMPARE(G->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)->text(), QStringLiteral("GST"));
            QCOMPARE(QAccessible::queryAccessibleInterface(G)->child(0)->text(QAccessible::Name), QStringLiteral("GST"));
            QCOMPARE(G->item(3, 0)->text(), QStringLiteral("90"));
            // The cursor starts in the first value column: distributing is offered at once.
            QCOMPARE(G->currentColumn(), 1);
            QVERIFY(Kind<QPushButton>(W, "Butt_Verteilen")->isEnabled());
            // The drive and text columns cannot be chosen, so the cursor stays in a value column.
            G->setCurrentCell(0, 0);
            QCOMPARE(G->currentColumn(), 1);
            QVERIFY(Kind<QPushButton>(W, "Butt_Verteilen")->isEnabled());
            G->setCurrentCell(0, 7);
            QCOMPARE(G->currentColumn(), 1);
            QVERIFY(Kind<QPushButton>(W, "Butt_Verteilen")->isEnabled());
            // 10 goes into the xK value column, not a weight column, so all weights are still 0
            // and OK must refuse.
            Tippen(G, 0, 1, QStringLiteral("10"));
            G->setCurrentCell(0, 1);
            QVERIFY(Kind<QPushButton>(W, "Butt_Verteilen")->isEnabled());
            // All weights 0: refused, the dialog stays.
            Spaeter(W, "Butt_OK");
        });
        Box(S, &Meldung);
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Forderungskatalog bearbeiten"));
            Kind<QTableWidget>(W, "Grid")->setCurrentCell(0, 1);
            Spaeter(W, "Butt_Verteilen");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Werte gleichmässig verteilen"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->item(0, 1)->text(), QStringLiteral("10"));
            // The distribute dialog offers the range from position 1 (value 10) to position 12;
            // its end value is set to 120.
            QCOMPARE(G->item(1, 0)->text(), QStringLiteral("12"));
            G->item(1, 1)->setText(QStringLiteral("120"));
            QWidget *P = W->parentWidget();
            Klick(W, "Butt_OK");
            Nochmal(P);
        });
        S.Dann([](QWidget *W) {
            auto *G = Kind<QTableWidget>(W, "Grid");
            // Distributing fills xK linearly from 10 at position 1 to 120 at position 12, 10 per
            // position; position 6 gets 10 + 5 × 10 = 60, checked as T[0][6].
            QCOMPARE(G->item(11, 1)->text(), QStringLiteral("120"));
            Tippen(G, 0, 2, QStringLiteral("1"));
            // A decimal comma is accepted: "0,5" is stored as 0.5 in T[3][5] (Wy, position 5).
            Tippen(G, 4, 4, QStringLiteral("0,5"));
            Tippen(G, 5, 3, QStringLiteral("-7"));
            // A screenshot is saved only when the environment variable is set; otherwise the step
            // goes straight on.
            if (qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS"))
                QVERIFY(SaveSettled(*W, QStringLiteral("selkanw-forderungskatalog.png"), QDir::tempPath()));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Variablenvektor bearbeiten"));
            // With an empty vector the dimension is 0 and both OK and the list are disabled.
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("0"));
            QVERIFY(!Kind<QPushButton>(W, "Butt_OK")->isEnabled());
            QVERIFY(!Kind<QListWidget>(W, "List")->isEnabled());
            Spaeter(W, "Butt_Hinzufuegen");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Variable hinzufügen"));
            Waehlen(Kind<QListWidget>(W, "ListKonstruktiv"), {QStringLiteral("L3"), QStringLiteral("L4")});
            QWidget *P = W->parentWidget();
            Klick(W, "Butt_OK");
            Nochmal(P);
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("2"));
            Spaeter(W, "Butt_Hinzufuegen");
        });
        S.Dann([](QWidget *W) {
            auto *N = Kind<QTabWidget>(W, "Notebook");
            // A variable already in the vector is no longer offered on the first page.
            QCOMPARE(Kurznamen(Kind<QListWidget>(W, "ListKonstruktiv")).contains(QStringLiteral("L3")), false);
            N->setCurrentIndex(1);
            auto *L = Kind<QListWidget>(W, "ListAntrieb");
            // The drive page has 13 lines: phi_anf plus one line for each of the 12 catalogue
            // positions.
            QCOMPARE(L->count(), 13);
            Waehlen(L, {QStringLiteral("phi_anf")});
            QWidget *P = W->parentWidget();
            Klick(W, "Butt_OK");
            Nochmal(P);
        });
        S.Dann([](QWidget *W) {
            auto *L = Kind<QListWidget>(W, "List");
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("3"));
            // The last added variable becomes the current line.
            QCOMPARE(L->currentRow(), 2);
            if (qEnvironmentVariableIsSet("BVK_DOCS_SCREENSHOTS"))
                QVERIFY(SaveSettled(*W, QStringLiteral("selkanw-variablenvektor.png"), QDir::tempPath()));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Schranken bearbeiten"));
            auto *G = Kind<QTableWidget>(W, "Grid");
            QCOMPARE(G->verticalHeaderItem(2)->text(), QStringLiteral("X[3]"));
            // "Var." heads the first column: drawn in the corner and named for assistive technology.
            auto *Ecke = G->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(Ecke);
            QCOMPARE(Ecke->text(), QStringLiteral("Var."));
            QCOMPARE(QAccessible::queryAccessibleInterface(Ecke)->text(QAccessible::Name), QStringLiteral("Var."));
            QAccessibleInterface *Tabelle = QAccessible::queryAccessibleInterface(G);
            QCOMPARE(Tabelle->child(0)->text(QAccessible::Name), QStringLiteral("Var."));
            QCOMPARE(Tabelle->child(0)->role(), QAccessible::ColumnHeader);
            QCOMPARE(Tabelle->tableInterface()->cellAt(2, 0)->tableCellInterface()->rowHeaderCells().value(0)->text(
                         QAccessible::Name),
                     QStringLiteral("X[3]"));
            // A new table of the same size gives a corner with nothing drawn on it; a different
            // image shows that "Var." is actually painted in the dialog's corner.
            QTableWidget Leer(2, 2);
            Leer.resize(G->size());
            Leer.show();
            auto *LeereEcke = Leer.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
            LeereEcke->resize(Ecke->size());
            QVERIFY(Ecke->grab().toImage() != LeereEcke->grab().toImage());
            QCOMPARE(G->item(0, 0)->text(), QStringLiteral("L3"));
            QCOMPARE(G->item(0, 1)->text(), QStringLiteral("50"));
            // Six values fill three rows: L3 from 0 to 150, L4 from 20 to 80, phi_anf from -10 to
            // 30. A lower bound of 0 for X[1] breaks X[1] > 0 and brings the second box.
            Schranken(W, {QStringLiteral("0"), QStringLiteral("150"), QStringLiteral("20"), QStringLiteral("80"),
                          QStringLiteral("-10"), QStringLiteral("30")});
            // The coupler length must stay positive: refused, the dialog stays.
            Spaeter(W, "Butt_OK");
        });
        Meldung2.clear();
        Box(S, &Meldung2);
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Schranken bearbeiten"));
            // Only L3's lower bound is raised to 50; the other bounds stay as typed.
            Tippen(Kind<QTableWidget>(W, "Grid"), 0, 2, QStringLiteral("50"));
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Übertragungswinkel"));
            QCOMPARE(Kind<TFltEdit>(W, "FltEdit1")->Value(), 0.0);
            FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("35"));
            Klick(W, "chkMueMinRestrikt");
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Changed = false;
        // Part 0 runs the whole sequence of dialogs; the script answers them in the order its
        // steps were added.
        OptAufgabeBearbeiten(*D, nullptr, Changed, 0);
        // On failure the window titles the script has seen are printed to show where it stopped.
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QCOMPARE(Meldung, QStringLiteral("Mindestens ein Wichtungsfaktor muß einen Wert größer Null haben.\n"
                                         "Bitte Wichtungsfaktoren überprüfen!"));
        QCOMPARE(Meldung2, QStringLiteral("Die Bedingung X[1] > 0 wurde nicht eingehalten.\n"
                                          "Überprüfen Sie die Wert für untere Schranke!"));
        QVERIFY(Changed);
        const TOptimierungsAufgabe &T = D->Aufgabe;
        QVERIFY(T.Definiert && D->Geaendert);
        QCOMPARE(int(T.Klasse), 128);
        QCOMPARE(T.Katalog.T[0][1], 10.0);
        QCOMPARE(T.Katalog.T[0][12], 120.0);
        QCOMPARE(T.Katalog.T[0][6], 60.0);
        QCOMPARE(T.Katalog.T[1][1], 1.0);
        QCOMPARE(T.Katalog.T[3][5], 0.5);
        QCOMPARE(T.Katalog.T[2][6], -7.0);
        // Three variables: L3, L4 and the start value phi_anf, whose Id is 8192; single positions
        // follow it as 8192 + k.
        QCOMPARE(int(T.Anzahl), 3);
        QCOMPARE(T.Variablen[1].Name, std::string("L3"));
        QCOMPARE(T.Variablen[3].Id, uint16_t(8192));
        QCOMPARE(T.Variablen[1].Untere, 50.0);
        QCOMPARE(T.Variablen[3].Untere, -10.0);
        QCOMPARE(T.Variablen[3].Obere, 30.0);
        QCOMPARE(T.Katalog.MueMinSoll, 35.0);
        QVERIFY(T.MueMinSollRestriktEnabled);

        // Saved and read back.
        TTempDir Tmp;
        // Saving and loading must keep class, variable ids, bounds, all eight catalogue columns
        // for positions 1 to 12, and µ_min.
        const std::string Pfad = Tmp / "aufgabe.skn";
        QVERIFY(GetriebeDatenSpeichern(*D, Pfad));
        auto E = GetriebeDatenNew();
        GetriebeDatenClear(*E);
        QVERIFY(GetriebeDatenLaden(*E, Pfad, true));
        const TOptimierungsAufgabe &U = E->Aufgabe;
        QVERIFY(U.Definiert);
        QCOMPARE(U.Klasse, T.Klasse);
        QCOMPARE(VarVektorIdsHolen(U), VarVektorIdsHolen(T));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(U.Variablen[i].Name, T.Variablen[i].Name);
            QCOMPARE(U.Variablen[i].Untere, T.Variablen[i].Untere);
            QCOMPARE(U.Variablen[i].Obere, T.Variablen[i].Obere);
        }
        for (int t = 0; t <= 7; ++t)
            for (int k = 1; k <= 12; ++k) QCOMPARE(U.Katalog.T[t][k], T.Katalog.T[t][k]);
        QCOMPARE(U.Katalog.MueMinSoll, 35.0);
    }

    void AbortQuestionBothWays()
    {
        // The same wizard run is answered once with "No" and once with "Yes" to the abort
        // question.
        for (const bool Ja : {false, true}) {
            auto D = Viergelenk();
            TDialogSkript S;
            QStringList Fragen;
            QString Bereich;
            BisZumVektor(S);
            VektorL3L4(S);
            // Escape in the grid closes with Cancel: the dialog comes again without a question.
            S.Dann([](QWidget *W) {
                QTest::keyClick(Kind<QTableWidget>(W, "Grid"), Qt::Key_Escape);
            });
            S.Dann([](QWidget *W) {
                QCOMPARE(W->windowTitle(), QStringLiteral("Schranken bearbeiten"));
                // Abbruch, unlike Escape, asks the question before anything is dropped.
                Klick(W, "Butt_Abbruch");
            });
            S.Dann([&Fragen, Ja](QWidget *W) {
                QCOMPARE(qobject_cast<QMessageBox *>(W)->icon(), QMessageBox::Warning);
                Fragen << qobject_cast<QMessageBox *>(W)->text();
                // The button texts carry their mnemonic ampersands.
                BoxKlick(W, Ja ? QStringLiteral("&Ja") : QStringLiteral("&Nein"));
            });
            // Only after "No" does the wizard go on: bounds again, then µ_min 90,5 refused as out
            // of range and 90 accepted.
            if (!Ja) {
                S.Dann([](QWidget *W) {
                    QCOMPARE(W->windowTitle(), QStringLiteral("Schranken bearbeiten"));
                    Schranken(W, {QStringLiteral("40"), QStringLiteral("60"), QStringLiteral("30"), QStringLiteral("50")});
                    Klick(W, "Butt_OK");
                });
                S.Dann([](QWidget *W) {
                    // Out of range first, then accepted.
                    FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("90,5"));
                    Spaeter(W, "Butt_OK");
                });
                Box(S, &Bereich);
                S.Dann([](QWidget *W) {
                    QCOMPARE(W->windowTitle(), QStringLiteral("Übertragungswinkel"));
                    FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("90"));
                    Klick(W, "Butt_OK");
                });
            }
            S.Start();
            bool Changed = false;
            OptAufgabeBearbeiten(*D, nullptr, Changed, 0);
            QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
            // Exactly one question is expected over the whole run, which shows that Escape asked
            // none.
            QCOMPARE(Fragen, QStringList{QStringLiteral(
                                 "Wenn Sie die Erstellung der Optimierungsaufgabe abbrechen, gehen die bisherigen "
                                 "Eingaben verloren.\n\nWollen Sie die Eingabe der Optimierungsaufgabe abbrechen?")});
            QCOMPARE(Bereich, Ja ? QString() : QStringLiteral("Der eingegebene Wert liegt nicht im zulässigen Bereich."));
            // "Yes" leaves no task: nothing changed, no variables, no catalogue data. "No" keeps a
            // task of two variables with L4 up to 50 and µ_min 90.
            QCOMPARE(Changed, !Ja);
            QCOMPARE(D->Aufgabe.Definiert, !Ja);
            QCOMPARE(int(D->Aufgabe.Anzahl), Ja ? 0 : 2);
            QCOMPARE(D->Aufgabe.Katalog.HatDaten, !Ja);
            if (!Ja) {
                QCOMPARE(D->Aufgabe.Variablen[2].Obere, 50.0);
                QCOMPARE(D->Aufgabe.Katalog.MueMinSoll, 90.0);
            }
        }
    }

    void VectorEditorKeysAndLimits()
    {
        auto D = Viergelenk();
        const TVariablenRegister &R = D->Aufgabe.Register;
        TVarVektor V = {67, 68, 13};
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            auto *L = Kind<QListWidget>(W, "List");
            // The editor starts on the last line, where moving down is disabled.
            QCOMPARE(L->currentRow(), 2);  // the last line
            QVERIFY(!Kind<QPushButton>(W, "Butt_NachUnten")->isEnabled());
            L->setFocus();
            // Keypad minus moves the current line up and keypad plus moves it down.
            QTest::keyClick(L, Qt::Key_Minus, Qt::KeypadModifier);  // up
            QCOMPARE(L->currentRow(), 1);
            QTest::keyClick(L, Qt::Key_Minus, Qt::KeypadModifier);
            QCOMPARE(L->currentRow(), 0);
            QTest::keyClick(L, Qt::Key_Plus, Qt::KeypadModifier);  // down again
            QTest::keyClick(L, Qt::Key_5);                         // digits do nothing
            QCOMPARE(L->currentRow(), 1);
            QTest::keyClick(L, Qt::Key_Delete);  // removes L3, the next line is current
            QCOMPARE(L->count(), 2);
            QCOMPARE(L->currentRow(), 1);
            QTest::keyClick(L, Qt::Key_Delete);
            // After two deletions one variable is left; a disabled OK leaves the dialog open when
            // clicked.
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("1"));
            QVERIFY(!Kind<QPushButton>(W, "Butt_OK")->isEnabled());  // one variable is not a vector
            Klick(W, "Butt_OK");
            QVERIFY(W->isVisible());
            Klick(W, "Butt_AllesLoeschen");
            QVERIFY(!L->isEnabled());
            // Focus can only be checked when the dialog is the active window, hence the
            // alternative.
            QVERIFY(Kind<QPushButton>(W, "Butt_Hinzufuegen")->hasFocus() || !W->isActiveWindow());
            Klick(W, "Butt_Abbruch");
        });
        S.Start();
        bool Ok = true;
        // Abbruch returns Abort, sets Ok false and leaves V as it was before the moves and
        // deletions.
        QCOMPARE(ShowEditVarVektorDialog(nullptr, Ok, R, V), TModalErgebnis::Abort);
        QVERIFY(S.Fertig());
        QVERIFY(!Ok);
        QCOMPARE(V, (TVarVektor{67, 68, 13}));
        // L2, L4, L3 after the moves: unchanged by Abbruch.
    }

    void TooManyVariables()
    {
        // A registry of 100 entries and 181 drive positions offers more than 250.
        auto R = std::make_unique<TVariablenRegister>();
        R->Antrieb = 1;
        R->Stellungen = 181;
        for (int i = 1; i <= 100; ++i) {
            TVarRegEintrag E;
            // Register ids 65 to 164, one per entry.
            E.Id = uint16_t(64 + i);
            E.Kurzname = "v" + std::to_string(i);
            E.Langname = "Variable";
            VarRegAdd(*R, E);
        }
        TVarVektor V;
        // V holds positions phi[1] to phi[148] (8193 to 8340) and the 100 register entries: 248
        // variables, two below the limit of 250.
        for (uint16_t k = 1; k <= 148; ++k) V.push_back(uint16_t(8192 + k));
        for (int i = 1; i <= 100; ++i) V.push_back(uint16_t(64 + i));
        QString Info;
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("248"));
            Spaeter(W, "Butt_Hinzufuegen");
        });
        S.Dann([](QWidget *W) {
            // Only single positions remain (the start value is excluded); the first page is empty.
            QVERIFY(!Kind<QListWidget>(W, "ListKonstruktiv")->isEnabled());
            QCOMPARE(Kind<QTabWidget>(W, "Notebook")->currentIndex(), 1);
            auto *L = Kind<QListWidget>(W, "ListAntrieb");
            // 181 positions minus the 148 already in V leave 33 lines, the first being phi[149];
            // the start value is not offered.
            QCOMPARE(L->count(), 33);
            QCOMPARE(Kurznamen(L).first(), QStringLiteral("phi[149]"));
            // Five more would make 253, three over the limit; the box reports it and only phi[149]
            // and phi[150] are kept.
            Waehlen(L, {QStringLiteral("phi[149]"), QStringLiteral("phi[150]"), QStringLiteral("phi[151]"),
                        QStringLiteral("phi[152]"), QStringLiteral("phi[153]")});
            Klick(W, "Butt_OK");  // the information follows at once
        });
        S.Dann([&Info](QWidget *W) {
            Info = qobject_cast<QMessageBox *>(W)->text();
            BoxKlick(W, QStringLiteral("OK"));
            Nochmal(W->parentWidget());
        });
        S.Dann([](QWidget *W) {
            QCOMPARE(Kind<QLabel>(W, "LabelDim")->text(), QStringLiteral("250"));
            // At 250 variables Hinzufügen is disabled.
            QVERIFY(!Kind<QPushButton>(W, "Butt_Hinzufuegen")->isEnabled());
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        QCOMPARE(ShowEditVarVektorDialog(nullptr, Ok, *R, V), TModalErgebnis::Ok);
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QCOMPARE(Info, QStringLiteral("Es sind nur 250 Variablen zulässig.\nDie zuviel ausgewählten Komponenten werden "
                                      "entfernt."));
        QCOMPARE(V.size(), size_t(250));
        QCOMPARE(V[248], uint16_t(8192 + 149));
        QCOMPARE(V[249], uint16_t(8192 + 150));
    }

    void StartValueExcludesSinglePositions()
    {
        auto D = Viergelenk();
        std::vector<uint16_t> Gewaehlt;
        TDialogSkript S;
        S.Dann([](QWidget *W) {
            Kind<QTabWidget>(W, "Notebook")->setCurrentIndex(1);
            auto *L = Kind<QListWidget>(W, "ListAntrieb");
            QCOMPARE(Kurznamen(L).first(), QStringLiteral("phi_anf"));
            // Start value and single positions exclude each other: choosing phi_anf drops phi[2]
            // and phi[3], and choosing phi[4] drops phi_anf.
            Waehlen(L, {QStringLiteral("phi[2]"), QStringLiteral("phi[3]")});
            Waehlen(L, {QStringLiteral("phi_anf")});  // the start value alone remains
            QCOMPARE(L->selectedItems().size(), 1);
            Waehlen(L, {QStringLiteral("phi[4]")});  // a single position drops the start value
            QCOMPARE(L->selectedItems().size(), 1);
            QVERIFY(!L->item(0)->isSelected());
            // A range from a single position up to the start value keeps the start value only.
            QTest::mouseClick(L->viewport(), Qt::LeftButton, Qt::ShiftModifier, L->visualItemRect(L->item(0)).center());
            QCOMPARE(L->selectedItems().size(), 1);
            QVERIFY(L->item(0)->isSelected());
            // phi[5] drops the start value again, so the result is 8192 + 5 = 8197.
            Waehlen(L, {QStringLiteral("phi[5]")});
            Klick(W, "Butt_OK");
        });
        S.Start();
        bool Ok = false;
        // {67} is the vector the selection starts from.
        ShowSelectVarDialog(nullptr, Ok, {67}, Gewaehlt, D->Aufgabe.Register);
        QVERIFY(S.Fertig());
        QVERIFY(Ok);
        QCOMPARE(Gewaehlt, (std::vector<uint16_t>{8197}));
    }

    // What the µ_min edit shows is what OK checks: a typed 90.5 is refused; then 45, set through
    // the accessibility interface and OK pressed through it while the assistive tool's own window
    // is active, is taken.
    void MueMinTakesWhatTheEditShows()
    {
        TDialogSkript S;
        QString Meldung;
        S.Dann([](QWidget *W) {
            auto *E = Kind<TFltEdit>(W, "FltEdit1");
            E->setFocus();
            QTRY_VERIFY(E->hasFocus());
            E->selectAll();
            // A decimal point is typed so the refusal cannot come from parsing a comma.
            QTest::keyClicks(E, QStringLiteral("90.5"));
            // Marked before OK is clicked so that, once the box closes, the script answers the
            // same dialog again.
            Nochmal(W);
            Spaeter(W, "Butt_OK");
        });
        S.Dann([&Meldung](QWidget *W) {
            Meldung = qobject_cast<QMessageBox *>(W)->text();
            qobject_cast<QMessageBox *>(W)->accept();
        });
        S.Dann([](QWidget *W) {
            auto *E = Kind<TFltEdit>(W, "FltEdit1");
            QCOMPARE(E->text(), QStringLiteral("90.5"));
            QWidget Werkzeug;
            Werkzeug.show();
            // Another window is active, as with an assistive tool, so the dialog is not the active
            // window when OK is pressed.
            QApplication::setActiveWindow(&Werkzeug);
            QVERIFY(QTest::qWaitForWindowActive(&Werkzeug));
            QAccessibleInterface *I = QAccessible::queryAccessibleInterface(E);
            // The whole text is replaced through the accessibility interface rather than typed.
            I->editableTextInterface()->replaceText(0, int(E->text().size()), QStringLiteral("45"));
            QCOMPARE(E->text(), QStringLiteral("45"));
            QAccessibleInterface *Ok = QAccessible::queryAccessibleInterface(Kind<QPushButton>(W, "Butt_OK"));
            // The press clicks from the event loop.
            Ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        });
        // Only should OK refuse 45: the box is answered and the dialog cancelled.
        S.Dann([](QWidget *W) {
            qobject_cast<QMessageBox *>(W)->accept();
            // This step only runs if 45 is refused: it answers the box and rejects the dialog,
            // which would give a result other than Ok.
            QTimer::singleShot(0, [] {
                if (auto *D = qobject_cast<QDialog *>(QApplication::activeModalWidget())) D->reject();
            });
        });
        S.Start();
        bool Restriktion = false;
        double MueMin = 30;
        const TModalErgebnis R = MueMinDialog(nullptr, Restriktion, MueMin);
        QCOMPARE(Meldung, QString::fromUtf8(MueMinBereichText));
        // Three answered steps mean the fallback step never ran.
        QCOMPARE(S.Beantwortet(), 3);
        QVERIFY(R == TModalErgebnis::Ok);
        // The 45 set through the accessibility interface replaces the starting 30.
        QCOMPARE(MueMin, 45.0);
    }

    void SinglePartEditsWithoutChange()
    {
        auto D = Viergelenk();
        TDialogSkript S;
        // The whole wizard first, then single parts: 5 is µ_min, 1 the class, 2 the catalogue and
        // 4 the bounds, in the order of the steps below.
        GanzerAssistent(S);
        // µ_min unchanged; class dialog confirmed as it is; catalogue cancelled after typing;
        // bounds: a refused pair, then Abbruch.
        S.Dann([](QWidget *W) { Klick(W, "Butt_OK"); });
        S.Dann([](QWidget *W) {
            QVERIFY(Kind<QRadioButton>(W, "rbBtnNTransformiert")->isChecked());
            Klick(W, "Butt_OK");
        });
        S.Dann([](QWidget *W) {
            Tippen(Kind<QTableWidget>(W, "Grid"), 1, 1, QStringLiteral("77"));
            Klick(W, "Butt_Abbruch");
        });
        S.Dann([](QWidget *W) {
            // 10 and 10,0000001 for X[1] are refused with the message that min < max is not met;
            // the dialog stays and is then cancelled.
            Schranken(W, {QStringLiteral("10"), QStringLiteral("10,0000001")});
            Spaeter(W, "Butt_OK");
        });
        QString Text;
        Box(S, &Text);
        S.Dann([](QWidget *W) {
            QCOMPARE(W->windowTitle(), QStringLiteral("Schranken bearbeiten"));
            Klick(W, "Butt_Abbruch");
        });
        S.Start();
        bool Changed = false;
        OptAufgabeBearbeiten(*D, nullptr, Changed, 0);
        QVERIFY(Changed);
        // Cleared so the final check shows that none of the single-part runs set Geaendert.
        D->Geaendert = false;
        const auto Vorher = std::make_unique<TOptimierungsAufgabe>(D->Aufgabe);
        for (int Part : {5, 1, 2, 4}) {
            OptAufgabeBearbeiten(*D, nullptr, Changed, Part);
            QVERIFY(!Changed);
        }
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QCOMPARE(Text, QStringLiteral("Die Bedingung X[1].min < X[1].max ist nicht erfüllt.\n"
                                      "Überprüfen Sie die Werte für untere und obere Schranke!"));
        QVERIFY(!D->Geaendert);
        QCOMPARE(D->Aufgabe.Klasse, Vorher->Klasse);
        QCOMPARE(D->Aufgabe.Katalog.T[0][2], Vorher->Katalog.T[0][2]);
        // L3's lower bound is still the 40 from the wizard.
        QCOMPARE(D->Aufgabe.Variablen[1].Untere, 40.0);
    }

    // Every column header has room for its label as the style draws it (bold in the current
    // column), nothing stays empty right of the last column, and "Var." over the row headers is
    // found by a client that walks the dialog's accessible tree.
    void BoundsGridHeadersWholeAndNamed()
    {
        TSchrankenDaten Daten;
        SchrankenDatenClear(Daten);
        Daten.Anzahl = 3;
        Daten.Name[1] = "L3";
        Daten.Name[2] = "L4";
        Daten.Name[3] = "phi_anf";
        TEingabeSchrankenForm F(nullptr, Daten);
        F.show();
        QVERIFY(QTest::qWaitForWindowExposed(&F));
        QTableWidget *G = F.Grid();
        const QHeaderView *H = G->horizontalHeader();
        // The current column starts at 2, the lower-bound column.
        QCOMPARE(G->currentColumn(), 2);
        for (int c = 0; c < G->columnCount(); ++c)
            QVERIFY2(H->sectionSize(c) >= H->sectionSizeHint(c),
                     qPrintable(QStringLiteral("%1: %2 < %3").arg(G->horizontalHeaderItem(c)->text())
                                    .arg(H->sectionSize(c)).arg(H->sectionSizeHint(c))));
        // The header fills the viewport exactly, so no empty strip is left right of the last
        // column.
        QCOMPARE(H->length(), G->viewport()->width());

        QStringList Texte;
        // Walks the accessible tree depth first, collecting each node's name and description and
        // skipping null children.
        std::function<void(QAccessibleInterface *)> Sammeln = [&](QAccessibleInterface *I) {
            if (!I) return;
            Texte << I->text(QAccessible::Name) << I->text(QAccessible::Description);
            for (int i = 0; i < I->childCount(); ++i) Sammeln(I->child(i));
        };
        Sammeln(QAccessible::queryAccessibleInterface(&F));
        QVERIFY(Texte.contains(QStringLiteral("X[3]")));
        QVERIFY(Texte.contains(QStringLiteral("Var.")));
    }

    void DocumentWindowFollowsCommits()
    {
        // Auto analysis is switched on so the opened document is analysed, which is checked before
        // the wizard runs.
        SelkanGlobals().AutoAnalyseEnabled = true;
        TTempDir Tmp;
        const std::string Datei = Tmp / "viergelenk.skn";
        // The fixture is copied into a temporary folder so the main form works on a file of its
        // own.
        std::filesystem::copy_file(BVK_TEST_DATA "/schematic/viergelenk.skn", Datei);
        TSelkanMainForm M(SknPrefs(), SelkanGlobals());
        M.SetDocBefehle(std::make_shared<TSelkanDocBefehle>());
        M.show();
        QVERIFY(M.OpenDocument(Q(Datei)));
        TSknDocForm *Doc = M.ActDocForm();
        QVERIFY(Doc && Doc->IsAnalysed() && !Doc->IsModified());
        QCOMPARE(M.Action("aOptiEditVarVektor")->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QTreeWidgetItem *Neu = Knoten(Doc->Outline(), QStringLiteral("(Aufgabe erstellen)"));
        QVERIFY(Neu);

        TDialogSkript S;
        GanzerAssistent(S);
        S.Start();
        // A double click on the placeholder node starts the wizard for the whole task.
        Doc->OutlineDblClick(Neu);
        QVERIFY2(S.Fertig(), qPrintable(S.Titel().join(QStringLiteral(" | "))));
        QVERIFY(Doc->HasOptAufgabe());
        QVERIFY(Doc->IsModified());
        QVERIFY(Doc->HasIstWerte());
        // The outline follows the commit: the vector node shows Dim=2 and the placeholder is gone.
        QVERIFY(Knoten(Doc->Outline(), QStringLiteral("Variablenvektor (Dim=2)")));
        QVERIFY(!Knoten(Doc->Outline(), QStringLiteral("(Aufgabe erstellen)")));
        QVERIFY(M.Action("aOptiEditSchranken")->isEnabled());

        // Deleted after its question.
        TDialogSkript L;
        QString Frage;
        L.Dann([&Frage](QWidget *W) {
            Frage = qobject_cast<QMessageBox *>(W)->text();
            BoxKlick(W, QStringLiteral("&Ja"));
        });
        L.Start();
        // The delete action asks first; "Ja" removes the task and brings the placeholder back.
        M.Action("aOptiDelete")->trigger();
        QVERIFY(L.Fertig());
        QCOMPARE(Frage, QStringLiteral("Wollen Sie die Optimierungsaufgabe wirklich löschen?"));
        QVERIFY(!Doc->HasOptAufgabe());
        QVERIFY(Knoten(Doc->Outline(), QStringLiteral("(Aufgabe erstellen)")));
        // The modified flag is cleared before M is destroyed at the end of the scope.
        Doc->Daten().Geaendert = false;
    }
};

QTEST_MAIN(tst_AufgabeDialoge)
#include "tst_AufgabeDialoge.moc"
