#pragma once
// The ready-made drawing panel (paint box, two rulers that follow its visible window, two scroll
// bars) and two overlays for a paint box: a cross-hair through the mouse position and a marker on
// the mechanism position nearest to the mouse. The overlays own what they draw and draw it over
// the box's collection, so a rebuilt collection can never make them draw or free a wrong object.
#include "shared/graphics/PaintWC.h"
#include "shared/graphics/RulersWC.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QScrollBar;

class TGraphBoxWC : public QWidget {
    Q_OBJECT
public:
    explicit TGraphBoxWC(QWidget *Parent = nullptr);

    TPaintBoxWC *PaintBox() const { return FPaintBox; }
    TRulerWC *RulerX() const { return FRulerX; }
    TRulerWC *RulerY() const { return FRulerY; }
    QScrollBar *ScrollBarX() const { return FBarX; }
    QScrollBar *ScrollBarY() const { return FBarY; }

    void ZoomToFit() { FPaintBox->ExecuteCommand(1); }
    void SetAnimating(bool On) { FPaintBox->SetAnimating(On); }

    bool RulersEnabled() const { return FRulersEnabled; }
    bool RulerXEnabled() const { return FRulerXEnabled; }
    bool RulerYEnabled() const { return FRulerYEnabled; }
    bool ShowOnlyYZero() const { return FShowOnlyYZero; }
    void SetRulersEnabled(bool V);
    void SetRulerXEnabled(bool V);
    void SetRulerYEnabled(bool V);
    void SetShowOnlyYZero(bool V);

    void SetOnZoomChanged(TPaintBoxWC::TZoomChangedEvent E);
    void SetOnPaintWC(TPaintBoxWC::TPaintWCEvent E);
    void SetOnInitWinWC(TPaintBoxWC::TInitWinWCEvent E);
    void SetOnMouseMoveWC(TPaintBoxWC::TMouseMoveWCEvent E);
    void SetOnMouseDownWC(TPaintBoxWC::TMouseWCEvent E);
    void SetOnMouseUpWC(TPaintBoxWC::TMouseWCEvent E);

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void Arrange();
    TRulerWC *FRulerY, *FRulerX;
    QScrollBar *FBarY, *FBarX;
    TPaintBoxWC *FPaintBox;
    bool FRulersEnabled = true, FRulerXEnabled = true, FRulerYEnabled = true, FShowOnlyYZero = false;
};

// What both overlays share: they hang into a paint box's mouse-move event (the previous handler
// keeps running), let go when the box goes away, and may draw a cross-hair.
class TPaintBoxCrossHairOverlay : public QObject, public TPaintBoxOverlay {
    Q_OBJECT
public:
    TPaintBoxWC *PaintBoxWC() const { return FBox; }
    void SetPaintBoxWC(TPaintBoxWC *B);
    // The lines drawn now (nullptr when hidden).
    const OTLine *LineH() const { return FLineH.get(); }
    const OTLine *LineV() const { return FLineV.get(); }

protected:
    explicit TPaintBoxCrossHairOverlay(QObject *Parent) : QObject(Parent) {}
    virtual void MouseMove(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y) = 0;
    // Hooks of SetPaintBoxWC and Detach.
    virtual void Attached(TPaintBoxWC &) {}
    virtual void Detached(bool) {}
    // Without Restore the box is being destroyed and is not touched. The derived destructors call
    // it, so that the hooks still reach their part.
    void Detach(bool Restore);
    // Lines through (X, Y) across the box's window, or none.
    void SetCrossHair(bool Show, double X, double Y);
    void DrawCrossHair(TCanvasWC &Canvas) const;

    QPointer<TPaintBoxWC> FBox;
    TPaintBoxWC::TMouseMoveWCEvent FSavedMove;
    double FLastX = -1e300, FLastY = -1e300, FFrozenX = -1e300, FFrozenY = -1e300;

private:
    QMetaObject::Connection FDestroyed;
    std::unique_ptr<OTLine> FLineH, FLineV;
};

// Cross-hair through the mouse position.
class TPaintBoxWCMouseAxis : public TPaintBoxCrossHairOverlay {
    Q_OBJECT
public:
    explicit TPaintBoxWCMouseAxis(QObject *Parent = nullptr);
    ~TPaintBoxWCMouseAxis() override;

    bool ShowAxis() const { return FShowAxis; }
    bool Active() const { return FActive; }
    bool FixedPosition() const { return FFixedPosition; }
    void SetShowAxis(bool V);
    void SetActive(bool V);
    void SetFixedPosition(bool V);
    void Redraw();

    void DrawOverlay(TCanvasWC &Canvas) override;

private:
    void MouseMove(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y) override;
    void Attached(TPaintBoxWC &B) override;
    void Detached(bool Restore) override;
    void DrawAxis(TShiftState Shift, double X, double Y);

    TPaintBoxWC::TMouseEvent FSavedDown, FSavedUp;
    bool FShowAxis = false, FActive = false, FFixedPosition = false;
};

// Marker on the mechanism position nearest to the mouse, asked from the owner, plus a cross-hair.
class TPaintBoxWCGSTIndikator : public TPaintBoxCrossHairOverlay {
    Q_OBJECT
public:
    using TGetGST = std::function<void(QObject *Sender, double x, double y, int &GST, double &xpos, double &ypos)>;
    explicit TPaintBoxWCGSTIndikator(QObject *Parent = nullptr);
    ~TPaintBoxWCGSTIndikator() override;

    bool ShowIndikator() const { return FShowIndikator; }
    bool ShowMouseAxis() const { return FShowMouseAxis; }
    bool Active() const { return FActive; }
    bool FixedPosition() const { return FFixedPosition; }
    void SetShowIndikator(bool V);
    void SetShowMouseAxis(bool V);
    void SetActive(bool V) { FActive = V; }
    void SetFixedPosition(bool V);
    QRgb IndikatorColor = qRgb(255, 0, 0);
    TGetGST OnGetGST;

    void DrawIndikator(double X, double Y);
    const OTCircleWC *Marker() const { return FMarker.get(); }

    void DrawOverlay(TCanvasWC &Canvas) override;

private:
    void MouseMove(QObject *Sender, TShiftState Shift, int iX, int iY, double X, double Y) override;
    void Detached(bool Restore) override;
    void DrawAxis(double X, double Y);

    std::unique_ptr<OTCircleWC> FMarker;
    bool FShowIndikator = false, FShowMouseAxis = false, FActive = false, FFixedPosition = false;
};
