/*
 * Checks TGridExtender and the GridSetup helpers, which bind arrays owned by the caller to the
 * columns of a QTableWidget. A test fills a TGridSetup with row count, typed columns and start
 * cell, and attaches it through Build. It then types into the line editor the extender places on
 * the current cell and compares the bound arrays and CellText. The setup's callbacks record cell
 * selections and Escape presses into the fixture. Header fitting, integer range checks, column
 * limits and the edit-tracking info object are covered too.
 */
#include "shared/ui/GridUtil.h"

#include <QHeaderView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <array>
#include <memory>

class TestGridUtil : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> Form;
    QTableWidget *Grid = nullptr;
    QLineEdit *Other = nullptr;
    TGridExtender *Ext = nullptr;
    // Ten elements to match the ten rows of BuildStandard; committed cells are written straight
    // into them, and the tests read them back.
    std::array<double, 10> X{}, Y{};
    std::array<int32_t, 10> N{};
    // Each selection is stored as Col*100+Row with 1-based indices, so 101 is column 1, row 1.
    std::vector<int> Selected;
    int Escapes = 0;

    void Build(TGridSetup &S)
    {
        // Handlers are set before Attach, so the start-cell selection made while attaching is
        // recorded.
        S.OnCellSelected = [this](QTableWidget *, int Col, int Row, const QString &) { Selected.push_back(Col * 100 + Row); };
        S.OnEscape = [this](QTableWidget *) { ++Escapes; };
        Ext->Attach(Grid, S);
        Form->show();
        QApplication::setActiveWindow(Form.get());
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        Grid->setFocus();
    }

    // Standard grid: X (double), Y (double, read-only), N (int), 10 rows.
    void BuildStandard()
    {
        TGridSetup S;
        GridSetupInit(S);
        GridSetupRowCount(S, 10);
        QVERIFY(GridSetupAddDoubleColumn(S, X, 60, true));
        QVERIFY(GridSetupAddDoubleColumn(S, Y, 60, false));
        QVERIFY(GridSetupAddIntColumn(S, N, 60, true));
        Build(S);
    }

    // Polls up to 100 times at 10 ms for the QLineEdit on the current cell; returns null if none
    // appears, and callers check that with QVERIFY.
    QLineEdit *Editor()
    {
        QLineEdit *E = nullptr;
        for (int i = 0; i < 100 && !E; ++i) {
            E = qobject_cast<QLineEdit *>(Grid->indexWidget(Grid->currentIndex()));
            if (!E)
                QTest::qWait(10);
        }
        return E;
    }

    // Takes 1-based column and row and verifies the grid accepted the move, so it cannot be used
    // to enter a read-only column.
    void Go(int Col, int Row)
    {
        Grid->setCurrentCell(Row - 1, Col - 1);
        QCOMPARE(Grid->currentColumn(), Col - 1);
        QCOMPARE(Grid->currentRow(), Row - 1);
    }

    void Type(const QString &Text, bool ReplaceAll = true)
    {
        QLineEdit *E = Editor();
        QVERIFY(E);
        // Selecting first makes the typed text replace the cell's content.
        if (ReplaceAll)
            E->selectAll();
        QTest::keyClicks(E, Text);
    }

    void Key(Qt::Key K, Qt::KeyboardModifiers M = Qt::NoModifier)
    {
        QLineEdit *E = Editor();
        QVERIFY(E);
        QTest::keyClick(E, K, M);
    }

    // Uses the same 1-based column and row as Go.
    QString Cell(int Col, int Row) { return Ext->CellText(Col, Row); }

private slots:
    void headersFitTheirLabels()
    {
        // Every column starts 20 px wide except column 1 at 400 px. Fitting must widen each narrow
        // column beyond its bold label, keep the wide one, turn on stretching of the last section,
        // and return at least the column sum plus the row header width.
        QTableWidget G(3, 3);
        for (int c = 0; c < 3; ++c) G.setColumnWidth(c, 20);
        G.setColumnWidth(1, 400);
        G.setHorizontalHeaderLabels({QStringLiteral("Blockbildung (Synthese)"), QStringLiteral("x"),
                                     QStringLiteral("Syntheseinformationen")});
        const int Breite = GridFitHeaderLabels(&G);
        QFont Fett = G.horizontalHeader()->font();
        Fett.setBold(true);
        const QFontMetrics M(Fett);
        int Summe = 0;
        for (int c = 0; c < 3; ++c) {
            QVERIFY2(G.columnWidth(c) > M.horizontalAdvance(G.horizontalHeaderItem(c)->text()), qPrintable(QString::number(c)));
            Summe += G.columnWidth(c);
        }
        QCOMPARE(G.columnWidth(1), 400); // wide columns stay
        QVERIFY(G.horizontalHeader()->stretchLastSection());
        QVERIFY(Breite >= Summe + G.verticalHeader()->sizeHint().width());
    }
    void init()
    {
        X.fill(0);
        Y.fill(0);
        N.fill(0);
        Selected.clear();
        Escapes = 0;
        Form = std::make_unique<QWidget>();
        auto *L = new QVBoxLayout(Form.get());
        Grid = new QTableWidget;
        Other = new QLineEdit;
        L->addWidget(Grid);
        L->addWidget(Other);
        Form->resize(400, 500);
        // Parented to Form, so cleanup's reset destroys the extender together with the grid.
        Ext = new TGridExtender(Form.get());
    }
    void cleanup() { Form.reset(); }

    void HeadersAndContents()
    {
        X[0] = 1.5;
        Y[9] = 123456.7;
        N[2] = -7;
        BuildStandard();
        QCOMPARE(Grid->columnCount(), 3);
        QCOMPARE(Grid->rowCount(), 10);
        QCOMPARE(Grid->horizontalHeaderItem(0)->text(), QStringLiteral("A"));
        QCOMPARE(Grid->horizontalHeaderItem(1)->text(), QStringLiteral("B"));
        QCOMPARE(Grid->verticalHeaderItem(0)->text(), QStringLiteral("1"));
        QCOMPARE(Grid->verticalHeaderItem(9)->text(), QStringLiteral("10"));
        QCOMPARE(Cell(1, 1), QStringLiteral("1.5"));
        // 123456.7 is shown with six significant digits in exponent form.
        QCOMPARE(Cell(2, 10), QStringLiteral("1.23457E+5"));
        QCOMPARE(Cell(3, 3), QStringLiteral("-7"));
        QCOMPARE(Grid->verticalHeader()->defaultSectionSize(), 18);
        QCOMPARE(Grid->columnWidth(0), 60);
        // The start cell was selected through the handler, once.
        QCOMPARE(Selected, std::vector<int>{101});
    }

    // The editor shows "1.5" but X[0] keeps 0 until Return. Text typed in row 2 is shown as
    // entered until the move to row 3 stores 25 and reformats the cell.
    void TypedCommaIsStoredOnReturnOrMove()
    {
        BuildStandard();
        Type(QStringLiteral("1,5"));
        QCOMPARE(Editor()->text(), QStringLiteral("1.5"));
        QCOMPARE(X[0], 0.0);
        Key(Qt::Key_Return);
        QCOMPARE(X[0], 1.5);

        Go(1, 2);
        Type(QStringLiteral("2,50e1"));
        QCOMPARE(Cell(1, 2), QStringLiteral("2.50E1"));
        Go(1, 3);
        QCOMPARE(X[1], 25.0);
        QCOMPARE(Cell(1, 2), QStringLiteral("25"));
    }

    void LeavingTheGridCommits()
    {
        BuildStandard();
        Go(3, 4);
        Type(QStringLiteral("42"));
        Other->setFocus();
        QTRY_VERIFY(Other->hasFocus());
        // Column 3, row 4 is N[3]; moving the focus out of the grid committed 42.
        QCOMPARE(N[3], 42);
    }

    void InterpolateBetweenRowOneAndTheCurrentRow()
    {
        BuildStandard();
        Type(QStringLiteral("0"));
        Go(1, 5);
        Type(QStringLiteral("8"));
        // Ctrl+L fills linearly from row 1 to the current row: 0 at row 1 and 8 at row 5 give a
        // step of 8/4 = 2, so 0, 2, 4, 6, 8.
        Key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE((std::array<double, 5>{X[0], X[1], X[2], X[3], X[4]}), (std::array<double, 5>{0, 2, 4, 6, 8}));
        QCOMPARE(Cell(1, 3), QStringLiteral("4"));
        // Thirds show the display format, the element keeps 15 digits.
        Go(1, 4);
        Type(QStringLiteral("1"));
        // 0 at row 1 and 1 at row 4 give a step of 1/3.
        Key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(Cell(1, 2), QStringLiteral("0.33333"));
        QCOMPARE(X[1], 0.333333333333333);
    }

    void InterpolateInRowTwoDoesNothing()
    {
        X[0] = 1;
        BuildStandard();
        Go(1, 2);
        Type(QStringLiteral("5"));
        // Row 2 has no rows in between, so Ctrl+L only commits the 5.
        Key(Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(X[0], 1.0);
        QCOMPARE(X[1], 5.0); // committed, nothing in between
        QCOMPARE(X[2], 0.0);
        // In an integer column the key is swallowed and nothing happens.
        Go(3, 5);
        Type(QStringLiteral("9"));
        Key(Qt::Key_L, Qt::ControlModifier);
        // N[2] is row 3, between row 1 and row 5; it stays 0 and the editor still holds the
        // uncommitted 9.
        QCOMPARE(N[2], 0);
        QCOMPARE(Editor()->text(), QStringLiteral("9"));
    }

    void FillDownFromRowThree()
    {
        X[0] = 7;
        BuildStandard();
        Go(1, 3);
        Type(QStringLiteral("2.5"));
        // Ctrl+F copies 2.5 into row 3 and every row below it to row 10; rows 1 and 2 keep their
        // values.
        Key(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(X[0], 7.0);
        QCOMPARE(X[1], 0.0);
        for (int r = 2; r < 10; ++r)
            QCOMPARE(X[r], 2.5);
        QCOMPARE(Cell(1, 10), QStringLiteral("2.5"));
    }

    void ReadOnlyColumnCannotBeEntered()
    {
        BuildStandard();
        Go(1, 2);
        const QRect R = Grid->visualRect(Grid->model()->index(1, 1));
        // Neither a click nor setCurrentCell can make read-only column 2 current.
        QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, R.center());
        QCOMPARE(Grid->currentColumn(), 0);
        QCOMPARE(Grid->currentRow(), 1);
        Grid->setCurrentCell(4, 1);
        QCOMPARE(Grid->currentColumn(), 0);
        QVERIFY(!(Grid->item(0, 1)->flags() & Qt::ItemIsEditable));
        // Tab passes over the read-only column.
        Key(Qt::Key_Tab);
        QTRY_COMPARE(Grid->currentColumn(), 2);
        QCOMPARE(Grid->currentRow(), 1);
        QVERIFY(!Selected.empty());
        // No selection ever reported column 2.
        for (int S : Selected)
            QVERIFY(S / 100 != 2);
    }

    void EmptyAndInvalidEntries()
    {
        X[3] = 3.25;
        N[0] = 5;
        BuildStandard();
        Go(3, 1);
        // Ctrl+Y clears the editor; moving on stores the empty integer cell.
        Key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Editor()->text(), QString());
        Go(3, 2);
        QCOMPARE(N[0], 0); // an empty integer cell stores 0

        Go(1, 4);
        Type(QStringLiteral("1E"));
        Go(1, 5);
        QCOMPARE(X[3], 3.25); // not a number: kept and shown again
        QCOMPARE(Cell(1, 4), QStringLiteral("3.25"));
    }

    void CharacterSetsPerKind()
    {
        BuildStandard();
        Go(3, 1);
        // The integer column keeps only the sign and digits, so "a-1.5e+" leaves "-15". The double
        // column turns the comma into a point and e into E, and drops x and the space.
        Type(QStringLiteral("a-1.5e+"));
        QCOMPARE(Editor()->text(), QStringLiteral("-15"));
        Go(1, 1);
        Type(QStringLiteral("x1,5e-3 "));
        QCOMPARE(Editor()->text(), QStringLiteral("1.5E-3"));
        Key(Qt::Key_Return);
        QCOMPARE(X[0], 0.0015);
        // Escape is handed to OnEscape, counted once.
        Key(Qt::Key_Escape);
        QCOMPARE(Escapes, 1);
    }

    void IntegerRangeIsCheckedNotWrapped()
    {
        std::array<int32_t, 2> I32{1, 1};
        std::array<int8_t, 2> I8{1, 1};
        std::array<uint16_t, 2> U16{1, 1};
        std::array<uint8_t, 2> U8{1, 1};
        std::array<float, 2> F{1, 1};
        TGridSetup S;
        GridSetupRowCount(S, 2);
        QVERIFY(GridSetupAddColumn(S, gckInt32, std::span<int32_t>(I32), 0, true));
        QVERIFY(GridSetupAddColumn(S, gckInt8, std::span<int8_t>(I8), 0, true));
        QVERIFY(GridSetupAddColumn(S, gckUInt16, std::span<uint16_t>(U16), 0, true));
        QVERIFY(GridSetupAddColumn(S, gckUInt8, std::span<uint8_t>(U8), 0, true));
        QVERIFY(GridSetupAddColumn(S, gckSingle, std::span<float>(F), 0, true));
        // The column kind must match the element type of the span.
        QVERIFY(!GridSetupAddColumn(S, gckUInt8, std::span<int8_t>(I8), 0, true)); // kind and data differ
        Build(S);
        QCOMPARE(Ext->BoundColumns(), 5);

        struct Case {
            int Col;
            const char *Text;
            const char *Shown;
        };
        // Cases run in order, and each later case sees the value stored by the one before. An
        // out-of-range or unreadable entry is refused, and the cell keeps its previous value
        // instead of wrapping: 300 in the uint8 column leaves 1, not 44, and 128 in the int8
        // column leaves -128. Surrounding spaces and a plus sign are accepted, and an empty cell
        // stores 0.
        const Case Cases[] = {
            {1, "2147483647", "2147483647"}, {1, "2147483648", "2147483647"}, {1, "-2147483648", "-2147483648"},
            {1, " +12 ", "12"},              {1, "1.5", "12"},                {2, "-128", "-128"},
            {2, "128", "-128"},              {3, "65535", "65535"},           {3, "65536", "65535"},
            {3, "-1", "65535"},              {4, "300", "1"},                 {4, "255", "255"},
            {4, "", "0"},                    {5, "1e39", "1"},                {5, "0.1", "0.1"},
        };
        for (const Case &C : Cases) {
            Ext->WriteCell(C.Col, 1, QString::fromLatin1(C.Text));
            QCOMPARE(Cell(C.Col, 1), QString::fromLatin1(C.Shown));
        }
        QCOMPARE(I32[0], 12);
        QCOMPARE(I8[0], int8_t(-128));
        QCOMPARE(U16[0], uint16_t(65535));
        QCOMPARE(U8[0], uint8_t(0));
        QCOMPARE(F[0], 0.1f);
        // Rows outside the grid are ignored.
        Ext->WriteCell(1, 3, QStringLiteral("5"));
        Ext->WriteCell(6, 1, QStringLiteral("5"));
    }

    void SpansAndColumnLimits()
    {
        std::array<double, 3> Short{};
        std::vector<std::string> Texts{"a", "b"};
        TGridSetup S;
        GridSetupRowCount(S, 4);
        QVERIFY(GridSetupAddShortStrColumn(S, Texts, 0, true));
        QVERIFY(GridSetupAddDoubleColumn(S, X, 0, true));
        // Short has 3 elements for 4 rows; it is accepted here but not bound, and Y after it stays
        // unbound too.
        QVERIFY(GridSetupAddDoubleColumn(S, Short, 0, true)); // too short for 4 rows: not bound
        QVERIFY(GridSetupAddDoubleColumn(S, Y, 0, true));
        // An empty span is refused already when the column is added.
        QVERIFY(!GridSetupAddDoubleColumn(S, std::span<double>(), 0, true));
        Build(S);
        QCOMPARE(Ext->BoundColumns(), 2); // binding stops at the first column that cannot be bound
        QCOMPARE(Cell(1, 2), QStringLiteral("b"));
        QCOMPARE(Cell(1, 3), QString()); // beyond the text elements
        // The text column has 2 strings for 4 rows; writing row 3 does not grow the vector.
        Ext->WriteCell(1, 3, QStringLiteral("x"));
        QCOMPARE(Texts.size(), size_t(2));
        // Carriage return and line feed are dropped and the text is cut to 255 characters.
        Ext->WriteCell(1, 1, QStringLiteral("Zeile\r\neins") + QString(300, QLatin1Char('x')));
        QCOMPARE(QString::fromStdString(Texts[0]).size(), 255);
        QVERIFY(QString::fromStdString(Texts[0]).startsWith(QStringLiteral("Zeileeinsxx")));

        TGridSetup Many;
        // MaxGridColumns columns are accepted, and one more of any kind is refused.
        for (int i = 0; i < MaxGridColumns; ++i)
            QVERIFY(GridSetupAddDoubleColumn(Many, X, 0, true));
        QVERIFY(!GridSetupAddDoubleColumn(Many, X, 0, true));
        QVERIFY(!GridSetupAddIntColumn(Many, N, 0, true));
    }

    void StartCellIsLimitedAndSelected()
    {
        TGridSetup S;
        GridSetupInit(S);
        GridSetupRowCount(S, 10);
        GridSetupAddDoubleColumn(S, X, 0, true);
        GridSetupAddIntColumn(S, N, 0, true);
        // Row 12 is limited to the row count 10, and column 2 is within the two columns, so 210 is
        // selected and reported by Info.
        GridSetupStartCell(S, 12, 2);
        QCOMPARE(S.StartRow, uint16_t(10));
        QCOMPARE(S.StartCol, uint16_t(2));
        Build(S);
        QCOMPARE(Selected, std::vector<int>{210});
        QCOMPARE(Ext->Info().Col, 2);
        QCOMPARE(Ext->Info().Row, 10);
    }

    void ReturnReachesTheDialogsDefaultButton()
    {
        QDialog Dlg;
        auto *L = new QVBoxLayout(&Dlg);
        auto *G = new QTableWidget;
        auto *Ok = new QPushButton(QStringLiteral("OK"));
        Ok->setDefault(true);
        L->addWidget(G);
        L->addWidget(Ok);
        connect(Ok, &QPushButton::clicked, &Dlg, &QDialog::accept);
        TGridExtender E;
        TGridSetup S;
        GridSetupRowCount(S, 3);
        GridSetupAddDoubleColumn(S, X, 0, true);
        E.Attach(G, S);
        Dlg.show();
        QApplication::setActiveWindow(&Dlg);
        QVERIFY(QTest::qWaitForWindowActive(&Dlg));
        G->setFocus();
        QLineEdit *Ed = nullptr;
        // The extra parentheses let the assignment sit inside the macro condition; the editor may
        // appear only after the focus arrives.
        QTRY_VERIFY((Ed = qobject_cast<QLineEdit *>(G->indexWidget(G->currentIndex()))));
        Ed->selectAll();
        QTest::keyClicks(Ed, QStringLiteral("4,5"));
        // Return commits 4.5 in the cell editor and then reaches the default button, which accepts
        // the dialog.
        QTest::keyClick(Ed, Qt::Key_Return);
        QCOMPARE(X[0], 4.5);
        QCOMPARE(Dlg.result(), int(QDialog::Accepted));
    }

    void InfoObjCountsEdits()
    {
        TGridInfoObj Info;
        Info.Col = 1;
        Info.Row = 2;
        Info.InitialText = Info.LastText = QStringLiteral("5");
        // Edits of the tracked cell are counted; an edit of another cell changes neither the count
        // nor LastText.
        GridInfoObjEdited(Info, QStringLiteral("56"), 1, 2);
        GridInfoObjEdited(Info, QStringLiteral("567"), 1, 2);
        QCOMPARE(Info.EditCount, 2);
        GridInfoObjEdited(Info, QStringLiteral("9"), 2, 2); // another cell: ignored
        QCOMPARE(Info.LastText, QStringLiteral("567"));
        // Returning to InitialText resets the count to 0, and clearing marks the object with
        // column -1.
        GridInfoObjEdited(Info, QStringLiteral("5"), 1, 2); // back to the start
        QCOMPARE(Info.EditCount, 0);
        GridInfoObjClear(Info);
        QCOMPARE(Info.Col, -1);
    }
};

QTEST_MAIN(TestGridUtil)
#include "tst_GridUtil.moc"
