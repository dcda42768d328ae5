/*
 * Draws the objective surface in 3D with fixed-function OpenGL. A child OpenGL widget hands
 * initialisation and painting to the plot, which compiles surface, outline, normals and box into
 * four display lists and replays them each frame. Setters change the mesh or the drawing flags and
 * request a repaint through SwapGLBuffers, which does nothing until the lists exist and the plot
 * is active. Mesh changes set a dirty flag so that the next paint rebuilds the lists. Labels are
 * collected while rendering and painted afterwards with QPainter at their projected positions.
 * Mouse drags turn the view, and a quick release starts a timer that keeps it spinning.
 */
#include "vortan/graphic/IsoGraph3D.h"

#include "shared/XMLPrefs.h"
#include "shared/ui/Tools1Ui.h"

#include <QFont>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QVBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QSurfaceFormat>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

const QColor kLinesColour(0, 0, 0);
const QColor kMarkerColour(0, 128, 0);

void Vertex(const TVector3D &V) { glVertex3f(V.X, V.Y, V.Z); }

void Line(float X1, float Y1, float Z1, float X2, float Y2, float Z2)
{
    glVertex3f(X1, Y1, Z1);
    glVertex3f(X2, Y2, Z2);
}

// The box spans -10 to 10 in x and y. Path points and markers mapped outside that square are left
// out.
bool InsideXY(const TVector3D &P) { return P.X >= -10 && P.X <= 10 && P.Y >= -10 && P.Y <= 10; }

} // namespace

// The OpenGL surface hands its calls to the plot; the mouse goes to the plot directly.
class TIsoGLSurface : public QOpenGLWidget
{
public:
    explicit TIsoGLSurface(TIsoGraph3D &Owner) : QOpenGLWidget(&Owner), FOwner(Owner)
    {
        setFormat(TIsoGraph3D::RequiredFormat());
        // The surface lets mouse events through, so the drags reach the plot's own handlers
        // underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void initializeGL() override { FOwner.InitializeGL(); }
    void paintGL() override { FOwner.PaintGL(); }

private:
    TIsoGraph3D &FOwner;
};

TIsoGraph3D::TIsoGraph3D(QWidget *Parent) : QWidget(Parent)
{
    setMinimumSize(50, 50);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    // When OpenGL is not available, no surface widget is made or added to the layout.
    if (GLAvailable()) {
        FSurface = new TIsoGLSurface(*this);
        Layout->addWidget(FSurface);
    }
    connect(&FSpinTimer, &QTimer::timeout, this, [this] { SpinTick(); });
    // 25 ms is the default; ReadSettings may set another interval.
    FSpinTimer.setInterval(25);
}

TIsoGraph3D::~TIsoGraph3D()
{
    // The timer stops first so no spin tick requests a paint during teardown. FreeGL runs while
    // the surface and its context still exist.
    FSpinTimer.stop();
    FreeGL();
    // While this plot still exists: the context's end calls back.
    delete FSurface;
    FSurface = nullptr;
}

// Unlike every other number text, these follow the user's locale.
// Fixed notation without group separators; a tiny negative value (a tick at a rounding error
// below 0) is no "-0.00".
QString IsoTickLabel(double V)
{
    QLocale L;
    L.setNumberOptions(L.numberOptions() | QLocale::OmitGroupSeparator);
    // Values below 0.005 in magnitude become 0, so -0.004 shows as 0.00. Grouping is off, so
    // 1234.5 shows as 1234.50 in an English locale.
    return L.toString(std::fabs(V) < 0.005 ? 0.0 : V, 'f', 2);
}

void TIsoGraph3D::Attach(QWidget *Panel)
{
    // Re-attaching to the current parent changes nothing. Any other change stops the spin first.
    if (Panel == parentWidget()) return;
    StopSpin();
    // A null panel detaches the plot: it is hidden, then unparented, so no Qt parent deletes it
    // any more.
    if (!Panel) {
        hide();
        setParent(nullptr);
        return;
    }
    QLayout *Layout = Panel->layout();
    // A panel without a layout gets a margin-free vertical one, so the plot fills it.
    if (!Layout) {
        Layout = new QVBoxLayout(Panel);
        Layout->setContentsMargins(0, 0, 0, 0);
    }
    Layout->addWidget(this);
    show();
}

bool TIsoGraph3D::GLAvailable()
{
    // The probe runs once per process, and the result stays in the static.
    static const bool Available = [] {
        // Qt's offscreen and minimal platforms cannot compose an OpenGL widget.
        const QString Platform = QGuiApplication::platformName();
        if (Platform == QLatin1String("offscreen") || Platform == QLatin1String("minimal")) return false;
        QOpenGLContext Probe;
        Probe.setFormat(RequiredFormat());
        // These are the same checks InitializeGL later makes on the real context: the context is
        // created, is desktop OpenGL and is not a core profile.
        return Probe.create() && !Probe.isOpenGLES() && Probe.format().profile() != QSurfaceFormat::CoreProfile;
    }();
    return Available;
}

QOpenGLWidget *TIsoGraph3D::Surface() const { return FSurface; }

// Returns an empty image when there is no surface.
QImage TIsoGraph3D::GrabFramebuffer() { return FSurface ? FSurface->grabFramebuffer() : QImage(); }

QSurfaceFormat TIsoGraph3D::RequiredFormat()
{
    QSurfaceFormat F;
    F.setRenderableType(QSurfaceFormat::OpenGL);
    // OpenGL 2.1 in a compatibility profile with a 24-bit depth buffer. This covers display lists,
    // immediate mode and the depth test that Render uses.
    F.setVersion(2, 1);
    F.setProfile(QSurfaceFormat::CompatibilityProfile);
    F.setDepthBufferSize(24);
    return F;
}

void TIsoGraph3D::SetGrid(TIsoArray *Grid, int BlockSize)
{
    // A null grid leaves mesh and labels unchanged.
    if (!Grid) return;
    FMesh.SetGrid(Grid, BlockSize);
    // Every new grid resets the z axis name to F(X).
    FZLabel = QStringLiteral("F(X)");
    ListsChanged();
}

void TIsoGraph3D::SetActive(bool On)
{
    // Repeated calls with the same value do nothing. Switching on repaints at once; switching off
    // only stops later repaints, because SwapGLBuffers checks FActive.
    if (FActive == On) return;
    FActive = On;
    if (On) SwapGLBuffers();
}

// Each mesh setter reports whether its value changed. Only then are the lists marked dirty and a
// repaint requested.
void TIsoGraph3D::SetCutPeaks(bool On) { if (FMesh.SetCutPeaks(On)) ListsChanged(); }
void TIsoGraph3D::SetLogScaling(bool On) { if (FMesh.SetLogScaling(On)) ListsChanged(); }
void TIsoGraph3D::SetLogBase(float Base) { if (FMesh.SetLogBase(Base)) ListsChanged(); }
void TIsoGraph3D::SetZCompression(int Compression) { if (FMesh.SetZCompression(Compression)) ListsChanged(); }
void TIsoGraph3D::SetPlaneHeight(int Height)
{
    if (!FMesh.SetPlaneHeight(Height)) return;
    // The height alters the lists only when peaks are cut at the plane. Otherwise Render draws the
    // plane directly, so a repaint is enough.
    if (FMesh.Plane() && FMesh.CutPeaks()) FListsDirty = true;
    if (FMesh.Plane()) SwapGLBuffers();
}
void TIsoGraph3D::SetSkipInvalid(bool On)
{
    // There is no change check here, so every call rebuilds the lists.
    FMesh.SetSkipInvalid(On);
    ListsChanged();
}
// Intervals below 1 ms are clamped to 1.
void TIsoGraph3D::SetRotateTimerInterval(int Ms) { FSpinTimer.setInterval(std::max(1, Ms)); }

void TIsoGraph3D::ReadSettings(const TCustomXMLPreferences &Prefs)
{
    // These two values bound the press duration that IsoSpinStarts checks when the mouse is
    // released.
    FMinSpinMs = Prefs.GetInteger("IsoGraph3D", "MinMouseSpeedToRotate", 200);
    FMaxSpinMs = Prefs.GetInteger("IsoGraph3D", "MaxMouseSpeedToRotate", 800);
    SetMaxRotateSpeed(Prefs.GetInteger("IsoGraph3D", "MaxRotateSpeed", 30));
    SetRotateTimerInterval(Prefs.GetInteger("IsoGraph3D", "RotateTimerInterval", 25));
}

// Display flags only choose which lists and extras Render draws, so a repaint is enough without
// rebuilding anything.
void TIsoGraph3D::SetWireframe(bool On) { FWireframe = On; SwapGLBuffers(); }
void TIsoGraph3D::SetFaces(bool On) { FFaces = On; SwapGLBuffers(); }
void TIsoGraph3D::SetNormals(bool On) { FNormals = On; SwapGLBuffers(); }
void TIsoGraph3D::SetAxes(bool On) { FAxes = On; SwapGLBuffers(); }
void TIsoGraph3D::SetBox(bool On) { FBox = On; SwapGLBuffers(); }
// The cut only takes effect with the plane shown.
void TIsoGraph3D::SetPlane(bool On) { if (FMesh.SetPlane(On)) ListsChanged(); }
void TIsoGraph3D::SetSmooth(bool On) { FSmooth = On; SwapGLBuffers(); }
void TIsoGraph3D::SetPath(bool On) { FPathOn = On; SwapGLBuffers(); }
void TIsoGraph3D::SetMarkers(bool On) { FMarkers = On; SwapGLBuffers(); }

void TIsoGraph3D::StopSpin() { FSpinTimer.stop(); }

void TIsoGraph3D::SwapGLBuffers()
{
    // This only queues a paint, which runs later through paintGL. Nothing is queued without a
    // surface, before InitGL succeeds, or while the plot is inactive.
    if (FSurface && FGLReady && FActive) FSurface->update();
}

void TIsoGraph3D::SetView(const TIsoView &View)
{
    FView = View;
    SwapGLBuffers();
}

void TIsoGraph3D::ListsChanged()
{
    // The lists are rebuilt lazily in PaintGL, where the context is current, so setters never need
    // a GL context.
    FListsDirty = true;
    SwapGLBuffers();
}

// --- OpenGL -------------------------------------------------------------------------------------

void TIsoGraph3D::InitializeGL()
{
    // Cleared first, so that a failed check leaves PaintGL only clearing to white.
    FGLReady = false;
    QOpenGLContext *Ctx = FSurface ? FSurface->context() : nullptr;
    if (!Ctx || Ctx->isOpenGLES()) return;
    // Display lists and immediate mode need a compatibility context.
    const QSurfaceFormat F = Ctx->format();
    if (F.profile() == QSurfaceFormat::CoreProfile) return;
    // A new context comes when the surface changes its top-level window; the lists go with the old.
    connect(Ctx, &QOpenGLContext::aboutToBeDestroyed, this, [this] { FreeGL(); });
    InitGL();
}

void TIsoGraph3D::InitGL()
{
    // One call reserves four consecutive list names. A result of 0 means failure and leaves
    // FGLReady false.
    const GLuint Base = glGenLists(4);
    if (Base == 0) return;
    FListNormals = Base;
    FListBox = Base + 1;
    FListSurface = Base + 2;
    FListOutline = Base + 3;
    FGLReady = true;
    FBoxDivisions = 5;
    // The box list depends only on FBoxDivisions and is built once per context. Surface and
    // normals wait for the first paint through the dirty flag.
    BuildMeshList();
    FListsDirty = true;
}

void TIsoGraph3D::FreeGL()
{
    FGLReady = false;
    // Zero means no lists were made, and it also makes a second call return here.
    if (FListNormals == 0) return;
    // The lists are deleted only while the context is valid and can be made current. The names are
    // cleared either way.
    if (FSurface && FSurface->context() && FSurface->context()->isValid()) {
        FSurface->makeCurrent();
        glDeleteLists(FListNormals, 4);
        FSurface->doneCurrent();
    }
    FListNormals = FListBox = FListSurface = FListOutline = 0;
}

// Set per frame: the painter of the labels leaves its own state behind.
void TIsoGraph3D::SetupProjection()
{
    // The viewport is in device pixels: a 400 x 300 widget at ratio 1.5 gives 600 x 450. The max
    // with 1 keeps the aspect ratio division away from zero.
    const qreal Dpr = FSurface->devicePixelRatioF();
    FViewportW = std::max(1, static_cast<int>(std::lround(width() * Dpr)));
    FViewportH = std::max(1, static_cast<int>(std::lround(height() * Dpr)));
    glViewport(0, 0, FViewportW, FViewportH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A 45 degree vertical field of view with near plane 1 and far plane 500. DrawLabels relies on
    // the same 22.5 degree half angle.
    gluPerspective(45.0, static_cast<double>(FViewportW) / FViewportH, 1.0, 500.0);
    glMatrixMode(GL_MODELVIEW);
}

void TIsoGraph3D::PaintGL()
{
    // Until GL is ready and the plot is active, each frame is only cleared to white.
    if (!FGLReady || !FActive) {
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // The rebuild happens here, with the context current, after a mesh change has set the flag.
    if (FListsDirty) {
        BuildSurfaceList();
        BuildNormalsList();
        FListsDirty = false;
    }
    Render();
    DrawLabels();
}

void TIsoGraph3D::BuildSurfaceList()
{
    std::vector<TIsoQuad> Quads;
    FMesh.SurfaceQuads(Quads);
    glNewList(FListSurface, GL_COMPILE);
    glBegin(GL_QUADS);
    for (const TIsoQuad &Q : Quads)
        for (const TIsoQuadCorner &C : Q.Corner) {
            // Colour and normal are set per corner. With smooth shading, colours blend across each
            // quad.
            glColor4ubv(C.Color);
            glNormal3f(C.Normal.X, C.Normal.Y, C.Normal.Z);
            Vertex(C.Vertex);
        }
    glEnd();
    glEndList();

    FMesh.OutlineQuads(Quads);
    glNewList(FListOutline, GL_COMPILE);
    // One fixed translucent grey is used for every outline quad; the normals are still set per
    // corner.
    glColor4f(0.5f, 0.5f, 0.5f, 0.9f);
    glBegin(GL_QUADS);
    for (const TIsoQuad &Q : Quads)
        for (const TIsoQuadCorner &C : Q.Corner) {
            glNormal3f(C.Normal.X, C.Normal.Y, C.Normal.Z);
            Vertex(C.Vertex);
        }
    glEnd();
    glEndList();
}

void TIsoGraph3D::BuildNormalsList()
{
    std::vector<TIsoLine> Lines;
    FMesh.NormalLines(Lines);
    glNewList(FListNormals, GL_COMPILE);
    glColor4ub(0, 0, 255, 255);
    glBegin(GL_LINES);
    for (const TIsoLine &L : Lines) {
        Vertex(L.From);
        Vertex(L.To);
    }
    glEnd();
    glEndList();
}

void TIsoGraph3D::BuildMeshList()
{
    // The coordinate box: walls facing inwards, so culling leaves the far ones; the floor always.
    const int N = FBoxDivisions - 1;
    // N cells per side. FBoxDivisions 5 gives 4 x 4 cells of 20 / 4 = 5 units on each wall and on
    // the floor.
    const float Step = 20.0f / static_cast<float>(N);
    // The list also records state: smooth shading, culling and line mode. Render sets the shade
    // model again each frame before the surface is drawn.
    glNewList(FListBox, GL_COMPILE);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor4ub(0, 0, 0, 255);
    glBegin(GL_QUADS);
    for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b) {
            const float U0 = -10 + a * Step, U1 = U0 + Step, V0 = -10 + b * Step, V1 = V0 + Step;
            // x = -10 (facing +x) and x = 10 (facing -x); (u, v) = (y, z)
            glVertex3f(-10, U0, V0); glVertex3f(-10, U1, V0); glVertex3f(-10, U1, V1); glVertex3f(-10, U0, V1);
            glVertex3f(10, U0, V0); glVertex3f(10, U0, V1); glVertex3f(10, U1, V1); glVertex3f(10, U1, V0);
            // y = -10 (facing +y) and y = 10 (facing -y); (u, v) = (x, z)
            glVertex3f(U0, -10, V0); glVertex3f(U0, -10, V1); glVertex3f(U1, -10, V1); glVertex3f(U1, -10, V0);
            glVertex3f(U0, 10, V0); glVertex3f(U1, 10, V0); glVertex3f(U1, 10, V1); glVertex3f(U0, 10, V1);
        }
    glEnd();
    // Culling is off for the floor, so it shows from above and from below.
    glDisable(GL_CULL_FACE);
    glBegin(GL_QUADS);
    for (int a = 0; a < N; ++a)
        for (int b = 0; b < N; ++b) {
            const float U0 = -10 + a * Step, U1 = U0 + Step, V0 = -10 + b * Step, V1 = V0 + Step;
            glVertex3f(U0, V0, -10); glVertex3f(U1, V0, -10); glVertex3f(U1, V1, -10); glVertex3f(U0, V1, -10);
        }
    glEnd();
    // Fill mode is restored inside the list, so drawing after glCallList is not left in line mode.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEndList();
}

void TIsoGraph3D::Render()
{
    // Labels are collected afresh while Render runs, then painted by DrawLabels.
    FLabels.clear();
    // The painter of the previous frame's labels leaves its own state behind.
    if (QOpenGLContext *Ctx = FSurface->context()) Ctx->functions()->glUseProgram(0);
    SetupProjection();
    glClearColor(1, 1, 1, 1);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Colours come from glColor through colour material. Lighting stays off, so the normals do not
    // shade the surface.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Vertices are rotated about z, then y, then x, and only then translated, so the surface turns
    // about its own origin.
    glTranslatef(FView.Translation.X, FView.Translation.Y, FView.Translation.Z);
    glRotatef(FView.Angles.X, 1, 0, 0);
    glRotatef(FView.Angles.Y, 0, 1, 0);
    glRotatef(FView.Angles.Z, 0, 0, 1);
    // The matrices and the viewport are kept for gluProject in DrawLabels, which runs under a
    // QPainter after the GL drawing.
    glGetDoublev(GL_MODELVIEW_MATRIX, FModelView);
    glGetDoublev(GL_PROJECTION_MATRIX, FProjection);
    glGetIntegerv(GL_VIEWPORT, FViewport);

    glShadeModel(FSmooth ? GL_SMOOTH : GL_FLAT);
    glLineWidth(1);
    if (FFaces) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Lines of the wireframe stay in front of the faces they outline.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1, 1);
        glCallList(FListSurface);
        glDisable(GL_POLYGON_OFFSET_FILL);
        if (FWireframe) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glCallList(FListOutline);
        }
    } else if (FWireframe) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glCallList(FListSurface);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);

    if (FAxes) DrawAxes();
    if (FNormals) DrawNormals();
    // DrawNormals clears FGLReady when its list fails, and the rest of the frame is then skipped.
    if (!FGLReady) return;
    if (FBox) {
        glCallList(FListBox);
        DrawBoxTicks();
    }
    // With cut peaks, the plane height goes into the surface lists, as SetPlaneHeight shows. The
    // translucent plane is drawn only without cut peaks.
    if (FMesh.Plane() && !FMesh.CutPeaks()) DrawPlane();
    if (FPathOn) DrawPath();
    if (FMarkers && FPathOn) DrawMarkers();
}

void TIsoGraph3D::DrawAxes()
{
    glLineWidth(1);
    glColor4ub(0, 0, 0, 255);
    glBegin(GL_LINES);
    // Each axis runs from -5 to 5. Four short lines, 0.6 back and 0.2 aside, form an arrowhead at
    // +5.
    Line(-5, 0, 0, 5, 0, 0);
    Line(5, 0, 0, 4.4f, 0.2f, 0); Line(5, 0, 0, 4.4f, -0.2f, 0);
    Line(5, 0, 0, 4.4f, 0, 0.2f); Line(5, 0, 0, 4.4f, 0, -0.2f);
    Line(0, -5, 0, 0, 5, 0);
    Line(0, 5, 0, 0.2f, 4.4f, 0); Line(0, 5, 0, -0.2f, 4.4f, 0);
    Line(0, 5, 0, 0, 4.4f, 0.2f); Line(0, 5, 0, 0, 4.4f, -0.2f);
    Line(0, 0, -5, 0, 0, 5);
    Line(0, 0, 5, 0.2f, 0, 4.4f); Line(0, 0, 5, -0.2f, 0, 4.4f);
    Line(0, 0, 5, 0, 0.2f, 4.4f); Line(0, 0, 5, 0, -0.2f, 4.4f);
    glEnd();
    // Axis names sit one unit beyond the arrow tips.
    AddLabel(FXLabel, {6, 0, 0}, 1, kLinesColour);
    AddLabel(FYLabel, {0, 6, 0}, 1, kLinesColour);
    AddLabel(FZLabel, {0, 0, 6}, 1, kLinesColour);
}

void TIsoGraph3D::DrawNormals()
{
    try {
        if (FListNormals == 0) throw std::runtime_error("DrawNormals");
        // Drains earlier GL errors, so the check after glCallList sees only errors from the
        // normals list.
        while (glGetError() != GL_NO_ERROR) {
        }
        glLineWidth(1);
        glCallList(FListNormals);
        if (glGetError() != GL_NO_ERROR) throw std::runtime_error("DrawNormals");
    } catch (...) {
        // A missing list, a GL error or any exception turns GL drawing off and shows a message.
        NormalsFailed();
    }
}

void TIsoGraph3D::NormalsFailed()
{
    FGLReady = false;
    // No modal loop inside a frame.
    QTimer::singleShot(0, this, [] { ErrorMessage(QStringLiteral("Fehler beim Zeichnen DrawNormals")); });
}

void TIsoGraph3D::DrawBoxTicks()
{
    const std::vector<TIsoBoxTick> Ticks = IsoBoxTicks(FView, FMesh, FBoxDivisions);
    glLineWidth(1);
    glColor4ub(0, 0, 0, 255);
    glBegin(GL_LINES);
    for (const TIsoBoxTick &T : Ticks) {
        Vertex(T.Base);
        Vertex(T.Tip);
    }
    glEnd();
    // With EndsAt set, a tick label is right-aligned so that it ends at its point.
    for (const TIsoBoxTick &T : Ticks) AddLabel(IsoTickLabel(T.Value), T.At, 0.8f, kLinesColour, 0, T.EndsAt);
    const TIsoTickPlacement P = IsoTickPlacement(FView);
    // Each axis name goes to the box edge its ticks are on, 16 units out and at floor height -10.
    if (P.YTicks) AddLabel(FYLabel, {P.YEdgeX < 0 ? -16.0f : 16.0f, 0, -10}, 1.2f, kLinesColour);
    if (P.XTicks) AddLabel(FXLabel, {0, P.XEdgeY > 0 ? 16.0f : -16.0f, -10}, 1.2f, kLinesColour);
}

void TIsoGraph3D::DrawPlane()
{
    const float Z = static_cast<float>(FMesh.PlaneZ());
    // Blending at alpha 0.7 lets the surface show through. The depth test stays on, so surface
    // parts in front of the plane still cover it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor4f(0.8f, 0.8f, 0.8f, 0.7f);
    glBegin(GL_QUADS);
    glNormal3f(0, 0, 1);
    glVertex3f(-10, -10, Z);
    glVertex3f(10, -10, Z);
    glVertex3f(10, 10, Z);
    glVertex3f(-10, 10, Z);
    glEnd();
    glDisable(GL_BLEND);
}

void TIsoGraph3D::DrawPath()
{
    const std::vector<TIsoPathPoint> &Points = FPath.Points();
    // Fewer than two points make no line.
    if (Points.size() < 2) return;
    glLineWidth(2);
    glColor4ub(0, 0, 0, 255);
    glBegin(GL_LINE_STRIP);
    for (const TIsoPathPoint &Q : Points) {
        TVector3D V = FMesh.MapPoint(Q.X, Q.Y, Q.Z);
        // Dropped points are skipped in the strip, so the line joins the neighbours on either side
        // of the gap.
        if (!InsideXY(V)) continue;
        // Lifted 0.02 so that the line is not hidden inside the surface it lies on.
        V.Z += 0.02f;
        Vertex(V);
    }
    glEnd();
    glLineWidth(1);
}

void TIsoGraph3D::DrawMarkers()
{
    struct TMark {
        TVector3D At;
        QString Text;
    };
    std::vector<TMark> Marks;
    TIsoPathPoint Q;
    // X0 is marked when a start is set; otherwise the first path point is marked as X.
    if (FPath.GetStart(Q)) {
        const TVector3D V = FMesh.MapPoint(Q.X, Q.Y, Q.Z);
        if (InsideXY(V)) Marks.push_back({V, QStringLiteral("X0")});
    } else if (!FPath.Points().empty()) {
        Q = FPath.Points().front();
        const TVector3D V = FMesh.MapPoint(Q.X, Q.Y, Q.Z);
        if (InsideXY(V)) Marks.push_back({V, QStringLiteral("X")});
    }
    if (FPath.GetEnd(Q)) {
        const TVector3D V = FMesh.MapPoint(Q.X, Q.Y, Q.Z);
        if (InsideXY(V)) Marks.push_back({V, QStringLiteral("X*")});
    }
    if (Marks.empty()) return;
    glColor4ub(0, 128, 0, 255);
    glPointSize(5);
    glBegin(GL_POINTS);
    for (const TMark &M : Marks) Vertex(M.At);
    glEnd();
    // A stippled line rises 3 units from each marker to its label.
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0xAAAA);
    glBegin(GL_LINES);
    for (const TMark &M : Marks) Line(M.At.X, M.At.Y, M.At.Z, M.At.X, M.At.Y, M.At.Z + 3);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
    glPointSize(1);
    // Labels sit at the top of the stippled line, shifted half a world unit to the left.
    for (const TMark &M : Marks) AddLabel(M.Text, {M.At.X, M.At.Y, M.At.Z + 3}, 1, kMarkerColour, -0.5f);
}

void TIsoGraph3D::AddLabel(const QString &Text, const TVector3D &At, float Scale, const QColor &Color, float ShiftX,
                           bool EndsAt)
{
    // Empty texts are never queued, so an unset axis name draws nothing.
    if (!Text.isEmpty()) FLabels.push_back({Text, At, Scale, Color, ShiftX, EndsAt});
}

void TIsoGraph3D::DrawLabels()
{
    if (FLabels.empty()) return;
    const qreal Dpr = FSurface->devicePixelRatioF();
    // Pixels per world unit at eye distance 1.
    const double Focal = FViewportH / 2.0 / std::tan(22.5 * 3.14159265358979323846 / 180.0);
    QPainter P(FSurface);
    P.setRenderHint(QPainter::TextAntialiasing);
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setBold(true);
    for (const TLabel &L : FLabels) {
        GLdouble Wx, Wy, Wz;
        // A label is skipped when projection fails or its window depth lies outside 0 to 1.
        if (gluProject(L.At.X, L.At.Y, L.At.Z, FModelView, FProjection, FViewport, &Wx, &Wy, &Wz) != GL_TRUE) continue;
        if (!(Wz >= 0 && Wz <= 1)) continue;
        // Eye-space z comes from the third row of the column-major model-view matrix. It is
        // negative in front of the camera.
        const double EyeZ = FModelView[2] * L.At.X + FModelView[6] * L.At.Y + FModelView[10] * L.At.Z + FModelView[14];
        // Only points more than one unit in front, beyond the near plane, get a label. This also
        // keeps the division below positive.
        if (!(EyeZ < -1)) continue;
        const double UnitPx = Focal / -EyeZ; // device pixels per world unit there
        // Font size in logical pixels: scale 1 at eye distance 40 with focal 724 gives about 18
        // device pixels, or 12 at ratio 1.5. Labels below one pixel are skipped.
        const double Px = L.Scale * UnitPx / Dpr;
        if (!(Px >= 1)) continue;
        Font.setPixelSize(std::max(1, static_cast<int>(std::lround(Px))));
        P.setFont(Font);
        P.setPen(L.Color);
        double X = (Wx + L.ShiftX * UnitPx) / Dpr;
        // GL counts y from the bottom and Qt from the top, hence the flip. Both coordinates are
        // divided by the ratio to get logical pixels.
        const double Y = (FViewportH - Wy) / Dpr;
        if (L.EndsAt) X -= P.fontMetrics().horizontalAdvance(L.Text);
        P.drawText(QPointF(X, Y), L.Text);
    }
}

// --- Mouse --------------------------------------------------------------------------------------

void TIsoGraph3D::SetButton(Qt::MouseButton Button, bool Down)
{
    if (Button == Qt::LeftButton) FLeft = Down;
    else if (Button == Qt::RightButton) FRight = Down;
    else if (Button == Qt::MiddleButton) FMiddle = Down;
}

void TIsoGraph3D::mousePressEvent(QMouseEvent *E)
{
    SetButton(E->button(), true);
    // The press point feeds the spin speed on release, and the last point feeds the drag deltas.
    FPressPos = FLastPos = E->position().toPoint();
    FPressTime.start();
    // Any press stops a running spin.
    StopSpin();
    E->accept();
}

void TIsoGraph3D::mouseMoveEvent(QMouseEvent *E)
{
    const QPoint Pos = E->position().toPoint();
    const QPoint D = Pos - FLastPos;
    // Rotation is driven by the delta since the last move event, not since the press. A paint is
    // requested only when the view changed.
    if (IsoViewMouseMove(FView, FLeft, FRight, D.x(), D.y())) SwapGLBuffers();
    FLastPos = Pos;
    E->accept();
}

void TIsoGraph3D::mouseReleaseEvent(QMouseEvent *E)
{
    SetButton(E->button(), false);
    // A release starts a spin only when IsoSpinStarts accepts the press duration. The speed comes
    // from the whole drag from press to release, using FMaxSpin.
    if (FPressTime.isValid() && IsoSpinStarts(FPressTime.elapsed(), FMinSpinMs, FMaxSpinMs)) {
        const QPoint D = E->position().toPoint() - FPressPos;
        IsoSpinSpeed(D.x(), D.y(), FMaxSpin, FSpinX, FSpinY);
        // A zero speed in both directions starts no timer.
        if (FSpinX != 0 || FSpinY != 0) FSpinTimer.start();
    }
    E->accept();
}

void TIsoGraph3D::SpinTick()
{
    // Each tick turns the view by the stored spin speeds and requests a paint.
    IsoViewSpinTick(FView, FSpinX, FSpinY);
    SwapGLBuffers();
}
