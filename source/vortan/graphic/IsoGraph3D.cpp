#include "vortan/graphic/IsoGraph3D.h"

#include "shared/XMLPrefs.h"

#include <QMouseEvent>
#include <QSurfaceFormat>

TIsoGraph3D::TIsoGraph3D(QWidget *Parent) : QOpenGLWidget(Parent)
{
    setFormat(RequiredFormat());
    connect(&FSpinTimer, &QTimer::timeout, this, [this] { SpinTick(); });
    FSpinTimer.setInterval(25);
}

TIsoGraph3D::~TIsoGraph3D() { FSpinTimer.stop(); }

QSurfaceFormat TIsoGraph3D::RequiredFormat()
{
    QSurfaceFormat F;
    F.setRenderableType(QSurfaceFormat::OpenGL);
    F.setVersion(2, 1);
    F.setProfile(QSurfaceFormat::CompatibilityProfile);
    F.setDepthBufferSize(24);
    return F;
}

void TIsoGraph3D::SetGrid(TIsoArray *Grid, int BlockSize)
{
    if (!Grid) return;
    FMesh.SetGrid(Grid, BlockSize);
    FZLabel = QStringLiteral("F(X)");
    ListsChanged();
}

void TIsoGraph3D::SetActive(bool On)
{
    if (FActive == On) return;
    FActive = On;
    if (On) SwapGLBuffers();
}

void TIsoGraph3D::SetCutPeaks(bool On) { if (FMesh.SetCutPeaks(On)) ListsChanged(); }
void TIsoGraph3D::SetLogScaling(bool On) { if (FMesh.SetLogScaling(On)) ListsChanged(); }
void TIsoGraph3D::SetLogBase(float Base) { if (FMesh.SetLogBase(Base)) ListsChanged(); }
void TIsoGraph3D::SetZCompression(int Compression) { if (FMesh.SetZCompression(Compression)) ListsChanged(); }
void TIsoGraph3D::SetPlaneHeight(int Height) { if (FMesh.SetPlaneHeight(Height)) ListsChanged(); }
void TIsoGraph3D::SetSkipInvalid(bool On) { FMesh.SetSkipInvalid(On); ListsChanged(); }
void TIsoGraph3D::SetRotateTimerInterval(int Ms) { FSpinTimer.setInterval(std::max(1, Ms)); }

void TIsoGraph3D::ReadSettings(const TCustomXMLPreferences &Prefs)
{
    FMinSpinMs = Prefs.GetInteger("IsoGraph3D", "MinMouseSpeedToRotate", 200);
    FMaxSpinMs = Prefs.GetInteger("IsoGraph3D", "MaxMouseSpeedToRotate", 800);
    SetMaxRotateSpeed(Prefs.GetInteger("IsoGraph3D", "MaxRotateSpeed", 30));
    SetRotateTimerInterval(Prefs.GetInteger("IsoGraph3D", "RotateTimerInterval", 25));
}

void TIsoGraph3D::SetWireframe(bool On) { FWireframe = On; SwapGLBuffers(); }
void TIsoGraph3D::SetFaces(bool On) { FFaces = On; SwapGLBuffers(); }
void TIsoGraph3D::SetNormals(bool On) { FNormals = On; SwapGLBuffers(); }
void TIsoGraph3D::SetAxes(bool On) { FAxes = On; SwapGLBuffers(); }
void TIsoGraph3D::SetBox(bool On) { FBox = On; SwapGLBuffers(); }
void TIsoGraph3D::SetPlane(bool On) { if (FMesh.SetPlane(On)) ListsChanged(); }
void TIsoGraph3D::SetSmooth(bool On) { FSmooth = On; SwapGLBuffers(); }
void TIsoGraph3D::SetPath(bool On) { FPathOn = On; SwapGLBuffers(); }
void TIsoGraph3D::SetMarkers(bool On) { FMarkers = On; SwapGLBuffers(); }

void TIsoGraph3D::StopSpin() { FSpinTimer.stop(); }

void TIsoGraph3D::SwapGLBuffers()
{
    if (FGLReady && FActive) update();
}

void TIsoGraph3D::SetView(const TIsoView &View)
{
    FView = View;
    SwapGLBuffers();
}

void TIsoGraph3D::ListsChanged()
{
    FListsDirty = true;
    SwapGLBuffers();
}

void TIsoGraph3D::initializeGL() {}
void TIsoGraph3D::resizeGL(int W, int H) { FViewportW = W; FViewportH = H; }
void TIsoGraph3D::paintGL() {}
void TIsoGraph3D::mousePressEvent(QMouseEvent *E) { E->accept(); }
void TIsoGraph3D::mouseMoveEvent(QMouseEvent *E) { E->accept(); }
void TIsoGraph3D::mouseReleaseEvent(QMouseEvent *E) { E->accept(); }
void TIsoGraph3D::SpinTick() {}
