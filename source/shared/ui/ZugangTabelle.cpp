/*
 * Gives a custom-painted widget an accessible table for screen readers. ZugangTabelleSetzen makes
 * a TZugangQuelle a direct child of the widget. The factory it installs on the first call answers
 * Qt's accessibility query for any widget with such a child by building a TZugangTabelle. The
 * table exposes (rows+1) × (columns+1) children in row-major order: the corner at index 0, the
 * column headers in the rest of the first row, and a row header at the start of each later row.
 * Each child is a TZugangZelle created on demand and registered with QAccessible under its (row,
 * column) key. Cells ask the source for texts, rectangles, editability and the current cell each
 * time, so only a change of shape requires dropping them.
 */
#include "shared/ui/ZugangTabelle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// One child of the table: a cell, a column header (row -1), a row header (column -1) or the
// corner (both -1).
class TZugangZelle : public QAccessibleInterface,
                     public QAccessibleTableCellInterface,
                     public QAccessibleActionInterface {
public:
    // -1 for Zeile or Spalte marks a header position, not a cell.
    TZugangZelle(QWidget *W, TZugangQuelle *Q, int Zeile, int Spalte)
        : FWidget(W), FQuelle(Q), FZeile(Zeile), FSpalte(Spalte)
    {
    }

    bool IstZelle() const { return FZeile >= 0 && FSpalte >= 0; }
    bool Gehoert(const QWidget *W) const { return FWidget == W; }
    int Zeile() const { return FZeile; }
    int Spalte() const { return FSpalte; }

    // Only the upper bounds are checked, so the -1 of a header passes. A child becomes invalid
    // when the widget or the source is deleted, because the QPointers turn null, or when the table
    // shrinks below its row or column.
    bool isValid() const override
    {
        return FWidget && FQuelle && FZeile < FQuelle->Zeilen() && FSpalte < FQuelle->Spalten();
    }
    // A cell has no QObject of its own; its window is the top-level window of the widget.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return FWidget && FWidget->window() ? FWidget->window()->windowHandle() : nullptr;
    }
    // The widget's own interface, which the factory supplies as a TZugangTabelle as long as the
    // source is its child.
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FWidget.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Only the Name text is given. Which of the source's texts is used follows from which index is
    // -1.
    QString text(QAccessible::Text T) const override
    {
        if (T != QAccessible::Name || !isValid()) return {};
        if (IstZelle()) return FQuelle->Zelle(FZeile, FSpalte);
        if (FZeile >= 0) return FQuelle->ZeilenKopf(FZeile);
        if (FSpalte >= 0) return FQuelle->SpaltenKopf(FSpalte);
        return FQuelle->Ecke();
    }
    void setText(QAccessible::Text T, const QString &Text) override
    {
        // Name and Value both write through the source's Setzen, but only for an editable cell;
        // headers and read-only cells ignore the request.
        if ((T == QAccessible::Name || T == QAccessible::Value) && Editierbar()) FQuelle->Setzen(FZeile, FSpalte, Text);
    }
    QRect rect() const override
    {
        if (!isValid()) return {};
        QRect R;
        if (IstZelle())
            R = FQuelle->ZellRect(FZeile, FSpalte);
        else if (FZeile >= 0)
            R = FQuelle->ZeilenKopfRect(FZeile);
        else if (FSpalte >= 0)
            R = FQuelle->SpaltenKopfRect(FSpalte);
        else
            R = FQuelle->EckRect();
        // The source's rectangles are widget-local and are mapped to screen coordinates. An empty
        // rectangle reports a null rectangle.
        return R.isEmpty() ? QRect() : QRect(FWidget->mapToGlobal(R.topLeft()), R.size());
    }
    QAccessible::Role role() const override
    {
        if (IstZelle()) return QAccessible::Cell;
        // The corner, with both indexes -1, reports ColumnHeader.
        return FZeile >= 0 ? QAccessible::RowHeader : QAccessible::ColumnHeader;
    }
    QAccessible::State state() const override
    {
        QAccessible::State S;
        if (!isValid()) {
            S.invalid = true;
            return S;
        }
        const QRect R = rect();
        // A child counts as invisible when the widget is hidden, when its rectangle is empty, or
        // when the rectangle lies wholly outside the widget's area on screen.
        S.invisible = !FWidget->isVisible() || R.isEmpty()
                      || !R.intersects(QRect(FWidget->mapToGlobal(QPoint(0, 0)), FWidget->size()));
        S.disabled = !FWidget->isEnabled();
        if (!IstZelle()) {
            // Headers and the corner are always read-only, and never selected or focused.
            S.readOnly = true;
            return S;
        }
        const bool Aendern = FQuelle->Editierbar(FZeile, FSpalte);
        S.editable = Aendern;
        S.readOnly = !Aendern;
        S.focusable = S.selectable = Aendern;
        S.selected = FQuelle->Aktuell(FZeile, FSpalte);
        // The current cell counts as focused only while the keyboard focus is in the widget or in
        // one of its descendants.
        S.focused = S.selected && (FWidget->hasFocus() || FWidget->isAncestorOf(QApplication::focusWidget()));
        return S;
    }
    void *interface_cast(QAccessible::InterfaceType T) override
    {
        // Only real cells offer the cell and action interfaces; headers offer none.
        if (T == QAccessible::TableCellInterface && IstZelle()) return static_cast<QAccessibleTableCellInterface *>(this);
        if (T == QAccessible::ActionInterface && IstZelle()) return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    // Cell
    bool isSelected() const override { return isValid() && FQuelle->Aktuell(FZeile, FSpalte); }
    QList<QAccessibleInterface *> columnHeaderCells() const override
    {
        QAccessibleInterface *T = table();
        // The header of column c is table child c + 1: its index is (-1+1) × (columns+1) + c + 1.
        // Column 2 gives child 3.
        return T ? QList<QAccessibleInterface *>{T->child(FSpalte + 1)} : QList<QAccessibleInterface *>{};
    }
    QList<QAccessibleInterface *> rowHeaderCells() const override
    {
        QAccessibleInterface *T = table();
        if (!T || !FQuelle) return {};
        // The header of row r is child (r+1) × (columns+1). With 3 columns, row 0 gives child 4.
        return {T->child((FZeile + 1) * (FQuelle->Spalten() + 1))};
    }
    int columnIndex() const override { return FSpalte; }
    int rowIndex() const override { return FZeile; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // Action
    QStringList actionNames() const override
    {
        // The single action is setFocus, offered only for an editable cell. doAction makes the
        // source choose that cell through Waehlen.
        return Editierbar() ? QStringList{setFocusAction()} : QStringList{};
    }
    void doAction(const QString &Name) override
    {
        if (Name == setFocusAction() && Editierbar()) FQuelle->Waehlen(FZeile, FSpalte);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool Editierbar() const { return IstZelle() && isValid() && FQuelle->Editierbar(FZeile, FSpalte); }
    QPointer<QWidget> FWidget;
    QPointer<TZugangQuelle> FQuelle;
    int FZeile, FSpalte;
};

class TZugangTabelle : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    TZugangTabelle(QWidget *W, TZugangQuelle *Q) : QAccessibleWidget(W, QAccessible::Table), FQuelle(Q) {}
    // Deletes every registered child, so no cell outlives its table.
    ~TZugangTabelle() override { Vergessen(); }

    const TZugangQuelle *Quelle() const { return FQuelle; }

    // Turns invalid once the source is deleted, even while the widget lives.
    bool isValid() const override { return QAccessibleWidget::isValid() && FQuelle; }
    void *interface_cast(QAccessible::InterfaceType T) override
    {
        if (T == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(T);
    }
    // A missing source gives no children, and child() then refuses every index.
    int childCount() const override { return FQuelle ? (FQuelle->Zeilen() + 1) * (FQuelle->Spalten() + 1) : 0; }
    QAccessibleInterface *child(int Index) const override
    {
        if (Index < 0 || Index >= childCount()) return nullptr;
        const int Breite = FQuelle->Spalten() + 1;
        // Index to position: with 3 columns, Breite is 4, so index 6 gives row 6/4-1 = 0 and
        // column 6%4-1 = 1; index 0 gives the corner (-1, -1).
        return Kind(Index / Breite - 1, Index % Breite - 1);
    }
    int indexOfChild(const QAccessibleInterface *C) const override
    {
        // Only valid cells of this widget map back to an index; any other interface gives -1.
        const auto *Z = dynamic_cast<const TZugangZelle *>(C);
        if (!Z || !Z->Gehoert(widget()) || !Z->isValid()) return -1;
        return (Z->Zeile() + 1) * (FQuelle->Spalten() + 1) + Z->Spalte() + 1;
    }
    QAccessibleInterface *childAt(int X, int Y) const override
    {
        if (!FQuelle) return nullptr;
        // X and Y are screen coordinates. Hits are checked in this order: the corner, then the
        // column headers, then each row's header and its cells. The first hit wins; a point
        // outside all of them gives null.
        const QPoint P = widget()->mapFromGlobal(QPoint(X, Y));
        if (FQuelle->EckRect().contains(P)) return Kind(-1, -1);
        for (int c = 0; c < FQuelle->Spalten(); ++c)
            if (FQuelle->SpaltenKopfRect(c).contains(P)) return Kind(-1, c);
        for (int r = 0; r < FQuelle->Zeilen(); ++r) {
            if (FQuelle->ZeilenKopfRect(r).contains(P)) return Kind(r, -1);
            for (int c = 0; c < FQuelle->Spalten(); ++c)
                if (FQuelle->ZellRect(r, c).contains(P)) return Kind(r, c);
        }
        return nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QWidget *F = QApplication::focusWidget();
        // There is a focus child only while the keyboard focus is in the widget; it is then the
        // first current cell in row order.
        if (!FQuelle || !F || (F != widget() && !widget()->isAncestorOf(F))) return nullptr;
        for (int r = 0; r < FQuelle->Zeilen(); ++r)
            for (int c = 0; c < FQuelle->Spalten(); ++c)
                if (FQuelle->Aktuell(r, c)) return Kind(r, c);
        return nullptr;
    }

    // Table
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int Zeile, int Spalte) const override
    {
        // Headers cannot be reached through cellAt: only indexes inside the data area give a
        // child.
        if (!FQuelle || Zeile < 0 || Spalte < 0 || Zeile >= FQuelle->Zeilen() || Spalte >= FQuelle->Spalten())
            return nullptr;
        return Kind(Zeile, Spalte);
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        // The selection is every cell the source reports as current. Each call walks all cells, so
        // its cost grows with rows × columns.
        QList<QAccessibleInterface *> L;
        if (!FQuelle) return L;
        for (int r = 0; r < FQuelle->Zeilen(); ++r)
            for (int c = 0; c < FQuelle->Spalten(); ++c)
                if (FQuelle->Aktuell(r, c)) L << Kind(r, c);
        return L;
    }
    QString columnDescription(int Spalte) const override { return FQuelle ? FQuelle->SpaltenKopf(Spalte) : QString(); }
    QString rowDescription(int Zeile) const override { return FQuelle ? FQuelle->ZeilenKopf(Zeile) : QString(); }
    // One cell is chosen at a time, never a whole row or column.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return FQuelle ? FQuelle->Spalten() : 0; }
    int rowCount() const override { return FQuelle ? FQuelle->Zeilen() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *E) override
    {
        // The cells read their texts when asked; only a new shape drops the children made so far.
        if (E->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged) Vergessen();
    }

private:
    QAccessibleInterface *Kind(int Zeile, int Spalte) const
    {
        const QPair<int, int> Schluessel(Zeile, Spalte);
        // A stored id is reused only while QAccessible still knows it. An interface deleted
        // elsewhere gives null, and a fresh cell then replaces it under the same key.
        if (const auto I = FKinder.constFind(Schluessel); I != FKinder.constEnd())
            if (QAccessibleInterface *A = QAccessible::accessibleInterface(I.value())) return A;
        // Registering hands the cell to QAccessible; Vergessen, the destructor or Qt deletes it
        // later. FKinder is mutable because the const accessors create children lazily.
        const QAccessible::Id Id = QAccessible::registerAccessibleInterface(
            new TZugangZelle(widget(), FQuelle.data(), Zeile, Spalte));
        FKinder.insert(Schluessel, Id);
        return QAccessible::accessibleInterface(Id);
    }
    void Vergessen()
    {
        // Deletes each registered child through QAccessible, which also drops its id, and then
        // empties the map.
        for (const QAccessible::Id Id : std::as_const(FKinder)) QAccessible::deleteAccessibleInterface(Id);
        FKinder.clear();
    }

    QPointer<TZugangQuelle> FQuelle;
    mutable QHash<QPair<int, int>, QAccessible::Id> FKinder;
};

QAccessibleInterface *ZugangFabrik(const QString &, QObject *O)
{
    // The class name is ignored. Any widget with a direct TZugangQuelle child gets the table;
    // anything else gets null, so other factories or Qt's own interfaces apply.
    if (!O || !O->isWidgetType()) return nullptr;
    auto *Q = O->findChild<TZugangQuelle *>(QString(), Qt::FindDirectChildrenOnly);
    return Q ? new TZugangTabelle(static_cast<QWidget *>(O), Q) : nullptr;
}

} // namespace

void ZugangTabelleSetzen(QWidget *W, TZugangQuelle *Q)
{
    // The static initialiser runs installFactory once per process, on the first call.
    static const bool Installiert = (QAccessible::installFactory(ZugangFabrik), true);
    (void)Installiert;
    // A widget keeps one source: other direct TZugangQuelle children are deleted, while passing
    // the same Q again keeps it.
    for (TZugangQuelle *Alt : W->findChildren<TZugangQuelle *>(QString(), Qt::FindDirectChildrenOnly))
        if (Alt != Q) delete Alt;
    // The widget becomes the owner of Q and deletes it together with itself.
    Q->setParent(W);
    // An interface made before (Qt's own, or one on an earlier source) gives way to the new one.
    QAccessibleInterface *I = QAccessible::queryAccessibleInterface(W);
    const auto *Eigene = dynamic_cast<const TZugangTabelle *>(I);
    // Qt keeps one interface per object, so a stale one is deleted and the next query goes through
    // the factory with the new source. An interface that is already ours with this source stays,
    // together with its children.
    if (I && (!Eigene || Eigene->Quelle() != Q)) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(I));
}
