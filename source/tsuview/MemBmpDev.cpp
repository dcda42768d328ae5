/*
 * Manages the viewer's fixed-size image buffer. Open allocates it through the replaceable Allocate
 * and shows the memory message on failure. Close drops it, and StretchTo paints it scaled onto a
 * painter.
 */
#include "tsuview/MemBmpDev.h"

#include "shared/ui/Tools1Ui.h"

#include <QPainter>

QString TMemBmpDev::MemoryMessage()
{
    return QStringLiteral("Die zur Pufferung benötigte Speicherbitmap konnte nicht erzeugt werden. "
                          "Überprüfen Sie, ob der gewählte Grafiktreiber Speicherbitmaps unterstützt!");
}

bool TMemBmpDev::Open()
{
    if (IsOpen())
        return false;
    FImage = Allocate ? Allocate(QSize(SourceSize, SourceSize)) : QImage();
    // An allocator that returns an image of the wrong size also counts as a failure, so an open
    // buffer is always SourceSize square.
    if (FImage.isNull() || FImage.size() != QSize(SourceSize, SourceSize)) {
        FImage = QImage();
        ErrorMessage(MemoryMessage());
        return false;
    }
    return true;
}

void TMemBmpDev::Close()
{
    FImage = QImage();
}

bool TMemBmpDev::StretchTo(QPainter &Target, QSize Size) const
{
    if (!IsOpen() || Size.width() <= 0 || Size.height() <= 0)
        return false;
    Target.save();
    // Smoothing is switched off so each grid pixel becomes a sharp block. save/restore hands the
    // painter back unchanged.
    Target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    Target.drawImage(QRect(QPoint(0, 0), Size), FImage);
    Target.restore();
    return true;
}
