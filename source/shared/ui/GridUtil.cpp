/*
 * Binds a QTableWidget to arrays held outside it, one span per column, through TGridExtender.
 * Attach builds the items and shows each column's data. An edit travels from the cell editor to
 * the item text and FInfo through EditorTextEdited; Commit then parses FInfo's last text into the
 * array with WriteCell and shows the stored element again. Only editable cells may be current, and
 * each selection reopens the editor on a zero timer. Key presses from the grid or its editor go
 * through HandleKey, which filters characters per column kind and runs the Ctrl shortcuts. The
 * GridSetup functions collect the columns before Attach.
 */
#include "shared/ui/GridUtil.h"

#include "shared/FlEditCo.h"
#include "shared/ui/FltEdit.h"
#include "shared/ui/ZugangTabelle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

// Line edits for the cells; their keys pass the extender's filter first.
class TGridCellDelegate : public QStyledItemDelegate {
public:
    // The extender is held as a QPointer, so editors and the filter stop calling it once it is
    // destroyed.
    TGridCellDelegate(TGridExtender *Ext, QObject *Parent) : QStyledItemDelegate(Parent), Ext(Ext) {}

    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &Index) const override
    {
        auto *E = new QLineEdit(Parent);
        E->setFrame(false);
        // Col and Row are 1-based like the extender's cells. textEdited reports only the user's
        // edits, not setText, and each one goes to EditorTextEdited, so the item follows the
        // editor while typing.
        const int Col = Index.column() + 1, Row = Index.row() + 1;
        QPointer<TGridExtender> X = Ext;
        QObject::connect(E, &QLineEdit::textEdited, E, [X, Col, Row](const QString &T) {
            if (X)
                X->EditorTextEdited(Col, Row, T);
        });
        return E;
    }

    // Read-only cells are disabled items (so the keys pass over them) but look like the others.
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QStyleOptionViewItem Opt(Option);
        // Painting as enabled is the only change; the item flags stay as Attach set them.
        Opt.state |= QStyle::State_Enabled;
        QStyledItemDelegate::paint(Painter, Opt, Index);
    }

    void setEditorData(QWidget *Editor, const QModelIndex &Index) const override
    {
        auto *E = qobject_cast<QLineEdit *>(Editor);
        const QString T = Index.data(Qt::EditRole).toString();
        if (E && E->text() != T) // keeps the cursor while the cell follows the editor
            E->setText(T);
    }

    void setModelData(QWidget *Editor, QAbstractItemModel *Model, const QModelIndex &Index) const override
    {
        auto *E = qobject_cast<QLineEdit *>(Editor);
        // Data is written only when the text differs, so closing an editor without a change sets
        // no data.
        if (E && Index.data(Qt::EditRole).toString() != E->text())
            Model->setData(Index, E->text(), Qt::EditRole);
    }

protected:
    bool eventFilter(QObject *Obj, QEvent *Ev) override
    {
        // The delegate filters its editors' events; a key that HandleKey uses up is eaten before
        // the editor sees it.
        if (Ev->type() == QEvent::KeyPress && Ext
            && Ext->HandleKey(static_cast<QKeyEvent *>(Ev), qobject_cast<QLineEdit *>(Obj)))
            return true;
        return QStyledItemDelegate::eventFilter(Obj, Ev);
    }

private:
    QPointer<TGridExtender> Ext;
};

namespace {

constexpr int MinRowHeight = 18;
// Set while HandleKey resends a mapped key to an editor, so the editor's filter lets that key
// through instead of handling it again. It is shared by all extenders.
bool Forwarding = false;

bool IsTextKind(uint8_t Kind)
{
    return Kind == gckText || Kind == gckShortStr;
}

bool IsFloatKind(uint8_t Kind)
{
    return Kind == gckDouble || Kind == gckSingle;
}

// Whether the data variant holds the element type of the kind.
bool DataFitsKind(uint8_t Kind, const TGridData &D)
{
    // Both text kinds use string spans, and an unknown kind fits nothing, so GridSetupAddColumn
    // and Attach refuse it.
    switch (Kind) {
    case gckText:
    case gckShortStr: return std::holds_alternative<std::span<std::string>>(D);
    case gckDouble: return std::holds_alternative<std::span<double>>(D);
    case gckSingle: return std::holds_alternative<std::span<float>>(D);
    case gckInt32: return std::holds_alternative<std::span<int32_t>>(D);
    case gckInt8: return std::holds_alternative<std::span<int8_t>>(D);
    case gckUInt16: return std::holds_alternative<std::span<uint16_t>>(D);
    case gckUInt8: return std::holds_alternative<std::span<uint8_t>>(D);
    default: return false;
    }
}

size_t DataSize(const TGridData &D)
{
    // An empty variant counts as zero elements.
    return std::visit(
        [](const auto &S) -> size_t {
            if constexpr (std::is_same_v<std::decay_t<decltype(S)>, std::monostate>)
                return 0;
            else
                return S.size();
        },
        D);
}

// A decimal integer with blanks around and an optional sign, within the 32-bit range.
bool ReadInt32(const QString &Text, int64_t &Value)
{
    // from_chars takes a "-" but no "+", so a leading "+" is skipped by hand and "+-" is refused.
    // Examples: " -12 " gives -12 and "+7" gives 7; "3000000000" fails the range check and "12a"
    // fails the end check.
    const std::string S = Text.trimmed().toStdString();
    const char *P = S.data(), *End = S.data() + S.size();
    if (P != End && *P == '+') {
        ++P;
        if (P != End && *P == '-')
            return false;
    }
    int64_t V = 0;
    const auto R = std::from_chars(P, End, V);
    if (R.ec != std::errc() || R.ptr != End || V < std::numeric_limits<int32_t>::min()
        || V > std::numeric_limits<int32_t>::max())
        return false;
    Value = V;
    return true;
}

// An empty text reads as 0.
bool ReadNumber(const QString &Text, double &Value)
{
    // A blank cell reads as 0 rather than being refused; Interpolate reads blank end cells the
    // same way.
    if (Text.trimmed().isEmpty()) {
        Value = 0;
        return true;
    }
    return StrToFlt(Text.toStdString(), Value);
}

bool InCharSet(uint8_t Kind, char16_t C)
{
    // Backspace (8) is allowed for every kind; characters above 255 are refused for every kind.
    if (C == 8)
        return true;
    if (C > 255)
        return false;
    switch (Kind) {
    case gckText:
    // Text kinds take printable ASCII and the characters from 160 to 255.
    case gckShortStr: return (C >= 32 && C <= 126) || C >= 160;
    case gckDouble:
    case gckSingle: return C == u'+' || C == u'-' || C == u'.' || C == u'E' || (C >= u'0' && C <= u'9');
    case gckInt32:
    case gckInt8: return C == u'-' || (C >= u'0' && C <= u'9');
    // The remaining, unsigned kinds take digits only.
    default: return C >= u'0' && C <= u'9';
    }
}

QString ColumnLetter(int Col)
{
    // Column 1 gives "A", column 2 gives "B", and so on.
    return QString(QChar(char16_t(64 + Col)));
}

} // namespace

void GridSetupInit(TGridSetup &Setup)
{
    Setup = TGridSetup();
}

void GridSetupRowCount(TGridSetup &Setup, uint16_t Rows)
{
    Setup.RowCount = Rows;
}

void GridSetupStartCell(TGridSetup &Setup, uint16_t Row, uint16_t Col)
{
    // A zero leaves the start field as it is. A larger value is capped at the row count, or at the
    // number of columns added so far, when that count is nonzero. The cap therefore needs
    // GridSetupRowCount and the AddColumn calls to come first: with 10 rows, row 15 becomes 10.
    if (Row != 0)
        Setup.StartRow = Setup.RowCount != 0 && Row > Setup.RowCount ? Setup.RowCount : Row;
    if (Col != 0) {
        const auto Count = uint16_t(Setup.Columns.size());
        Setup.StartCol = Count != 0 && Col > Count ? Count : Col;
    }
}

bool GridSetupAddColumn(TGridSetup &Setup, uint8_t Kind, TGridData Data, int Width, bool Editable, uint16_t MaxLen)
{
    // A column is refused when the column limit is reached, when the data has the wrong element
    // type, or when a non-text column has no elements.
    if (Setup.Columns.size() >= MaxGridColumns || !DataFitsKind(Kind, Data))
        return false;
    if (!IsTextKind(Kind) && DataSize(Data) == 0)
        return false;
    TGridColumnSetup C;
    C.Kind = Kind;
    // A ShortStr column gets MaxLen 255 when given 0 or more than 255; other kinds keep MaxLen as
    // given.
    C.MaxLen = Kind == gckShortStr ? (MaxLen == 0 || MaxLen > 255 ? 255 : MaxLen) : MaxLen;
    C.Editable = Editable;
    C.Data = Data;
    C.Width = Width;
    Setup.Columns.push_back(C);
    return true;
}

bool GridSetupAddShortStrColumn(TGridSetup &Setup, std::span<std::string> Data, int Width, bool Editable)
{
    return GridSetupAddColumn(Setup, gckShortStr, Data, Width, Editable, 255);
}

bool GridSetupAddDoubleColumn(TGridSetup &Setup, std::span<double> Data, int Width, bool Editable)
{
    return GridSetupAddColumn(Setup, gckDouble, Data, Width, Editable);
}

bool GridSetupAddIntColumn(TGridSetup &Setup, std::span<int32_t> Data, int Width, bool Editable)
{
    return GridSetupAddColumn(Setup, gckInt32, Data, Width, Editable);
}

void GridInfoObjClear(TGridInfoObj &Info)
{
    Info = TGridInfoObj();
}

void GridInfoObjBegin(TGridInfoObj &Info, QTableWidget *Grid, int Col, int Row)
{
    if (!Grid)
        return;
    // A negative Col or Row means the grid's current cell, turned 1-based.
    if (Col < 0)
        Col = Grid->currentColumn() + 1;
    if (Row < 0)
        Row = Grid->currentRow() + 1;
    Info.Col = Col;
    Info.Row = Row;
    Info.EditCount = 0;
    const QTableWidgetItem *Item = Grid->item(Row - 1, Col - 1);
    // InitialText and LastText both start as the cell's text, so a commit without an edit writes
    // the same text back.
    Info.InitialText = Item ? Item->text() : QString();
    Info.LastText = Info.InitialText;
}

void GridInfoObjEdited(TGridInfoObj &Info, const QString &Text, int Col, int Row)
{
    // Edits reported for another cell are ignored.
    if (Col != Info.Col || Row != Info.Row)
        return;
    if (Text != Info.LastText) {
        ++Info.EditCount;
        Info.LastText = Text;
    }
    // Each differing text counts as one edit, and coming back to the initial text resets the count
    // to 0. Callers that check EditCount therefore skip a cell typed back to its start.
    if (Info.LastText == Info.InitialText)
        Info.EditCount = 0;
}

TGridExtender::TGridExtender(QObject *Parent) : QObject(Parent) {}

TGridExtender::~TGridExtender()
{
    disconnect(FFocusConnection);
    // The filter is removed, and the delegate is taken off the grid if it is still this one,
    // before the delegate is deleted, so the grid keeps no pointer to it.
    if (Tbl()) {
        Tbl()->removeEventFilter(this);
        if (Tbl()->itemDelegate() == FDelegate)
            Tbl()->setItemDelegate(nullptr);
    }
    delete FDelegate;
}

void TGridExtender::Attach(QTableWidget *Grid, const TGridSetup &Setup)
{
    // 1. Forget a previous grid.
    disconnect(FFocusConnection);
    if (Tbl()) {
        Tbl()->removeEventFilter(this);
        Tbl()->disconnect(this);
    }
    // State from a previous binding is dropped. FRows comes from the setup as given, even when no
    // grid follows.
    FColumns.clear();
    GridInfoObjClear(FInfo);
    FCellSelected = FFirstSelectionDone = false;
    FGridW = Grid;
    FOnCellSelected = Setup.OnCellSelected;
    FOnEscape = Setup.OnEscape;
    FRows = Setup.RowCount;
    if (!Grid)
        return;

    // 3. Columns up to the first that cannot be bound.
    for (const TGridColumnSetup &C : Setup.Columns) {
        // Binding stops at the first column with the wrong data, a text column with MaxLen 0, or a
        // non-text column with fewer elements than rows. Later columns are dropped even if they
        // would fit; a text column may be shorter than the row count.
        if (FColumns.size() >= MaxGridColumns || !DataFitsKind(C.Kind, C.Data))
            break;
        if (IsTextKind(C.Kind) ? C.MaxLen == 0 : DataSize(C.Data) < size_t(FRows))
            break;
        FColumns.push_back({C.Kind, C.Editable, C.MaxLen, C.Data});
    }

    // 2. The grid.
    QSignalBlocker Block(Grid);
    Grid->clear();
    Grid->setRowCount(FRows);
    Grid->setColumnCount(int(FColumns.size()));
    Grid->setShowGrid(true);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid->setTabKeyNavigation(true);
    Grid->horizontalHeader()->setSectionResizeMode(Setup.ColSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    Grid->verticalHeader()->setSectionResizeMode(Setup.RowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
    Grid->setHorizontalScrollBarPolicy(Setup.HorzScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Setup.VertScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);

    // 4. Sizes.
    Grid->verticalHeader()->setMinimumSectionSize(MinRowHeight);
    Grid->verticalHeader()->setDefaultSectionSize(Setup.RowHeight >= MinRowHeight ? Setup.RowHeight : MinRowHeight);
    if (Setup.FirstColWidth > 0)
        Grid->verticalHeader()->setFixedWidth(Setup.FirstColWidth);
    // Setup.Columns[c] matches FColumns[c], because binding keeps the leading columns in their
    // order.
    for (size_t c = 0; c < FColumns.size(); ++c)
        if (Setup.Columns[c].Width > 0)
            Grid->setColumnWidth(int(c), Setup.Columns[c].Width);

    // 5. Headers and contents.
    QStringList ColHeads, RowHeads;
    for (int c = 1; c <= int(FColumns.size()); ++c)
        ColHeads << ColumnLetter(c);
    for (int r = 1; r <= FRows; ++r)
        RowHeads << QString::number(r);
    Grid->setHorizontalHeaderLabels(ColHeads);
    Grid->setVerticalHeaderLabels(RowHeads);
    for (int c = 0; c < int(FColumns.size()); ++c)
        for (int r = 0; r < FRows; ++r) {
            auto *Item = new QTableWidgetItem;
            // Read-only cells get no flags at all, neither enabled nor selectable; the delegate
            // still paints them like the others.
            Item->setFlags(FColumns[c].Editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                                : Qt::NoItemFlags);
            Grid->setItem(r, c, Item);
        }
    for (int c = 1; c <= int(FColumns.size()); ++c)
        ShowColumn(c, 1, FRows);
    Block.unblock();

    // 6. Handlers.
    if (!FDelegate)
        FDelegate = new TGridCellDelegate(this, this);
    Grid->setItemDelegate(FDelegate);
    Grid->installEventFilter(this);
    connect(Grid, &QTableWidget::currentCellChanged, this, &TGridExtender::CurrentChanged);
    // The focus connection is kept so that a later Attach or the destructor can remove it; the
    // grid's own connections are cut by Tbl()->disconnect(this).
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this, &TGridExtender::FocusChanged);

    // 7. The start cell.
    const int Row = Setup.StartRow != 0 ? Setup.StartRow : 1;
    const int Col = Setup.StartCol != 0 ? Setup.StartCol : 1;
    if (CellAllowed(Col, Row))
        Grid->setCurrentCell(Row - 1, Col - 1);
    if (!FCellSelected && CellAllowed(Grid->currentColumn() + 1, Grid->currentRow() + 1))
        SelectCell(Grid->currentColumn() + 1, Grid->currentRow() + 1);
    FFirstSelectionDone = true;
}

bool TGridExtender::CellAllowed(int Col, int Row) const
{
    // Cells are 1-based, and only editable columns count; this is the test for whether a cell may
    // become current or be committed.
    return Col >= 1 && Col <= int(FColumns.size()) && FColumns[Col - 1].Editable && Row >= 1 && Row <= FRows;
}

QString TGridExtender::CellText(int Col, int Row) const
{
    if (!Tbl())
        return {};
    const QTableWidgetItem *Item = Tbl()->item(Row - 1, Col - 1);
    return Item ? Item->text() : QString();
}

void TGridExtender::SetCellText(int Col, int Row, const QString &Text)
{
    if (!Tbl())
        return;
    QTableWidgetItem *Item = Tbl()->item(Row - 1, Col - 1);
    if (Item && Item->text() != Text)
        Item->setText(Text);
}

// A row past the span's end gives empty text. Floats are shown by FltToStr with 5 digits, whatever
// the column's kind; integers are shown through int.
QString TGridExtender::ElementText(int Col, int Row) const
{
    const TBoundColumn &C = FColumns[Col - 1];
    const size_t i = size_t(Row - 1);
    return std::visit(
        [&](const auto &S) -> QString {
            using T = std::decay_t<decltype(S)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else {
                if (i >= S.size())
                    return {};
                using E = typename T::element_type;
                if constexpr (std::is_same_v<E, std::string>)
                    return QString::fromStdString(S[i]);
                else if constexpr (std::is_floating_point_v<E>)
                    return QString::fromStdString(FltToStr(double(S[i]), 5));
                else
                    return QString::number(int(S[i]));
            }
        },
        C.Data);
}

void TGridExtender::ShowColumn(int Col, int FromRow, int ToRow)
{
    if (!Tbl() || Col < 1 || Col > int(FColumns.size()))
        return;
    const TBoundColumn &C = FColumns[Col - 1];
    // For text columns only rows that have an element are shown, and the given range is only
    // bounded, never widened.
    if (IsTextKind(C.Kind)) {
        const int Count = int(DataSize(C.Data));
        for (int r = std::max(FromRow, 1); r <= ToRow && r <= Count && r <= FRows; ++r)
            SetCellText(Col, r, ElementText(Col, r));
        return;
    }
    // For number columns an invalid From or To is replaced by the first or last row, so (1, 0)
    // shows every row.
    if (FromRow < 1 || FromRow > FRows)
        FromRow = 1;
    if (ToRow < 1 || ToRow > FRows)
        ToRow = FRows;
    for (int r = FromRow; r <= ToRow; ++r)
        SetCellText(Col, r, ElementText(Col, r));
}

void TGridExtender::WriteCell(int Col, int Row, const QString &Text)
{
    if (Col < 1 || Col > int(FColumns.size()) || Row < 1 || Row > FRows)
        return;
    TBoundColumn &C = FColumns[Col - 1];
    const size_t i = size_t(Row - 1);
    if (i >= DataSize(C.Data))
        return;
    // Text columns store the text with CR LF pairs removed, and ShortStr columns cut it to MaxLen;
    // the cell then shows the text as stored.
    if (IsTextKind(C.Kind)) {
        QString T = Text;
        T.remove(QStringLiteral("\r\n"));
        if (C.Kind == gckShortStr && T.size() > C.MaxLen)
            T.truncate(C.MaxLen);
        std::get<std::span<std::string>>(C.Data)[i] = T.toStdString();
        SetCellText(Col, Row, T);
        return;
    }
    if (IsFloatKind(C.Kind)) {
        double V = 0;
        if (ReadNumber(Text, V)) {
            if (C.Kind == gckDouble)
                std::get<std::span<double>>(C.Data)[i] = V;
            else if (std::fabs(V) <= double(std::numeric_limits<float>::max()))
                std::get<std::span<float>>(C.Data)[i] = float(V);
        }
    } else {
        // A value outside the element's range is refused like a non-number, never wrapped.
        int64_t V = 0;
        // A blank text leaves V at 0, so the element becomes 0. Each integer type checks its own
        // range: "300" fails in an int8 column.
        if (Text.trimmed().isEmpty() || ReadInt32(Text, V)) {
            std::visit(
                [&](auto &S) {
                    using T = std::decay_t<decltype(S)>;
                    if constexpr (!std::is_same_v<T, std::monostate>) {
                        using E = typename T::element_type;
                        if constexpr (std::is_integral_v<E>) {
                            if (V >= std::numeric_limits<E>::min() && V <= std::numeric_limits<E>::max())
                                S[i] = E(V);
                        }
                    }
                },
                C.Data);
        }
    }
    // Number cells are always rewritten from the element, so a refused entry shows the old value
    // again.
    SetCellText(Col, Row, ElementText(Col, Row));
}

// Used by the accessible table view: the cell is made current, the text is recorded as an edit and
// committed at once, the same path as typing and leaving.
void TGridExtender::EnterCell(int Col, int Row, const QString &Text)
{
    if (!Tbl() || !CellAllowed(Col, Row))
        return;
    Tbl()->setCurrentCell(Row - 1, Col - 1);
    // SelectCell runs here only when the currentCellChanged handler has not already recorded this
    // cell.
    if (FInfo.Col != Col || FInfo.Row != Row)
        SelectCell(Col, Row);
    EditorTextEdited(Col, Row, Text);
    Commit(false);
}

void TGridExtender::Commit(bool ReadCell)
{
    if (!CellAllowed(FInfo.Col, FInfo.Row))
        return;
    // With ReadCell set and no counted edit, the item's text is taken, so text that reached the
    // item another way is committed too; Return and the Ctrl shortcuts use this.
    if (ReadCell && FInfo.EditCount == 0)
        FInfo.LastText = CellText(FInfo.Col, FInfo.Row);
    FInfo.EditCount = 0;
    WriteCell(FInfo.Col, FInfo.Row, FInfo.LastText);
    FInfo.InitialText = FInfo.LastText;
}

void TGridExtender::CurrentChanged(int QtRow, int QtCol, int PrevQtRow, int PrevQtCol)
{
    // FReverting stops the setCurrentCell below from running this handler again.
    if (FReverting || !Tbl())
        return;
    const int Col = QtCol + 1, Row = QtRow + 1;
    if (!CellAllowed(Col, Row)) {
        // Read-only and header cells cannot become current: stay where we were.
        FReverting = true;
        // If the previous cell is not allowed either, the grid stays where Qt put it; the editor
        // is still reopened later.
        if (CellAllowed(PrevQtCol + 1, PrevQtRow + 1))
            Tbl()->setCurrentCell(PrevQtRow, PrevQtCol);
        FReverting = false;
        QTimer::singleShot(0, this, [this] { OpenEditor(); });
        return;
    }
    SelectCell(Col, Row);
}

void TGridExtender::SelectCell(int Col, int Row)
{
    // An uncommitted edit on the previous cell is written before FInfo moves to the new one.
    if (FInfo.Col > 0 && (FInfo.Col != Col || FInfo.Row != Row) && FInfo.EditCount > 0)
        Commit(false);
    GridInfoObjBegin(FInfo, Tbl(), Col, Row);
    FCellSelected = true;
    if (FOnCellSelected)
        FOnCellSelected(Tbl(), Col, Row, FInfo.InitialText);
    // The editor is always shown on the current cell.
    QTimer::singleShot(0, this, [this] { OpenEditor(); });
}

// Returns the current cell's open line edit, opening one if needed; null without a grid or when
// the current cell is not allowed.
QLineEdit *TGridExtender::OpenEditor()
{
    if (!Tbl())
        return nullptr;
    const QModelIndex Index = Tbl()->currentIndex();
    if (!Index.isValid() || !CellAllowed(Index.column() + 1, Index.row() + 1))
        return nullptr;
    if (auto *E = qobject_cast<QLineEdit *>(Tbl()->indexWidget(Index)))
        return E;
    // Opening an editor focuses it; a widget outside the grid that holds the window's focus (the
    // field a dialog starts in) keeps it, so what the user types first goes there.
    QWidget *Fokus = Tbl()->window()->focusWidget();
    Tbl()->edit(Index);
    if (Fokus && !InGrid(Fokus))
        Fokus->setFocus();
    return qobject_cast<QLineEdit *>(Tbl()->indexWidget(Index));
}

void TGridExtender::EditorTextEdited(int Col, int Row, const QString &Text)
{
    SetCellText(Col, Row, Text);
    GridInfoObjEdited(FInfo, Text, Col, Row);
}

bool TGridExtender::InGrid(QWidget *W) const
{
    return W && Tbl() && (W == Tbl() || Tbl()->isAncestorOf(W));
}

void TGridExtender::FocusChanged(QWidget *Old, QWidget *Now)
{
    // A null new widget, such as when the window loses focus, changes nothing.
    if (!Now)
        return;
    // Focus moving from the grid or its editor to a widget outside them commits a pending edit.
    if (InGrid(Old) && !InGrid(Now)) {
        if (FInfo.EditCount > 0)
            Commit(false);
    } else if (Now == Tbl()) {
        // The grid itself has the focus: its editor closed (focus moved, a dialog came and went).
        QTimer::singleShot(0, this, [this] { OpenEditor(); });
    }
}

bool TGridExtender::eventFilter(QObject *Watched, QEvent *Event)
{
    // Key presses on the grid itself, with no editor open, reach HandleKey without an editor.
    if (Event->type() == QEvent::KeyPress && Watched == Tbl())
        return HandleKey(static_cast<QKeyEvent *>(Event), nullptr);
    return QObject::eventFilter(Watched, Event);
}

bool TGridExtender::HandleKey(QKeyEvent *E, QLineEdit *Editor)
{
    // True means the key is used up. Keys are handled only for the recorded cell, and only while
    // it is still current and allowed; otherwise false leaves the key to Qt.
    if (Forwarding || !Tbl() || !CellAllowed(FInfo.Col, FInfo.Row))
        return false;
    if (Tbl()->currentColumn() + 1 != FInfo.Col || Tbl()->currentRow() + 1 != FInfo.Row)
        return false;
    const uint8_t Kind = FColumns[FInfo.Col - 1].Kind;
    const int Key = E->key();
    if (E->modifiers() & Qt::ControlModifier) {
        switch (Key) {
        // Copy, paste, cut and undo go to the editor unchanged.
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X:
        case Qt::Key_Z:
            return false;
        // Ctrl+F commits, then writes the cell's text into every row below.
        case Qt::Key_F:
            Commit(true);
            FillDown();
            return true;
        case Qt::Key_L:
            if (IsFloatKind(Kind)) {
                Commit(true);
                Interpolate();
            }
            return true;
        // Ctrl+Y empties the editor and records the empty text as an edit, even when no editor
        // could be opened.
        case Qt::Key_Y:
            if (QLineEdit *Ed = Editor ? Editor : OpenEditor())
                Ed->clear();
            EditorTextEdited(FInfo.Col, FInfo.Row, QString());
            return true;
        default:
            // Other control characters are dropped; moving keys keep working.
            return !IsEditingKey(Key);
        }
    }
    if (Key == Qt::Key_Escape) {
        if (FOnEscape)
            FOnEscape(Tbl());
        return true;
    }
    // The original event is used up here; a copy goes to the parent widget after the commit.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Commit, then let the window have the key (a dialog's default button).
        Commit(true);
        if (QWidget *Up = Tbl()->parentWidget()) {
            QKeyEvent Copy(E->type(), Key, E->modifiers(), E->text());
            QCoreApplication::sendEvent(Up, &Copy);
        }
        return true;
    }
    const QString Typed = E->text();
    // Keys without text and moving keys go on to Qt; text of more than one character is swallowed.
    if (IsEditingKey(Key) || Typed.isEmpty())
        return false;
    if (Typed.size() != 1)
        return true;
    char16_t C = Typed.at(0).unicode();
    // A float column takes what a float edit takes.
    if (IsFloatKind(Kind))
        C = FloatKeyChar(C);
    if (!InCharSet(Kind, C))
        return true;
    // An editor inserts an unchanged, allowed character itself. Only a mapped character, or a key
    // on the grid with no editor, is resent: "," in a double column goes to the editor as ".",
    // with Forwarding set so the filter lets it through.
    if (Editor && C == Typed.at(0).unicode())
        return false;
    QLineEdit *Target = Editor ? Editor : OpenEditor();
    // If no editor can be opened, a key on the grid is swallowed and a key from an editor passes
    // on.
    if (!Target)
        return !Editor;
    QKeyEvent Mapped(QEvent::KeyPress, Key, E->modifiers(), QString(QChar(C)), E->isAutoRepeat());
    Forwarding = true;
    QCoreApplication::sendEvent(Target, &Mapped);
    Forwarding = false;
    return true;
}

// Each row below gets the text through WriteCell, so it is parsed and shown as that row's element;
// rows above are untouched.
void TGridExtender::FillDown()
{
    const QString Text = CellText(FInfo.Col, FInfo.Row);
    for (int r = FInfo.Row + 1; r <= FRows; ++r)
        WriteCell(FInfo.Col, r, Text);
}

// Fills the rows strictly between row 1 and the current row linearly from those two cells.
// Example: row 1 = 0 and row 5 = 8 give rows 2, 3 and 4 the values 2, 4 and 6. Nothing happens
// above row 3 or when an end cell cannot be read.
void TGridExtender::Interpolate()
{
    const int t = FInfo.Row;
    if (t < 3)
        return;
    double A = 0, B = 0;
    if (!ReadNumber(CellText(FInfo.Col, 1), A) || !ReadNumber(CellText(FInfo.Col, t), B))
        return;
    // The interpolated text uses 15 digits for double columns and 7 for single columns.
    const int Digits = FColumns[FInfo.Col - 1].Kind == gckDouble ? 15 : 7;
    for (int r = 2; r < t; ++r) {
        const double V = A + (r - 1) * (B - A) / (t - 1);
        WriteCell(FInfo.Col, r, QString::fromStdString(FltToStr(V, Digits)));
    }
}

void GridExtenderAttach(TGridExtender &Extender, QTableWidget *Grid, const TGridSetup &Setup)
{
    Extender.Attach(Grid, Setup);
}

void GridExtenderShowColumn(TGridExtender &Extender, int Col, int FromRow, int ToRow)
{
    Extender.ShowColumn(Col, FromRow, ToRow);
}

// Widens each column to the larger of its bold header text plus 12 and the header's size hint; no
// column is narrowed. The result is the width the table needs: the visible row header, all
// columns, both frame sides and one scroll bar.
int GridFitHeaderLabels(QTableWidget *Grid)
{
    QHeaderView *H = Grid->horizontalHeader();
    QFont Fett = H->font();
    Fett.setBold(true);
    const QFontMetrics M(Fett);
    for (int c = 0; c < Grid->columnCount(); ++c) {
        const QTableWidgetItem *Kopf = Grid->horizontalHeaderItem(c);
        // The style's own measure holds its margins; the text's with some room is the floor.
        const int Noetig = Kopf ? std::max(M.horizontalAdvance(Kopf->text()) + 12, H->sectionSizeHint(c)) : 0;
        if (Grid->columnWidth(c) < Noetig) Grid->setColumnWidth(c, Noetig);
    }
    H->setStretchLastSection(true);
    const QHeaderView *Zeilen = Grid->verticalHeader();
    int Breite = Zeilen->isHidden() ? 0 : std::max(Zeilen->sizeHint().width(), Zeilen->minimumWidth());
    for (int c = 0; c < Grid->columnCount(); ++c) Breite += Grid->columnWidth(c);
    return Breite + 2 * Grid->frameWidth() + Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

namespace {

// The corner button of a table paints an empty header section; this paints it with its text.
class TCornerPainter : public QObject {
public:
    using QObject::QObject;
    // Paints the button as a single centred header section with its text, sunken while pressed.
    // The paint event is used up, so the button's own painting does not run; other events pass.
    bool eventFilter(QObject *O, QEvent *E) override
    {
        auto *B = qobject_cast<QAbstractButton *>(O);
        if (!B || E->type() != QEvent::Paint) return false;
        QStyleOptionHeader Opt;
        Opt.initFrom(B);
        Opt.rect = B->rect();
        Opt.text = B->text();
        Opt.textAlignment = Qt::AlignCenter;
        Opt.position = QStyleOptionHeader::OnlyOneSection;
        Opt.orientation = Qt::Horizontal;
        if (B->isDown()) Opt.state |= QStyle::State_Sunken;
        QStylePainter P(B);
        P.drawControl(QStyle::CE_Header, Opt);
        return true;
    }
};

// The bound grid as assistive technology reads it, the corner with its text.
class TGridZugang : public TZugangQuelle {
public:
    // Rows and columns are 0-based, as in the grid; the extender is held as a QPointer, so Setzen
    // does nothing once it is gone.
    TGridZugang(QTableWidget *Grid, TGridExtender *Ext, const QString &Corner)
        : FGrid(Grid), FExt(Ext), FCorner(Corner)
    {
    }
    int Zeilen() const override { return FGrid->rowCount(); }
    int Spalten() const override { return FGrid->columnCount(); }
    QString Zelle(int Zeile, int Spalte) const override
    {
        const QTableWidgetItem *I = FGrid->item(Zeile, Spalte);
        if (!I)
            return {};
        // The accessible text role is preferred over the displayed text when it is set.
        const QString A = I->data(Qt::AccessibleTextRole).toString();
        return A.isEmpty() ? I->text() : A;
    }
    QString SpaltenKopf(int Spalte) const override
    {
        return FGrid->model()->headerData(Spalte, Qt::Horizontal).toString();
    }
    QString ZeilenKopf(int Zeile) const override { return FGrid->model()->headerData(Zeile, Qt::Vertical).toString(); }
    QString Ecke() const override { return FCorner; }
    QRect ZellRect(int Zeile, int Spalte) const override
    {
        const QWidget *V = FGrid->viewport();
        const QRect R = FGrid->visualRect(FGrid->model()->index(Zeile, Spalte));
        // Rectangles are in table coordinates; a cell scrolled out of the viewport gives an empty
        // rectangle.
        return R.intersects(V->rect()) ? R.translated(V->mapTo(FGrid, QPoint())) : QRect();
    }
    QRect SpaltenKopfRect(int Spalte) const override { return KopfRect(FGrid->horizontalHeader(), Spalte); }
    QRect ZeilenKopfRect(int Zeile) const override { return KopfRect(FGrid->verticalHeader(), Zeile); }
    QRect EckRect() const override
    {
        // The first visible direct-child button counts as the corner.
        for (QAbstractButton *B : FGrid->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (B->isVisible())
                return B->geometry();
        return {};
    }
    bool Editierbar(int Zeile, int Spalte) const override
    {
        const QTableWidgetItem *I = FGrid->item(Zeile, Spalte);
        return I && (I->flags() & Qt::ItemIsEditable);
    }
    bool Aktuell(int Zeile, int Spalte) const override
    {
        return FGrid->currentRow() == Zeile && FGrid->currentColumn() == Spalte;
    }
    void Waehlen(int Zeile, int Spalte) override
    {
        // The grid is focused first; CurrentChanged still refuses read-only cells.
        FGrid->setFocus();
        FGrid->setCurrentCell(Zeile, Spalte);
    }
    void Setzen(int Zeile, int Spalte, const QString &Text) override
    {
        // The 0-based row and column are turned into the extender's 1-based column and row.
        if (FExt)
            FExt->EnterCell(Spalte + 1, Zeile + 1, Text);
    }

private:
    QRect KopfRect(const QHeaderView *H, int i) const
    {
        // A hidden header, or a section scrolled out of the header's viewport, gives an empty
        // rectangle.
        if (H->isHidden())
            return {};
        const int Pos = H->sectionViewportPosition(i), Groesse = H->sectionSize(i);
        const QRect R = H->orientation() == Qt::Horizontal ? QRect(Pos, 0, Groesse, H->height())
                                                           : QRect(0, Pos, H->width(), Groesse);
        const QWidget *V = H->viewport();
        return R.intersects(V->rect()) ? R.translated(V->mapTo(FGrid, QPoint())) : QRect();
    }
    QTableWidget *FGrid;
    QPointer<TGridExtender> FExt;
    QString FCorner;
};

} // namespace

void GridCornerText(TGridExtender &Extender, const QString &Text)
{
    QTableWidget *Grid = Extender.Grid();
    if (!Grid)
        return;
    // Each call installs a new accessible view carrying this corner text.
    ZugangTabelleSetzen(Grid, new TGridZugang(Grid, &Extender, Text));
    // The corner is the only button that is a direct child of the table.
    for (QAbstractButton *B : Grid->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        B->setText(Text);
        B->setAccessibleName(Text);
        B->setToolTip(Text);
        // Each button gets only one corner painter, so repeated calls do not stack filters.
        if (!B->findChild<TCornerPainter *>())
            B->installEventFilter(new TCornerPainter(B));
        B->update();
    }
}
