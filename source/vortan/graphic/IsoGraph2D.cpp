/*
 * Keeps the plot's picture of the grid and shows it. Render copies each cell colour into the
 * picture under the grid's lock. The paint event stretches the picture over the widget and then
 * calls the overlay callback. Mouse and leave events go only to the callbacks that are set. The
 * path helper draws into a world-coordinate canvas, and the picture can be saved as BMP or JPEG.
 */
#include "vortan/graphic/IsoGraph2D.h"

#include "shared/SafeFile.h"

#include <QBuffer>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

void IsoDrawPath(TWCGraphic &WC, const QPointF *Points, int Count, QPointF From, QPointF To)
{
    if (!WC.Canvas)
        return;
    QPolygon Line;
    Line.reserve(Count + 1);
    for (int k = 0; k < Count; ++k)
        Line << QPoint(WCToPixelX(WC, Points[k].x()), WCToPixelY(WC, Points[k].y()));
    QPainter &P = *WC.Canvas;
    P.save();
    // A cosmetic zero-width pen without antialiasing gives plain one-pixel lines. Save and restore
    // keep the canvas state intact for the WC calls that follow.
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(QPen(Qt::black, 0));
    // A single point makes no line, so with Count below 2 only the From-To line is drawn.
    if (Line.size() > 1)
        P.drawPolyline(Line);
    P.restore();
    WCSetPen(WC, 1, Qt::black);
    WCLine(WC, From.x(), From.y(), To.x(), To.y());
}

TIsoGraph2D::TIsoGraph2D(QWidget *Parent)
    : QWidget(Parent), FImage(kIsoGridSize, kIsoGridSize, QImage::Format_RGB32)
{
    FImage.fill(Qt::white);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("F(X) - Isoflächen 2D"));
}

void IsoGraph2DRender(TIsoArray *Grid, QImage &Image)
{
    // Only a kIsoGridSize-square RGB32 picture is filled, because the loop writes raw 32-bit
    // pixels into each scanline.
    if (!Grid || Image.width() != kIsoGridSize || Image.height() != kIsoGridSize ||
        Image.format() != QImage::Format_RGB32)
        return;
    std::lock_guard<std::recursive_mutex> Lock(Grid->Lock);
    for (int j = 1; j <= kIsoGridSize; ++j) {
        // Grid rows count from 1 at the bottom. For example, j = 1 fills scanline kIsoGridSize -
        // 1, the last one, and j = kIsoGridSize fills scanline 0 at the top.
        auto *Line = reinterpret_cast<QRgb *>(Image.scanLine(kIsoGridSize - j));
        for (int i = 1; i <= kIsoGridSize; ++i) {
            const TIsoColor C = IsoArrayCellColor(Grid, i, j);
            Line[i - 1] = qRgb(IsoColorRed(C), IsoColorGreen(C), IsoColorBlue(C));
        }
    }
}

void IsoGraph2DStretch(QPainter &P, const QImage &Image, QSize Size)
{
    P.setRenderHint(QPainter::SmoothPixmapTransform, false);
    P.drawImage(QRect(QPoint(0, 0), Size), Image);
}

void TIsoGraph2D::Render(TIsoArray *Grid)
{
    IsoGraph2DRender(Grid, FImage);
}

void TIsoGraph2D::Update(TIsoArray *Grid)
{
    Render(Grid);
    update();
}

void TIsoGraph2D::PaintTo(QPainter &P, QSize Size) const
{
    IsoGraph2DStretch(P, FImage, Size);
    if (OnOverlay)
        OnOverlay(P, Size);
}

void TIsoGraph2D::paintEvent(QPaintEvent *)
{
    QPainter P(this);
    PaintTo(P, size());
}

void TIsoGraph2D::mouseMoveEvent(QMouseEvent *E)
{
    if (OnMouseMove)
        OnMouseMove(E);
}

void TIsoGraph2D::mousePressEvent(QMouseEvent *E)
{
    if (OnMousePress)
        OnMousePress(E);
}

void TIsoGraph2D::mouseReleaseEvent(QMouseEvent *E)
{
    if (OnMouseRelease)
        OnMouseRelease(E);
}

void TIsoGraph2D::leaveEvent(QEvent *)
{
    if (OnLeave)
        OnLeave();
}

bool TIsoGraph2D::Save(const QString &FileName, const char *Format) const
{
    QByteArray Bytes;
    QBuffer Buffer(&Bytes);
    Buffer.open(QIODevice::WriteOnly);
    // The picture is first encoded into memory. An empty name or a failed encoding returns false
    // before any file is touched.
    if (FileName.isEmpty() || !FImage.copy().save(&Buffer, Format))
        return false;
    return SaveFileAtomic(QFile::encodeName(FileName).toStdString(), std::string_view(Bytes.constData(), size_t(Bytes.size())));
}

bool TIsoGraph2D::SaveBitmap(const QString &FileName) const
{
    return Save(FileName, "BMP");
}

bool TIsoGraph2D::SaveJpeg(const QString &FileName) const
{
    return Save(FileName, "JPG");
}
