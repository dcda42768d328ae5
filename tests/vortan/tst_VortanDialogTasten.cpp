// Return and Escape in every dialog of the workbench that holds a number field, pressed as a user
// does (through the window, to whatever field has the focus): Return is the OK button, Escape the
// "Abbruch" button.
#include "vortan/engine/VortanData.h"
#include "vortan/fmDimensionForm.h"
#include "vortan/fmEditBounds.h"
#include "vortan/fmInputXForm.h"
#include "vortan/fmIsoOptionsForm.h"
#include "vortan/fmModNumberForm.h"
#include "vortan/fmStratOptionsForm.h"
#include "shared/SknPreferences.h"

#include "support/ModalHelper.h"
#include "support/TasteImFeld.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

struct TFall {
    const char *Titel;
    const char *Feld;             // the number field that has the focus
    std::function<bool()> Zeigen; // runs the dialog through its entry; true when confirmed
};

// Built once on first call and returned by reference, so the data function and the test function
// index the same cases in the same order.
const std::vector<TFall> &Faelle()
{
    static const std::vector<TFall> F = {
        {"Eingabe Dimension", "spnN", [] {
             // Ok starts false, so a dialog that is closed without confirming leaves the result
             // false.
             bool Ok = false;
             int N = 3;
             ShowDimensionDialog(nullptr, Ok, N);
             return Ok;
         }},
        {"Modellierungszahl festlegen", "spnBase", [] {
             bool Ok = false;
             uint16_t Basis = 5;
             uint8_t Modus = 0;
             int32_t Zahl = 1000;
             ShowModNumberDialog(nullptr, Ok, Basis, Modus, Zahl);
             return Ok;
         }},
        {"Schranken: untere", "edtLower", [] {
             double Lo = 0, Up = 1;
             // This entry returns whether the dialog was confirmed, so no flag is needed; two rows
             // share it and differ only in the field that gets the key.
             return ShowEditBoundsForm(nullptr, 3, QStringLiteral("x3"), Lo, Up);
         }},
        {"Schranken: obere", "edtUpper", [] {
             double Lo = 0, Up = 1;
             return ShowEditBoundsForm(nullptr, 3, QStringLiteral("x3"), Lo, Up);
         }},
        {"Strategie Einstellungen", "edNMStartStep", [] {
             bool Ok = false;
             TStrategyParams P;
             TModNumber M;
             ShowStratOptionsForm(nullptr, Ok, P, 1, M);
             return Ok;
         }},
        {"Grafikoptionen: Farbeinstellung", "edAlpha", [] {
             TIsoAxisConfig C;
             int Changes = 0;
             return ShowIsoOptions(nullptr, 2, C, nullptr, nullptr, SknPrefs(), Changes);
         }},
        {"Grafikoptionen: Bereich", "edXMin", [] {
             TIsoAxisConfig C;
             int Changes = 0;
             return ShowIsoOptions(nullptr, 2, C, nullptr, nullptr, SknPrefs(), Changes);
         }},
        {"Eingabe Startvektor X0", "grid", [] {
             bool Ok = false, Changed = false;
             // The start vector has room for every variable; the rest is set to 0.
             std::vector<double> X0(VortanMaxN, 1.0), Lo(VortanMaxN, 0.0), Up(VortanMaxN, 5.0);
             ShowInputXForm(nullptr, Ok, Changed, X0.data(), Up.data(), Lo.data(), 2);
             return Ok;
         }},
    };
    return F;
}

} // namespace

class tst_VortanDialogTasten : public QObject {
    Q_OBJECT
private slots:
    // Each dialog yields two rows, Return and Escape, holding the case index and the key code as
    // ints.
    void ReturnAndEscape_data()
    {
        QTest::addColumn<int>("Fall");
        QTest::addColumn<int>("Taste");
        for (int i = 0; i < int(Faelle().size()); ++i) {
            QTest::addRow("%s: Return", Faelle()[size_t(i)].Titel) << i << int(Qt::Key_Return);
            QTest::addRow("%s: Escape", Faelle()[size_t(i)].Titel) << i << int(Qt::Key_Escape);
        }
    }
    void ReturnAndEscape()
    {
        QFETCH(int, Fall);
        QFETCH(int, Taste);
        const TFall &F = Faelle()[size_t(Fall)];
        // Qt warning text about a foreign editor during key handling makes the row fail.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong")));
        bool Gezeigt = false, Offen = false;
        OnNextModal([&](QWidget *W) {
            Gezeigt = true;
            QWidget *Feld = W->findChild<QWidget *>(QString::fromLatin1(F.Feld));
            // QVERIFY returns from this callback only, so Gezeigt is already true but the key is
            // never sent.
            QVERIFY(Feld && Feld->isEnabled());
            TasteImFeld(W, Feld, Qt::Key(Taste));
            Offen = W->isVisible();
            // A dialog still open after the key is closed on the next event round, so F.Zeigen()
            // returns and the row fails instead of hanging.
            if (Offen) QTimer::singleShot(0, W, [W] { W->close(); });
        });
        const bool Bestaetigt = F.Zeigen();
        QVERIFY(Gezeigt);
        // The visibility check runs first so the failure message names the key that did nothing.
        QVERIFY2(!Offen, Taste == Qt::Key_Return ? "Return did not press OK" : "Escape did not cancel");
        // Return must confirm and Escape must not, checked against the entry's own result.
        QCOMPARE(Bestaetigt, Taste == Qt::Key_Return);
    }
};

QTEST_MAIN(tst_VortanDialogTasten)
#include "tst_VortanDialogTasten.moc"
