// Print settings dialog and its label history offscreen.
#include "shared/graphics/Form_401.h"
#include "shared/ui/HistCoBo.h"
#include "shared/graphics/PaintWC.h"
#include "shared/SafeFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs Action on the dialog once it is shown modally.
void WhenShown(std::function<void(TForm401 *)> Action)
{
    // The zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // dialog, so WhenShown must be called before the blocking call it targets. If no visible
    // TForm401 exists when the timer fires, Action is skipped and nothing re-arms the timer.
    QTimer::singleShot(0, [Action] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TForm401 *>(w); f && f->isVisible()) {
                Action(f);
                return;
            }
    });
}

} // namespace

class TestForm401 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QCoreApplication::setApplicationName("selkanw"); }

    void correctionsOnShowing()
    {
        TForm401Data d;
        d.Orientation = 0;
        d.ScaleMode = 3;
        // The four values are shown in the order 0, 2, 3, 1 with three decimals: -1.5 gives
        // "-1.500", 12.25 gives "12.250", -0.0004 rounds to "-0.000" with its sign kept, and 2
        // gives "2.000".
        d.Window = {-1.5, 2, 12.25, -0.0004};
        TForm401 f(nullptr, d, "");
        // Prepare corrects the data: orientation 0 is shown as portrait, and the out-of-range
        // scale mode 3 becomes 0, which disables the to-scale box.
        f.Prepare();
        QVERIFY(f.Portrait()->isChecked());
        QVERIFY(!f.ToScale()->isEnabled());
        QCOMPARE(f.Data().ScaleMode, 0);
        f.ToScale()->setChecked(true); // scale mode 0: nothing changes
        QCOMPARE(f.Data().ScaleMode, 0);
        QCOMPARE(f.WindowValue(0)->text(), QString("-1.500"));
        QCOMPARE(f.WindowValue(1)->text(), QString("12.250"));
        QCOMPARE(f.WindowValue(2)->text(), QString("-0.000"));
        QCOMPARE(f.WindowValue(3)->text(), QString("2.000"));
    }

    void choicesChangeTheData()
    {
        TForm401Data d;
        // Orientation 2 is landscape and scale mode 1 means to-scale is offered but unchecked;
        // checking it moves the mode to 2, and choosing portrait sets orientation 1.
        d.Orientation = 2;
        d.ScaleMode = 1;
        TForm401 f(nullptr, d, "");
        f.Prepare();
        QVERIFY(f.Landscape()->isChecked());
        QVERIFY(f.ToScale()->isEnabled());
        QVERIFY(!f.ToScale()->isChecked());
        f.ToScale()->setChecked(true);
        QCOMPARE(f.Data().ScaleMode, 2);
        f.Portrait()->setChecked(true);
        QCOMPARE(f.Data().Orientation, 1);
        f.DateTimeBox()->setChecked(true);
        f.LabelBox(2)->setEditText("Zeile 3");
        f.PrintButton()->click();
        // A result of 1 means the print button accepted the dialog, which writes the checkbox and
        // the edited label into the data.
        QCOMPARE(f.result(), 1);
        QVERIFY(f.Data().DateTime);
        QCOMPARE(f.Data().Line3, std::string("Zeile 3"));
    }

    void historyAndRememberedTexts()
    {
        QTemporaryDir dir;
        const std::string ini = dir.filePath("skn.ini").toStdString();
        // Key 1 is the newest entry of the first label box's history, key 2 the one before it.
        QVERIFY(SaveTextLines(ini, {"[Beschriftung_1]", "1=Letzter Titel", "2=Vorletzter"}));
        TForm401Data d;
        d.Line1 = "Getriebe";
        d.Line2 = "Antriebskraft";
        bool ok = true;
        std::array<std::string, 3> shown;
        WhenShown([&](TForm401 *f) {
            shown = f->BoxTexts();
            f->LabelBox(1)->setEditText("Getippt");
            f->CancelButton()->click();
        });
        ShowDruckEinstellungen(nullptr, ok, d, ini);
        QVERIFY(!ok);
        // Box 1 shows its newest history entry, box 2 the caller's line.
        QCOMPARE(shown[0], std::string("Letzter Titel"));
        QCOMPARE(shown[1], std::string("Antriebskraft"));
        // Cancelling leaves ok false and the caller's data untouched.
        QCOMPARE(d.Line2, std::string("Antriebskraft")); // cancelled: unchanged
        WhenShown([&](TForm401 *f) {
            shown = f->BoxTexts();
            f->PrintButton()->click();
        });
        ShowDruckEinstellungen(nullptr, ok, d, ini);
        QVERIFY(ok);
        // Text typed before the cancel is still offered the next time the dialog opens, and
        // printing commits it to the data.
        QCOMPARE(shown[1], std::string("Getippt")); // the text typed last, after the cancel
        QCOMPARE(d.Line2, std::string("Getippt"));
        THistList h;
        h.LoadFromIni(ini, "Beschriftung_2");
        // The accepted text becomes the newest entry of box 2's history; box 1's history keeps its
        // order, since its newest entry was printed again.
        QCOMPARE(h.Items.front(), std::string("Getippt"));
        h.LoadFromIni(ini, "Beschriftung_1");
        QCOMPARE(h.Items, (std::vector<std::string>{"Letzter Titel", "Vorletzter"}));
    }

    void emptyLineOneGetsTheBanner()
    {
        TForm401Data d;
        bool ok = false;
        WhenShown([](TForm401 *f) { f->CancelButton()->click(); });
        QTemporaryDir dir;
        ShowDruckEinstellungen(nullptr, ok, d, dir.filePath("skn.ini").toStdString());
        // An empty first line is replaced with the banner line even when the dialog is cancelled.
        QCOMPARE(d.Line1, PrintBannerLine());
        QVERIFY(d.Line1.rfind("SELKANW", 0) == 0);
    }

    void historyWriteFailureKeepsThePrint()
    {
        QTemporaryDir dir;
        TForm401Data d;
        d.Line1 = "x";
        bool ok = false;
        WhenShown([](TForm401 *f) { f->PrintButton()->click(); });
        // The history file's folder does not exist, so the write fails, yet ok is still true.
        ShowDruckEinstellungen(nullptr, ok, d, dir.filePath("missing/folder/skn.ini").toStdString());
        QVERIFY(ok);
    }

    void applyToPaintBox()
    {
        TPaintBoxWC b;
        TForm401Data d;
        d.Orientation = 2;
        d.ScaleMode = 2;
        d.Line1 = "a";
        d.DateTime = true;
        ApplyPrintSettings(b, d);
        QCOMPARE(b.PrintOrientation, 2);
        QVERIFY(b.PrintToScale);
        QCOMPARE(b.PrintLine1, std::string("a"));
        QVERIFY(b.PrintDateTime);
        d.Orientation = 7;
        d.ScaleMode = 1;
        ApplyPrintSettings(b, d);
        // Orientation 7 is stored as 3, and scale mode 1 means not to scale.
        QCOMPARE(b.PrintOrientation, 3);
        QVERIFY(!b.PrintToScale);
    }
};

QTEST_MAIN(TestForm401)
#include "tst_Form401.moc"
