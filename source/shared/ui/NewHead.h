#pragma once
// Column header with up to ten sections whose widths the user can drag; a caption may hold
// several lines separated by "|".
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

enum TAlignmentVert { taTopJustify, taBottomJustify, taCenterVert };

class TNewHeader : public QWidget {
    Q_OBJECT
public:
    enum TAlignmentHorz { taLeftJustify, taRightJustify, taCenter };
    static constexpr int MaxSections = 10;
    using TSectionEvent = std::function<void(QObject *Sender, int Section, int Width)>;

    explicit TNewHeader(QWidget *Parent = nullptr);

    const QStringList &Sections() const { return FSections; }
    void SetSections(const QStringList &S);
    int GetSectionWidth(int Index) const;
    void SetSectionWidth(int Index, int W);
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int V);
    bool AllowResize = true;
    TAlignmentHorz AlignmentHorz() const { return FAlignHorz; }
    void SetAlignmentHorz(TAlignmentHorz V);
    TAlignmentVert AlignmentVert() const { return FAlignVert; }
    void SetAlignmentVert(TAlignmentVert V);
    TSectionEvent OnSized, OnSizing;

    int Count() const { return std::min<int>(MaxSections, static_cast<int>(FSections.size())); }
    // Left edge of a section (after the widths are settled).
    int SectionLeft(int Index) const;
    // The text lines as drawn: section, left x, top y, text.
    struct TTextLine {
        int Section, X, Y;
        QString Text;
    };
    std::vector<TTextLine> TextLayout();
    // Gives every section a width when one has none yet.
    void DistributeWidths();

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;

private:
    int BorderAt(int X) const;
    int FontHeight() const;
    QStringList FSections;
    std::array<int, MaxSections> FWidths;
    int FLeftMargin = 0;
    TAlignmentHorz FAlignHorz = taLeftJustify;
    TAlignmentVert FAlignVert = taTopJustify;
    bool FLeftDown = false, FRightDown = false, FDragging = false, FChanged = false;
    int FDragSection = -1, FDragLeft = 0, FLowest = 0, FHighest = 0, FGrabOffset = 0;
};
