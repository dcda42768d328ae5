/*
 * Builds a drawing panel from a paint box, one ruler along each of two sides and two scroll bars,
 * and keeps the rulers in step with the paint box through its range-changed events. Arrange lays
 * the parts out again after every resize and every change of a ruler flag. The two overlay classes
 * hook a paint box's mouse-move event, pass each move on to the handler they replaced, and own the
 * lines and marker they draw through DrawOverlay. Every redraw rebuilds those objects and then
 * calls PaintNow. Detach(true) gives the saved handlers back, while the box's destroyed signal
 * leads to Detach(false), which leaves the box alone.
 */
#include "shared/graphics/GraBoxWC.h"

#include <QScrollBar>

// ------------------------------------------------------------------ graph box

TGraphBoxWC::TGraphBoxWC(QWidget *Parent) : QWidget(Parent)
{
    FRulerY = new TRulerWC(this);
    FRulerX = new TRulerWC(this);
    // Both rulers are set up alike. They are disabled, so in Qt they receive no mouse or key
    // input, and they only show the values the paint box hands them.
    for (TRulerWC *r : {FRulerY, FRulerX}) {
        r->SetBevelInner(TRulerWC::bvNone);
        r->SetTransparent(true);
        r->setEnabled(false);
        r->SetRightDist(20);
    }
    FRulerY->SetHorizontal(false);
    FRulerY->SetMinimalDist(28);
    FRulerX->SetMinimalDist(52);
    FBarY = new QScrollBar(Qt::Vertical, this);
    FBarX = new QScrollBar(Qt::Horizontal, this);
    FPaintBox = new TPaintBoxWC(this);
    FPaintBox->Embedded = true;
    FPaintBox->ZoomMax = 1.0e6;
    FPaintBox->PrintToScale = true;
    FPaintBox->SetMouseZoom(true);
    FPaintBox->ExtentMarginFactor = 1.2;
    FPaintBox->Isotropic = true;
    FPaintBox->LiveScroll = true;
    // The paint box drives the two scroll bars from here on, so this panel never has to update
    // them itself.
    FPaintBox->AttachScrollBarX(FBarX);
    FPaintBox->AttachScrollBarY(FBarY);
    // The X ruler copies the paint box's x range on every change, but only while both flags allow
    // it. A ruler turned on later shows its old values until the next range change, because the
    // enable setters only call Arrange.
    FPaintBox->OnXRangeChanged = [this](QObject *) {
        if (FRulersEnabled && FRulerXEnabled) {
            FRulerX->SetLeftValue(FPaintBox->XMin());
            FRulerX->SetRightValue(FPaintBox->XMax());
        }
    };
    FPaintBox->OnYRangeChanged = [this](QObject *) {
        if (FRulersEnabled && FRulerYEnabled) {
            FRulerY->SetLeftValue(FPaintBox->YMin());
            FRulerY->SetRightValue(FPaintBox->YMax());
        }
    };
    // Arrange also runs here with the size the widget has at construction, and resizeEvent repeats
    // it after every resize.
    Arrange();
}

void TGraphBoxWC::Arrange()
{
    // Example with W = 400, H = 300 and both rulers shown: the paint box sits at (50, 26) and is
    // 329 x 253; the vertical bar sits at (381, 27) and is 254 high; the horizontal bar sits at
    // (51, 281) and is 330 wide.
    const int W = width(), H = height();
    const bool rx = FRulersEnabled && FRulerXEnabled, ry = FRulersEnabled && FRulerYEnabled;
    // Each ruler takes the whole side. SetLeftDist makes it skip the band used by the other ruler
    // (24 px for the X strip, 48 px for the Y strip), or nothing when the other ruler is hidden.
    FRulerY->setGeometry(2, 2, 48, std::max(0, H - 4));
    FRulerY->setVisible(ry);
    FRulerY->SetLeftDist(rx ? 24 : 0);
    FRulerX->setGeometry(2, 2, std::max(0, W - 4), 24);
    FRulerX->setVisible(rx);
    FRulerX->SetLeftDist(ry ? 48 : 0);
    // With the X ruler shown, the vertical bar starts below the ruler strip and gets shorter by
    // the same amount.
    if (rx) FBarY->setGeometry(W - 19, 27, 17, std::max(0, H - 46));
    else FBarY->setGeometry(W - 19, 2, 17, std::max(0, H - 21));
    if (ry) FBarX->setGeometry(51, H - 19, std::max(0, W - 70), 17);
    else FBarX->setGeometry(2, H - 19, std::max(0, W - 21), 17);
    const int top = rx ? 26 : 2, h = rx ? H - 47 : H - 23;
    const int left = ry ? 50 : 2, w = ry ? W - 71 : W - 23;
    // Rulers and bars can shrink to size 0, but the paint box is kept at least 1 x 1 on a very
    // small widget.
    FPaintBox->setGeometry(left, top, std::max(1, w), std::max(1, h));
}

void TGraphBoxWC::resizeEvent(QResizeEvent *) { Arrange(); }

void TGraphBoxWC::SetRulersEnabled(bool V)
{
    // Setting the same value again does nothing, so there is no extra layout pass.
    if (V == FRulersEnabled) return;
    FRulersEnabled = V;
    // When both single-ruler flags are off, the master flag changes nothing that can be seen, so
    // Arrange is skipped.
    if (FRulerXEnabled || FRulerYEnabled) Arrange();
}

void TGraphBoxWC::SetRulerXEnabled(bool V)
{
    if (V == FRulerXEnabled) return;
    FRulerXEnabled = V;
    // While the master flag is off, this flag is only stored. It takes effect when
    // SetRulersEnabled(true) runs Arrange.
    if (FRulersEnabled) Arrange();
}

void TGraphBoxWC::SetRulerYEnabled(bool V)
{
    if (V == FRulerYEnabled) return;
    FRulerYEnabled = V;
    if (FRulersEnabled) Arrange();
}

void TGraphBoxWC::SetShowOnlyYZero(bool V)
{
    FShowOnlyYZero = V;
    FRulerY->SetShowOnlyZero(V);
}

// These setters replace the paint box's handler outright. SetOnMouseMoveWC also replaces any
// overlay hook installed through SetPaintBoxWC.
void TGraphBoxWC::SetOnZoomChanged(TPaintBoxWC::TZoomChangedEvent E) { FPaintBox->OnZoomChanged = std::move(E); }
void TGraphBoxWC::SetOnPaintWC(TPaintBoxWC::TPaintWCEvent E) { FPaintBox->OnPaintWC = std::move(E); }
void TGraphBoxWC::SetOnInitWinWC(TPaintBoxWC::TInitWinWCEvent E) { FPaintBox->OnInitWinWC = std::move(E); }
void TGraphBoxWC::SetOnMouseMoveWC(TPaintBoxWC::TMouseMoveWCEvent E) { FPaintBox->OnMouseMoveWC = std::move(E); }
void TGraphBoxWC::SetOnMouseDownWC(TPaintBoxWC::TMouseWCEvent E) { FPaintBox->OnMouseDownWC = std::move(E); }
void TGraphBoxWC::SetOnMouseUpWC(TPaintBoxWC::TMouseWCEvent E) { FPaintBox->OnMouseUpWC = std::move(E); }

// ------------------------------------------------------------------ shared overlay helpers

namespace {

// The bounds are inclusive. The -1e300 used by the overlays lies outside any finite window, so
// passing it hides what is drawn.
bool InWindow(const TPaintBoxWC *B, double X, double Y)
{
    return B->XMin() <= X && X <= B->XMax() && B->YMin() <= Y && Y <= B->YMax();
}

// A black line, 1 px wide. ConsiderDimensions is off, so OTGraphCollection::GetDimensions would
// not let it widen an extent.
std::unique_ptr<OTLine> AxisLine(double X1, double Y1, double X2, double Y2)
{
    auto l = std::make_unique<OTLine>(qRgb(0, 0, 0), X1, Y1, X2, Y2, 1);
    l->ConsiderDimensions = false;
    return l;
}

} // namespace

// ------------------------------------------------------------------ overlays

void TPaintBoxCrossHairOverlay::Detach(bool Restore)
{
    // Without Restore the box is being destroyed: only its QWidget part is left, so it is not
    // touched (not even read through the QPointer, which would cast it to a TPaintBoxWC).
    if (Restore && FBox) {
        // The mouse-move handler saved at attach time goes back first, and only then is this
        // overlay taken out of the box's list.
        FBox->OnMouseMoveWC = FSavedMove;
        FBox->RemoveOverlay(this);
    }
    // The hook runs while FBox is still set, so a derived class can still restore its own handlers
    // through it.
    Detached(Restore);
    // Dropping the connection stops a box that was left earlier from calling Detach(false) on this
    // overlay when it is destroyed.
    QObject::disconnect(FDestroyed);
    FBox = nullptr;
    FSavedMove = nullptr;
    FLineH.reset();
    FLineV.reset();
}

void TPaintBoxCrossHairOverlay::SetPaintBoxWC(TPaintBoxWC *B)
{
    // Setting the same box again does nothing. Any other value first lets go of the old box and
    // restores it.
    if (B == FBox) return;
    Detach(true);
    if (!B) return;
    FBox = B;
    // The handler is saved before it is replaced. MouseMove calls it, and Detach(true) writes it
    // back.
    FSavedMove = B->OnMouseMoveWC;
    Attached(*B);
    // When the box is destroyed, the overlay only forgets it, because the box is no longer a whole
    // TPaintBoxWC.
    FDestroyed = connect(B, &QObject::destroyed, this, [this] { Detach(false); });
    B->OnMouseMoveWC = [this](QObject *S, TShiftState Sh, int iX, int iY, double X, double Y) {
        MouseMove(S, Sh, iX, iY, X, Y);
    };
    B->AddOverlay(this);
}

void TPaintBoxCrossHairOverlay::SetCrossHair(bool Show, double X, double Y)
{
    // The old lines are always freed first, so a hidden cross-hair means both pointers are null.
    FLineH.reset();
    FLineV.reset();
    if (!Show || !FBox) return;
    // The lines span the window as it is at this call. After a zoom or scroll they keep the old
    // extent until the next redraw.
    FLineH = AxisLine(FBox->XMin(), Y, FBox->XMax(), Y);
    FLineV = AxisLine(X, FBox->YMin(), X, FBox->YMax());
}

void TPaintBoxCrossHairOverlay::DrawCrossHair(TCanvasWC &Canvas) const
{
    if (FLineH) FLineH->Draw(Canvas);
    if (FLineV) FLineV->Draw(Canvas);
}

// ------------------------------------------------------------------ cross-hair

TPaintBoxWCMouseAxis::TPaintBoxWCMouseAxis(QObject *Parent) : TPaintBoxCrossHairOverlay(Parent) {}

TPaintBoxWCMouseAxis::~TPaintBoxWCMouseAxis() { Detach(true); }

void TPaintBoxWCMouseAxis::Attached(TPaintBoxWC &B)
{
    // The box's mouse-down and mouse-up handlers are only saved here, not replaced, and
    // Detached(true) writes them back.
    FSavedDown = B.OnMouseDown;
    FSavedUp = B.OnMouseUp;
}

void TPaintBoxWCMouseAxis::Detached(bool Restore)
{
    if (Restore && FBox) {
        FBox->OnMouseDown = FSavedDown;
        FBox->OnMouseUp = FSavedUp;
    }
    FSavedDown = nullptr;
    FSavedUp = nullptr;
}

void TPaintBoxWCMouseAxis::MouseMove(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y)
{
    // The position is stored even while the overlay is inactive, so Redraw and SetFixedPosition
    // can use the last point.
    FLastX = X;
    FLastY = Y;
    // The replaced handler runs first, then the cross-hair is drawn.
    if (FSavedMove) FSavedMove(Sender, Shift, iX, iY, X, Y);
    if (FActive) DrawAxis(Shift, X, Y);
}

void TPaintBoxWCMouseAxis::DrawAxis(TShiftState Shift, double X, double Y)
{
    if (!FBox) return;
    if (FFixedPosition) {
        X = FFrozenX;
        Y = FFrozenY;
    }
    // The cross-hair is hidden when the point is outside the window, when the axis is turned off,
    // when there is no collection, or while the left button is held down.
    SetCrossHair(InWindow(FBox, X, Y) && FShowAxis && FBox->GraphCollection() && !(Shift & ssLeft), X, Y);
    FBox->PaintNow();
}

// An empty shift state is passed, so a button held at the moment of the call does not hide the
// cross-hair.
void TPaintBoxWCMouseAxis::Redraw() { DrawAxis(0, FLastX, FLastY); }

void TPaintBoxWCMouseAxis::SetActive(bool V)
{
    // A change in either direction first clears the cross-hair through the far point. With
    // FixedPosition set, the frozen point replaces the far point and stays drawn. The flag changes
    // only after this.
    if (V != FActive) DrawAxis(0, -1e300, -1e300);
    FActive = V;
}

void TPaintBoxWCMouseAxis::SetShowAxis(bool V)
{
    if (V == FShowAxis) return;
    FShowAxis = V;
    DrawAxis(0, -1e300, -1e300);
}

void TPaintBoxWCMouseAxis::SetFixedPosition(bool V)
{
    // This is ignored while inactive, so neither the flag nor the frozen point changes.
    if (!FActive) return;
    FFixedPosition = V;
    if (V) {
        FFrozenX = FLastX;
        FFrozenY = FLastY;
    }
}

void TPaintBoxWCMouseAxis::DrawOverlay(TCanvasWC &Canvas)
{
    DrawCrossHair(Canvas);
}

// ------------------------------------------------------------------ position marker

TPaintBoxWCGSTIndikator::TPaintBoxWCGSTIndikator(QObject *Parent) : TPaintBoxCrossHairOverlay(Parent) {}

TPaintBoxWCGSTIndikator::~TPaintBoxWCGSTIndikator() { Detach(true); }

// The marker is freed on every detach. The base class frees the lines.
void TPaintBoxWCGSTIndikator::Detached(bool)
{
    FMarker.reset();
}

void TPaintBoxWCGSTIndikator::MouseMove(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y)
{
    if (FSavedMove) FSavedMove(Sender, Shift, iX, iY, X, Y);
    FLastX = X;
    FLastY = Y;
    // While the left button is held down, nothing is rebuilt, so the last marker and cross-hair
    // stay on screen.
    if (FActive && !(Shift & ssLeft)) {
        DrawIndikator(X, Y);
        DrawAxis(X, Y);
        if (FBox) FBox->PaintNow();
    }
}

void TPaintBoxWCGSTIndikator::DrawIndikator(double X, double Y)
{
    // Without a box or a collection, the old marker is kept rather than cleared.
    if (!FBox || !FBox->GraphCollection()) return;
    FMarker.reset();
    // The far point -1e300 fails InWindow, so the marker is only removed.
    if (FShowIndikator && OnGetGST && InWindow(FBox, X, Y)) {
        int gst = 0;
        double xpos = 0, ypos = 0;
        // The callback fills gst, xpos and ypos. A gst below 1 means no marker. The circle has a
        // black outline, a radius of 3 pixels (it is not a world radius) and style 3, so it is
        // both outlined and filled with IndikatorColor.
        OnGetGST(this, X, Y, gst, xpos, ypos);
        if (gst >= 1) FMarker = std::make_unique<OTCircleWC>(qRgb(0, 0, 0), xpos, ypos, 3, IndikatorColor, 3, 1, false);
    }
    FBox->PaintNow();
}

void TPaintBoxWCGSTIndikator::DrawAxis(double X, double Y)
{
    if (!FBox) return;
    if (FFixedPosition) {
        X = FFrozenX;
        Y = FFrozenY;
    }
    // No window test: lines for a far point fall outside the device and are clipped away.
    SetCrossHair(FShowMouseAxis && FBox->GraphCollection(), X, Y);
    FBox->PaintNow();
}

void TPaintBoxWCGSTIndikator::SetShowIndikator(bool V)
{
    if (V == FShowIndikator) return;
    FShowIndikator = V;
    // The far point removes the marker. With the indicator turned on, it stays hidden until the
    // next mouse move.
    DrawIndikator(-1e300, -1e300);
}

void TPaintBoxWCGSTIndikator::SetShowMouseAxis(bool V)
{
    if (V == FShowMouseAxis) return;
    FShowMouseAxis = V;
    DrawAxis(-1e300, -1e300);
}

// Unlike the cross-hair overlay, this takes effect while inactive too, freezing the last stored
// position.
void TPaintBoxWCGSTIndikator::SetFixedPosition(bool V)
{
    FFixedPosition = V;
    if (V) {
        FFrozenX = FLastX;
        FFrozenY = FLastY;
    }
}

void TPaintBoxWCGSTIndikator::DrawOverlay(TCanvasWC &Canvas)
{
    // The marker is drawn under the cross-hair.
    if (FMarker) FMarker->Draw(Canvas);
    DrawCrossHair(Canvas);
}
