#pragma once
// The 3D surface plot of an objective grid: an OpenGL 2.1 (compatibility) surface with coordinate
// box, axes, cut plane, iteration path and markers, turned and moved with the mouse.
#include "vortan/graphic/Iso3DVerlauf.h"
#include "vortan/graphic/IsoMesh.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <vector>

class QOpenGLWidget;
class QSurfaceFormat;
class TCustomXMLPreferences;
class TIsoGLSurface;
struct TIsoArray;

// The plot holds its OpenGL surface (a QOpenGLWidget filling it) only where the platform offers
// OpenGL; elsewhere (offscreen) it stays an empty panel and everything but drawing still works.
// A 3D tick or plane label: the user's number format with two decimals.
QString IsoTickLabel(double V);

class TIsoGraph3D : public QWidget
{
    Q_OBJECT
public:
    explicit TIsoGraph3D(QWidget *Parent = nullptr);
    ~TIsoGraph3D() override;

    // Places the plot into Panel, filling it (a layout is made when the panel has none); null
    // takes it out.
    void Attach(QWidget *Panel);

    // The surface format the plot asks for (2.1, compatibility profile, depth buffer).
    static QSurfaceFormat RequiredFormat();
    // Whether this platform can give such a context (tried once).
    static bool GLAvailable();
    // The OpenGL surface; null without OpenGL.
    QOpenGLWidget *Surface() const;
    // A frame rendered into the surface's framebuffer; a null image without OpenGL.
    QImage GrabFramebuffer();

    // Takes the grid's ranges and every BlockSize-th cell (27, 9, 3 or 1) and redraws. The grid is
    // read under its lock; it is not kept.
    void SetGrid(TIsoArray *Grid, int BlockSize);

    // Drawn only while active (the 3D page is shown); switching on redraws.
    void SetActive(bool On);
    bool Active() const { return FActive; }

    // Height scale ("F(X)-Variation": log base, negative when minimising; "3D-2D Variation":
    // compression 0 ... 100) and cut plane; each redraws when the value changes.
    void SetCutPeaks(bool On);
    void SetLogScaling(bool On);
    void SetLogBase(float Base);
    void SetZCompression(int Compression);
    int ZCompression() const { return FMesh.ZCompression(); }
    void SetPlaneHeight(int Height); // 0 ... 100
    int PlaneHeight() const { return FMesh.PlaneHeight(); }
    void SetSkipInvalid(bool On);
    bool CutPeaks() const { return FMesh.CutPeaks(); }
    bool LogScaling() const { return FMesh.LogScaling(); }
    float LogBase() const { return FMesh.LogBase(); }
    bool SkipInvalid() const { return FMesh.SkipInvalid(); }

    // Axis labels (stored only; the z label becomes "F(X)" with the first grid).
    void SetXLabel(const QString &Text) { FXLabel = Text; }
    void SetYLabel(const QString &Text) { FYLabel = Text; }
    QString XLabel() const { return FXLabel; }
    QString YLabel() const { return FYLabel; }
    QString ZLabel() const { return FZLabel; }

    // Spin limits (stored only).
    void SetMaxRotateSpeed(int MaxSpin) { FMaxSpin = MaxSpin; }
    void SetRotateTimerInterval(int Ms);
    void SetSpinWindow(int MinMs, int MaxMs) { FMinSpinMs = MinMs; FMaxSpinMs = MaxMs; }
    // The four IsoGraph3D settings: spin window, spin limit and timer interval.
    void ReadSettings(const TCustomXMLPreferences &Prefs);

    // Display switches of "Anzeige"; each stores and redraws.
    void SetWireframe(bool On);
    void SetFaces(bool On);
    void SetNormals(bool On);
    void SetAxes(bool On);
    void SetBox(bool On);
    void SetPlane(bool On);
    void SetSmooth(bool On);
    void SetPath(bool On);
    void SetMarkers(bool On);
    bool Wireframe() const { return FWireframe; }
    bool Faces() const { return FFaces; }
    bool Normals() const { return FNormals; }
    bool Axes() const { return FAxes; }
    bool Box() const { return FBox; }
    bool Plane() const { return FMesh.Plane(); }
    bool Smooth() const { return FSmooth; }
    bool ShowPath() const { return FPathOn; }
    bool Markers() const { return FMarkers; }

    // The iteration path and markers in grid units; redraw after changing it.
    TIso3DVerlauf &Path() { return FPath; }

    void StopSpin();
    bool Spinning() const { return FSpinTimer.isActive(); }

    // Redraw: schedules a frame when the context is ready and the plot active.
    void SwapGLBuffers();
    void Redraw() { SwapGLBuffers(); }

    // False without an OpenGL context, and after a failed drawing of the normals.
    bool GLReady() const { return FGLReady; }

    const TIsoMesh &Mesh() const { return FMesh; }
    const TIsoView &View() const { return FView; }
    void SetView(const TIsoView &View);

protected:
    void mousePressEvent(QMouseEvent *E) override;
    void mouseMoveEvent(QMouseEvent *E) override;
    void mouseReleaseEvent(QMouseEvent *E) override;

private:
    friend class TIsoGLSurface;
    void InitializeGL();
    void PaintGL();

    // Text facing the viewer at a world point: projected, then written with QPainter.
    struct TLabel {
        QString Text;
        TVector3D At;
        float Scale = 1;
        QColor Color;
        float ShiftX = 0; // in world units, to the left when negative
        bool EndsAt = false; // the text ends at the point instead of starting there
    };

    void InitGL();
    void SetupProjection();
    void FreeGL();
    void Render();
    void BuildSurfaceList();
    void BuildNormalsList();
    void BuildMeshList();
    void DrawAxes();
    void DrawNormals();
    void DrawBoxTicks();
    void DrawPlane();
    void DrawPath();
    void DrawMarkers();
    void DrawLabels();
    void SpinTick();
    void SetButton(Qt::MouseButton Button, bool Down);
    void ListsChanged();
    void AddLabel(const QString &Text, const TVector3D &At, float Scale, const QColor &Color, float ShiftX = 0,
                  bool EndsAt = false);
    void NormalsFailed();

    TIsoGLSurface *FSurface = nullptr;
    TIsoMesh FMesh;
    TIso3DVerlauf FPath;
    TIsoView FView;
    QString FXLabel = QStringLiteral("x1"), FYLabel = QStringLiteral("x2"), FZLabel = QStringLiteral("z");

    bool FGLReady = false;
    bool FActive = false;
    bool FListsDirty = true;
    unsigned FListNormals = 0, FListBox = 0, FListSurface = 0, FListOutline = 0;
    int FViewportW = 1, FViewportH = 1; // device pixels
    double FModelView[16] = {}, FProjection[16] = {};
    int FViewport[4] = {0, 0, 1, 1};
    std::vector<TLabel> FLabels;

    bool FWireframe = false, FFaces = true, FNormals = false, FAxes = true, FBox = true;
    bool FSmooth = false, FPathOn = true, FMarkers = true;
    int FBoxDivisions = 5;

    // Mouse and spin.
    QPoint FLastPos, FPressPos;
    bool FLeft = false, FRight = false, FMiddle = false;
    QElapsedTimer FPressTime;
    QTimer FSpinTimer;
    int FSpinX = 0, FSpinY = 0;
    int FMaxSpin = 30;
    int FMinSpinMs = 200, FMaxSpinMs = 800;
};
