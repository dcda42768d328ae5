/*
 * A framed view that paints the lines of a text file held in a TStringStorage, beside a vertical
 * scroll bar whose value is the 0-based index of the top line. The paint box emits Paint from its
 * paintEvent, and the box draws into it in PaintText. VisibleLines alone decides which line number
 * sits in which row, so the painting and any caller that asks agree.
 */
#include "shared/ui/TxtScBox.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>

void TPaintBox1::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    emit Paint(P);
}

TTextScrollBox::TTextScrollBox(QWidget *Parent) : QFrame(Parent)
{
    FScrollBar = new QScrollBar(Qt::Vertical, this);
    FPaintBox = new TPaintBox1(this);
    FScrollBar->setRange(0, 1);
    FScrollBar->setEnabled(false);
    // Any change of the scroll position repaints the text area.
    connect(FScrollBar, &QScrollBar::valueChanged, FPaintBox, qOverload<>(&QWidget::update));
    connect(FPaintBox, &TPaintBox1::Paint, this, &TTextScrollBox::PaintText);
    resize(200, 150);
    LayoutChildren();
}

void TTextScrollBox::SetTextColor(const QColor &C)
{
    if (C != FTextColor) {
        FTextColor = C;
        FPaintBox->update();
    }
}

void TTextScrollBox::SetFrameColor(const QColor &C)
{
    if (C != FFrameColor) {
        FFrameColor = C;
        FPaintBox->update();
    }
}

void TTextScrollBox::SetBkColor(const QColor &C)
{
    if (C != FBkColor) {
        FBkColor = C;
        FPaintBox->update();
    }
}

void TTextScrollBox::resizeEvent(QResizeEvent *E)
{
    QFrame::resizeEvent(E);
    LayoutChildren();
}

void TTextScrollBox::LayoutChildren()
{
    const int W = width(), H = height();
    // Fixed layout inside a 2-pixel border: a 17-pixel scroll bar at the right edge, and the paint
    // box to its left with a 2-pixel gap. Sizes are clamped at 0 for a tiny box.
    FScrollBar->setGeometry(W - 19, 2, 17, std::max(0, H - 4));
    FPaintBox->setGeometry(2, 2, std::max(0, W - 23), std::max(0, H - 4));
}

bool TTextScrollBox::LoadFromFile(const QString &FileName)
{
    FLines = 0;
    FStore.Clear();
    // A missing file never reaches the store, so FLines stays 0.
    if (QFileInfo::exists(FileName))
        FLines = FStore.LoadFromFile(FileName.toStdString());
    if (FLines > 0) {
        // The maximum is FLines itself, so the view can scroll until the last line has passed the
        // top; rows after the last line paint empty.
        FScrollBar->setRange(0, FLines);
        FScrollBar->setValue(0);
        FScrollBar->setEnabled(true);
    } else {
        FScrollBar->setRange(0, 1);
        FScrollBar->setValue(0);
        FScrollBar->setEnabled(false);
    }
    FPaintBox->update();
    return FLines > 0;
}

int TTextScrollBox::LineHeight() const
{
    // Row height is the font's actual pixel size plus 3 pixels of spacing.
    return QFontInfo(font()).pixelSize() + 3;
}

QList<int> TTextScrollBox::VisibleLines() const
{
    QList<int> Out;
    const int LH = LineHeight();
    int Line = FScrollBar->value() + 1;
    // Rows start at y = 3 and are added while a whole row plus 3 pixels still fit. With height 100
    // and LH 16, rows start at 3, 19, 35, 51 and 67, which is 5 rows. A disabled scroll bar makes
    // every row 0.
    for (int Y = 3; Y <= FPaintBox->height() - LH - 3; Y += LH, ++Line)
        Out << (FScrollBar->isEnabled() && Line <= FLines ? Line : 0);
    return Out;
}

void TTextScrollBox::PaintText(QPainter &P)
{
    const int W = FPaintBox->width(), H = FPaintBox->height();
    const int LH = LineHeight();
    P.setFont(font());
    P.setPen(FTextColor);
    int Y = 3;
    for (int Line : VisibleLines()) {
        // Each row's background is filled before its text, so the old text of a scrolled row does
        // not show through.
        P.fillRect(1, Y, W - 2, LH, FBkColor);
        if (Line > 0)
            P.drawText(QRect(3, Y, W - 4, LH), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromStdString(FStore.GetLine(Line)));
        Y += LH;
    }
    // The strip below the last whole row and the 2-pixel strip above the first row get the
    // background too.
    if (Y < H - 1) {
        P.fillRect(1, Y, W - 2, H - 1 - Y, FBkColor);
        P.fillRect(1, 1, W - 2, 2, FBkColor);
    }
    P.setPen(FFrameColor);
    P.setBrush(Qt::NoBrush);
    P.drawRect(0, 0, W - 1, H - 1);
}
