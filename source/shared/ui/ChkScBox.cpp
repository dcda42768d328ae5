/*
 * Shows one check box per string, placed by hand 20 pixels apart on an inner widget inside the
 * scroll area. FItems stays the source of truth, and a leading '*' marks a checked line. A user
 * toggle rewrites that line and calls OnChange, with ChangedIndex and ChangedState set for the
 * length of the call. Check and Uncheck go through SetState. SetState raises FUpdating, so the
 * toggled signal it causes neither rewrites the line again nor calls OnChange.
 */
#include "shared/ui/ChkScBox.h"

#include <QCheckBox>
#include <QScrollBar>

TCheckScrollBox::TCheckScrollBox(QWidget *Parent) : QScrollArea(Parent)
{
    FInner = new QWidget;
    FInner->setAutoFillBackground(true);
    setWidget(FInner);
    SetColor(FColor);
}

void TCheckScrollBox::SetColor(QRgb C)
{
    // The alpha byte is forced to opaque, so a colour given without alpha still fills the
    // background.
    FColor = C | 0xFF000000;
    QPalette p = FInner->palette();
    p.setColor(QPalette::Window, QColor::fromRgb(FColor));
    FInner->setPalette(p);
}

void TCheckScrollBox::SetItems(const QStringList &Items)
{
    FItems = Items;
    Rebuild();
}

QCheckBox *TCheckScrollBox::Box(int Index) const
{
    if (Index < 1 || Index > BoxCount()) return nullptr;
    return FBoxes[static_cast<size_t>(Index - 1)];
}

void TCheckScrollBox::Rebuild()
{
    // Rebuild deletes the old boxes, so pointers obtained from Box become invalid after SetItems.
    for (QCheckBox *b : FBoxes) delete b;
    FBoxes.clear();
    verticalScrollBar()->setValue(0);
    for (int i = 1; i <= FItems.size(); ++i) {
        const QString &line = FItems[i - 1];
        const bool checked = line.startsWith('*');
        auto *b = new QCheckBox(checked ? line.mid(1) : line, FInner);
        b->setProperty("tag", i);
        b->setChecked(checked);
        // Row i sits at y = (i - 1) * 20 + 2; the third item, for example, is at 42, and three
        // items make the inner widget 64 pixels high.
        b->setGeometry(8, (i - 1) * 20 + 2, FBoxWidth, 20);
        b->show();
        connect(b, &QCheckBox::toggled, this, [this, i](bool on) { Clicked(i, on); });
        FBoxes.push_back(b);
    }
    FInner->resize(FBoxWidth + 16, static_cast<int>(FItems.size()) * 20 + 4);
}

void TCheckScrollBox::SetBoxWidth(int W)
{
    FBoxWidth = W;
    for (QCheckBox *b : FBoxes) b->resize(W, b->height());
    FInner->resize(FBoxWidth + 16, FInner->height());
}

void TCheckScrollBox::Clicked(int Index, bool Checked)
{
    if (FUpdating) return;
    // Index comes from Rebuild's captured i, so it is 1-based and in range for the current list.
    QString &line = FItems[Index - 1];
    if (line.startsWith('*')) line.remove(0, 1);
    if (Checked) line.prepend('*');
    if (OnChange) {
        FChangedIndex = Index;
        FChangedState = Checked;
        OnChange(this);
        // Reset so that ChangedIndex reads 0 outside the callback.
        FChangedIndex = 0;
    }
}

bool TCheckScrollBox::SetState(int Index, bool Checked)
{
    // An index outside 1..BoxCount returns false and leaves both the list and the boxes unchanged.
    QCheckBox *b = Box(Index);
    if (!b) return false;
    FUpdating = true;
    QString &line = FItems[Index - 1];
    if (line.startsWith('*')) line.remove(0, 1);
    if (Checked) line.prepend('*');
    b->setChecked(Checked);
    FUpdating = false;
    return true;
}

bool TCheckScrollBox::Check(int Index) { return SetState(Index, true); }
bool TCheckScrollBox::Uncheck(int Index) { return SetState(Index, false); }
