// History combo box, section header, formula label and check-box list offscreen.
#include "shared/ui/ChkScBox.h"
#include "shared/ui/FormuLab.h"
#include "shared/ui/HistCoBo.h"
#include "shared/ui/NewHead.h"
#include "shared/ui/ProgrammSymbole.h"

#include "shared/SafeFile.h"
#include "support/MouseEvents.h"
#include "support/SymbolDeckung.h"

#include <QAccessible>
#include <QCheckBox>
#include <QPainter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds "Text 1" to "Text n" in that order; n below 1 gives an empty list.
std::vector<std::string> Numbered(int n)
{
    std::vector<std::string> r;
    for (int i = 1; i <= n; ++i) r.push_back("Text " + std::to_string(i));
    return r;
}

} // namespace

class TestOwnControls : public QObject {
    Q_OBJECT
private slots:
    // An empty text is not added, and a text equal to an earlier one apart from case replaces it
    // at the front in its new spelling: Getriebe, Antrieb, GETRIEBE leaves GETRIEBE then Antrieb.
    void histListRules()
    {
        THistList h;
        h.AddItem("");
        QVERIFY(h.Items.empty());
        h.AddItem("Getriebe");
        h.AddItem("Antrieb");
        h.AddItem("GETRIEBE");
        QCOMPARE(h.Items, (std::vector<std::string>{"GETRIEBE", "Antrieb"}));
        h.Items.clear();
        // Each new item goes first, so adding Text 10 down to Text 1 reads Text 1 to Text 10.
        for (int i = 10; i >= 1; --i) h.AddItem("Text " + std::to_string(i));
        QCOMPARE(h.Items, Numbered(10));
        // The list holds ten, so the eleventh item pushes out the oldest, Text 10, and Text 9 is
        // last.
        h.AddItem("Neu");
        QCOMPARE(h.Items.size(), size_t(10));
        QCOMPARE(h.Items.front(), std::string("Neu"));
        QCOMPARE(h.Items.back(), std::string("Text 9"));
    }

    void histListIniFile()
    {
        QTemporaryDir dir;
        const std::string file = dir.filePath("skn.ini").toStdString();
        QVERIFY(SaveTextLines(file, {"[Beschriftung_1]", "1=alt", "2=alt", "3=alt", "4=bleibt", "[Andere]", "x=1"}));
        THistList h;
        h.Items = {"Grüße", "Zwei"};
        QVERIFY(h.SaveToIni(file, "Beschriftung_1"));
        std::string bytes;
        QVERIFY(ReadFileBytes(file, bytes));
        // Keys 1 and 2 are rewritten while 3, 4 and the other section stay; lines end in CR LF and
        // the text is written with one byte per character.
        QCOMPARE(bytes, std::string("[Beschriftung_1]\r\n1=Gr\xFC\xDF" "e\r\n2=Zwei\r\n3=alt\r\n4=bleibt\r\n[Andere]\r\nx=1\r\n"));
        THistList back;
        // Loading reads keys from 1 upward, so the leftover keys 3 and 4 come back after the saved
        // items.
        back.LoadFromIni(file, "Beschriftung_1");
        QCOMPARE(back.Items, (std::vector<std::string>{"Grüße", "Zwei", "alt", "bleibt"}));
        // An empty value ends the reading: 1=a, 2= and 3=c load only a.
        QVERIFY(SaveTextLines(file, {"[S]", "1=a", "2=", "3=c"}));
        back.LoadFromIni(file, "S");
        QCOMPARE(back.Items, (std::vector<std::string>{"a"}));
        // A missing file leaves the list empty, dropping what the previous load put there.
        back.LoadFromIni(dir.filePath("missing.ini").toStdString(), "S");
        QVERIFY(back.Items.empty());
    }

    void histComboBox()
    {
        QTemporaryDir dir;
        const std::string file = dir.filePath("skn.ini").toStdString();
        QVERIFY(SaveTextLines(file, {"[Beschriftung_2]", "1=Antriebskraft", "2=Getriebeschema"}));
        {
            THistComboBox box;
            box.IniFileName = file;
            box.IniSection = "Beschriftung_2";
            box.LoadHistory();
            QCOMPARE(box.count(), 2);
            QCOMPARE(box.itemText(0), QString("Antriebskraft"));
            box.setEditText("Neue Zeile");
            // Losing focus commits the edit text, which goes in front of the two loaded items.
            QFocusEvent out(QEvent::FocusOut);
            QCoreApplication::sendEvent(&box, &out);
            QCOMPARE(box.count(), 3);
            QCOMPARE(box.itemText(0), QString("Neue Zeile"));
        }
        THistList h;
        h.LoadFromIni(file, "Beschriftung_2");
        // Once the box is gone, the file starts with the committed text.
        QCOMPARE(h.Items.front(), std::string("Neue Zeile"));
    }

    void histComboBoxWriteFailureStaysInside()
    {
        QTemporaryDir dir;
        auto *box = new THistComboBox;
        box->IniFileName = dir.filePath("no/such/folder/skn.ini").toStdString();
        box->IniSection = "Beschriftung_1";
        box->setEditText("x");
        box->CommitText();
        // The folder does not exist, and SaveHistory reports the failed write as false.
        QVERIFY(!box->SaveHistory());
        delete box; // must not throw
    }

    // Dark line art disabled: faint, not just as dark in grey.
    void disabledToolIconsAreFaint()
    {
        // A 3-pixel black square outline on a transparent 32 by 32 image, the dark line art the
        // check is about.
        const QImage Strich = TransparentPicture(32, 32, [](QPainter &P) {
            P.setPen(QPen(Qt::black, 3));
            P.drawRect(6, 6, 20, 20);
        });
        const QIcon Symbol = WerkzeugSymbol(QIcon(QPixmap::fromImage(Strich)));
        const double Normal = SymbolDeckung(Symbol, QIcon::Normal), Aus = SymbolDeckung(Symbol, QIcon::Disabled);
        QVERIFY(Normal > 0.1);
        // The disabled form must reach less than a quarter of the normal form's SymbolDeckung
        // value; the message prints both.
        QVERIFY2(Aus < Normal / 4, qPrintable(QStringLiteral("%1 %2").arg(Normal).arg(Aus)));
        QVERIFY(SymbolDeckung(DruckerSymbol(), QIcon::Disabled) < SymbolDeckung(DruckerSymbol(), QIcon::Normal) / 3);
    }

    // The header tells assistive technology its columns, a caption's lines read as one.
    void headerIsAccessible()
    {
        TNewHeader h;
        h.resize(300, 30);
        // A "|" splits a caption into lines, and the accessible name joins them with a blank.
        h.SetSections({QStringLiteral("GST"), QStringLiteral("Antriebswinkel|Grad"), QStringLiteral("v")});
        h.DistributeWidths();
        h.show();
        QAccessibleInterface *A = QAccessible::queryAccessibleInterface(&h);
        QVERIFY(A);
        QCOMPARE(A->childCount(), 3);
        QCOMPARE(A->child(1)->role(), QAccessible::ColumnHeader);
        QCOMPARE(A->child(1)->text(QAccessible::Name), QStringLiteral("Antriebswinkel Grad"));
        QCOMPARE(A->indexOfChild(A->child(2)), 2);
        // Child rectangles are in screen coordinates and start at the section's left edge.
        QCOMPARE(A->child(1)->rect().left(), h.mapToGlobal(QPoint(h.SectionLeft(1), 0)).x());
        QCOMPARE(A->childAt(A->child(2)->rect().center().x(), A->child(2)->rect().center().y()), A->child(2));
        // The interface follows the sections: with one section left there is one child, and index
        // 1 gives null.
        h.SetSections({QStringLiteral("Pol")});
        QCOMPARE(A->childCount(), 1);
        QVERIFY(!A->child(1));
    }

    void headerDistributesWidths()
    {
        TNewHeader h;
        // 302 pixels for three sections give 100 each plus a one-pixel border after the first two,
        // so section 1's text starts at X 101.
        h.resize(302, 40);
        h.SetSections({"Nr", "x|mm", "y|mm"});
        const auto lines = h.TextLayout();
        QCOMPARE(h.GetSectionWidth(0), 100);
        QCOMPARE(h.GetSectionWidth(2), 100);
        QCOMPARE(lines.size(), size_t(5));
        const int lh = QFontInfo(h.font()).pixelSize() + 4;
        QCOMPARE(lines[1].Text, QString("x"));
        QCOMPARE(lines[2].Text, QString("mm"));
        // Lines of one caption are the font's pixel size plus 4 apart; the first line sits at Y 4.
        QCOMPARE(lines[2].Y - lines[1].Y, lh);
        QCOMPARE(lines[1].X, 101);
        QCOMPARE(lines[0].Y, 4);
        h.resize(305, 40);
        h.SetSections({"a", "b", "c", "d"});
        h.SetSectionWidth(0, -1); // clears nothing: values below 16 count as 16
        QCOMPARE(h.GetSectionWidth(0), 16);
    }

    void headerSectionWidths()
    {
        TNewHeader h;
        h.resize(300, 30);
        h.SetSections({"a", "b", "c"});
        h.SetSectionWidth(2, 50); // the last section is not set directly
        QCOMPARE(h.GetSectionWidth(2), -1);
        h.SetSectionWidth(0, 100);
        QCOMPARE(h.GetSectionWidth(2), -1); // section 1 has no width yet
        h.SetSectionWidth(1, 120);
        // With 100 and 120 set on a 300-wide header the last section reads 80.
        QCOMPARE(h.GetSectionWidth(2), 80);
        h.SetSectionWidth(1, 290);
        // 290 for section 1 leaves no room, so the last section is held at the 16 minimum.
        QCOMPARE(h.GetSectionWidth(2), 16);
        // Fewer sections drop the higher indices but keep the width set for section 0.
        h.SetSections({"a", "b"});
        QCOMPARE(h.GetSectionWidth(2), -1);
        QCOMPARE(h.GetSectionWidth(0), 100);
    }

    void headerDragStopsAt16()
    {
        TNewHeader h;
        h.resize(302, 30);
        h.SetSections({"a", "b", "c"});
        h.TextLayout();
        int sizing = 0, sized = 0, sizedWidth = 0;
        h.OnSizing = [&](QObject *, int, int) { ++sizing; };
        h.OnSized = [&](QObject *, int s, int w) {
            ++sized;
            sizedWidth = w;
            QCOMPARE(s, 1);
        };
        // Border of section 1 at its right edge 201.
        SendMouse(&h, QEvent::MouseButtonPress, {200, 10}, Qt::LeftButton, Qt::LeftButton);
        // Dragging 180 pixels left would push section 1 below zero; it stops at 16 and section 0
        // keeps 100.
        SendMouse(&h, QEvent::MouseMove, {20, 10}, Qt::NoButton, Qt::LeftButton);
        SendMouse(&h, QEvent::MouseButtonRelease, {20, 10}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(h.GetSectionWidth(1), 16);
        QCOMPARE(h.GetSectionWidth(0), 100);
        QCOMPARE(sizing, 1);
        QCOMPARE(sized, 1);
        QCOMPARE(sizedWidth, 16);
    }

    void formulaParse()
    {
        using M = TFormulaMode;
        // "~" starts a subscript, "^" a superscript, a blank returns to normal text, and a
        // backslash flags the next letter, which layout draws as a Greek letter.
        QCOMPARE(ParseFormula("s~A^2 \\a"),
                 (std::vector<TFormulaPiece>{{"s", M::Normal, false}, {"A", M::Subscript, false},
                                             {"2", M::Superscript, false}, {"a", M::Normal, true}}));
        QCOMPARE(ParseFormula("x~1 2"),
                 (std::vector<TFormulaPiece>{{"x", M::Normal, false}, {"1", M::Subscript, false}, {"2", M::Normal, false}}));
        // A second "~" inside a subscript becomes a blank within it.
        QCOMPARE(ParseFormula("a~b~c"), (std::vector<TFormulaPiece>{{"a", M::Normal, false}, {"b c", M::Subscript, false}}));
        QCOMPARE(ParseFormula("F in N"), (std::vector<TFormulaPiece>{{"F in N", M::Normal, false}}));
        QCOMPARE(ParseFormula("v~\\w"), (std::vector<TFormulaPiece>{{"v", M::Normal, false}, {"w", M::Subscript, true}}));
    }

    void formulaLayout()
    {
        TFormulaLabel l;
        QFont f = l.font();
        f.setPixelSize(20);
        l.setFont(f);
        l.resize(200, 40);
        l.SetCaption("s~A^2 \\a");
        const auto placed = l.Layout();
        QCOMPARE(placed.size(), size_t(4));
        // At a 20-pixel font the normal text sits on baseline 20, the subscript lower at 26 in 14
        // pixels, the superscript higher at 8.
        QCOMPARE(placed[0].X, 0);
        QCOMPARE(placed[0].Baseline, 20);
        QCOMPARE(placed[1].Baseline, 26);
        QCOMPARE(placed[1].PixelSize, 14);
        QCOMPARE(placed[2].Baseline, 8);
        QCOMPARE(placed[3].Drawn, QString::fromUtf8("α"));
        QVERIFY(placed[1].X > placed[0].X);
        l.SetAlignment(TFormulaLabel::taRightJustify);
        // Right alignment puts the first piece at the label width minus the measured width, so the
        // text ends at the right edge.
        QCOMPARE(l.Layout()[0].X, 200 - l.MeasuredWidth());
        l.SetAutoSize(true);
        // Auto size fits the width to the text and resets alignment to left.
        QCOMPARE(l.width(), l.MeasuredWidth());
        QCOMPARE(l.Alignment(), TFormulaLabel::taLeftJustify);
        l.grab(); // paints without trouble
    }

    void checkScrollBox()
    {
        TCheckScrollBox b;
        b.resize(200, 100);
        int changes = 0, index = 0;
        bool state = false;
        b.OnChange = [&](QObject *) {
            ++changes;
            index = b.ChangedIndex();
            state = b.ChangedState();
        };
        // A leading "*" marks a box checked and is not part of its text; boxes are numbered from
        // 1.
        b.SetItems({"*Punkt 1", "Punkt 2"});
        QCOMPARE(b.BoxCount(), 2);
        QVERIFY(b.Box(1)->isChecked());
        QCOMPARE(b.Box(1)->text(), QString("Punkt 1"));
        QVERIFY(!b.Box(2)->isChecked());
        QCOMPARE(b.Box(2)->geometry(), QRect(8, 22, 128, 20));
        QCOMPARE(changes, 0);
        b.Box(2)->click();
        // A click writes the star back into the item and calls OnChange, which sees index 2 and
        // the new state.
        QCOMPARE(b.Items()[1], QString("*Punkt 2"));
        QCOMPARE(changes, 1);
        QCOMPARE(index, 2);
        QVERIFY(state);
        // Outside OnChange the changed index reads 0.
        QCOMPARE(b.ChangedIndex(), 0);
        // Unchecking by code returns true, removes the star and does not call OnChange.
        QVERIFY(b.Uncheck(1));
        QCOMPARE(b.Items()[0], QString("Punkt 1"));
        QVERIFY(!b.Box(1)->isChecked());
        QCOMPARE(changes, 1);
        // There is no box 3, so Check returns false.
        QVERIFY(!b.Check(3));
        b.SetBoxWidth(90);
        QCOMPARE(b.Box(1)->width(), 90);
    }
};

QTEST_MAIN(TestOwnControls)
#include "tst_OwnControls.moc"
