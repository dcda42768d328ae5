/*
 * TPaintBoxWC keeps three layers of view state: centre, extent and zoom, set by fitting and
 * zooming; scroll offsets from the bars; and the requested and visible windows derived from them,
 * the visible one set only by a paint. Callbacks are std::function members that are tested before
 * each call, so any of them may stay empty. The box owns the collection through a unique_ptr, but
 * it owns neither the overlays nor the scroll bars. World coordinates of mouse events are reported
 * only after a paint has completed since the last view change.
 */
#pragma once
// Paint boxes: TBufferedPaintBox paints from an off-screen bitmap; TPaintBoxWC shows a collection
// of retained objects in a movable, zoomable world window (rubber band, context menu, keys,
// scroll bars), converts mouse events into world coordinates and prints its drawing.
#include "shared/graphics/CanvWC.h"
#include "shared/graphics/OTGraphics.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QScrollBar;

// Shift state of the mouse and key events.
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;

// Subclasses override PaintBitmap. Clearing FBitmapValid makes the next paint event redraw the
// bitmap; otherwise the event only copies it.
class TBufferedPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TBufferedPaintBox(QWidget *Parent = nullptr);
    QRgb Color() const { return FColor; }
    void SetColor(QRgb C);
    // The reference stays valid, but EnsureBitmap reallocates the image when the size changes.
    const QImage &Bitmap() const { return FBitmap; }
    // Paints into the bitmap now and shows it with the next screen update.
    void PaintNow();

protected:
    // Draws the picture into the bitmap.
    virtual void PaintBitmap(QPainter &P);
    void paintEvent(QPaintEvent *) override;
    void EnsureBitmap();
    QImage FBitmap;
    // Opaque white. SetColor forces the alpha byte to opaque as well.
    QRgb FColor = 0xFFFFFFFF;
    bool FBitmapValid = false;
};

// Something drawn over the collection (cross-hair, position marker) that is not part of it.
class TPaintBoxOverlay {
public:
    virtual ~TPaintBoxOverlay() = default;
    // Called on every screen paint and printout, after the collection and before OnPaintWC, with
    // the drawing state reset before it.
    virtual void DrawOverlay(TCanvasWC &Canvas) = 0;
};

class TPaintBoxWC : public TBufferedPaintBox {
    Q_OBJECT
public:
    using TMouseMoveWCEvent = std::function<void(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y)>;
    using TMouseWCEvent =
        std::function<void(QObject *Sender, Qt::MouseButton Button, TShiftState Shift, int iX, int iY, double X, double Y)>;
    using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;
    using TPaintWCEvent = std::function<void(QObject *Sender, TCanvasWC &Canv)>;
    using TInitWinWCEvent = std::function<void(QObject *Sender, double &xmin, double &ymin, double &xmax, double &ymax)>;
    using TZoomChangedEvent = std::function<void(QObject *Sender, double ZoomFac)>;
    using TNotifyEvent = std::function<void(QObject *Sender)>;
    using TPrintTargetFactory = std::function<std::unique_ptr<TPrintTarget>()>;

    static constexpr double ZoomStep = 1.467799268; // 10^(1/6): six steps per decade

    explicit TPaintBoxWC(QWidget *Parent = nullptr);
    ~TPaintBoxWC() override;

    // ------------------------------------------------------------ collection and view
    OTGraphCollection *GraphCollection() const { return FCollection.get(); }
    // Takes ownership and deletes the previous collection. Passing the pointer already held
    // changes nothing.
    void SetGraphCollection(OTGraphCollection *C);
    // Deletes the collection, leaving the box without one.
    void FreeGraphCollection() { SetGraphCollection(nullptr); }
    // 1 fits everything and resets zoom and scrolling, 2 zooms out one step, 3 zooms in one step;
    // other codes do nothing.
    void ExecuteCommand(int Code);
    void SetZoomFactor(double Z);
    double ZoomFactor() const { return FZoomFactor; }
    void Redraw();
    void InvalidateView();
    // With true the bitmap is repainted now; with false the repaint waits for the next paint
    // event.
    void UpdateView(bool PaintNow);
    void InitWorldWindow();
    TRectWC GetWorldExtent();

    // ------------------------------------------------------------ settings
    double ZoomMax = 10.0, ZoomMin = 0.1;
    double AspectRatio = 1.0;
    // Scales the fitted extent about its centre; 1 adds no margin.
    double ExtentMarginFactor = 1.0;
    // Canvas mode for screen paints and printouts; mouse conversions always use mode 2.
    int BufferMode = 0;
    bool Isotropic = true, NiceScale = false, LiveScroll = true;
    bool Embedded = false;
    std::string PrintTitle, PrintLine1, PrintLine2, PrintLine3, AxisNameX, AxisNameY;
    int PrintOrientation = 3;
    bool PrintToScale = false, PrintAnnotations = false, PrintDateTime = false;
    // Where printouts go; by default the system printer, or a PDF file when there is none.
    TPrintTargetFactory PrintTargetFactory;
    // A non-empty name forces PDF output even when printers exist.
    std::string PrintPdfFile;

    // With mouse zoom on, left drags draw the rubber band and the world-coordinate down and up
    // events are not sent; move events still are.
    void SetMouseZoom(bool On) { FMouseZoom = On; }
    bool MouseZoom() const { return FMouseZoom; }
    // While animating, no rubber band is drawn.
    void SetAnimating(bool On) { FAnimating = On; }
    bool Animating() const { return FAnimating; }

    // ------------------------------------------------------------ events
    TMouseMoveWCEvent OnMouseMoveWC;
    TMouseWCEvent OnMouseDownWC, OnMouseUpWC;
    TMouseEvent OnMouseDown, OnMouseUp;
    TPaintWCEvent OnPaintWC;
    // Gets the unit square as default. Its result is joined with the collection's extent, or
    // replaces the default square when there is no collection.
    TInitWinWCEvent OnInitWinWC;
    TZoomChangedEvent OnZoomChanged;
    // Fired after a completed paint when the scroll position on that axis, or the whole view, has
    // changed.
    TNotifyEvent OnXRangeChanged, OnYRangeChanged;

    // ------------------------------------------------------------ scroll bars
    void AttachScrollBarX(QScrollBar *Bar);
    void AttachScrollBarY(QScrollBar *Bar);
    void ResetScrollBars();
    void SetScrollX(int P);
    void SetScrollY(int P);
    int ScrollX() const { return FScrollX; }
    int ScrollY() const { return FScrollY; }

    // ------------------------------------------------------------ queries
    int PixelWidth() const { return width() < 2 ? 1 : width() - 1; }
    int PixelHeight() const { return height() < 2 ? 1 : height() - 1; }
    // These read the window of the last screen paint, not the requested one.
    double XMin() const { return FVisible.xmin; }
    double XMax() const { return FVisible.xmax; }
    double YMin() const { return FVisible.ymin; }
    double YMax() const { return FVisible.ymax; }
    TRectWC VisibleWindow() const { return FVisible; }
    TRectWC RequestedWindow() const { return FRequested; }
    double CentreX() const { return FCentreX; }
    double CentreY() const { return FCentreY; }
    double ExtentWidth() const { return FExtentW; }
    double ExtentHeight() const { return FExtentH; }
    bool Painted() const { return FPainted; }
    bool WindowInitialised() const { return FWindowInitialised; }
    bool RubberBandShown() const { return FBandShown; }
    QRect RubberBand() const { return FBand; }
    QWidget *OwnerForm() const { return window(); }
    QMenu *ContextMenu() const { return FMenu; }
    TCanvasWC &Canvas() { return FCanvas; }
    bool PrintRunning() const { return FPrintCanvas != nullptr; }

    // ------------------------------------------------------------ printing and overlays
    void Print();
    // MouseMode opens a cycle only for coordinate conversion and leaves the visible window
    // untouched.
    void BeginCanvas(bool MouseMode, TCanvasDevice *Device = nullptr);
    // The whole paint sequence on a device of the box's size.
    void PaintTo(TCanvasDevice &Device);
    void AddOverlay(TPaintBoxOverlay *O);
    void RemoveOverlay(TPaintBoxOverlay *O);

    // Rubber band helpers (device pixels of the box).
    QRect FitRubberBandToAspect(QRect R) const;
    // Zooms so the band's relatively larger side fills the view, within ZoomMin..ZoomMax.
    void ZoomToRubberBand(const TRectWC &R);

protected:
    void PaintBitmap(QPainter &P) override;
    void resizeEvent(QResizeEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void contextMenuEvent(QContextMenuEvent *) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void TrackRubberBand(int X, int Y);
    void XorBand(const QRect &R);
    void ApplyScrollOffset();
    void EnsureWindow();
    void DrawContent(TCanvasWC &Canvas);
    void ScrollChanged(QScrollBar *Bar, bool EndOfScroll);
    void SetupScrollBar(QScrollBar *Bar);
    bool ScrollKey(QScrollBar *Bar, QKeyEvent *E);

    TCanvasWC FCanvas;
    // Set only while Print runs; it blocks nested printouts.
    TCanvasWC *FPrintCanvas = nullptr; // the canvas of a running printout
    QMenu *FMenu = nullptr;
    // Guarded pointers, so a bar destroyed elsewhere reads as null and is skipped.
    QPointer<QScrollBar> FBarX, FBarY;
    int FScrollX = 0, FScrollY = 0;
    bool FXRangeChanged = false, FYRangeChanged = false;
    std::unique_ptr<OTGraphCollection> FCollection;
    // Raw, unowned pointers that are dereferenced on every paint, so an overlay must be removed
    // before it is destroyed.
    std::vector<TPaintBoxOverlay *> FOverlays;
    TRectWC FRequested{-1, 1, 1, -1}, FVisible{-1, 1, 1, -1};
    // The fitted view at zoom 1: centre and full size. The shown size is the extent divided by
    // FZoomFactor.
    double FCentreX = 0, FCentreY = 0, FExtentW = 2, FExtentH = 2;
    QPoint FDown, FUp;
    QRect FBand;
    double FZoomFactor = 1.0;
    // FResettingBars suppresses scroll handling while the bars are zeroed. FBandShown tells
    // whether a XOR band is currently in the bitmap.
    bool FWindowInitialised = false, FResettingBars = false, FZoomCursorShown = false, FBandShown = false;
    bool FMouseZoom = false, FDragging = false, FAnimating = false, FPainted = false;
};

// Converts Qt modifier keys and held buttons into TShiftState bits.
TShiftState ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B);
