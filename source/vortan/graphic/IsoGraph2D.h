#pragma once
// The 2D plot of an objective grid: a 243 x 243 picture of the cell colours, stretched over the
// widget without smoothing; the window's overlays are drawn over it in each paint event.
#include "vortan/engine/IsoArray.h"
#include "vortan/graphic/WCGraphic.h"

#include <QImage>
#include <QWidget>

#include <QPointF>

#include <functional>

// The iteration path in world coordinates: black one-pixel lines through Count points, then a
// line from From (the last point, or X0 without points) to To (X*).
void IsoDrawPath(TWCGraphic &WC, const QPointF *Points, int Count, QPointF From, QPointF To);

// The grid's cell colours into a 243 x 243 picture (under the grid's lock), j = 243 at the top.
void IsoGraph2DRender(TIsoArray *Grid, QImage &Image);
// The picture stretched over (0, 0, Size) without smoothing.
void IsoGraph2DStretch(QPainter &P, const QImage &Image, QSize Size);

class TIsoGraph2D : public QWidget
{
    Q_OBJECT
public:
    explicit TIsoGraph2D(QWidget *Parent = nullptr);

    // Draws the grid into the picture (under the grid's lock) and repaints.
    void Update(TIsoArray *Grid);
    // Only the picture, no repaint.
    void Render(TIsoArray *Grid);
    const QImage &Image() const { return FImage; }
    // The picture stretched over (0, 0, Size), then the overlays.
    void PaintTo(QPainter &P, QSize Size) const;

    // The picture as a Windows bitmap or JPEG, saved through a temporary file; false on failure.
    bool SaveBitmap(const QString &FileName) const;
    bool SaveJpeg(const QString &FileName) const;

    // Drawn after the picture in every paint.
    std::function<void(QPainter &P, QSize Size)> OnOverlay;
    std::function<void(QMouseEvent *E)> OnMouseMove, OnMousePress, OnMouseRelease;
    std::function<void()> OnLeave;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    bool Save(const QString &FileName, const char *Format) const;
    QImage FImage;
};
