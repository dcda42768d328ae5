/*
 * Collections keep their members in a doubly linked list through the Next, Prev and Owner fields,
 * and they own whatever is added to them. Each drawable overrides Draw, and GetDimensions where it
 * has a region in world space. Objects whose HasDimensions returns false, such as the raster and
 * the axes, have no extent of their own. Point-based shapes store their points in fixed-size
 * member arrays, so MaxPoints, MaxGiven and MaxComputed bound the counts. GrowRect and DefaultRect
 * let extent code build a bounding rectangle point by point and fall back to a unit square when no
 * point contributed.
 */
#pragma once
// Retained drawing objects: each remembers what to draw in world coordinates, draws it on a
// TCanvasWC on demand and reports its extent, so that "fit" finds the window showing everything.
#include "shared/graphics/CanvWC.h"

#include <QPointF>

#include <array>
#include <memory>
#include <string>
#include <vector>

class OTGraphCollection;

// Base of every drawable; it can only be built through the protected constructors, so only derived
// classes create instances.
class OTGraphic {
public:
    virtual ~OTGraphic() = default;
    virtual void Draw(TCanvasWC &Canvas);
    virtual void GetDimensions(TRectWC &R);
    // Returns true by default; the raster and axes override it with false because they cover no
    // region of their own.
    virtual bool HasDimensions() const { return true; }

    bool Visible = true;
    bool ConsiderDimensions = true;
    // Owner, Next and Prev are the links used by the collection that holds the object; they are
    // null while it is outside any collection.
    OTGraphCollection *Owner = nullptr;
    OTGraphic *Next = nullptr;
    OTGraphic *Prev = nullptr;

protected:
    OTGraphic() = default;
    // Texts skip the base initialisation: Visible and ConsiderDimensions stay False.
    struct NoBaseInit {};
    // This tag constructor is the only path that starts Visible and ConsiderDimensions as false;
    // the default constructor leaves both true.
    explicit OTGraphic(NoBaseInit) : Visible(false), ConsiderDimensions(false) {}
};

// Takes points one by one into R; the first point of a never-initialised rectangle sets it.
void GrowRect(const QPointF *Points, int Count, bool &Initialised, TRectWC &R);
// (-1, 1, 1, -1) when R was never initialised.
void DefaultRect(TRectWC &R, bool &Initialised);

// A collection is itself an OTGraphic, so collections can nest. Copying is deleted because members
// are raw owned pointers, and a copy would free them twice.
class OTGraphCollection : public OTGraphic {
public:
    OTGraphCollection() = default;
    ~OTGraphCollection() override;
    OTGraphCollection(const OTGraphCollection &) = delete;
    OTGraphCollection &operator=(const OTGraphCollection &) = delete;

    // Takes ownership.
    void Add(OTGraphic *G);
    // The pointer is released before the untyped Add takes ownership, and it comes back typed, so
    // the caller can keep setting fields on the object.
    template <class T> T *Add(std::unique_ptr<T> G)
    {
        T *p = G.release();
        Add(static_cast<OTGraphic *>(p));
        return p;
    }
    // Unlinks and frees G; false when G is not a member (then nothing is freed).
    bool Remove(OTGraphic *G);
    OTGraphic *First() const { return FFirst; }
    OTGraphic *Last() const { return FLast; }
    int Count() const { return FCount; }
    void Clear();
    // TPaintBoxWC::GetWorldExtent uses this result as the collection's extent before adding its
    // margin.
    void GetWorldWindow(TRectWC &R);

    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    bool HasDimensions() const override;

private:
    OTGraphic *FFirst = nullptr, *FLast = nullptr;
    int FCount = 0;
};

class OTLine : public OTGraphic {
public:
    OTLine(QRgb Color, double X1, double Y1, double X2, double Y2, int Width);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    QRgb Color;
    double X1, Y1, X2, Y2;
    int Width; // quarter millimetres
};

class OTRasterXY : public OTGraphic {
public:
    explicit OTRasterXY(QRgb Color) : Color(Color) {}
    void Draw(TCanvasWC &Canvas) override;
    bool HasDimensions() const override { return false; }
    QRgb Color;
};

class OTAchsenXY : public OTGraphic {
public:
    OTAchsenXY(QRgb Color, int Style) : Color(Color), Style(Style) {}
    void Draw(TCanvasWC &Canvas) override;
    bool HasDimensions() const override { return false; }
    QRgb Color;
    int Style;
};

// Style is a bit set, so 3 means both filled and outlined.
class OTCircleWC : public OTGraphic {
public:
    // Style flags: 1 filled, 2 outlined.
    OTCircleWC(QRgb OutlineColor, double X, double Y, double R, QRgb FillColor, int Style, int Width, bool WorldRadius);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    QRgb FillColor, OutlineColor;
    int Style, Width;
    double X, Y, Radius;
    bool WorldRadius;
};

// Fill settings shared by filled shapes; by default a shape is not filled and its colour is 0.
class OTFilledGraphic : public OTGraphic {
public:
    QRgb FillColor = 0;
    bool Filled = false;
};

// Copies at most MaxPoints points into its own arrays; FDevice and FNumbers run parallel to
// FPoints, and only indices below FCount hold data.
class OTPolyLine : public OTFilledGraphic {
public:
    static constexpr int MaxPoints = 181;
    // Points numbered 1, 2, 3, ...
    OTPolyLine(const QPointF *Points, int Count, QRgb Color, bool ShowNumbers, bool Star, bool FirstNumberOnly,
               bool PointsOnly, bool Markers);
    // Points with their own numbers.
    OTPolyLine(const QPointF *Points, const int *Numbers, int Count, QRgb Color, bool ShowNumbers, bool Star,
               bool FirstNumberOnly, bool PointsOnly, bool Markers);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    int PointCount() const { return FCount; }

    bool ShowNumbers, Star, FirstNumberOnly, PointsOnly, Markers;
    QRgb Color;
    bool ShowCaption = false;
    std::string Caption;

private:
    std::array<QPointF, MaxPoints> FPoints{};
    std::array<QPoint, MaxPoints> FDevice{};
    std::array<int, MaxPoints> FNumbers{};
    int FCount = 0;
};

// Keeps up to MaxGiven input points, a parameter value for each in FParam, and up to MaxComputed
// points of the computed curve.
class OTSpline : public OTGraphic {
public:
    static constexpr int MaxGiven = 181;
    static constexpr int MaxComputed = 541;
    OTSpline(const QPointF *Points, int N, int Steps, bool Smooth, bool Parametric, bool ShowPoints, bool ShowCurve,
             QRgb Color);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    int GivenCount() const { return FGivenCount; }
    int ComputedCount() const { return FComputedCount; }
    QPointF Given(int I) const { return FGiven[static_cast<size_t>(I)]; }
    QPointF Computed(int I) const { return FComputed[static_cast<size_t>(I)]; }

    QRgb Color;
    bool ShowPoints, ShowCurve;

protected:
    // Derived classes construct an empty spline and call Setup once their own point data is ready.
    OTSpline() = default;
    void Setup(const QPointF *Points, int N, int Steps, bool Smooth, bool Parametric, bool ShowPoints, bool ShowCurve,
               QRgb Color);

private:
    std::array<QPointF, MaxGiven> FGiven{};
    std::array<QPointF, MaxComputed> FComputed{};
    std::array<double, MaxGiven> FParam{};
    int FGivenCount = 0, FComputedCount = 0;
};

// The diagram curve: smooth through the points while x never decreases, else straight segments.
class OTDiscreetFunc : public OTSpline {
public:
    OTDiscreetFunc(const double *X, const double *Y, int Count, int ArrayLength, bool Smooth, bool ShowPoints,
                   bool ShowCurve, QRgb Color);
    bool IsSmooth() const { return FSmooth; }

private:
    // Holds the X and Y arrays joined into points so they can be passed to Setup.
    std::array<QPointF, MaxGiven> FBuffer{};
    bool FSmooth = false;
};

class OTTextWC : public OTGraphic {
public:
    OTTextWC(std::string Text, QRgb BoxColor, QRgb TextColor, int FontSize, double X, double Y);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &R) override;
    double X, Y;
    int FontSize;
    QRgb TextColor, BoxColor;
    std::string Text;
};

// GetDimensions is empty here, so the text leaves any rectangle it is given unchanged.
class OTText : public OTGraphic {
public:
    OTText(int X, int Y, int FontSize, QRgb TextColor, QRgb BoxColor, std::string Text);
    void Draw(TCanvasWC &Canvas) override;
    void GetDimensions(TRectWC &) override {}
    int X, Y;
    int FontSize;
    QRgb TextColor, BoxColor;
    std::string Text;
};
