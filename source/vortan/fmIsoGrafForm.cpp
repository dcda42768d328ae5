/*
 * Graphic window that shows a project's objective F(X) over two chosen variables, as a 2D iso-area
 * picture with rulers, readout and legend, and as a 3D page whose OpenGL plot is made on first
 * use. A TIsoGraphCalc, paced by a TIsoGraphCalcTimer and sharing one worker pool with other
 * windows, fills FGrid and reports through callbacks. The project pushes the objective, vectors,
 * history and bounds through the Set methods, which only collect change flags in FBatch. Dispatch
 * then chooses a new calculation, a 2D repaint or a new 3D path.
 */
#include "vortan/fmIsoGrafForm.h"

#include "shared/FlEditCo.h"
#include "shared/SknPreferences.h"
#include "shared/graphics/RulersWC.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"
#include "vortan/IsoGraphCalcTimer.h"
#include "vortan/VortanProject.h"
#include "vortan/engine/IsoGraphicFile.h"
#include "vortan/engine/VortanProject.h"
#include "vortan/fmIsoOptionsForm.h"
#include "vortan/fmVortanMainForm.h"
#include "vortan/graphic/IsoGraph2D.h"
#include "vortan/graphic/IsoGraph3D.h"
#include "vortan/graphic/IsoLegend.h"
#include "vortan/modules/isographic/IsoGraphCalc/IsoGraphCalc.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both overloads read their text as UTF-8.
QString Q(const std::string &S)
{
    return QString::fromStdString(S);
}

QString Q(const char *S)
{
    return QString::fromUtf8(S);
}

// Alpha's range: the colour track bar maps its positions 1...100 onto kAlphaMin...kAlphaMax.
constexpr double kAlphaMin = 0.01, kAlphaMax = 5;
// Blank border in pixels above, below and to the right of the plot. The rulers run over it so
// their end labels fit, and UpdateRulers uses it as their end distances.
constexpr int kRulerMargin = 10;

// The right-hand panel's groups sit close, so that the 3D page's controls fit beside the plot of
// a window of the designed size.
void Dense(QLayout *L, int Spacing)
{
    L->setContentsMargins(6, 2, 6, 4);
    L->setSpacing(Spacing);
}

// The vector of a run message: P1 points into the message's area.
const TOptSearchBox *SearchBoxOf(const TOptMessage &M)
{
    return M.P1 ? static_cast<const TOptSearchBox *>(M.P1) : &M.Area.SearchBox;
}

// Same rule as SearchBoxOf: P1, when set, points at the pair; otherwise the message's own area
// holds it.
const TOptVectorPair *VectorPairOf(const TOptMessage &M)
{
    return M.P1 ? static_cast<const TOptVectorPair *>(M.P1) : &M.Area.VectorPair;
}

// The fraction is rounded to a whole percent, so 0.456 shows as 46%, followed by the resolution
// name of the block size.
QString IsoProgressStatus(double Fraction, int BlockSize)
{
    return Q("Isoflächenberechnung läuft... ") + Q(std::to_string(int(std::lround(Fraction * 100)))) + Q("% (") +
           Q(IsoResolutionName(BlockSize)) + Q(")");
}

QString IsoFinishedStatus(double Seconds)
{
    return Q("Berechnung der Isoflächengrafik ist abgeschlossen. (") + Q(IsoFixedText(Seconds, 1)) + Q("s)");
}

// The status wraps where the window is too narrow for a text in one line, and keeps the height
// of the widest texts of a calculation, so that the picture does not move while they follow
// each other.
class TIsoStatusLabel : public QLabel
{
public:
    explicit TIsoStatusLabel(QWidget *Parent) : QLabel(Parent) { setWordWrap(true); }
    // Returns the tallest wrapped height among some sample texts: a full progress text at two
    // block sizes and the finished text with a four-digit time. The label's own height for its
    // current text wins when it is taller. The height thus follows the width but not the change
    // from one status to the next.
    int heightForWidth(int Width) const override
    {
        const QMargins M = contentsMargins();
        // The room is the width less the side margins, at least 1, with no height limit.
        const QRect Room(0, 0, std::max(1, Width - M.left() - M.right()), QWIDGETSIZE_MAX);
        int H = 0;
        for (const QString &T : {IsoProgressStatus(1, 27), IsoProgressStatus(1, 1), IsoFinishedStatus(9999.9)})
            H = std::max(H, fontMetrics().boundingRect(Room, Qt::TextWordWrap, T).height() + M.top() + M.bottom());
        return std::max(H, QLabel::heightForWidth(Width));
    }
};

// The grid workers of every graphic window: one pool, ending with the last window (GUI thread only).
std::shared_ptr<TIsoGridPool> GridPool()
{
    // The static weak_ptr does not keep the pool alive. lock() returns the pool while some
    // window's calculator still holds it; otherwise a new pool is made and remembered.
    static std::weak_ptr<TIsoGridPool> Shared;
    std::shared_ptr<TIsoGridPool> P = Shared.lock();
    if (!P) {
        P = std::make_shared<TIsoGridPool>();
        Shared = P;
    }
    return P;
}

} // namespace

TIsoGrafForm::TIsoGrafForm(TVortanProjectWindow &Project, TSKNPreferences &Prefs, QWidget *Parent)
    : QWidget(Parent), FProject(Project), FPrefs(Prefs)
{
    NewIsoArray(FGrid); // ENotEnoughIsoMem reaches the project window
    FProjectNumber = Project.NextGraphicNumber();
    FLower.fill(-1);
    FUpper.fill(1);
    GrafSuchgebietInit(FSearchBox);
    GrafSuchgebietInit(FVectorPair);
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(300, 250);
    setWindowTitle(Project.ProjectName());
    // Lists the window with the project under the title ZF-Grafik and the number drawn above.
    new TChildFormList(this, &Project, [this] { return QStringLiteral("ZF-Grafik %1").arg(FProjectNumber); }, 0);

    // The calculator fills FGrid, takes its refresh interval from the RefreshTimer preference (500
    // by default) and shares the common worker pool.
    FCalc = std::make_unique<TIsoGraphCalc>(FGrid, FPrefs.GetInteger("IsoCalc", "RefreshTimer", 500), GridPool());
    FCalcTimer = std::make_unique<TIsoGraphCalcTimer>(*FCalc, this);
    // These callbacks are cleared again in the destructor before the calculator goes.
    FCalc->SetOnStart([this](TIsoGraphCalc *) { CalcStarted(); });
    FCalc->SetOnAbort([this](TIsoGraphCalc *) { CalcAborted(); });
    FCalc->SetOnFinish([this](TIsoGraphCalc *) { CalcFinished(); });
    FCalc->SetOnProgress([this](TIsoGraphCalc *, int B, double F) { CalcProgress(B, F); });

    BuildWindow();
    // Polls every 50 ms until no batch is open, then starts the first calculation once and stops.
    // Settings given in a batch opened at once are therefore all in place before the first
    // picture.
    FAutoStart = new QTimer(this);
    FAutoStart->setInterval(50);
    connect(FAutoStart, &QTimer::timeout, this, [this] {
        if (FBatch.Open())
            return;
        FAutoStart->stop();
        StartCalcIfIdle();
    });
    FAutoStart->start();
    // RepaintPlot starts this single-shot timer only when it is idle, so during an animation the
    // 2D plot is repainted at most once per 100 ms.
    FFrameTimer = new QTimer(this);
    FFrameTimer->setSingleShot(true);
    FFrameTimer->setInterval(100);
    connect(FFrameTimer, &QTimer::timeout, this, [this] { FPlot2D->update(); });
    UpdateRulers();
    ClearReadout();
    UpdateAxisLabels();
    ShowPage(0);
}

// FClosing makes late readout updates return at once. The callbacks are cleared before anything is
// torn down, so a pass ending now reaches no half-destroyed window. The timer goes before the
// calculator it drives, and the grid is freed only after the calculator.
TIsoGrafForm::~TIsoGrafForm()
{
    FClosing = true;
    if (FCalc) {
        FCalc->SetOnStart(nullptr);
        FCalc->SetOnAbort(nullptr);
        FCalc->SetOnFinish(nullptr);
        FCalc->SetOnProgress(nullptr);
    }
    FCalcTimer.reset();
    FCalc.reset(); // waits for a worker still inside F(X)
    DisposeIsoArray(FGrid);
}

// ---------------------------------------------------------------- window

void TIsoGrafForm::BuildWindow()
{
    auto *Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->setSpacing(0);
    FToolBar = new QToolBar(this);
    QStyle *S = style();
    FActOptions = FToolBar->addAction(S->standardIcon(QStyle::SP_FileDialogDetailedView), Q("Einstellungen"));
    FActSave = FToolBar->addAction(S->standardIcon(QStyle::SP_DialogSaveButton), Q("Isoflächen speichern"));
    FActStart = FToolBar->addAction(S->standardIcon(QStyle::SP_MediaPlay), Q("Start Isoflächenberechnung"));
    FActStop = FToolBar->addAction(S->standardIcon(QStyle::SP_MediaStop), Q("Stopp Isoflächenberechnung"));
    FActCross = FToolBar->addAction(Q("+"));
    FActCross->setToolTip(Q("Fadenkreuz"));
    FActCross->setCheckable(true);
    for (QAction *A : {FActOptions, FActSave, FActStart, FActStop})
        A->setToolTip(A->text());
    FActOptions->setObjectName(QStringLiteral("aShowOptions"));
    FActSave->setObjectName(QStringLiteral("aSaveImage"));
    FActStart->setObjectName(QStringLiteral("aStartGetIsoData"));
    FActStop->setObjectName(QStringLiteral("aStopGetIsoData"));
    FActCross->setObjectName(QStringLiteral("actToggleAxis"));
    connect(FActOptions, &QAction::triggered, this, [this] { ShowOptions(); });
    connect(FActSave, &QAction::triggered, this, [this] { SaveImage(); });
    // Start stops a running pass first, so it always computes the grid anew rather than only
    // repainting it.
    connect(FActStart, &QAction::triggered, this, [this] {
        StopCalc();
        StartCalc(false);
        UpdateActions();
    });
    // A stop by the user marks the batch settled, so the picture is not resumed later, unlike
    // stops made through StopCalc alone.
    connect(FActStop, &QAction::triggered, this, [this] {
        StopCalc();
        FBatch.Settled();
    });
    // Switching the crosshair on releases a frozen one. On or off, the old position is dropped
    // until the mouse moves again.
    connect(FActCross, &QAction::toggled, this, [this](bool On) {
        if (On)
            FFrozen = false;
        FCrossPos = QPoint(-1, -1);
        FPlot2D->update();
    });
    Main->addWidget(FToolBar);

    auto *Body = new QHBoxLayout;
    Body->setContentsMargins(2, 2, 2, 2);
    FPages = new QTabWidget(this);
    // 2D page: the plot with a ruler above and one at the left.
    auto *Page2D = new QWidget;
    auto *G = new QGridLayout(Page2D);
    G->setContentsMargins(0, 0, 0, 0);
    G->setSpacing(0);
    FRulerX = new TRulerWC(Page2D);
    FRulerX->setFixedHeight(28);
    FRulerY = new TRulerWC(Page2D);
    FRulerY->SetHorizontal(false);
    FRulerY->setFixedWidth(46);
    FPlot2D = new TIsoGraph2D(Page2D);
    FPlot2D->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The rulers reach beyond the picture, so that the labels at its edges fit.
    G->addWidget(FRulerX, 0, 0, 1, 3);
    G->addWidget(FRulerY, 1, 0, 3, 1);
    G->addWidget(FPlot2D, 2, 1);
    // Rows 1 and 3 and column 2 stay empty, kRulerMargin wide, around the plot in row 2, column 1.
    G->setRowMinimumHeight(1, kRulerMargin);
    G->setRowMinimumHeight(3, kRulerMargin);
    G->setColumnMinimumWidth(2, kRulerMargin);
    FPages->addTab(Page2D, Q("F(X) - Isoflächen 2D"));
    F3DPanel = new QWidget;
    auto *L3 = new QVBoxLayout(F3DPanel);
    L3->setContentsMargins(0, 0, 0, 0);
    FPages->addTab(F3DPanel, Q("F(X) - Isoflächen 3D"));
    // The pages give way before the right-hand panel: in the narrowest window their tabs scroll,
    // while the panel stays inside the window with its scroll bars.
    FPages->setMinimumWidth(1);
    Body->addWidget(FPages, 1);

    // The right-hand panel scrolls where the window is too low for it, rather than squeezing its
    // controls, and shows a scroll bar wherever it is cut.
    FRight = new QScrollArea(this);
    // The panel has a fixed width; only the plot pages grow with the window.
    FRight->setFixedWidth(190);
    FRight->setFrameShape(QFrame::NoFrame);
    FRight->setWidgetResizable(true);
    FRight->setFocusPolicy(Qt::NoFocus);
    auto *Right = new QWidget;
    auto *RL = new QVBoxLayout(Right);
    RL->setContentsMargins(2, 0, 0, 0);
    RL->setSpacing(4);
    auto *Farbe = new QGroupBox(Q("Farbe"), Right);
    auto *FL = new QHBoxLayout(Farbe);
    Dense(FL, 4);
    FTbAlpha = new QSlider(Qt::Horizontal, Farbe);
    FTbAlpha->setRange(1, 100);
    FTbAlpha->setAccessibleName(Q("Farbe"));
    FLblAlpha = new QLabel(Q("alpha="), Farbe);
    FL->addWidget(FTbAlpha);
    FL->addWidget(FLblAlpha);
    RL->addWidget(Farbe);
    FPanel2D = Build2DPanel();
    FPanel3D = Build3DPanel();
    RL->addWidget(FPanel2D);
    RL->addWidget(FPanel3D);
    RL->addStretch(1);
    FRight->setWidget(Right);
    Body->addWidget(FRight);
    Main->addLayout(Body, 1);

    auto *Bar = new QStatusBar(this);
    Bar->setSizeGripEnabled(false);
    FStatus = new TIsoStatusLabel(Bar);
    Bar->addWidget(FStatus, 1);
    Main->addWidget(Bar);

    connect(FTbAlpha, &QSlider::valueChanged, this, [this](int P) { AlphaChanged(P); });
    connect(FPages, &QTabWidget::currentChanged, this, [this](int P) { ShowPage(P); });
    FPlot2D->OnOverlay = [this](QPainter &P, QSize Size) { PaintOverlays(P, Size); };
    FPlot2D->OnMouseMove = [this](QMouseEvent *E) { PlotMouseMove(E); };
    FPlot2D->OnMousePress = [this](QMouseEvent *E) { PlotMousePress(E); };
    FPlot2D->OnMouseRelease = [this](QMouseEvent *E) { PlotMouseRelease(E); };
    FPlot2D->OnLeave = [this] {
        if (!FClosing)
            UpdateReadout(QPoint(-1, -1));
    };
    // With FSetting on, AlphaChanged only shows the label and leaves Alpha and the calculator
    // unchanged.
    FSetting = true;
    FTbAlpha->setValue(TrackBarPosition(FConfig.Alpha, 1, 100, 10, kAlphaMin, kAlphaMax));
    AlphaChanged(FTbAlpha->value());
    FSetting = false;
    resize(sizeHint());
}

QWidget *TIsoGrafForm::Build2DPanel()
{
    auto *W = new QWidget;
    auto *L = new QVBoxLayout(W);
    L->setContentsMargins(0, 0, 0, 0);
    auto *Fields = new QGridLayout;
    // x and y are placeholders; UpdateAxisLabels renames them after the axis variables, for
    // example x3=.
    const char *Names[3] = {"x=", "y=", "F(X)="};
    for (size_t k = 0; k < 3; ++k) {
        FReadoutLabel[k] = new QLabel(Q(Names[k]), W);
        FReadoutEdit[k] = new QLineEdit(W);
        FReadoutEdit[k]->setReadOnly(true);
        FReadoutEdit[k]->setAccessibleName(Q(Names[k]));
        FReadoutLabel[k]->setBuddy(FReadoutEdit[k]);
        Fields->addWidget(FReadoutLabel[k], int(k), 0);
        Fields->addWidget(FReadoutEdit[k], int(k), 1);
    }
    L->addLayout(Fields);
    FPalette = new QGroupBox(Q("Farbpalette"), W);
    auto *P = new QGridLayout(FPalette);
    P->setVerticalSpacing(1);
    // One swatch and one text per legend step; UpdateColourPanel colours widget k - 1 for legend
    // step k.
    for (int k = 0; k < kIsoLegendSteps; ++k) {
        auto *Sw = new QLabel(FPalette);
        Sw->setFixedSize(17, 17);
        Sw->setAutoFillBackground(true);
        Sw->setFrameShape(QFrame::Box);
        auto *T = new QLabel(Q("---"), FPalette);
        P->addWidget(Sw, k, 0);
        P->addWidget(T, k, 1);
        FPaletteSwatch[size_t(k)] = Sw;
        FPaletteText[size_t(k)] = T;
    }
    L->addWidget(FPalette);
    return W;
}

QWidget *TIsoGrafForm::Build3DPanel()
{
    auto *W = new QWidget;
    auto *L = new QVBoxLayout(W);
    L->setContentsMargins(0, 0, 0, 0);
    L->setSpacing(4);
    auto *Anzeige = new QGroupBox(Q("Anzeige"), W);
    auto *A = new QVBoxLayout(Anzeige);
    Dense(A, 0);
    // Every display box calls DisplaySwitchChanged, which passes all switches to the 3D plot at
    // once.
    auto Box = [&](const char *Text, bool On) {
        auto *C = new QCheckBox(Q(Text), Anzeige);
        C->setChecked(On);
        A->addWidget(C);
        connect(C, &QCheckBox::toggled, this, [this] { DisplaySwitchChanged(); });
        return C;
    };
    FCbWireframe = Box("Gitter", false);
    FCbFaces = Box("Flächen", true);
    FCbNormals = Box("Normalen", false);
    FCbPath = Box("Iterationsverlauf", true);
    FCbSmooth = Box("Interpolation", true);
    FCbBox = Box("Koordinatensystem", true);
    FCbAxes = Box("Koordinatenachsen", true);
    FCbPlane = Box("Schnittebene", false);
    FPlaneGroup = new QGroupBox(Anzeige);
    auto *PG = new QGridLayout(FPlaneGroup);
    PG->setContentsMargins(4, 4, 4, 4);
    PG->setSpacing(2);
    FTbPlane = new QSlider(Qt::Vertical, FPlaneGroup);
    FTbPlane->setRange(0, 100);
    FTbPlane->setInvertedAppearance(true); // position 0 at the top
    FTbPlane->setFixedHeight(72);
    FTbPlane->setAccessibleName(Q("Schnittebene"));
    FLblPlaneMax = new QLabel(FPlaneGroup);
    FLblPlaneMin = new QLabel(FPlaneGroup);
    FLblPlanePos = new QLabel(FPlaneGroup);
    FCbCutPeaks = new QCheckBox(Q("Spitzen kürzen"), FPlaneGroup);
    FPlaneGroup->setObjectName(QStringLiteral("gbPlane"));
    FTbPlane->setObjectName(QStringLiteral("tbPlane"));
    FLblPlaneMax->setObjectName(QStringLiteral("lblPlaneMax"));
    FLblPlaneMin->setObjectName(QStringLiteral("lblPlaneMin"));
    FLblPlanePos->setObjectName(QStringLiteral("lblPlanePos"));
    FCbCutPeaks->setObjectName(QStringLiteral("cbCutPeaks"));
    PG->addWidget(FTbPlane, 0, 0, 3, 1);
    PG->addWidget(FLblPlaneMax, 0, 1, Qt::AlignTop);
    PG->addWidget(FLblPlanePos, 1, 1);
    PG->addWidget(FLblPlaneMin, 2, 1, Qt::AlignBottom);
    PG->addWidget(FCbCutPeaks, 3, 0, 1, 2);
    // The plane controls stay disabled until Schnittebene is ticked; DisplaySwitchChanged keeps
    // them in step with the box.
    FPlaneGroup->setEnabled(false);
    A->addWidget(FPlaneGroup);
    // Where the panel scrolls, ticking "Schnittebene" brings its controls into view.
    connect(FCbPlane, &QCheckBox::toggled, this, [this](bool On) {
        // The scroll is queued for the event loop. It thus runs after DisplaySwitchChanged has
        // enabled the group and the layout has placed it.
        if (On)
            QTimer::singleShot(0, this, [this] { FRight->ensureWidgetVisible(FPlaneGroup, 0, 0); });
    });
    connect(FCbCutPeaks, &QCheckBox::toggled, this, [this] { DisplaySwitchChanged(); });
    connect(FTbPlane, &QSlider::valueChanged, this, [this](int P) { PlaneChanged(P); });
    L->addWidget(Anzeige);
    // Adds a group holding one horizontal track bar with range 1...100, and hands the bar back
    // through S.
    auto Track = [&](const char *Title, QSlider *&S) {
        auto *G = new QGroupBox(Q(Title), W);
        auto *GL = new QVBoxLayout(G);
        Dense(GL, 0);
        S = new QSlider(Qt::Horizontal, G);
        S->setRange(1, 100);
        S->setAccessibleName(Q(Title));
        GL->addWidget(S);
        L->addWidget(G);
    };
    Track("F(X)-Variation", FTbVariation);
    Track("3D-2D Variation", FTbCompression);
    connect(FTbVariation, &QSlider::valueChanged, this, [this](int P) { VariationChanged(P); });
    connect(FTbCompression, &QSlider::valueChanged, this, [this](int P) { CompressionChanged(P); });
    return W;
}

// The 3D plot with its OpenGL surface comes when its page is first shown: a window that only
// shows its 2D page holds no OpenGL context.
void TIsoGrafForm::Create3DPlot(QWidget *Panel)
{
    if (FPlot3D)
        return;
    // Without a GL-capable platform (offscreen) the 3D page stays empty.
    const QString Platform = QGuiApplication::platformName();
    if (Platform == QLatin1String("offscreen") || Platform == QLatin1String("minimal"))
        return;
    if (!TIsoGraph3D::GLAvailable())
        return;
    FPlot3D = new TIsoGraph3D;
    // The surface goes into the 3D page's panel and skips invalid grid values. Log scaling starts
    // with base 1, which VariationChanged later replaces.
    FPlot3D->Attach(Panel);
    FPlot3D->SetSkipInvalid(true);
    FPlot3D->SetSmooth(true);
    FPlot3D->ReadSettings(FPrefs);
    FPlot3D->SetLogScaling(true);
    FPlot3D->SetLogBase(1);
    // The plane stands where its track bar and label say.
    FPlot3D->SetPlaneHeight(100 - FTbPlane->value());
    // Stays inactive here; ShowPage activates it right after setting path and grid.
    FPlot3D->SetActive(false);
    UpdateAxisLabels();
    // Passes the current display switches, which were set before the plot existed.
    DisplaySwitchChanged();
}

// Converts the other windows' rectangles to TIsoPlace for IsoGraphicPlace, and its answer back to
// a QRect. The other values pass through unchanged.
QRect GraphicPlacement(int Index, QSize Frame, QSize Client, int Step, const QList<QRect> &Others)
{
    std::vector<TIsoPlace> Taken;
    Taken.reserve(size_t(Others.size()));
    for (const QRect &R : Others)
        Taken.push_back({R.x(), R.y(), R.width(), R.height()});
    const TIsoPlace P =
        IsoGraphicPlace(Index, Frame.width(), Frame.height(), Client.width(), Client.height(), Step, Taken);
    return {P.X, P.Y, P.W, P.H};
}

void TIsoGrafForm::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // The frame's signal is connected once, on the first show inside a sub-window.
    if (FSubWindowHooked)
        return;
    // In the window area the frame carries the activation; losing it stops the calculation,
    // getting it back computes a picture that was left unfinished.
    if (auto *Frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        FSubWindowHooked = true;
        // Only changes of the active state count. Losing it stops the pass; regaining it restarts
        // the pass only when FBatch says a resume is due.
        connect(Frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates Old, Qt::WindowStates New) {
            if ((Old & Qt::WindowActive) && !(New & Qt::WindowActive))
                Deactivated();
            else if (!(Old & Qt::WindowActive) && (New & Qt::WindowActive) && FBatch.ResumeDue())
                StartCalcIfIdle();
        });
    }
}

void TIsoGrafForm::Deactivated()
{
    if (FPlot3D)
        FPlot3D->StopSpin();
    StopCalc();
}

void TIsoGrafForm::closeEvent(QCloseEvent *Event)
{
    StopCalc();
    // The worker may still be inside F(X); the grid stays until it has ended.
    while (FCalc->IsRunning())
        QThread::msleep(20);
    // Set only after the worker has ended. The wait above sleeps in 20 ms steps without processing
    // events.
    FClosing = true;
    if (FPlot3D)
        FPlot3D->StopSpin();
    Event->accept();
}

int TIsoGrafForm::N() const
{
    // The dimension is clamped to 2...kIsoMaxVariables, so a one-variable project counts as 2.
    return std::clamp(FProject.Dimension(), 2, kIsoMaxVariables);
}

bool TIsoGrafForm::IsExternProject() const
{
    // Tested through bit value 8 of the project's state bits. The answer picks the SKN or VTW
    // resolution preferences in StartCalc.
    return (FProject.StateBits() & 8) != 0;
}

bool TIsoGrafForm::RunWindowOpen() const
{
    // While the main form reports an active run, clicks on the plot and 3D path building are
    // skipped.
    const TVortanMainForm *M = TVortanMainForm::Instance();
    return M && M->RunActive();
}

TIsoGraph3D *TIsoGrafForm::Plot3D() const
{
    return FPlot3D.data();
}

QString TIsoGrafForm::StatusText() const
{
    return FStatus->text();
}

void TIsoGrafForm::SetStatus(const QString &Text)
{
    FStatus->setText(Text);
}

int TIsoGrafForm::Page() const
{
    return FPages->currentIndex();
}

// ---------------------------------------------------------------- project's setters

void TIsoGrafForm::SetFxMethod(bool Compiled, TFxMethod Method, TFxFactory Factory)
{
    FCompiled = Compiled;
    FConfig.Objective = std::move(Method);
    FConfig.Evaluators = std::move(Factory);
    // The setters only collect change flags; Dispatch runs when FBatch.Add says they are to be
    // acted on now.
    if (FBatch.Add(cfFxMethod))
        Dispatch();
}

void TIsoGrafForm::SetStartVector(const double *X0)
{
    if (!X0)
        return;
    // IsoCopyChanged takes the first N() values into FX0 and reports whether any differed. An
    // unchanged vector adds no flag.
    const unsigned Flags = IsoCopyChanged(FX0.data(), X0, N()) ? cfStartVector : 0;
    if (FBatch.Add(Flags))
        Dispatch();
}

void TIsoGrafForm::SetOptVector(const double *XStar, bool Show)
{
    unsigned Flags = 0;
    if (XStar) {
        bool Changed[kIsoMaxVariables];
        const int n = N();
        // cfOptRole3 is added only when a changed component belongs to a variable with the
        // arOptimum role. Entries is indexed from 1, so component i is Entries[i + 1].
        // ConfigureCalc fixes such variables at X*, so the grid itself depends on them.
        if (IsoCopyChanged(FXStar.data(), XStar, n, Changed)) {
            Flags |= cfOptVector;
            for (int i = 0; i < n; ++i)
                if (Changed[i] && FConfig.Entries[size_t(i + 1)].Role == arOptimum)
                    Flags |= cfOptRole3;
        }
    }
    // A change of the show switch alone also counts, with cfShowOpt.
    if (Show != FShowOpt) {
        FShowOpt = Show;
        Flags |= cfShowOpt;
    }
    if (FBatch.Add(Flags))
        Dispatch();
}

void TIsoGrafForm::SetHistory(const TIterVerlauf *History)
{
    // A null History keeps the previous record but still marks the path stale and adds cfHistory.
    if (History)
        FHistory = History;
    FPathCacheValid = false;
    // The flag is recorded before the animation test, so it is collected even when the frame is
    // repainted here.
    const bool Now = FBatch.Add(cfHistory);
    // The last step of an own animation is drawn with the next animation frame.
    if (FBatch.Open() && FBatch.OwnAnimation() && FBatch.Animating())
        RepaintPlot();
    if (Now)
        Dispatch();
}

void TIsoGrafForm::SetBounds(const double *Lower, const double *Upper, bool DeriveRanges)
{
    unsigned Flags = 0;
    const int n = N();
    if (Lower && IsoCopyChanged(FLower.data(), Lower, n))
        Flags |= cfBounds;
    if (Upper && IsoCopyChanged(FUpper.data(), Upper, n))
        Flags |= cfBounds;
    // With DeriveRanges the plotted ranges follow the bounds just copied for the two axis
    // variables, which are 1-based. Differences up to 1e-16 count as equal, and a NaN on either
    // side always counts as a change.
    if (DeriveRanges) {
        const auto Take = [&Flags](double &Target, double V) {
            if (!(std::fabs(Target - V) <= 1e-16)) {
                Target = V;
                Flags |= cfRanges;
            }
        };
        if (FXVar >= 1 && FXVar <= n) {
            Take(FConfig.XMin, FLower[size_t(FXVar - 1)]);
            Take(FConfig.XMax, FUpper[size_t(FXVar - 1)]);
        }
        if (FYVar >= 1 && FYVar <= n) {
            Take(FConfig.YMin, FLower[size_t(FYVar - 1)]);
            Take(FConfig.YMax, FUpper[size_t(FYVar - 1)]);
        }
    }
    if (FBatch.Add(Flags))
        Dispatch();
}

void TIsoGrafForm::BatchBegin()
{
    // Opens the batch and stops any running pass; changes arriving now only collect in FBatch
    // until BatchEnd.
    FBatch.Begin();
    StopCalc();
}

void TIsoGrafForm::BatchEnd()
{
    // FBatch.End is told whether the first automatic start is still pending.
    if (FBatch.End(FAutoStart->isActive()))
        Dispatch();
}

void TIsoGrafForm::AnimationBegin()
{
    // Animations are drawn on the 2D page, so that page is brought to the front and any pass is
    // stopped.
    FPages->setCurrentIndex(0);
    StopCalc();
    if (FBatch.AnimationBegin())
        FPlot2D->update();
}

void TIsoGrafForm::AnimationEnd()
{
    if (FBatch.AnimationEnd())
        Dispatch();
}

void TIsoGrafForm::Dispatch()
{
    // Take hands over the collected flags, so each change is acted on once.
    const unsigned Flags = FBatch.Take();
    // Axis variables beyond a shrunk n move before anything is drawn.
    if (FXVar > FProject.Dimension() || FYVar > FProject.Dimension())
        if (FProject.Dimension() >= 2) {
            // Returns without acting on the taken flags; CheckAxesForN starts a new pass when it
            // can move the axes. With fewer than two variables, the flags are dispatched as usual.
            CheckAxesForN();
            return;
        }
    // IsoDispatch turns the flags, together with whether the objective is compiled, into the
    // actions below.
    const TIsoDispatch D = IsoDispatch(Flags, FCompiled);
    if (D.StartCalc) {
        // A picture under way was started before this change and would finish over the old
        // objective or range: it is computed anew.
        StopCalc();
        StartCalcIfIdle();
    } else if (D.Repaint2D) {
        ++FRepaints2D;
        FPlot2D->update();
        // A repaint resets the F(X)-variation bar to its minimum. VariationChanged runs only if
        // the value moves, and returns at once without a 3D plot.
        FTbVariation->setValue(FTbVariation->minimum());
    }
    if (D.Rebuild3DPath) {
        FPathCacheValid = false;
        Rebuild3DPath();
        Redraw3D();
    }
}

// ---------------------------------------------------------------- calculation

void TIsoGrafForm::ConfigureCalc()
{
    FCalc->SetXRange(FConfig.XMin, FConfig.XMax);
    FCalc->SetYRange(FConfig.YMin, FConfig.YMax);
    FCalc->SetColorParams(FConfig.ColourMode, FConfig.Alpha);
    const int n = N();
    // Roles are per variable, in Entries[1...n]. Any role other than axis or constant, the optimum
    // role among them, fixes the variable at its X* component.
    for (int i = 1; i <= n; ++i) {
        const TIsoAxisEntry &E = FConfig.Entries[size_t(i)];
        switch (E.Role) {
        case arXAxis: FCalc->SetXVariable(i); break;
        case arYAxis: FCalc->SetYVariable(i); break;
        case arConstant: FCalc->SetFixedValue(i, E.Value); break;
        default: FCalc->SetFixedValue(i, FXStar[size_t(i - 1)]); break;
        }
    }
    FCalc->SetObjective(FConfig.Objective);
    FCalc->SetEvaluatorFactory(FConfig.Evaluators);
}

void TIsoGrafForm::StartCalc(bool RedrawOnly)
{
    UpdateRulers();
    ClearReadout();
    // With RedrawOnly and a filled grid, only the 2D plot is repainted from the grid as it is.
    // Otherwise the 3D path is dropped and the grid recomputed.
    if (RedrawOnly && IsoArrayIsFilled(FGrid)) {
        FPlot2D->Update(FGrid);
        return;
    }
    FPathCacheValid = false;
    if (FPlot3D)
        FPlot3D->Path().Clear();
    ConfigureCalc();
    const bool Extern = IsExternProject();
    TSKNPreferences &P = FPrefs;
    // Start and final resolution levels come from separate keys for extern projects (SKN, defaults
    // 2 and 3) and own projects (VTW, defaults 3 and 4). The pass starts at the smaller of the
    // two, so a start level above the final one starts at the final level.
    const int Start = P.GetInteger("IsoCalc", Extern ? "StartResSKN" : "StartResVTW", Extern ? 2 : 3);
    const int Final = P.GetInteger("IsoCalc", Extern ? "AutoResSKN" : "AutoResVTW", Extern ? 3 : 4);
    // Without a compiled objective nothing starts, and the batch is not marked settled.
    if (FCompiled) {
        ++FCalcStarts;
        FBlockSize = TIsoGraphCalc::BlockSizeOf(std::min(Start, Final));
        FCalcTimer->Start(std::min(Start, Final), Final);
        FBatch.Settled();
    }
    UpdatePlaneLabels();
    UpdateActions();
}

// A stopped worker still inside F(X) does not count here: the new pass waits for it, and its
// late end cannot reach the new pass.
void TIsoGrafForm::StartCalcIfIdle()
{
    if (!FCalc->TimerEnabled()) {
        StartCalc(false);
        // When no pass could be started, the status line is cleared.
        if (!FCalc->TimerEnabled())
            SetStatus(QString());
    }
    UpdateActions();
}

// Every stop but the user's own leaves the picture waiting to be computed anew.
void TIsoGrafForm::StopCalc()
{
    // Stop reports whether a pass was running; only then is the picture marked as interrupted.
    if (FCalcTimer->Stop())
        FBatch.Interrupted();
}

bool TIsoGrafForm::CalcRunning() const
{
    return FCalc->IsRunning();
}

void TIsoGrafForm::CalcStarted()
{
    SetStatus(Q("Isoflächenberechnung gestartet."));
    UpdateActions();
}

void TIsoGrafForm::CalcProgress(int BlockSize, double Fraction)
{
    // Runs with the grid locked: only drawing here.
    FBlockSize = BlockSize;
    SetStatus(IsoProgressStatus(Fraction, BlockSize));
    Redraw();
}

void TIsoGrafForm::CalcFinished()
{
    // The final block size comes from the calculator's parameters and replaces the last one
    // reported by progress.
    FBlockSize = FCalc->Params().BlockSize;
    SetStatus(IsoFinishedStatus(FCalc->ElapsedSeconds()));
    Redraw();
    UpdateActions();
}

void TIsoGrafForm::CalcAborted()
{
    SetStatus(Q("Berechnung wurde abgebrochen."));
    UpdateActions();
}

void TIsoGrafForm::Redraw()
{
    // Page 1 is the 3D page; the other page redraws the 2D plot from the grid.
    if (Page() == 1) {
        Set3DGrid();
        Redraw3D();
    } else
        FPlot2D->Update(FGrid);
    UpdatePlaneLabels();
    UpdateColourPanel();
}

void TIsoGrafForm::UpdateActions()
{
    const bool Running = FCalc->TimerEnabled();
    FActOptions->setEnabled(true);
    FActSave->setEnabled(Page() == 0);
    FActStart->setEnabled(!Running);
    FActStop->setEnabled(Running);
    // FSetting keeps AlphaChanged and CompressionChanged from taking the value changes below as
    // moves by the user.
    FSetting = true;
    FTbAlpha->setValue(TrackBarPosition(FConfig.Alpha, 1, 100, 10, kAlphaMin, kAlphaMax));
    FLblAlpha->setText(Q("alpha=") + Q(IsoFixedText(FConfig.Alpha, 2, 5)));
    if (FPlot3D)
        FTbCompression->setValue(std::max(1, FPlot3D->ZCompression()));
    FSetting = false;
    FPanel3D->setVisible(Page() == 1);
    FPanel2D->setVisible(Page() == 0);
    FActCross->setVisible(Page() == 0);
    UpdateColourPanel();
}

void TIsoGrafForm::UpdatePlaneLabels()
{
    double Min, Max;
    bool Ok;
    {
        // The grid lock is held only while the filled state and the value range are read.
        std::lock_guard<std::recursive_mutex> Lock(FGrid->Lock);
        Ok = IsoArrayIsFilled(FGrid) && IsoArrayGetValueRange(FGrid, Min, Max);
    }
    // The locale's decimal point, as one Latin-1 character, is used in the labels.
    const char Point = QLocale().decimalPoint().at(0).toLatin1();
    if (Ok) {
        FLblPlaneMax->setText(Q(IsoPlaneLabel(Max, Point)));
        FLblPlaneMin->setText(Q(IsoPlaneLabel(Min, Point)));
        // The bar is inverted, so value 0 is the top and stands for Max. With Min 0, Max 10 and
        // value 25, the plane is at 0 + 10 * 75 / 100 = 7.5.
        FLblPlanePos->setText(Q(IsoPlaneLabel(Min + (Max - Min) * (100 - FTbPlane->value()) / 100.0, Point)));
    } else {
        FLblPlaneMax->clear();
        FLblPlaneMin->clear();
        FLblPlanePos->clear();
    }
    // The plane switch can be ticked only while a filled grid gives a value range.
    FCbPlane->setEnabled(Ok);
}

void TIsoGrafForm::UpdateColourPanel()
{
    double Min = 0, Max = 0;
    bool On;
    {
        std::lock_guard<std::recursive_mutex> Lock(FGrid->Lock);
        // The legend needs a compiled objective, a filled grid and a range wider than 1e-16.
        // Otherwise every swatch takes the button colour and every text shows ---.
        On = FCompiled && IsoArrayIsFilled(FGrid) && IsoArrayGetValueRange(FGrid, Min, Max) &&
             std::fabs(Max - Min) > 1e-16;
    }
    FPalette->setEnabled(On);
    const QColor Face = palette().color(QPalette::Button);
    for (int k = 1; k <= kIsoLegendSteps; ++k) {
        QLabel *Sw = FPaletteSwatch[size_t(k - 1)];
        QPalette P = Sw->palette();
        if (On) {
            const TIsoColor C = IsoLegendColor(k);
            P.setColor(QPalette::Window, QColor(IsoColorRed(C), IsoColorGreen(C), IsoColorBlue(C)));
        } else
            P.setColor(QPalette::Window, Face);
        Sw->setPalette(P);
        FPaletteText[size_t(k - 1)]->setText(On ? Q(IsoLegendText(Min, Max, FConfig.Alpha, k)) : Q("---"));
    }
}

void TIsoGrafForm::UpdateAxisLabels()
{
    FReadoutLabel[0]->setText(QStringLiteral("x%1=").arg(FXVar));
    FReadoutLabel[1]->setText(QStringLiteral("x%1=").arg(FYVar));
    if (FPlot3D) {
        FPlot3D->SetXLabel(QStringLiteral("x%1").arg(FXVar));
        FPlot3D->SetYLabel(QStringLiteral("x%1").arg(FYVar));
    }
}

void TIsoGrafForm::UpdateRulers()
{
    FRulerX->SetLeftValue(FConfig.XMin);
    FRulerX->SetRightValue(FConfig.XMax);
    FRulerY->SetLeftValue(FConfig.YMin);
    FRulerY->SetRightValue(FConfig.YMax);
    // The scales start and end with the picture's first and last pixel.
    FRulerX->SetLeftDist(FRulerY->width());
    FRulerX->SetRightDist(kRulerMargin + 1);
    FRulerY->SetLeftDist(kRulerMargin);
    FRulerY->SetRightDist(kRulerMargin + 1);
}

// ---------------------------------------------------------------- commands

void TIsoGrafForm::ShowOptions()
{
    // The picture waits while the dialog is open; what it left unfinished is computed once the
    // dialog has closed, whatever the answer.
    BatchBegin();
    // The guard runs BatchEnd on every way out, including the early return and the catch.
    const auto Resume = qScopeGuard([this] { BatchEnd(); });
    try {
        int Changes = 0;
        TIsoAxisConfig C = FConfig;
        // The dialog edits a copy, so Cancel or no change leaves FConfig as it was.
        if (!ShowIsoOptions(this, N(), C, FLower.data(), FUpper.data(), FPrefs, Changes) || Changes == 0)
            return;
        FConfig = C;
        const int X = IsoAxisVariable(FConfig, arXAxis, N()), Y = IsoAxisVariable(FConfig, arYAxis, N());
        // The axis variables change only when both an X role and a Y role are set.
        if (X && Y) {
            FXVar = X;
            FYVar = Y;
        }
        UpdateAxisLabels();
        // New axes or ranges need a new grid, and new axes also a new path. Other changes only
        // recolour, with Alpha read back as the calculator took it.
        if (Changes & (ocAxes | ocRanges)) {
            if (Changes & ocAxes)
                FPathCacheValid = false;
            StartCalc(false);
        } else {
            FCalc->SetColorParams(FConfig.ColourMode, FConfig.Alpha);
            FConfig.Alpha = FCalc->GetAlpha();
            Redraw();
            UpdateActions();
        }
    } catch (const std::exception &E) {
        ErrorMessage(QString::fromUtf8(E.what()));
    }
}

void TIsoGrafForm::SaveImage()
{
    try {
        // Saving needs a compiled objective and a filled grid.
        if (!FCompiled || !IsoArrayIsFilled(FGrid)) {
            ErrorMessage(Q("Das Speichern der Grafik ist nicht möglich, \r\nda die Isoflächenberechnung noch läuft."));
            return;
        }
        TSaveDlgParams P;
        P.Owner = this;
        P.Title = Q("Isoflächengrafik speichern");
        P.Filter = Q("Vortan-Grafiken (*.tsu)|*.tsu|Windows-Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg|Alle Dateien (*.*)|*.*");
        P.DefaultExt = QStringLiteral("tsu");
        // The folder of the last save is remembered under TsuUserDirectory.
        P.InitialDir = RememberedFolder(FPrefs, "TsuUserDirectory");
        ExecuteSaveDialog(P);
        if (!P.Executed || P.FileName.isEmpty())
            return;
        RememberFolderOf(FPrefs, "TsuUserDirectory", P.FileName);
        SaveImageAs(P.FileName, P.FilterIndex);
    } catch (const std::exception &) {
        ErrorMessage(Q("Das Speichern der Grafik hat nicht geklappt!"));
    }
}

bool TIsoGrafForm::SaveImageAs(const QString &FileName, int FilterIndex)
{
    if (!FCompiled || !IsoArrayIsFilled(FGrid)) {
        ErrorMessage(Q("Das Speichern der Grafik ist nicht möglich, \r\nda die Isoflächenberechnung noch läuft."));
        return false;
    }
    bool Saved = false;
    // Only the 2D page can be saved; from the 3D page Saved stays false and the failure is
    // reported.
    if (Page() == 0) {
        // IsoSaveTarget chooses the format from the filter index and the name. Names pass through
        // the local 8-bit file name encoding in both directions.
        const TIsoSaveTarget T = IsoSaveTarget(QFile::encodeName(FileName).toStdString(), FilterIndex);
        const QString Name = QFile::decodeName(QByteArray::fromStdString(T.FileName));
        switch (T.Kind) {
        case TIsoSaveKind::Tsu: {
            // A tsu file stores the grid together with the path built from X0, the history and,
            // when shown, X*.
            auto Path = std::make_unique<TIsoPath>();
            IsoBuildPath(*Path, FXVar, FYVar, N(), FX0.data(), FXStar.data(), FShowOpt, FHistory);
            Saved = IsoArraySaveToFile(FGrid, T.FileName, *Path);
            break;
        }
        case TIsoSaveKind::Bitmap: Saved = FPlot2D->SaveBitmap(Name); break;
        case TIsoSaveKind::Jpeg: Saved = FPlot2D->SaveJpeg(Name); break;
        }
    }
    if (!Saved)
        ErrorMessage(Q("Das Speichern der Grafik hat nicht geklappt!"));
    return Saved;
}

void TIsoGrafForm::CheckAxesForN()
{
    const int n = FProject.Dimension();
    // There is nothing to do while both axis variables still exist or n is below 2.
    if (n < 2 || (FXVar <= n && FYVar <= n))
        return;
    StopCalc();
    // IsoAxesFollowN moves the axes into range; only when it succeeds are the labels, path and
    // grid renewed.
    if (IsoAxesFollowN(FConfig, FXVar, FYVar, n, FLower.data(), FUpper.data())) {
        UpdateAxisLabels();
        FPathCacheValid = false;
        StartCalc(false);
    }
}

// ---------------------------------------------------------------- pages and 3D

void TIsoGrafForm::ShowPage(int P)
{
    if (FPages->currentIndex() != P) {
        FPages->setCurrentIndex(P); // comes back here through currentChanged
        return;
    }
    if (P == 0) {
        if (FPlot3D) {
            FPlot3D->StopSpin();
            FPlot3D->SetActive(false);
        }
        FPlot2D->Update(FGrid);
    } else {
        // The 3D plot is made on the first visit; without GL it stays null and the calls below
        // skip it.
        Create3DPlot(F3DPanel);
        Rebuild3DPath();
        Set3DGrid();
        if (FPlot3D)
            FPlot3D->SetActive(true);
    }
    UpdateActions();
    UpdatePlaneLabels();
}

void TIsoGrafForm::Set3DGrid()
{
    if (FPlot3D)
        FPlot3D->SetGrid(FGrid, FBlockSize);
}

void TIsoGrafForm::Redraw3D()
{
    if (FPlot3D)
        FPlot3D->Redraw();
}

void TIsoGrafForm::Rebuild3DPath()
{
    // Skipped without a 3D plot, during a run, away from the 3D page, or while the cached path is
    // still valid.
    if (!FPlot3D || RunWindowOpen() || Page() != 1 || FPathCacheValid)
        return;
    TIso3DVerlauf &Path = FPlot3D->Path();
    Path.Clear();
    auto Rec = std::make_unique<TIsoPath>();
    IsoBuildPath(*Rec, FXVar, FYVar, N(), FX0.data(), FXStar.data(), FShowOpt, FHistory);
    std::vector<TIsoPathPoint> Kept;
    // The grid stays locked for the rest of the method.
    std::lock_guard<std::recursive_mutex> Lock(FGrid->Lock);
    for (int k = 0; k < Rec->Count; ++k) {
        double V;
        uint16_t Flags;
        const TIsoPoint &Pt = Rec->Points[size_t(k)];
        // A path point is kept only where the grid has a value at it with both low flag bits set,
        // and it takes that value as its height.
        if (IsoArrayValueAt(FGrid, V, Flags, Pt.X, Pt.Y) && (Flags & 3) == 3)
            Kept.push_back({Pt.X, Pt.Y, V});
    }
    double V;
    uint16_t Flags;
    if (IsoArrayValueAt(FGrid, V, Flags, Rec->X0.X, Rec->X0.Y) && (Flags & 3) == 3)
        Path.SetStart(true, Rec->X0.X, Rec->X0.Y, V);
    // The end marker at X* takes the height of the last kept point. It is set only when some point
    // was kept and the record's Flags are 0.
    if (!Kept.empty() && Rec->Flags == 0)
        Path.SetEnd(true, Rec->XStar.X, Rec->XStar.Y, Kept.back().Z);
    Path.SetPoints(std::move(Kept));
    FPathCacheValid = true;
}

// ---------------------------------------------------------------- right panel

void TIsoGrafForm::AlphaChanged(int P)
{
    // Set from Alpha, the track bar shows it as it is; moved, it sets Alpha.
    if (!FSetting)
        FConfig.Alpha = TrackBarValue(P, 1, 100, 10, kAlphaMin, kAlphaMax);
    FLblAlpha->setText(Q("alpha=") + Q(IsoFixedText(FConfig.Alpha, 2, 5)));
    if (FSetting)
        return;
    FCalc->SetColorParams(FConfig.ColourMode, FConfig.Alpha);
    Redraw();
}

void TIsoGrafForm::VariationChanged(int P)
{
    if (!FPlot3D)
        return;
    // Positions 1...100 map to a log base between 1 and 100000. The base is made negative when the
    // project minimises or no project is there.
    double B = TrackBarValue(P, 1, 100, 100000, 1, 100000);
    if (const TVortanProject *Pr = FProject.Project(); !Pr || Pr->Data().Minimize)
        B = -B;
    FPlot3D->SetLogBase(float(B));
    FCalc->SetColorParams(FConfig.ColourMode, FConfig.Alpha);
    Set3DGrid();
    Redraw3D();
}

void TIsoGrafForm::CompressionChanged(int P)
{
    if (!FPlot3D || FSetting)
        return;
    FPlot3D->SetZCompression(P);
    Redraw3D();
}

void TIsoGrafForm::PlaneChanged(int P)
{
    // The bar is inverted, so the plane's height is 100 - P.
    if (FPlot3D)
        FPlot3D->SetPlaneHeight(100 - P);
    UpdatePlaneLabels();
    Redraw3D();
}

void TIsoGrafForm::DisplaySwitchChanged()
{
    // The plane controls follow the plane switch.
    FPlaneGroup->setEnabled(FCbPlane->isChecked());
    if (!FCbPlane->isChecked() && FCbCutPeaks->isChecked()) {
        FCbCutPeaks->setChecked(false); // comes back here
        return;
    }
    if (!FPlot3D)
        return;
    FPlot3D->SetWireframe(FCbWireframe->isChecked());
    FPlot3D->SetFaces(FCbFaces->isChecked());
    FPlot3D->SetNormals(FCbNormals->isChecked());
    FPlot3D->SetAxes(FCbAxes->isChecked());
    FPlot3D->SetBox(FCbBox->isChecked());
    FPlot3D->SetPath(FCbPath->isChecked());
    FPlot3D->SetSmooth(FCbSmooth->isChecked());
    FPlot3D->SetPlane(FCbPlane->isChecked());
    // Peaks are cut only while the plane is shown.
    FPlot3D->SetCutPeaks(FCbCutPeaks->isChecked() && FCbPlane->isChecked());
    // A shown path is marked stale and rebuilt from the current vectors and grid.
    if (FCbPath->isChecked()) {
        FPathCacheValid = false;
        Rebuild3DPath();
    }
    Redraw3D();
}

// ---------------------------------------------------------------- 2D page

void TIsoGrafForm::PaintOverlays(QPainter &P, QSize Size)
{
    P.save();
    QFont Font(QStringLiteral("Liberation Sans"), 12);
    Font.setBold(true);
    P.setFont(Font);
    P.setPen(Qt::black);
    P.setBrush(Qt::NoBrush);
    const QFontMetrics M(Font, P.device());
    const QString XText = QStringLiteral("x%1").arg(FXVar), YText = QStringLiteral("x%1").arg(FYVar);
    // The x-axis name sits at the top right and the y-axis name at the bottom left, each 2 pixels
    // from the edge.
    P.drawText(Size.width() - 2 - M.horizontalAdvance(XText), M.ascent(), XText);
    P.drawText(2, Size.height() - 2 - M.descent(), YText);
    P.restore();

    TWCGraphic WC;
    WCAttach(WC, &P, Size);
    // World coordinates of the plotted ranges: the overlays below are drawn in variable values,
    // not pixels.
    WCSetWindow(WC, FConfig.XMin, FConfig.YMin, FConfig.XMax, FConfig.YMax);
    const int n = N();
    // The path and the markers need both axis variables within n.
    const bool AxesOk = FXVar >= 1 && FXVar <= n && FYVar >= 1 && FYVar <= n;
    if (AxesOk) {
        const QPointF X0(FX0[size_t(FXVar - 1)], FX0[size_t(FYVar - 1)]);
        const QPointF XS(FXStar[size_t(FXVar - 1)], FXStar[size_t(FYVar - 1)]);
        // During an own animation the steps so far are drawn whatever the optimum switch says.
        const bool OwnSteps = FBatch.Animating() && FBatch.OwnAnimation();
        if (FShowOpt || OwnSteps) {
            std::vector<QPointF> Points;
            if (FHistory && FXVar <= FHistory->N && FYVar <= FHistory->N) {
                // History points are drawn only when both axis variables exist in the history, and
                // at most IterVerlaufMaxCount of them.
                const int Count = std::min(IterVerlaufCount(*FHistory), IterVerlaufMaxCount);
                Points.reserve(size_t(Count));
                for (int k = 0; k < Count; ++k)
                    Points.emplace_back(FHistory->Vectors[k][FXVar - 1], FHistory->Vectors[k][FYVar - 1]);
            }
            // From is the last history point, or X0 when there is no history. The end passed is X*
            // when the optimum is shown, and From itself otherwise.
            const QPointF From = Points.empty() ? X0 : Points.back();
            IsoDrawPath(WC, Points.data(), int(Points.size()), From, FShowOpt ? XS : From);
        }
        WCSetPen(WC, 1, Qt::black);
        WCSetFont(WC, QStringLiteral("Liberation Sans"), 9, Qt::black);
        WCSetTextAlign(WC, 3, 3);
        const auto Marker = [&WC](QPointF At, const QString &Label) {
            WCSetBrush(WC, Qt::white, true);
            WCMarker(WC, 3, At.x(), At.y());
            WCSetBrush(WC, Qt::yellow, true);
            WCTextBox(WC, Label, At.x(), At.y());
        };
        Marker(X0, QStringLiteral("X0"));
        // The X* marker is left out during any animation.
        if (FShowOpt && !FBatch.Animating())
            Marker(XS, QStringLiteral("X*"));
    }
    GrafSuchgebietRedrawBox(FSearchBox, WC);
    GrafSuchgebietRedrawLine(FVectorPair, WC);

    // The crosshair inverts what lies beneath it.
    if (FActCross->isChecked() && FCrossPos.x() >= 0) {
        P.save();
        // This raster operation makes the lines invert the pixels under them, whatever their
        // colour.
        P.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        P.setPen(QPen(Qt::black, 0));
        P.drawLine(0, FCrossPos.y(), Size.width() - 1, FCrossPos.y());
        P.drawLine(FCrossPos.x(), 0, FCrossPos.x(), Size.height() - 1);
        P.restore();
    }
}

void TIsoGrafForm::UpdateReadout(QPoint Pixel)
{
    if (FClosing)
        return;
    {
        std::lock_guard<std::recursive_mutex> Lock(FGrid->Lock);
        // The grid lock is held while the readout is taken at the pixel.
        FReadout = IsoReadoutAt(FGrid, FConfig.XMin, FConfig.XMax, FConfig.YMin, FConfig.YMax, FPlot2D->width(),
                                FPlot2D->height(), Pixel.x(), Pixel.y());
    }
    std::string X, Y, F;
    IsoReadoutTexts(FReadout, X, Y, F);
    FReadoutEdit[0]->setText(Q(X));
    FReadoutEdit[1]->setText(Q(Y));
    FReadoutEdit[2]->setText(Q(F));
}

void TIsoGrafForm::ClearReadout()
{
    FReadout = TIsoReadout();
    for (QLineEdit *E : FReadoutEdit)
        E->clear();
}

void TIsoGrafForm::PlotMouseMove(QMouseEvent *E)
{
    const QPoint At = E->position().toPoint();
    UpdateReadout(At);
    if (FActCross->isChecked() && !FFrozen) {
        FCrossPos = At;
        FPlot2D->update();
    }
}

void TIsoGrafForm::PlotMousePress(QMouseEvent *E)
{
    if (E->button() != Qt::LeftButton || RunWindowOpen())
        return;
    // A left press stops the pass so that the click can set a new start vector; the release
    // resumes it when due.
    StopCalc();
    UpdateReadout(E->position().toPoint());
    if (FActCross->isChecked()) {
        // With the crosshair on, each click freezes or releases it; a release puts it at the
        // click.
        FFrozen = !FFrozen;
        if (!FFrozen)
            FCrossPos = E->position().toPoint();
        FPlot2D->update();
    }
}

void TIsoGrafForm::PlotMouseRelease(QMouseEvent *E)
{
    try {
        // Nothing happens while the timer still runs a pass.
        if (E->button() != Qt::LeftButton || RunWindowOpen() || FCalc->TimerEnabled())
            return;
        UpdateReadout(E->position().toPoint());
        if (FReadout.Valid && !FActCross->isChecked()) {
            std::array<double, kIsoMaxVariables> V{};
            // The new start vector is built from the clicked point, the axis configuration and X*.
            IsoClickVector(FConfig, FXVar, FYVar, N(), FReadout.X, FReadout.Y, FXStar.data(), V.data());
            FProject.SetStartVector(V.data());
            FPlot2D->update();
        }
        // The press stopped the picture for the click; one that set no new start vector, or one
        // that changed nothing, leaves it to go on.
        if (FBatch.ResumeDue())
            StartCalcIfIdle();
    } catch (const std::exception &Ex) {
        ErrorMessage(QString::fromUtf8(Ex.what()));
    }
}

// Shows the figure between the axis components of A and B (Show 1) or removes it; the toggle
// only flips the state here, the next paint draws it.
void TIsoGrafForm::ShowOverlay(TGrafSuchgebiet &G, bool Show, const double *A, const double *B, bool Box)
{
    TWCGraphic None;
    const auto Toggle = [&] { Box ? GrafSuchgebietToggleBox(G, None) : GrafSuchgebietToggleLine(G, None); };
    if (Show) {
        // Missing vectors, or axis variables beyond n, leave the overlay as it is, and nothing is
        // repainted.
        if (!A || !B || FXVar > N() || FYVar > N())
            return;
        G.A = {A[FXVar - 1], A[FYVar - 1]};
        G.B = {B[FXVar - 1], B[FYVar - 1]};
        G.Valid = true;
        // The overlay is marked hidden before the toggle, so the toggle switches it to shown.
        G.Shown = false;
        Toggle();
    } else {
        if (G.Shown)
            Toggle();
        G.Valid = false;
    }
    RepaintPlot();
}

// While a run animates, new best values and boxes follow each other far faster than a screen
// can show them, and each repaint costs the whole window's flush: the plot is repainted with a
// frame timer, at most ten times a second.
void TIsoGrafForm::RepaintPlot()
{
    if (!FBatch.Animating())
        FPlot2D->update();
    else if (!FFrameTimer->isActive())
        FFrameTimer->start();
}

void TIsoGrafForm::ShowSearchBox(const TOptMessage &Message)
{
    const TOptSearchBox *B = SearchBoxOf(Message);
    ShowOverlay(FSearchBox, B->Show == 1, B->Lower, B->Upper, true);
}

void TIsoGrafForm::ShowVectorPair(const TOptMessage &Message)
{
    const TOptVectorPair *V = VectorPairOf(Message);
    // Second is passed as A and First as B.
    ShowOverlay(FVectorPair, V->Show == 1, V->Second, V->First, false);
}

// ---------------------------------------------------------------- help

int TIsoGrafForm::HelpContext() const
{
    // Page 1 (3D) gets the 3D help context; any other page, or a null FPages, gets the 2D one.
    return FPages && FPages->currentIndex() == 1 ? HelpContext3D : HelpContext2D;
}

bool TIsoGrafForm::event(QEvent *Event)
{
    if (HandleHelpKey(this, Event, HelpContext())) return true;
    return QWidget::event(Event);
}
