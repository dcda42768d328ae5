#pragma once
// Binds a table widget to arrays the caller owns: one column per array, one element per row.
// Cells are edited in place; a committed text is parsed into its element and shown again in
// the column's display format. Ctrl+F fills down, Ctrl+L interpolates, Ctrl+Y clears a cell.
//
// Numbering follows the bound data: column 1 is the first bound array, row 1 its element 0.
// The widget's header row and header column carry the letters "A", "B", ... and the row numbers.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class QKeyEvent;
class QLineEdit;
class TGridCellDelegate;

enum TGridColumnKind : uint8_t {
    gckText = 1,      // text, any length
    gckShortStr = 2,  // text of at most MaxLen (255) characters
    gckDouble = 3,
    gckSingle = 4,
    gckInt32 = 5,
    gckInt8 = 6,
    gckUInt16 = 7,
    gckUInt8 = 8,
};

// The bound array of a column; its size is checked on every access.
using TGridData = std::variant<std::monostate, std::span<std::string>, std::span<double>, std::span<float>,
                               std::span<int32_t>, std::span<int8_t>, std::span<uint16_t>, std::span<uint8_t>>;

struct TGridColumnSetup {
    uint8_t Kind = 0;
    uint16_t MaxLen = 0; // text kinds only
    bool Editable = false;
    TGridData Data;
    int Width = 0; // 0 = the grid's default width
};

using TGridCellSelected = std::function<void(QTableWidget *Grid, int Col, int Row, const QString &Text)>;
using TGridEscape = std::function<void(QTableWidget *Grid)>;

constexpr int MaxGridColumns = 26;

struct TGridSetup {
    uint16_t RowCount = 0; // data rows
    uint16_t StartCol = 0; // 0 = the first
    uint16_t StartRow = 0;
    TGridCellSelected OnCellSelected;
    TGridEscape OnEscape;
    int FirstColWidth = 39; // 0 = the grid's default
    int RowHeight = 18;     // at least 18 is used
    bool ColSizing = false;
    bool RowSizing = false;
    bool HorzScrollBar = false;
    bool VertScrollBar = true;
    std::vector<TGridColumnSetup> Columns;
};

void GridSetupInit(TGridSetup &Setup);
void GridSetupRowCount(TGridSetup &Setup, uint16_t Rows);
// Each non-zero argument sets the start row or column, limited to the row or column count.
void GridSetupStartCell(TGridSetup &Setup, uint16_t Row, uint16_t Col);
// False when 26 columns exist (or, for the numeric ones, when Data is empty).
bool GridSetupAddShortStrColumn(TGridSetup &Setup, std::span<std::string> Data, int Width, bool Editable);
bool GridSetupAddDoubleColumn(TGridSetup &Setup, std::span<double> Data, int Width, bool Editable);
bool GridSetupAddIntColumn(TGridSetup &Setup, std::span<int32_t> Data, int Width, bool Editable);
// Any kind; the data must match the kind.
bool GridSetupAddColumn(TGridSetup &Setup, uint8_t Kind, TGridData Data, int Width, bool Editable,
                        uint16_t MaxLen = 0);

// The tracked cell.
struct TGridInfoObj {
    int Col = -1;
    int Row = -1;
    int EditCount = 0;
    QString InitialText;
    QString LastText;
};

void GridInfoObjClear(TGridInfoObj &Info);
// A negative column or row means the grid's current one.
void GridInfoObjBegin(TGridInfoObj &Info, QTableWidget *Grid, int Col, int Row);
void GridInfoObjEdited(TGridInfoObj &Info, const QString &Text, int Col, int Row);

class TGridExtender : public QObject {
    Q_OBJECT
public:
    explicit TGridExtender(QObject *Parent = nullptr);
    ~TGridExtender() override;

    void Attach(QTableWidget *Grid, const TGridSetup &Setup);
    void ShowColumn(int Col, int FromRow, int ToRow);
    // Takes the tracked cell into its element (what a dialog's OK does first).
    void Commit(bool ReadCell = true);

    QTableWidget *Grid() const { return Tbl(); }
    const TGridInfoObj &Info() const { return FInfo; }
    int BoundColumns() const { return int(FColumns.size()); }
    int Rows() const { return FRows; }
    // Cell text of a data cell ("" outside the grid).
    QString CellText(int Col, int Row) const;

    // Writes a text into element Row - 1 of column Col as the grid does on a commit.
    void WriteCell(int Col, int Row, const QString &Text);
    // Makes an editable cell the current one and enters Text there as if typed, then commits it.
    void EnterCell(int Col, int Row, const QString &Text);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    friend class TGridCellDelegate;
    struct TBoundColumn {
        uint8_t Kind = 0;
        bool Editable = false;
        uint16_t MaxLen = 0;
        TGridData Data;
    };

    bool CellAllowed(int Col, int Row) const;
    void SetCellText(int Col, int Row, const QString &Text);
    QString ElementText(int Col, int Row) const;
    void CurrentChanged(int QtRow, int QtCol, int PrevQtRow, int PrevQtCol);
    void SelectCell(int Col, int Row);
    void EditorTextEdited(int Col, int Row, const QString &Text);
    void FocusChanged(QWidget *Old, QWidget *Now);
    bool InGrid(QWidget *W) const;
    // True when the key was consumed.
    bool HandleKey(QKeyEvent *E, QLineEdit *Editor);
    void FillDown();
    void Interpolate();
    QLineEdit *OpenEditor();

    // Typed access fails (null) once the grid is being destroyed.
    QTableWidget *Tbl() const { return qobject_cast<QTableWidget *>(FGridW.data()); }
    QPointer<QWidget> FGridW;
    TGridCellDelegate *FDelegate = nullptr;
    TGridCellSelected FOnCellSelected;
    TGridEscape FOnEscape;
    TGridInfoObj FInfo;
    std::vector<TBoundColumn> FColumns;
    int FRows = 0;
    bool FCellSelected = false;
    bool FFirstSelectionDone = false;
    bool FReverting = false;
    bool FSettingText = false;
    QMetaObject::Connection FFocusConnection;
};

void GridExtenderAttach(TGridExtender &Extender, QTableWidget *Grid, const TGridSetup &Setup);
void GridExtenderShowColumn(TGridExtender &Extender, int Col, int FromRow, int ToRow);
// After the header labels are set: every column at least as wide as its label (bold, as the
// current column's label is drawn), the last one taking the space left over. Returns the width
// the grid needs to show every column.
int GridFitHeaderLabels(QTableWidget *Grid);
// Puts Text as the header of the row-header column (the grid's top-left corner), drawn like the
// column headers. Assistive technology then reads the bound grid as a table whose corner bears the
// text, and a value it sets into a cell counts as typed there.
void GridCornerText(TGridExtender &Extender, const QString &Text);
