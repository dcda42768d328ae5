/*
 * Implements the buffered paint box and the world-coordinate paint box. The view is held as
 * centre, extent and zoom. UpdateView turns these, plus the scroll offsets, into the requested
 * window, and each paint runs a TCanvasWC cycle on that window: first the collection, then the
 * overlays, then OnPaintWC. After the cycle it stores the visible window and fires any pending
 * range notifications. Mouse handlers reuse the mapping of the last paint to report world
 * coordinates and to drive a XOR rubber band that zooms on release. Printing runs the same drawing
 * sequence on a separate canvas bound to a print target.
 */
#include "shared/graphics/PaintWC.h"

#include "shared/Tools1.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

// Builds a bit set, so for example Ctrl with the left button held gives ssCtrl|ssLeft = 4|8 = 12.
TShiftState ShiftOf(Qt::KeyboardModifiers M, Qt::MouseButtons B)
{
    TShiftState s = 0;
    if (M & Qt::ShiftModifier) s |= ssShift;
    if (M & Qt::AltModifier) s |= ssAlt;
    if (M & Qt::ControlModifier) s |= ssCtrl;
    if (B & Qt::LeftButton) s |= ssLeft;
    if (B & Qt::RightButton) s |= ssRight;
    if (B & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// ------------------------------------------------------------------ buffered paint box

TBufferedPaintBox::TBufferedPaintBox(QWidget *Parent) : QWidget(Parent)
{
    // Every pixel is blitted from the bitmap, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(105, 105);
}

void TBufferedPaintBox::SetColor(QRgb C)
{
    // The alpha byte is forced to opaque. Marking the bitmap invalid makes the next paint event
    // redraw it in the new colour.
    FColor = C | 0xFF000000;
    FBitmapValid = false;
    update();
}

void TBufferedPaintBox::EnsureBitmap()
{
    // The size is at least 1×1, so the QImage is never empty. It is only reallocated when the size
    // changes, and its contents are undefined until PaintBitmap fills it.
    const QSize s(std::max(1, width()), std::max(1, height()));
    if (FBitmap.size() != s) FBitmap = QImage(s, QImage::Format_RGB32);
}

void TBufferedPaintBox::PaintBitmap(QPainter &P) { P.fillRect(FBitmap.rect(), QColor::fromRgb(FColor)); }

void TBufferedPaintBox::PaintNow()
{
    EnsureBitmap();
    {
        QPainter p(&FBitmap);
        PaintBitmap(p);
    }
    FBitmapValid = true;
    update();
}

void TBufferedPaintBox::paintEvent(QPaintEvent *)
{
    // The bitmap is redrawn only when it is invalid or the widget was resized; otherwise the paint
    // event just copies it to the screen.
    if (!FBitmapValid || FBitmap.size() != size()) PaintNow();
    QPainter p(this);
    p.drawImage(0, 0, FBitmap);
}

// ------------------------------------------------------------------ world paint box

namespace {

// The default print target: the system printer, or a PDF file when the machine has none.
class TOwnedPrinterTarget : public TQPrinterTarget {
public:
    // Base classes are initialised before members, so P still holds the printer when its raw
    // pointer goes to the base; the member then takes ownership of it.
    explicit TOwnedPrinterTarget(std::unique_ptr<QPrinter> P) : TQPrinterTarget(P.get()), FPrinter(std::move(P)) {}
    // Ending the document here finishes the job when Print releases the target.
    ~TOwnedPrinterTarget() override { EndDoc(); }

private:
    std::unique_ptr<QPrinter> FPrinter;
};

} // namespace

TPaintBoxWC::TPaintBoxWC(QWidget *Parent) : TBufferedPaintBox(Parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    FMenu = new QMenu(this);
    // The menu entries map onto ExecuteCommand codes: 3 zooms in, 2 zooms out, 1 fits the window.
    FMenu->addAction(QStringLiteral("Vergrößern"), this, [this] { ExecuteCommand(3); });
    FMenu->addAction(QStringLiteral("Verkleinern"), this, [this] { ExecuteCommand(2); });
    FMenu->addAction(QStringLiteral("Anpassen"), this, [this] { ExecuteCommand(1); });
}

TPaintBoxWC::~TPaintBoxWC() = default;

void TPaintBoxWC::SetGraphCollection(OTGraphCollection *C)
{
    // Resetting to the pointer already held would delete the live collection, so that case
    // returns. Any other call deletes the previous collection.
    if (C == FCollection.get()) return;
    FCollection.reset(C);
}

void TPaintBoxWC::AddOverlay(TPaintBoxOverlay *O)
{
    // Null and duplicate overlays are ignored. Overlays are not owned.
    if (O && std::find(FOverlays.begin(), FOverlays.end(), O) == FOverlays.end()) FOverlays.push_back(O);
}

void TPaintBoxWC::RemoveOverlay(TPaintBoxOverlay *O)
{
    FOverlays.erase(std::remove(FOverlays.begin(), FOverlays.end(), O), FOverlays.end());
}

// ------------------------------------------------------------------ window and zoom

TRectWC TPaintBoxWC::GetWorldExtent()
{
    // have records whether the collection supplied an extent. Without one, the handler's range
    // replaces the unit square instead of being joined with it.
    bool have = false;
    TRectWC r{-1, 1, 1, -1};
    if (FCollection) {
        FCollection->GetWorldWindow(r);
        have = true;
    }
    if (OnInitWinWC) {
        double xmin = -1, ymin = -1, xmax = 1, ymax = 1;
        OnInitWinWC(this, xmin, ymin, xmax, ymax);
        // A handler that returns NaN or infinity falls back to the unit square.
        if (!std::isfinite(xmin) || !std::isfinite(xmax) || !std::isfinite(ymin) || !std::isfinite(ymax)) {
            xmin = ymin = -1;
            xmax = ymax = 1;
        }
        NormalizeRange(xmin, xmax);
        NormalizeRange(ymin, ymax);
        if (have) {
            r.xmin = std::min(r.xmin, xmin);
            r.xmax = std::max(r.xmax, xmax);
            r.ymin = std::min(r.ymin, ymin);
            r.ymax = std::max(r.ymax, ymax);
        } else {
            // Built in the same order as the other brace initialisations here: left, larger y,
            // right, smaller y.
            r = {xmin, ymax, xmax, ymin};
        }
    }
    // The rectangle is scaled about its centre. For example, x from 0 to 10 with a factor of 1.2
    // gives centre 5 and half width 6, so the result runs from −1 to 11.
    const double cx = (r.xmin + r.xmax) / 2, cy = (r.ymin + r.ymax) / 2;
    const double hw = std::fabs(r.xmax - r.xmin) * ExtentMarginFactor / 2;
    const double hh = std::fabs(r.ymax - r.ymin) * ExtentMarginFactor / 2;
    return {cx - hw, cy + hh, cx + hw, cy - hh};
}

void TPaintBoxWC::InitWorldWindow()
{
    // Resets the centre, extent and zoom to fit everything, but not the scroll offsets;
    // ExecuteCommand(1) resets those first.
    FRequested = GetWorldExtent();
    FCentreX = (FRequested.xmin + FRequested.xmax) / 2;
    FCentreY = (FRequested.ymin + FRequested.ymax) / 2;
    FExtentW = FRequested.xmax - FRequested.xmin;
    FExtentH = FRequested.ymax - FRequested.ymin;
    FZoomFactor = 1.0;
    FWindowInitialised = true;
}

void TPaintBoxWC::EnsureWindow()
{
    // The window is set up on the first paint or print. Both ranges are flagged so that the first
    // completed paint reports them.
    if (FWindowInitialised) return;
    InitWorldWindow();
    FXRangeChanged = FYRangeChanged = true;
}

void TPaintBoxWC::UpdateView(bool PaintNow_)
{
    // Clearing FPainted stops world-coordinate mouse events until the new window has actually been
    // painted.
    FPainted = false;
    // Scroll values run from −100 to 100, so /200 shifts by up to half the shown extent. For
    // example, extent 20 at zoom 2 gives ww 10, and scroll 50 moves x by 2.5. The y offset is
    // negated, so a positive bar value moves the view to lower y.
    const double ww = FExtentW / FZoomFactor, x = ww * FScrollX / 200 + FCentreX;
    const double hh = FExtentH / FZoomFactor, y = hh * (-FScrollY) / 200 + FCentreY;
    FRequested = {x - ww / 2, y + hh / 2, x + ww / 2, y - hh / 2};
    if (PaintNow_) {
        PaintNow();
    } else {
        // Deferred path: the next paint event sees the invalid bitmap and repaints it.
        FBitmapValid = false;
        update();
    }
}

void TPaintBoxWC::Redraw()
{
    // Both ranges are flagged so the paint that follows notifies both.
    FXRangeChanged = FYRangeChanged = true;
    UpdateView(true);
}

void TPaintBoxWC::InvalidateView()
{
    FXRangeChanged = FYRangeChanged = true;
    UpdateView(false);
}

void TPaintBoxWC::ApplyScrollOffset()
{
    // Folds the scroll offset into the centre, with the current FZoomFactor, so the bars can
    // return to zero without moving the view.
    FCentreX += (FExtentW / FZoomFactor) * FScrollX / 200;
    FCentreY += (FExtentH / FZoomFactor) * (-FScrollY) / 200;
    ResetScrollBars();
}

void TPaintBoxWC::SetZoomFactor(double Z)
{
    // A non-finite factor is ignored, and any other is clamped. For example, 8 × ZoomStep ≈ 11.74
    // becomes ZoomMax 10.
    if (!std::isfinite(Z)) return;
    if (Z > ZoomMax) Z = ZoomMax;
    if (Z < ZoomMin) Z = ZoomMin;
    FZoomFactor = Z;
    ApplyScrollOffset();
    Redraw();
    if (OnZoomChanged) OnZoomChanged(this, FZoomFactor);
}

void TPaintBoxWC::ExecuteCommand(int Code)
{
    switch (Code) {
    case 1:
        // The scroll offsets are cleared before InitWorldWindow, so the UpdateView inside
        // InvalidateView sees zero offsets; the repaint itself is deferred.
        ResetScrollBars();
        InitWorldWindow();
        InvalidateView();
        if (OnZoomChanged) OnZoomChanged(this, 1.0);
        break;
    case 2: SetZoomFactor(FZoomFactor / ZoomStep); break;
    case 3: SetZoomFactor(FZoomFactor * ZoomStep); break;
    default: break;
    }
}

void TPaintBoxWC::ZoomToRubberBand(const TRectWC &R)
{
    // The band's centre becomes the view centre. The zoom is the inverse of the smaller of the two
    // relative band sizes. For example, extent 20×10 and band 5×4 give gx 0.25 and gy 0.4, so z is
    // 4: the band's width fills the view and its height is clipped.
    FCentreX = (R.xmin + R.xmax) / 2;
    FCentreY = (R.ymin + R.ymax) / 2;
    const double gy = std::fabs(R.ymax - R.ymin) / FExtentH, gx = std::fabs(R.xmax - R.xmin) / FExtentW;
    const double g = std::min(gx, gy);
    // A band without width or height would divide by zero: it zooms in as far as allowed.
    double z = g > 0 && std::isfinite(g) ? 1 / g : ZoomMax;
    z = std::clamp(z, ZoomMin, ZoomMax);
    FZoomFactor = z;
    // The band is already in world coordinates, so the old scroll offset is dropped rather than
    // folded into the centre.
    ResetScrollBars();
    Redraw();
    if (OnZoomChanged) OnZoomChanged(this, z);
}

// ------------------------------------------------------------------ painting

void TPaintBoxWC::BeginCanvas(bool MouseMode, TCanvasDevice *Device)
{
    EnsureWindow();
    TPaintParamsWC p;
    p.Window = FRequested;
    p.Isotropic = Isotropic;
    p.NiceScale = NiceScale;
    p.AspectRatio = AspectRatio;
    p.Color = FColor;
    p.Device = Device;
    p.Width = width();
    p.Height = height();
    // Mouse conversions run in mode 2. Only ordinary cycles take the window back from the canvas
    // into FVisible, so queries and printing see the window the canvas actually used.
    p.Mode = MouseMode ? 2 : BufferMode;
    p.DeviceInfo = false;
    FCanvas.BeginPaint(p);
    if (!MouseMode) FVisible = FCanvas.GetWorldWindow();
}

void TPaintBoxWC::DrawContent(TCanvasWC &Canvas)
{
    // The drawing state is reset between the collection, the overlays and the handler, so settings
    // left by one stage do not carry over to the next.
    if (FCollection) FCollection->Draw(Canvas);
    Canvas.ResetDrawingState();
    for (TPaintBoxOverlay *o : FOverlays) o->DrawOverlay(Canvas);
    Canvas.ResetDrawingState();
    if (OnPaintWC) OnPaintWC(this, Canvas);
    Canvas.ResetDrawingState();
}

void TPaintBoxWC::PaintTo(TCanvasDevice &Device)
{
    BeginCanvas(false, &Device);
    try {
        DrawContent(FCanvas);
    } catch (...) {
        // A failing drawing must not leave the canvas in its cycle.
    }
    FCanvas.EndPaint();
    // FPainted enables world-coordinate mouse events again. Each range flag is cleared before its
    // handler runs; when no handler is set, the flag stays pending.
    FPainted = true;
    if (FXRangeChanged && OnXRangeChanged) {
        FXRangeChanged = false;
        OnXRangeChanged(this);
    }
    if (FYRangeChanged && OnYRangeChanged) {
        FYRangeChanged = false;
        OnYRangeChanged(this);
    }
}

void TPaintBoxWC::PaintBitmap(QPainter &P)
{
    // A freshly painted bitmap no longer contains the XOR band, so the flag must drop.
    FBandShown = false;
    TPainterDevice dev(&P);
    PaintTo(dev);
}

void TPaintBoxWC::resizeEvent(QResizeEvent *)
{
    // A new size changes the pixel mapping, so the view is recomputed and repainted later.
    InvalidateView();
}

// ------------------------------------------------------------------ mouse and rubber band

QRect TPaintBoxWC::FitRubberBandToAspect(QRect R) const
{
    // The corners are sorted first, so a band dragged up or left behaves like one dragged down and
    // right.
    int x1 = std::min(R.left(), R.right()), x2 = std::max(R.left(), R.right());
    int y1 = std::min(R.top(), R.bottom()), y2 = std::max(R.top(), R.bottom());
    const int pw = PixelWidth(), ph = PixelHeight();
    // The band is stretched to the box's pixel aspect. For example, pw 400 and ph 200 give a = 2.
    // A band 100 wide and 20 tall needs height o = 50, so y 10..30 becomes 45 − 50 = −5..45. That
    // is then shifted inside the box to 0..50.
    const double a = double(pw) / ph;
    const int o = RoundPx((x2 - x1) / a);
    if (y2 - y1 < o) {
        const int h = std::min(o, ph);
        y2 = (y1 + y2 + h) / 2;
        y1 = y2 - h;
    } else {
        const int w = std::min(RoundPx(a * (y2 - y1)), pw);
        x2 = (x1 + x2 + w) / 2;
        x1 = x2 - w;
    }
    if (y1 < 0) {
        y2 -= y1;
        y1 = 0;
    } else if (y2 > ph) {
        y1 -= y2 - ph;
        y2 = ph;
    }
    if (x1 < 0) {
        x2 -= x1;
        x1 = 0;
    } else if (x2 > pw) {
        x1 -= x2 - pw;
        x2 = pw;
    }
    QRect r;
    r.setCoords(x1, y1, x2, y2);
    return r;
}

void TPaintBoxWC::XorBand(const QRect &R)
{
    EnsureBitmap();
    {
        QPainter p(&FBitmap);
        TPainterDevice dev(&p);
        // QRect's right and bottom are inclusive, hence the +1. Drawing the same rectangle again
        // erases it, and the callers rely on that to remove the band.
        dev.XorFrame(R.left(), R.top(), R.right() + 1, R.bottom() + 1);
    }
    update();
}

void TPaintBoxWC::TrackRubberBand(int X, int Y)
{
    // The band may reach PixelWidth or PixelHeight; only positions beyond that count as outside.
    const bool outside = X < 0 || X > PixelWidth() || Y < 0 || Y > PixelHeight();
    if (outside && FDragging) {
        setCursor(Qt::CrossCursor);
        FZoomCursorShown = true;
        // The band is erased, so a release out here zooms nothing.
        if (FBandShown) {
            XorBand(FBand);
            FBandShown = false;
        }
        return;
    }
    if (FZoomCursorShown) {
        unsetCursor();
        FZoomCursorShown = false;
    }
    // A band appears only with mouse zoom on, during a left drag, without animation, and after a
    // move of at least 5 pixels on some axis.
    const bool wanted = FMouseZoom && FDragging && !FAnimating &&
                        (std::abs(X - FDown.x()) >= 5 || std::abs(Y - FDown.y()) >= 5);
    // The old band is erased before the new one is drawn, so at most one band exists in the
    // bitmap.
    if (FBandShown) {
        XorBand(FBand);
        FBandShown = false;
    }
    if (wanted) {
        QRect r;
        r.setCoords(FDown.x(), FDown.y(), X, Y);
        FBand = FitRubberBandToAspect(r);
        XorBand(FBand);
        FBandShown = true;
    }
}

void TPaintBoxWC::mousePressEvent(QMouseEvent *E)
{
    const QPoint pos = E->position().toPoint();
    const TShiftState shift = ShiftOf(E->modifiers(), E->buttons());
    if (OnMouseDown) OnMouseDown(this, E->button(), shift, pos.x(), pos.y());
    // Only the first left press starts a drag and fixes the anchor FDown.
    if (E->button() == Qt::LeftButton && !FDragging) {
        FDragging = true;
        FDown = pos;
    }
    TrackRubberBand(pos.x(), pos.y());
    // Mouse positions convert with the mapping of the last paint; no drawing cycle is opened,
    // so handlers may repaint the box at once.
    if (!FMouseZoom && OnMouseDownWC && FPainted && FCanvas.Initialised())
        OnMouseDownWC(this, E->button(), shift, pos.x(), pos.y(), FCanvas.PixelToWorldX(pos.x()),
                      FCanvas.PixelToWorldY(pos.y()));
}

void TPaintBoxWC::mouseMoveEvent(QMouseEvent *E)
{
    const QPoint pos = E->position().toPoint();
    TrackRubberBand(pos.x(), pos.y());
    if (OnMouseMoveWC && FPainted && FCanvas.Initialised())
        OnMouseMoveWC(this, ShiftOf(E->modifiers(), E->buttons()), pos.x(), pos.y(), FCanvas.PixelToWorldX(pos.x()),
                      FCanvas.PixelToWorldY(pos.y()));
}

void TPaintBoxWC::mouseReleaseEvent(QMouseEvent *E)
{
    const QPoint pos = E->position().toPoint();
    const TShiftState shift = ShiftOf(E->modifiers(), E->buttons());
    if (OnMouseUp) OnMouseUp(this, E->button(), shift, pos.x(), pos.y());
    FUp = pos;
    // A zoom happens only when a left drag ends with a visible band. The band is erased first, and
    // its pixels are converted with the mapping of the last paint.
    if (E->button() == Qt::LeftButton && FDragging) {
        FDragging = false;
        if (FBandShown) {
            XorBand(FBand);
            FBandShown = false;
            if (FCanvas.Initialised())
                ZoomToRubberBand(FCanvas.PixelRectToWorld(FBand.left(), FBand.top(), FBand.right(), FBand.bottom()));
        }
    }
    // Dragging has ended, so this call only restores the cursor; it draws no new band.
    TrackRubberBand(pos.x(), pos.y());
    if (!FMouseZoom && OnMouseUpWC && FPainted && FCanvas.Initialised())
        OnMouseUpWC(this, E->button(), shift, pos.x(), pos.y(), FCanvas.PixelToWorldX(pos.x()),
                    FCanvas.PixelToWorldY(pos.y()));
}

void TPaintBoxWC::contextMenuEvent(QContextMenuEvent *E)
{
    if (FMenu) FMenu->popup(E->globalPos());
}

// ------------------------------------------------------------------ scroll bars

void TPaintBoxWC::AttachScrollBarX(QScrollBar *Bar)
{
    FBarX = Bar;
    SetupScrollBar(Bar);
}

void TPaintBoxWC::AttachScrollBarY(QScrollBar *Bar)
{
    FBarY = Bar;
    SetupScrollBar(Bar);
}

void TPaintBoxWC::SetupScrollBar(QScrollBar *Bar)
{
    if (!Bar) return;
    // This range matches the /200 in UpdateView, so a bar at either end shifts the view by half
    // the shown extent.
    Bar->setRange(-100, 100);
    Bar->setValue(0);
    Bar->setFocusPolicy(Qt::StrongFocus);
    // valueChanged gives live updates and sliderReleased marks the end of a drag. The event filter
    // handles keys and clicks.
    connect(Bar, &QScrollBar::valueChanged, this, [this, Bar] { ScrollChanged(Bar, false); });
    connect(Bar, &QScrollBar::sliderReleased, this, [this, Bar] { ScrollChanged(Bar, true); });
    Bar->installEventFilter(this);
}

void TPaintBoxWC::ScrollChanged(QScrollBar *Bar, bool EndOfScroll)
{
    // Set while ResetScrollBars zeroes the bars, so their valueChanged signals do not scroll the
    // view.
    if (FResettingBars) return;
    // Live: every change shows at once; otherwise only the end of a scroll does.
    if (!LiveScroll && !EndOfScroll && Bar->isSliderDown()) return;
    if (!LiveScroll && !EndOfScroll) return;
    if (Bar == FBarX) SetScrollX(Bar->value());
    else if (Bar == FBarY) SetScrollY(Bar->value());
}

// Zeroes both the bars and the stored offsets without triggering a repaint.
void TPaintBoxWC::ResetScrollBars()
{
    FResettingBars = true;
    if (FBarX) FBarX->setValue(0);
    if (FBarY) FBarY->setValue(0);
    FScrollX = FScrollY = 0;
    FResettingBars = false;
}

void TPaintBoxWC::SetScrollX(int P)
{
    // An unchanged value does nothing. Otherwise only this axis is flagged, and the view repaints
    // at once.
    if (FResettingBars || P == FScrollX) return;
    FScrollX = P;
    FXRangeChanged = true;
    UpdateView(true);
}

void TPaintBoxWC::SetScrollY(int P)
{
    if (FResettingBars || P == FScrollY) return;
    FScrollY = P;
    FYRangeChanged = true;
    UpdateView(true);
}

bool TPaintBoxWC::ScrollKey(QScrollBar *Bar, QKeyEvent *E)
{
    const bool keypad = E->modifiers() & Qt::KeypadModifier;
    const bool shift = E->modifiers() & Qt::ShiftModifier, ctrl = E->modifiers() & Qt::ControlModifier;
    auto step = [&](QScrollBar *B, int D) {
        // Shift suppresses arrow steps. Ctrl multiplies the step by five, so one arrow press moves
        // 2 or 10 units, clamped to the bar's range.
        if (!B || shift) return;
        const int v = std::clamp(B->value() + (ctrl ? 5 * D : D), B->minimum(), B->maximum());
        if (v != B->value()) B->setValue(v);
    };
    switch (E->key()) {
    // Home recentres both bars and both offsets directly.
    case Qt::Key_Home:
        if (FBarX) FBarX->setValue(0);
        if (FBarY) FBarY->setValue(0);
        SetScrollX(0);
        SetScrollY(0);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    // These keys are swallowed so the bar's own paging cannot move it.
    case Qt::Key_End: return true;
    case Qt::Key_Left: step(FBarX, -2); return true;
    case Qt::Key_Right: step(FBarX, 2); return true;
    case Qt::Key_Up: step(FBarY, -2); return true;
    case Qt::Key_Down: step(FBarY, 2); return true;
    default: break;
    }
    // Keypad shortcuts: * fits, + and − zoom, period or comma toggles live scrolling, and /
    // toggles isotropic scaling and repaints.
    if (keypad) {
        switch (E->key()) {
        case Qt::Key_Asterisk: ExecuteCommand(1); return true;
        case Qt::Key_Plus: ExecuteCommand(3); return true;
        case Qt::Key_Minus: ExecuteCommand(2); return true;
        case Qt::Key_Period:
        case Qt::Key_Comma: LiveScroll = !LiveScroll; return true;
        case Qt::Key_Slash:
            Isotropic = !Isotropic;
            Redraw();
            return true;
        default: break;
        }
    }
    (void)Bar;
    // Any other key goes on to the bar itself.
    return false;
}

bool TPaintBoxWC::eventFilter(QObject *Watched, QEvent *Event)
{
    auto *bar = qobject_cast<QScrollBar *>(Watched);
    if (bar && (bar == FBarX || bar == FBarY)) {
        // Returning true swallows the key press; false lets the bar handle it.
        if (Event->type() == QEvent::KeyPress) return ScrollKey(bar, static_cast<QKeyEvent *>(Event));
        // Without live scrolling a click on the arrows or the trough ends its scroll on release.
        if (Event->type() == QEvent::MouseButtonRelease && !LiveScroll) {
            const bool handled = TBufferedPaintBox::eventFilter(Watched, Event);
            // The call is queued so the bar finishes handling the release and holds its final
            // value first. The QPointer skips the call if the bar is gone by then.
            QMetaObject::invokeMethod(this, [this, b = QPointer<QScrollBar>(bar)] {
                if (b) ScrollChanged(b, true);
            }, Qt::QueuedConnection);
            return handled;
        }
        if (Event->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent *>(Event)->key();
            // Without live scrolling, arrow steps change only the bars, so releasing the key
            // applies their values to the view.
            if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
                if (FBarX) SetScrollX(FBarX->value());
                if (FBarY) SetScrollY(FBarY->value());
                return true;
            }
        }
    }
    return TBufferedPaintBox::eventFilter(Watched, Event);
}

// ------------------------------------------------------------------ printing

void TPaintBoxWC::Print()
{
    // A running printout blocks another one, and with neither a collection nor a paint handler
    // there is nothing to print.
    if (FPrintCanvas || (!FCollection && !OnPaintWC)) return;
    std::string date, time;
    if (PrintDateTime) {
        date = DateText();
        time = TimeText();
    }
    EnsureWindow();
    std::unique_ptr<TPrintTarget> target;
    if (PrintTargetFactory) {
        target = PrintTargetFactory();
    } else {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A PDF is written when a file name is set or the machine lists no printers. Without a
        // name, the file is Grafik.pdf in the documents folder, or in the home folder when that is
        // missing.
        if (!PrintPdfFile.empty() || QPrinterInfo::availablePrinters().isEmpty()) {
            QString file = QString::fromStdString(PrintPdfFile);
            if (file.isEmpty()) {
                QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
                if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::homePath();
                file = dir + QStringLiteral("/Grafik.pdf");
            }
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(file);
        }
        target = std::make_unique<TOwnedPrinterTarget>(std::move(printer));
    }
    TPrintParamsWC p;
    // The printout uses the window of the last screen paint, so it shows what the screen showed.
    p.Window = FVisible;
    p.Isotropic = Isotropic;
    p.ToScale = PrintToScale;
    p.Title = PrintTitle;
    p.Line1 = PrintLine1;
    p.Line2 = PrintLine2;
    p.Line3 = PrintLine3;
    p.AxisNameX = AxisNameX;
    p.AxisNameY = AxisNameY;
    p.DateText = date;
    p.TimeText = time;
    p.Owner = OwnerForm();
    p.Orientation = PrintOrientation;
    p.Annotations = PrintAnnotations;
    p.DeviceInfo = false;
    p.Target = target.get();
    // The box may be closed while the abort window serves events: keep only guarded references.
    QPointer<TPaintBoxWC> self(this);
    auto canvas = std::make_unique<TCanvasWC>();
    TCanvasWC *c = canvas.get();
    // While this is set, PrintRunning reports true and further Print calls return at once.
    FPrintCanvas = c;
    c->BeginPrint(p);
    try {
        // Drawing is skipped when the box was destroyed or the print was aborted; EndPrint still
        // runs.
        if (self && !c->PrintAborted()) DrawContent(*c);
    } catch (...) {
        // EndPrint below closes the job in every case.
    }
    c->EndPrint();
    // After the box is gone its members must not be touched. At scope end the canvas is destroyed
    // before the target, in reverse order of declaration, so the target's document ends last.
    if (self) FPrintCanvas = nullptr;
}
