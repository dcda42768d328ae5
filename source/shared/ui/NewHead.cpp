/*
 * Draws a bevelled column header of up to MaxSections sections, lays out their multi-line
 * captions, lets the user drag the borders between sections, and shows each section to assistive
 * technology as a column header. Widths live in FWidths, where -1 means not yet set.
 * DistributeWidths fills them before layout and before a drag starts. SetSectionWidth makes the
 * last section take what is left of the widget. SectionLeft and the widths give every section's
 * position, which painting, hit testing, text layout and the accessible rectangles all share. A
 * drag runs from press through move to release, reporting OnSizing on each change and OnSized once
 * at the end.
 */
#include "shared/ui/NewHead.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

// One section as assistive technology sees it: a column header named by its caption.
class TNewHeaderSection : public QAccessibleInterface {
public:
    // The header is held through a QPointer, so a section interface that outlives its header turns
    // invalid instead of reaching a freed widget.
    TNewHeaderSection(TNewHeader *Header, int Index) : FHeader(Header), FIndex(Index) {}
    // Also invalid once the sections were cut below this index, for example index 4 after
    // SetSections left three.
    bool isValid() const override { return FHeader && FIndex < FHeader->Count(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return FHeader && FHeader->window() ? FHeader->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(FHeader.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text T) const override
    {
        // Name and Value both give the caption; every other text is empty.
        if (!isValid() || (T != QAccessible::Name && T != QAccessible::Value)) return {};
        // The lines of a caption read as one.
        return FHeader->Sections().at(FIndex).split(QLatin1Char('|')).join(QLatin1Char(' ')).simplified();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        // An unset width of -1 is clamped to 0 so the rectangle is never negative, and the corner
        // is mapped to screen coordinates.
        const QRect R(FHeader->SectionLeft(FIndex), 0, std::max(0, FHeader->GetSectionWidth(FIndex)), FHeader->height());
        return QRect(FHeader->mapToGlobal(R.topLeft()), R.size());
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override
    {
        QAccessible::State S;
        S.invisible = !FHeader || !FHeader->isVisible();
        return S;
    }

private:
    QPointer<TNewHeader> FHeader;
    int FIndex;
};

// The header as a row of column headers; the sections are its children.
class TNewHeaderAccessible : public QAccessibleWidget {
public:
    explicit TNewHeaderAccessible(TNewHeader *Header) : QAccessibleWidget(Header, QAccessible::Row) {}
    ~TNewHeaderAccessible() override
    {
        // The ids registered in child are released together with the header's own interface.
        for (QAccessible::Id Id : FSections) QAccessible::deleteAccessibleInterface(Id);
    }
    int childCount() const override { return Header()->Count(); }
    QAccessibleInterface *child(int Index) const override
    {
        if (Index < 0 || Index >= childCount()) return nullptr;
        // Interfaces are created lazily and cached by position: asking first for child 2 registers
        // those for 0, 1 and 2, so each cached id belongs to its own index.
        while (int(FSections.size()) <= Index)
            FSections.push_back(QAccessible::registerAccessibleInterface(
                new TNewHeaderSection(Header(), int(FSections.size()))));
        return QAccessible::accessibleInterface(FSections[size_t(Index)]);
    }
    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        for (int i = 0; i < int(FSections.size()); ++i)
            if (QAccessible::accessibleInterface(FSections[size_t(i)]) == Child) return i < childCount() ? i : -1;
        return -1;
    }
    QAccessibleInterface *childAt(int X, int Y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface *C = child(i); C && C->rect().contains(X, Y)) return C;
        return nullptr;
    }
    QString text(QAccessible::Text T) const override
    {
        if (T == QAccessible::Name && widget()->accessibleName().isEmpty()) return QStringLiteral("Spaltenköpfe");
        return QAccessibleWidget::text(T);
    }

private:
    TNewHeader *Header() const { return static_cast<TNewHeader *>(widget()); }
    mutable std::vector<QAccessible::Id> FSections;
};

// Only widgets of class TNewHeader are served; nullptr lets Qt try other factories.
QAccessibleInterface *NewHeaderAccessibleFactory(const QString &ClassName, QObject *Object)
{
    if (ClassName == QLatin1String("TNewHeader") && Object && Object->isWidgetType())
        return new TNewHeaderAccessible(static_cast<TNewHeader *>(Object));
    return nullptr;
}

} // namespace

TNewHeader::TNewHeader(QWidget *Parent) : QWidget(Parent)
{
    // The factory is installed once per program, by the first header constructed, through a
    // function-local static.
    static const bool Installed = (QAccessible::installFactory(NewHeaderAccessibleFactory), true);
    (void)Installed;
    // -1 marks a width as unset, which DistributeWidths and SetSectionWidth test for.
    FWidths.fill(-1);
    // Tracking delivers moves without a pressed button, so the split cursor can show over a
    // border.
    setMouseTracking(true);
}

void TNewHeader::SetSections(const QStringList &S)
{
    // Captions beyond MaxSections are dropped; sections that stay keep their widths, and those
    // past the new count go back to unset.
    FSections = S.mid(0, MaxSections);
    for (int i = Count(); i < MaxSections; ++i) FWidths[static_cast<size_t>(i)] = -1;
    update();
}

int TNewHeader::GetSectionWidth(int Index) const
{
    if (Index < 0 || Index >= MaxSections) return -1;
    return FWidths[static_cast<size_t>(Index)];
}

void TNewHeader::SetSectionWidth(int Index, int W)
{
    const int n = Count();
    // Only sections 0 to n-2 can be set, because the last always takes the rest; with one section
    // or none nothing happens.
    if (Index < 0 || Index > n - 2) return;
    W = std::max(16, W);
    bool changed = FWidths[static_cast<size_t>(Index)] != W;
    FWidths[static_cast<size_t>(Index)] = W;
    int sum = 0;
    for (int i = 0; i <= n - 2; ++i) {
        // Until all of them have widths the value is only stored.
        if (FWidths[static_cast<size_t>(i)] < 0) return;
        sum += FWidths[static_cast<size_t>(i)];
    }
    // Example: width 300 and three sections with 100 and 120 give the last 80; if the others
    // already fill the widget, the last still keeps 16.
    const int last = std::max(16, width() - sum);
    changed |= FWidths[static_cast<size_t>(n - 1)] != last;
    FWidths[static_cast<size_t>(n - 1)] = last;
    if (changed) update();
}

void TNewHeader::SetLeftMargin(int V)
{
    if (V == FLeftMargin) return;
    FLeftMargin = V;
    update();
}

void TNewHeader::SetAlignmentHorz(TAlignmentHorz V)
{
    if (V == FAlignHorz) return;
    FAlignHorz = V;
    update();
}

void TNewHeader::SetAlignmentVert(TAlignmentVert V)
{
    if (V == FAlignVert) return;
    FAlignVert = V;
    update();
}

void TNewHeader::DistributeWidths()
{
    const int n = Count();
    if (n == 0) return;
    bool missing = false;
    for (int i = 0; i < n; ++i) missing |= FWidths[static_cast<size_t>(i)] < 0;
    if (!missing) return;
    // The margin and the two-pixel frame are taken off, and widths already set are overwritten
    // too. Example: width 304, margin 0, four sections: available 302, so 75 each and the last 77.
    const int available = width() - FLeftMargin - 2;
    for (int i = 0; i < n; ++i) FWidths[static_cast<size_t>(i)] = available / n;
    FWidths[static_cast<size_t>(n - 1)] += available % n;
}

int TNewHeader::SectionLeft(int Index) const
{
    // Sections start one pixel inside the margin, and unset widths add nothing: with widths 100
    // and 80 and margin 0, section 2 starts at 181.
    int x = FLeftMargin + 1;
    for (int i = 0; i < Index && i < MaxSections; ++i) x += std::max(0, FWidths[static_cast<size_t>(i)]);
    return x;
}

int TNewHeader::FontHeight() const { return QFontInfo(font()).pixelSize(); }

std::vector<TNewHeader::TTextLine> TNewHeader::TextLayout()
{
    // Widths must be settled first, or positions and alignment would use -1.
    DistributeWidths();
    std::vector<TTextLine> r;
    const QFontMetrics fm(font());
    const int lineHeight = FontHeight() + 4;
    for (int s = 0; s < Count(); ++s) {
        const QStringList lines = FSections[s].split('|');
        int top = 4;
        if (FAlignVert != taTopJustify) {
            const int free = height() - static_cast<int>(lines.size()) * lineHeight - 8;
            // A caption too tall for the header stays top-aligned. Example: height 40 and one line
            // with lineHeight 16 give free 16, so top is 12 when centred and 20 at the bottom.
            if (free >= 0) top = FAlignVert == taCenterVert ? free / 2 + 4 : free + 4;
        }
        const int left = SectionLeft(s), w = FWidths[static_cast<size_t>(s)];
        for (int i = 0; i < lines.size(); ++i) {
            // The slack is never negative, so a line wider than its section starts at its left
            // edge and is clipped when painted.
            const int freeW = std::max(0, w - 2 - fm.horizontalAdvance(lines[i]));
            int x = left;
            if (FAlignHorz == taRightJustify) x += freeW;
            else if (FAlignHorz == taCenter) x += freeW / 2;
            r.push_back({s, x, top + i * lineHeight, lines[i]});
        }
    }
    return r;
}

void TNewHeader::paintEvent(QPaintEvent *)
{
    const std::vector<TTextLine> texts = TextLayout();
    QPainter p(this);
    const int W = width(), H = height();
    const QColor white(255, 255, 255), grey(128, 128, 128);
    // The button-coloured face sits inside a raised bevel: white on top and left, double grey on
    // right and bottom.
    p.fillRect(QRect(QPoint(2, 2), QPoint(W - 3, H - 3)), palette().color(QPalette::Button));
    p.setPen(white);
    p.drawLine(0, 0, W - 1, 0);
    p.drawLine(0, 0, 0, H - 1);
    p.setPen(grey);
    p.drawLine(W - 1, 0, W - 1, H - 1);
    p.drawLine(0, H - 1, W - 1, H - 1);
    p.drawLine(W - 2, 1, W - 2, H - 2);
    p.drawLine(1, H - 2, W - 2, H - 2);
    // Each section but the last gets a grey-and-white divider at its right edge, where BorderAt
    // finds it.
    for (int s = 0; s + 1 < Count(); ++s) {
        const int right = SectionLeft(s) + FWidths[static_cast<size_t>(s)];
        p.setPen(grey);
        p.drawLine(right - 2, 1, right - 2, H - 2);
        p.setPen(white);
        p.drawLine(right - 1, 1, right - 1, H - 2);
    }
    p.setPen(palette().color(QPalette::ButtonText));
    const QFontMetrics fm(font());
    for (const TTextLine &t : texts) {
        const int left = SectionLeft(t.Section);
        // The clip keeps long captions out of the next section; layout Y is the line's top, so the
        // ascent is added to reach the baseline.
        p.setClipRect(QRect(QPoint(left, 2), QPoint(left + FWidths[static_cast<size_t>(t.Section)] - 3, H - 3)));
        p.drawText(t.X, t.Y + fm.ascent(), t.Text);
    }
}

int TNewHeader::BorderAt(int X) const
{
    // The hit zone runs from 4 pixels left to 1 right of a section's right edge, and the first
    // matching section wins. The last section has no draggable border.
    for (int s = 0; s + 1 < Count(); ++s) {
        const int right = SectionLeft(s) + FWidths[static_cast<size_t>(s)];
        if (X >= right - 4 && X <= right + 1) return s;
    }
    return -1;
}

void TNewHeader::mousePressEvent(QMouseEvent *E)
{
    const int x = E->position().toPoint().x();
    // The right button is tracked so that a left press while it is held starts no drag.
    if (E->button() == Qt::RightButton) FRightDown = true;
    if (E->button() != Qt::LeftButton) return;
    FLeftDown = true;
    if (!AllowResize || FRightDown) return;
    // Widths are settled first so that borders are hit where they were painted.
    DistributeWidths();
    const int s = BorderAt(x);
    if (s < 0) return;
    FDragging = true;
    FChanged = false;
    FDragSection = s;
    FDragLeft = SectionLeft(s);
    // The border can move from the section's left edge to 4 pixels short of the widget's right
    // edge. FGrabOffset keeps the cursor's distance from the border, so the border does not jump
    // to the cursor.
    FLowest = std::max(0, FDragLeft);
    FHighest = width() - 4;
    FGrabOffset = x - (FDragLeft + FWidths[static_cast<size_t>(s)]);
}

void TNewHeader::mouseMoveEvent(QMouseEvent *E)
{
    const int x = E->position().toPoint().x();
    if (!FDragging) {
        if (AllowResize && BorderAt(x) >= 0) setCursor(Qt::SplitHCursor);
        else unsetCursor();
        return;
    }
    const int pos = std::clamp(x - FGrabOffset, FLowest, FHighest);
    // Example: section left 101, grab offset -2, cursor at 250: pos 252, width 151; the width
    // never drops below 16.
    const int w = std::max(16, pos - FDragLeft);
    if (w != FWidths[static_cast<size_t>(FDragSection)]) {
        FWidths[static_cast<size_t>(FDragSection)] = w;
        FChanged = true;
        update();
        // Only the dragged section's width changes; the last section's width is not recomputed
        // during the drag.
        if (OnSizing) OnSizing(this, FDragSection, w);
    }
}

void TNewHeader::mouseReleaseEvent(QMouseEvent *E)
{
    if (E->button() == Qt::RightButton) FRightDown = false;
    if (E->button() != Qt::LeftButton) return;
    FLeftDown = false;
    if (!FDragging) return;
    FDragging = false;
    // OnSized fires once per drag, and only if some move changed the width.
    if (FChanged && OnSized) OnSized(this, FDragSection, FWidths[static_cast<size_t>(FDragSection)]);
}
