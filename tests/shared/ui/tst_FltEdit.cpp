/*
 * Checks TFltEdit, a line edit that holds a floating-point value, by driving it with simulated
 * keys, focus changes, the clipboard and accessibility calls. init builds and activates a form
 * with the edit and a second line edit that takes the focus away; cleanup destroys it, so every
 * test starts with a new edit whose value is 0. The tests pin down the rules: typed text becomes
 * the value only on Return or on leaving, while text from other sources counts at once. Unreadable
 * or out-of-range text is refused, OnChange fires only for a real change, and bounds and format
 * adjust each other.
 */
#include "shared/ui/FltEdit.h"

#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

class TestFltEdit : public QObject {
    Q_OBJECT
private:
    // Owns the layout and both child widgets; cleanup's reset destroys Edit and Other, so the raw
    // pointers are valid only between init and cleanup.
    std::unique_ptr<QWidget> Form;
    TFltEdit *Edit = nullptr;
    QLineEdit *Other = nullptr;

    // Focus may arrive later than setFocus returns, so the check polls until the widget has it.
    void Focus(QWidget *W)
    {
        W->setFocus();
        QTRY_VERIFY(W->hasFocus());
    }

private slots:
    void init()
    {
        Form = std::make_unique<QWidget>();
        auto *L = new QVBoxLayout(Form.get());
        Edit = new TFltEdit;
        Other = new QLineEdit;
        L->addWidget(Edit);
        L->addWidget(Other);
        Form->show();
        // Key events and focus reach widgets only in the active window; without the wait,
        // simulated keys could be lost.
        QApplication::setActiveWindow(Form.get());
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
    }
    void cleanup() { Form.reset(); }

    void TypedCommaBecomesPoint()
    {
        // The typed comma is shown as a point, but Value stays 0 until Return commits, and then
        // exactly one OnChange follows.
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        Focus(Edit);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("1,5"));
        QCOMPARE(Edit->text(), QStringLiteral("1.5"));
        QCOMPARE(Edit->Value(), 0.0); // not committed yet
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Edit->Value(), 1.5);
        QCOMPARE(Change.count(), 1);
    }

    void OnlyNumberCharactersPass()
    {
        Focus(Edit);
        Edit->selectAll();
        // Letters other than e, spaces and "!" are dropped and e is upper-cased: "a-2e3x !" leaves
        // "-2E3".
        QTest::keyClicks(Edit, QStringLiteral("a-2e3x !"));
        QCOMPARE(Edit->text(), QStringLiteral("-2E3"));
        QTest::keyClick(Edit, Qt::Key_Backspace);
        QCOMPARE(Edit->text(), QStringLiteral("-2E"));
        // Left puts the cursor before the E, so Delete removes it and leaves "-2".
        QTest::keyClick(Edit, Qt::Key_Left);
        QTest::keyClick(Edit, Qt::Key_Delete);
        QCOMPARE(Edit->text(), QStringLiteral("-2"));
    }

    void PasteIsDropped()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
        Focus(Edit);
        QTest::keyClick(Edit, Qt::Key_End);
        // Pasting text that is not a number with Ctrl+V leaves the initial "0" unchanged.
        QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Edit->text(), QStringLiteral("0"));
    }

    void ControlASelectsAll()
    {
        Focus(Edit);
        QTest::keyClicks(Edit, QStringLiteral("12"));
        QTest::keyClick(Edit, Qt::Key_End);
        // After Ctrl+A the typed 7 replaces the whole text.
        QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Edit->selectedText(), Edit->text());
        QTest::keyClicks(Edit, QStringLiteral("7"));
        QCOMPARE(Edit->text(), QStringLiteral("7"));
    }

    void ValueOutsideTheBoundsIsRefused()
    {
        // Bounds 0 to 10 with value 5: entering 12 and pressing Return restores the text "5"
        // without a signal, and SetValue(-1) is refused as well.
        Edit->SetMaxValue(10);
        Edit->SetMinValue(0);
        Edit->SetValue(5);
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        Focus(Edit);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("12"));
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Edit->text(), QStringLiteral("5"));
        QCOMPARE(Edit->Value(), 5.0);
        QCOMPARE(Change.count(), 0);
        Edit->SetValue(-1);
        QCOMPARE(Edit->Value(), 5.0);
    }

    void UnreadableEntryShowsTheValueAgainOnLeaving()
    {
        Edit->SetValue(2.25);
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        Focus(Edit);
        Edit->selectAll();
        // "1E+" is not a complete number, so leaving shows 2.25 again. A readable entry commits on
        // leaving just as Return does.
        QTest::keyClicks(Edit, QStringLiteral("1E+"));
        Focus(Other);
        QCOMPARE(Edit->text(), QStringLiteral("2.25"));
        QCOMPARE(Change.count(), 0);

        Focus(Edit);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("7.5"));
        Focus(Other);
        QCOMPARE(Edit->Value(), 7.5);
        QCOMPARE(Change.count(), 1);
    }

    void SameValueFiresNoChange()
    {
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        // The first call changes 0 to 3 and fires; the repeat fires nothing. With OnChange
        // disabled the text still updates.
        Edit->SetValue(3);
        Edit->SetValue(3);
        QCOMPARE(Change.count(), 1);
        Edit->SetOnChangeEnabled(false);
        Edit->SetValue(4);
        QCOMPARE(Change.count(), 1);
        QCOMPARE(Edit->text(), QStringLiteral("4"));
    }

    void BoundsClampAndFormat()
    {
        Edit->SetValue(1.0 / 3.0);
        // The default format shows 15 significant digits; ff_Single reformats to 7 digits and sets
        // the maximum to 3.4e38, without OnChange.
        QCOMPARE(Edit->text(), QStringLiteral("0.333333333333333"));
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        Edit->SetFltFormat(ff_Single);
        QCOMPARE(Edit->text(), QStringLiteral("0.3333333"));
        QCOMPARE(Edit->MaxValue(), 3.4e38);
        QCOMPARE(Change.count(), 0);
        Edit->SetMinValue(0.5); // clamps the value up
        QCOMPARE(Edit->Value(), 0.5);
        QCOMPARE(Change.count(), 1);
        Edit->SetMaxValue(1e300); // beyond single: the format widens
        QCOMPARE(Edit->FltFormat(), ff_Double);
        QCOMPARE(Edit->Digits(), 15);
        // The maximum goes below the minimum 0.5, so the minimum and the value both move down to
        // 0.25, which is the second OnChange.
        Edit->SetMaxValue(0.25); // below the minimum: the minimum follows
        QCOMPARE(Edit->MinValue(), 0.25);
        QCOMPARE(Edit->Value(), 0.25);
        QCOMPARE(Change.count(), 2);
    }

    void LoadedMakesStoredPropertiesConsistent()
    {
        TFltEdit E;
        QSignalSpy Change(&E, &TFltEdit::OnChange);
        // Between BeginLoad and Loaded the setters store unchecked and fire nothing. Loaded then
        // orders min 10 and max 2 into 2..10, clamps 20 to 10, keeps ff_Single and fires once
        // because the value differs from the initial 0.
        E.BeginLoad();
        E.SetFltFormat(ff_Single);
        E.SetMinValue(10);
        E.SetMaxValue(2);
        E.SetValue(20);
        QCOMPARE(Change.count(), 0);
        E.Loaded();
        QCOMPARE(E.MinValue(), 2.0);
        QCOMPARE(E.MaxValue(), 10.0);
        QCOMPARE(E.Value(), 10.0);
        QCOMPARE(E.FltFormat(), ff_Single);
        QCOMPARE(E.text(), QStringLiteral("10"));
        QCOMPARE(Change.count(), 1);

        TFltEdit Zero;
        QSignalSpy ZeroChange(&Zero, &TFltEdit::OnChange);
        Zero.BeginLoad();
        // A load with no property changes ends at the same value 0 and fires nothing.
        Zero.Loaded();
        QCOMPARE(ZeroChange.count(), 0);
    }

    void CursorKeysReachTheirEvents()
    {
        Focus(Edit);
        // Only the spied signals have receivers, so Up and Return are emitted to them.
        QSignalSpy Up(Edit, &TFltEdit::OnVirtKeyUp), Ret(Edit, &TFltEdit::OnVirtKeyReturn);
        QTest::keyClick(Edit, Qt::Key_Up);
        QTest::keyClick(Edit, Qt::Key_Down); // no receiver: the edit's own handling
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Up.count(), 1);
        QCOMPARE(Ret.count(), 1);
        // With update on Return off, Return still emits OnVirtKeyReturn but does not commit the 8,
        // so Value stays 0.
        Edit->SetUpdateOnReturn(false);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("8"));
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Edit->Value(), 0.0);
        QCOMPARE(Ret.count(), 2);
    }

    // In a dialog Return commits and presses the default button, unless the edit's Return event is
    // answered (then it stays with the edit); Escape is the dialog's.
    void ReturnAndEscapeReachTheDialog_data()
    {
        // Key, whether OnVirtKeyReturn has a receiver, and the expected dialog result, where -1
        // means the dialog stayed open.
        QTest::addColumn<int>("Taste");
        QTest::addColumn<bool>("Beantwortet");
        QTest::addColumn<int>("Ergebnis");
        QTest::newRow("Return: OK") << int(Qt::Key_Return) << false << int(QDialog::Accepted);
        QTest::newRow("Enter: OK") << int(Qt::Key_Enter) << false << int(QDialog::Accepted);
        QTest::newRow("Return answered: stays") << int(Qt::Key_Return) << true << -1;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
        QTest::newRow("Escape, Return answered") << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
    }
    void ReturnAndEscapeReachTheDialog()
    {
        QFETCH(int, Taste);
        QFETCH(bool, Beantwortet);
        QFETCH(int, Ergebnis);
        QDialog D;
        auto *L = new QVBoxLayout(&D);
        auto *E = new TFltEdit;
        auto *Ok = new QPushButton(QStringLiteral("OK"));
        Ok->setDefault(true);
        L->addWidget(E);
        L->addWidget(Ok);
        QObject::connect(Ok, &QPushButton::clicked, &D, &QDialog::accept);
        int Antworten = 0;
        // The receiver exists only in the answered rows; the counter shows the signal reached it.
        if (Beantwortet) QObject::connect(E, &TFltEdit::OnVirtKeyReturn, &D, [&Antworten] { ++Antworten; });
        // -1 is neither Accepted nor Rejected, so a dialog that stays open keeps this result.
        D.setResult(-1);
        D.show();
        QApplication::setActiveWindow(&D);
        QVERIFY(QTest::qWaitForWindowActive(&D));
        Focus(E);
        E->selectAll();
        QTest::keyClicks(E, QStringLiteral("2,5"));
        // The key goes to the window, not the edit, so it takes the same routing through the
        // focused widget and the dialog as real input.
        QTest::keyClick(D.windowHandle(), Qt::Key(Taste));
        QCOMPARE(D.result(), Ergebnis);
        QCOMPARE(D.isVisible(), Ergebnis == -1);
        QCOMPARE(Antworten, Beantwortet && Taste != Qt::Key_Escape ? 1 : 0);
        // Return and Enter commit 2.5 whether or not the dialog is accepted.
        if (Taste != Qt::Key_Escape) QCOMPARE(E->Value(), 2.5);
    }

    void TextPropertyParses()
    {
        // SetText parses like typing, comma included. Unreadable text is refused and the shown
        // text returns to the current value's format.
        Edit->SetText(QStringLiteral("2,5"));
        QCOMPARE(Edit->Value(), 2.5);
        Edit->SetText(QStringLiteral("abc"));
        QCOMPARE(Edit->Value(), 2.5);
        QCOMPARE(Edit->text(), QStringLiteral("2.5"));
    }

    // Text that does not come from the keyboard is the value at once, whichever window is
    // active meanwhile (an assistive tool's own, here): OK reads what the edit shows.
    void TextFromElsewhereIsTheValue_data()
    {
        // Weg picks the route: 0 replaceText, 1 accessible setText, 2 delete then insert one
        // character at a time, 3 clipboard paste through paste().
        QTest::addColumn<int>("Weg");
        QTest::addColumn<QString>("Text");
        QTest::addColumn<double>("Wert");
        QTest::addColumn<int>("Changes");
        QTest::newRow("replaceText") << 0 << QStringLiteral("45") << 45.0 << 1;
        QTest::newRow("setText(Value)") << 1 << QStringLiteral("45") << 45.0 << 1;
        // Deleting all text leaves nothing readable, so only "4" and then "45" change the value.
        QTest::newRow("deleteText, insertText") << 2 << QStringLiteral("45") << 45.0 << 2;  // 4, then 45
        QTest::newRow("menu paste") << 3 << QStringLiteral("45") << 45.0 << 1;
        // In the refusing rows the edit still shows the new text while Value keeps 90.5, as the
        // checks at the end require.
        QTest::newRow("unreadable: the old value") << 0 << QStringLiteral("4x") << 90.5 << 0;
        QTest::newRow("out of bounds: the old value") << 0 << QStringLiteral("200") << 90.5 << 0;
    }
    void TextFromElsewhereIsTheValue()
    {
        QFETCH(int, Weg);
        QFETCH(QString, Text);
        QFETCH(double, Wert);
        QFETCH(int, Changes);
        // With the maximum at 100, "200" is out of bounds.
        Edit->SetMaxValue(100);
        Focus(Edit);
        Edit->selectAll();
        QTest::keyClicks(Edit, QStringLiteral("90.5"));
        QTest::keyClick(Edit, Qt::Key_Return);
        QCOMPARE(Edit->Value(), 90.5);
        // Another window takes activation, so the edit's window is inactive and no Return or focus
        // change can commit the text.
        QWidget Werkzeug;
        Werkzeug.show();
        QApplication::setActiveWindow(&Werkzeug);
        QVERIFY(QTest::qWaitForWindowActive(&Werkzeug));
        QSignalSpy Change(Edit, &TFltEdit::OnChange);
        QAccessibleInterface *I = QAccessible::queryAccessibleInterface(Edit);
        QVERIFY(I && I->editableTextInterface());
        // The current text is "90.5", so N is 4 and the replace and delete calls cover all of it.
        const int N = int(Edit->text().size());
        switch (Weg) {
        case 0: I->editableTextInterface()->replaceText(0, N, Text); break;
        case 1: I->setText(QAccessible::Value, Text); break;
        case 2:
            I->editableTextInterface()->deleteText(0, N);
            for (int i = 0; i < Text.size(); ++i) I->editableTextInterface()->insertText(i, Text.mid(i, 1));
            break;
        case 3:
            QGuiApplication::clipboard()->setText(Text);
            Edit->selectAll();
            Edit->paste();
            break;
        }
        QCOMPARE(Edit->text(), Text);
        QCOMPARE(Edit->Value(), Wert);
        QCOMPARE(Change.count(), Changes);
    }
};

QTEST_MAIN(TestFltEdit)
#include "tst_FltEdit.moc"
