#pragma once
// The viewer's picture buffer: the 243 x 243 grid picture, stretched onto the paint box.
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;

class TMemBmpDev {
public:
    static constexpr int SourceSize = 243;

    // Creates the buffer; false when it is already open or cannot be allocated, which shows
    // the memory-bitmap message.
    bool Open();
    void Close();
    bool IsOpen() const { return !FImage.isNull(); }
    QImage &Image() { return FImage; }
    const QImage &Image() const { return FImage; }

    // Copies the buffer onto (0, 0, Size) without smoothing; false when closed or Size is empty.
    bool StretchTo(QPainter &Target, QSize Size) const;

    // Allocates the buffer; replaceable, so that a failing allocation can be tried.
    std::function<QImage(QSize)> Allocate = [](QSize S) { return QImage(S, QImage::Format_RGB32); };

    static QString MemoryMessage();

private:
    QImage FImage;
};
