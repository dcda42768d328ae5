// Return and Escape in every dialog of the main program that holds a number field, pressed as a
// user does (through the window, to whatever field has the focus): Return is the OK button, Escape
// the "Abbruch" button. In the drive polynomial, the constant ratio and the force value table
// Return moves on to the next edit or cell instead. The µ_min dialog also takes the typed value
// on Return.
#include "selkan/DialogSkript.h"
#include "selkan/AbmessungDialoge.h"
#include "selkan/AntriebDialoge.h"
#include "selkan/AufgabeDialoge.h"
#include "selkan/Form_220.h"
#include "selkan/Form_300.h"
#include "selkan/Form_403.h"
#include "selkan/GetrStrukturDialoge.h"
#include "selkan/KraftDialoge.h"
#include "selkan/SelkanGlobals.h"
#include "selkan/engine/AntriebSteuerung.h"
#include "selkan/engine/GetriebeDatei.h"
#include "selkan/engine/GetriebeDaten.h"
#include "selkan/engine/SchrankenDaten.h"
#include "shared/SknPreferences.h"
#include "support/TasteImFeld.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

enum TFolge { Bestaetigt, Abgebrochen, Weiter };

struct TFall {
    const char *Titel;
    const char *Feld;   // the number field that has the focus
    const char *Naechstes; // the field that Return moves to ("" when Return is OK)
    std::function<bool()> Zeigen; // runs the dialog through its entry; true when confirmed
};

std::unique_ptr<TGetriebeDaten> Viergelenk()
{
    auto D = GetriebeDatenNew();
    GetriebeDatenClear(*D);
    if (!GetriebeDatenLaden(*D, BVK_TEST_DATA "/schematic/viergelenk.skn", true)) qFatal("fixture");
    return D;
}

const std::vector<TFall> &Faelle()
{
    static const std::vector<TFall> F = {
        {"Aktuellen DGB festlegen", "SpinEdit1", "", [] {
             bool Ok = false;
             int Index = 2;
             ShowAktDGBDialog(nullptr, Ok, Index, 3);
             return Ok;
         }},
        {"Weitere Dreigelenkbögen?", "SpinEdit1", "", [] {
             bool Ok = false;
             int n = 2;
             ShowWeitereDGBDialog(nullptr, Ok, n);
             return Ok;
         }},
        {"Antriebssteuerung", "Edit_GST", "", [] {
             bool Ok = false, Konstant = false;
             uint8_t Modus = 3;
             auto S = std::make_unique<TAntriebSteuerung>();
             S->Stellungen = 10;
             ShowAntriebssteuerungDialog(nullptr, Ok, Modus, 1, Konstant, *S);
             return Ok;
         }},
        {"Antriebspolynom", "FltEdit1", "FltEdit2", [] {
             bool Ok = false;
             double dt = 0.1, s = 0, v = 1, a = 0;
             ShowAntriebspolynomDialog(nullptr, Ok, dt, s, v, a, 1);
             return Ok;
         }},
        {"Konstante Übersetzung", "FltEdit2", "FltEdit1", [] {
             bool Ok = false;
             double Winkel = 0, i = 1;
             ShowKonstanteUebersetzungDialog(nullptr, Ok, Winkel, i);
             return Ok;
         }},
        {"Übertragungswinkel", "FltEdit1", "", [] {
             bool Restriktion = false;
             double Mue = 30;
             return MueMinDialog(nullptr, Restriktion, Mue) == TModalErgebnis::Ok;
         }},
        {"Eingabe GST", "SpinEdit1", "", [] {
             bool Ok = false;
             int Position = 3;
             ShowEingabeGSTDialog(nullptr, Ok, Position, 1, 10);
             return Ok;
         }},
        {"Getriebeschema - Einstellungen", "edtBeschlMassstab", "", [] {
             auto D = Viergelenk();
             bool Changed = false;
             ShowSchemaProperties(nullptr, Changed, *D, SknPrefs(), SelkanGlobals().AktGrafikOptionen);
             return Changed;
         }},
        {"Abmessungen Antrieb [RR]", "Grid", "", [] {
             bool Ok = false;
             TAntriebAbm R;
             R.r2 = 30;
             ShowAbmessungenAntriebDialog(nullptr, Ok, R, 0, 1);
             return Ok;
         }},
        {"Abmessungen 1. DGB [RRR]", "Grid", "", [] {
             bool Ok = false;
             TDGBAbm R;
             R.xB0 = 100;
             R.r3 = 90;
             R.r4 = 70;
             ShowAbmessungenDGBDialog(nullptr, Ok, R, 1, 1, 1);
             return Ok;
         }},
        {"Antriebsgrößen (1. Antrieb)", "Grid", "", [] {
             bool Ok = false;
             auto E = std::make_unique<TAntriebsgroessenEingabe>();
             AntriebsgroessenEingabeInit(*E);
             E->Anzahl = 5;
             ShowAntriebsgroessenDialog(nullptr, Ok, *E);
             return Ok;
         }},
        {"Werte gleichmässig verteilen", "Grid", "", [] {
             const double Spalte[5] = {0, 10, 20, 30, 40};
             TVerteilung V;
             return ShowRangeFillDialog(nullptr, Spalte, 1, 5, V);
         }},
        {"Schranken bearbeiten", "Grid", "", [] {
             bool Ok = false;
             auto S = std::make_unique<TSchrankenDaten>();
             SchrankenDatenClear(*S);
             S->Anzahl = 1;
             S->Name[1] = "L3";
             S->Wert[1] = 50;
             S->Untere[1] = 40;
             S->Obere[1] = 60;
             ShowSchrankenDialog(nullptr, Ok, *S);
             return Ok;
         }},
        {"Wertetabelle für äußere Kraft", "Tabelle", "Tabelle", [] {
             bool Ok = false;
             TKraftPunkt P;
             KraftAngriffClear(P);
             ShowKraftTabelleDialog(nullptr, Ok, P, 1, "K(3)", 5);
             return Ok;
         }},
    };
    return F;
}

} // namespace

class tst_DialogTasten : public QObject {
    Q_OBJECT
private slots:
    void ReturnAndEscape_data()
    {
        QTest::addColumn<int>("Fall");
        QTest::addColumn<int>("Taste");
        for (int i = 0; i < int(Faelle().size()); ++i) {
            const TFall &F = Faelle()[size_t(i)];
            QTest::addRow("%s: Return", F.Titel) << i << int(Qt::Key_Return);
            QTest::addRow("%s: Escape", F.Titel) << i << int(Qt::Key_Escape);
        }
    }
    void ReturnAndEscape()
    {
        // A cell editor handled twice (committed or closed once more after it was gone).
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong")));
        QFETCH(int, Fall);
        QFETCH(int, Taste);
        const TFall &F = Faelle()[size_t(Fall)];
        const bool Return = Taste == Qt::Key_Return;
        const TFolge Erwartet = !Return ? Abgebrochen : *F.Naechstes ? Weiter : Bestaetigt;
        TDialogSkript S;
        bool Offen = false, Weitergegangen = false;
        QString Titel;
        S.Dann([&](QWidget *W) {
            Titel = W->windowTitle();
            QWidget *Feld = Kind<QWidget>(W, F.Feld);
            QVERIFY(Feld);
            TasteImFeld(W, Feld, Qt::Key(Taste));
            Offen = W->isVisible();
            if (QWidget *N = *F.Naechstes ? Kind<QWidget>(W, F.Naechstes) : nullptr)
                Weitergegangen = QApplication::focusWidget() == N || N->isAncestorOf(QApplication::focusWidget());
            // A dialog that is still open is closed without OK.
            if (Offen) QTimer::singleShot(0, W, [W] { qobject_cast<QDialog *>(W)->reject(); });
        });
        S.Start();
        const bool Bestaetigt_ = F.Zeigen();
        QVERIFY2(S.Fertig(), F.Titel);
        QCOMPARE(Titel, QString::fromUtf8(F.Titel));
        switch (Erwartet) {
        case Bestaetigt:
            QVERIFY2(!Offen && Bestaetigt_, "Return did not press OK");
            break;
        case Abgebrochen:
            QVERIFY2(!Offen && !Bestaetigt_, "Escape did not cancel");
            break;
        case Weiter:
            QVERIFY2(Offen && Weitergegangen, "Return did not move to the next edit");
            QVERIFY(!Bestaetigt_);
            break;
        }
    }

    // Return takes the typed µ_min; a value out of range brings the message and keeps the dialog.
    // Escape is "Abbruch": the task input asks before it drops what was entered.
    void MueMinReturnTakesTheValueEscapeIsAbbruch()
    {
        TDialogSkript S;
        QString Meldung;
        bool Offen = false;
        QPointer<QWidget> Dialog;
        // Return is pressed from the event loop: the message runs a loop of its own, which the
        // script answers. A dialog that Return left open and without a message is closed, so the
        // test fails instead of waiting.
        auto Return = [&Meldung](QWidget *W, bool MeldungErwartet) {
            QTimer::singleShot(0, W, [W, MeldungErwartet, &Meldung] {
                QTest::keyClick(W->windowHandle(), Qt::Key_Return);
                if (W->isVisible() && (!MeldungErwartet || Meldung.isEmpty())) qobject_cast<QDialog *>(W)->reject();
            });
        };
        S.Dann([&](QWidget *W) {
            Dialog = W;
            FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("95"));
            Return(W, true);
        });
        S.Dann([&](QWidget *W) {
            Meldung = qobject_cast<QMessageBox *>(W)->text();
            if (Dialog) Dialog->setProperty("beantwortet", false); // once more after the message
            BoxKlick(W, QStringLiteral("OK"));
        });
        S.Dann([&](QWidget *W) {
            Offen = W == Dialog;
            FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("42,5"));
            Return(W, false);
        });
        S.Start();
        bool Restriktion = false;
        double Mue = 30;
        QCOMPARE(MueMinDialog(nullptr, Restriktion, Mue), TModalErgebnis::Ok);
        QVERIFY(S.Fertig());
        QVERIFY(Offen);
        QCOMPARE(Meldung, QStringLiteral("Der eingegebene Wert liegt nicht im zulässigen Bereich."));
        QCOMPARE(Mue, 42.5);

        TDialogSkript E;
        E.Dann([](QWidget *W) {
            FltTippen(Kind<TFltEdit>(W, "FltEdit1"), QStringLiteral("50"));
            QTest::keyClick(W->windowHandle(), Qt::Key_Escape);
            if (W->isVisible()) qobject_cast<QDialog *>(W)->reject();
        });
        E.Start();
        QCOMPARE(MueMinDialog(nullptr, Restriktion, Mue), TModalErgebnis::Abort);
        QVERIFY(E.Fertig());
        QCOMPARE(Mue, 42.5);
    }
};

QTEST_MAIN(tst_DialogTasten)
#include "tst_DialogTasten.moc"
