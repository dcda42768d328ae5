#pragma once
// Scrolling read-only view of a text file (the print preview's page).
#include "shared/StStore.h"

#include <QColor>
#include <QFrame>

class QScrollBar;

// A plain paint box: the owner paints it.
class TPaintBox1 : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
signals:
    void Paint(QPainter &Painter);

protected:
    void paintEvent(QPaintEvent *E) override;
};

class TTextScrollBox : public QFrame {
    Q_OBJECT
public:
    explicit TTextScrollBox(QWidget *Parent = nullptr);

    // False for a missing, empty or too large file (the view then shows nothing).
    bool LoadFromFile(const QString &FileName);

    QColor TextColor() const { return FTextColor; }
    void SetTextColor(const QColor &C);
    QColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(const QColor &C);
    QColor BkColor() const { return FBkColor; }
    void SetBkColor(const QColor &C);

    const TStringStorage &Storage() const { return FStore; }
    QScrollBar *ScrollBar() const { return FScrollBar; }
    TPaintBox1 *PaintBox() const { return FPaintBox; }
    int LineHeight() const;
    // Line numbers (1-based) shown from the top, as painted; empty lines are 0.
    QList<int> VisibleLines() const;

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    void LayoutChildren();
    void PaintText(QPainter &P);

    TStringStorage FStore;
    int FLines = 0;
    QScrollBar *FScrollBar = nullptr;
    TPaintBox1 *FPaintBox = nullptr;
    QColor FTextColor = Qt::black;
    QColor FFrameColor = Qt::black;
    QColor FBkColor = Qt::white;
};
