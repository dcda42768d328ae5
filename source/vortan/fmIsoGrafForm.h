#pragma once
// The objective graphic window "ZF-Grafik" of a project: F(X) over two of its variables as a 2D
// false-colour map and a 3D surface, computed in the background.
#include "vortan/engine/FxResult.h"
#include "vortan/engine/IsoGrafState.h"
#include "vortan/engine/IterVerlauf.h"
#include "vortan/engine/OptStrategy.h"
#include "vortan/graphic/uGrafSuchgeb.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

class TVortanProjectWindow;
class TSKNPreferences;
class TIsoGraphCalc;
class TIsoGraphCalcTimer;
class TIsoGraph2D;
class TIsoGraph3D;
class TRulerWC;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolBar;

// Where a project's graphic window with Index (its graphic windows before it) stands in a window
// area of size Client (IsoGraphicPlace): the first fills the top left, a later one of size Frame
// cascades from there by Step pixels and stays inside the area; neither takes a place where it
// would hide the title bar of one of the windows Others (in stacking order, the lowest first).
QRect GraphicPlacement(int Index, QSize Frame, QSize Client, int Step, const QList<QRect> &Others = {});

class TIsoGrafForm : public QWidget
{
    Q_OBJECT
public:
    // Throws ENotEnoughIsoMem when the grid finds no memory. Prefs: the program's settings
    // (refresh rate, resolutions, folders). The project places the window (GraphicPlacement).
    TIsoGrafForm(TVortanProjectWindow &Project, TSKNPreferences &Prefs, QWidget *Parent = nullptr);
    ~TIsoGrafForm() override;

    // The per-project running number of the window ("ZF-Grafik " + number in the window list).
    int ProjectNumber() const { return FProjectNumber; }

    // Setters of the project; each collects change flags, dispatched at once outside a batch.
    // Factory: evaluators of their own for the grid workers (one per CPU); without one the grid
    // evaluates Method on one worker.
    void SetFxMethod(bool Compiled, TFxMethod Method, TFxFactory Factory = {});
    void SetStartVector(const double *X0);
    void SetOptVector(const double *XStar, bool Show);
    void SetHistory(const TIterVerlauf *History);
    void SetBounds(const double *Lower, const double *Upper, bool DeriveRanges);
    // The setters' updates between BatchBegin and the matching BatchEnd are dispatched once, after
    // the outermost end; a run's animation steps are drawn between AnimationBegin and
    // AnimationEnd (TIsoBatch).
    void BatchBegin();
    void BatchEnd();
    void AnimationBegin();
    void AnimationEnd();
    // The run's animation messages.
    void ShowSearchBox(const TOptMessage &Message);
    void ShowVectorPair(const TOptMessage &Message);

    // Starts the grid calculation when none runs.
    void StartCalcIfIdle();
    // Stops a running calculation; its picture is computed anew with the next dispatch or the
    // window's next activation (the toolbar's stop is the user's and leaves it stopped).
    void StopCalc();
    // Also true for a stopped worker still inside F(X).
    bool CalcRunning() const;

    // The commands of the tool bar.
    void ShowOptions();
    void SaveImage();
    // Saves as the dialog would have with this file and filter (1 tsu, 2 bmp, 3 jpg, 4 all);
    // false after a message.
    bool SaveImageAs(const QString &FileName, int FilterIndex);
    // Moves axis variables beyond the project's n (after it shrank) and restarts.
    void CheckAxesForN();
    // 0 the 2D page, 1 the 3D page.
    void ShowPage(int Page);
    int Page() const;

    // State, for the project window and tests.
    TIsoArray *Grid() const { return FGrid; }
    TIsoGraphCalc &Calc() const { return *FCalc; }
    const TIsoAxisConfig &AxisConfig() const { return FConfig; }
    int XVariable() const { return FXVar; }
    int YVariable() const { return FYVar; }
    bool Compiled() const { return FCompiled; }
    bool OptShown() const { return FShowOpt; }
    const TIsoBatch &Batch() const { return FBatch; }
    const TIsoReadout &Readout() const { return FReadout; }
    const TGrafSuchgebiet &SearchBox() const { return FSearchBox; }
    const TGrafSuchgebiet &VectorPair() const { return FVectorPair; }
    const double *X0() const { return FX0.data(); }
    const double *XStar() const { return FXStar.data(); }
    QString StatusText() const;
    TIsoGraph2D *Plot2D() const { return FPlot2D; }
    TIsoGraph3D *Plot3D() const;
    QAction *ActionOptions() const { return FActOptions; }
    QAction *ActionSave() const { return FActSave; }
    QAction *ActionStart() const { return FActStart; }
    QAction *ActionStop() const { return FActStop; }
    QAction *ActionCrosshair() const { return FActCross; }
    QLabel *ReadoutLabel(int K) const { return FReadoutLabel[size_t(K)]; }
    QLineEdit *ReadoutEdit(int K) const { return FReadoutEdit[size_t(K)]; } // 0 x, 1 y, 2 F(X)
    QLabel *PaletteLabel(int K) const { return FPaletteText[size_t(K - 1)]; }
    QSlider *AlphaTrackBar() const { return FTbAlpha; }
    QLabel *AlphaLabel() const { return FLblAlpha; }
    bool CrosshairFrozen() const { return FFrozen; }
    QPoint CrosshairPos() const { return FCrossPos; }
    // Counts the starts of a calculation (tests: which changes restart, which only repaint).
    int CalcStarts() const { return FCalcStarts; }
    int Repaints2D() const { return FRepaints2D; }

    static constexpr int HelpContext2D = 522400;
    static constexpr int HelpContext3D = 522300;
    // The help topic of the page shown.
    int HelpContext() const;

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    // The size a window frame gives a new graphic window (the layout's own would squeeze the plot).
    QSize sizeHint() const override { return {760, 520}; }

private:
    void BuildWindow();
    QWidget *Build2DPanel();
    QWidget *Build3DPanel();
    void Create3DPlot(QWidget *Panel);
    void Dispatch();
    void StartCalc(bool RedrawOnly);
    void ConfigureCalc();
    void UpdateActions();
    void UpdatePlaneLabels();
    void UpdateColourPanel();
    void UpdateAxisLabels();
    void UpdateRulers();
    void ClearReadout();
    void SetStatus(const QString &Text);
    void Deactivated();
    void Redraw();
    void Redraw3D();
    void Set3DGrid();
    void Rebuild3DPath();
    bool RunWindowOpen() const;
    int N() const;
    bool IsExternProject() const;

    // Calculation events.
    void CalcStarted();
    void CalcProgress(int BlockSize, double Fraction);
    void CalcFinished();
    void CalcAborted();

    // 2D page.
    void PaintOverlays(QPainter &P, QSize Size);
    void PlotMouseMove(QMouseEvent *E);
    void PlotMousePress(QMouseEvent *E);
    void PlotMouseRelease(QMouseEvent *E);
    void UpdateReadout(QPoint Pixel);
    void ShowOverlay(TGrafSuchgebiet &G, bool Show, const double *A, const double *B, bool Box);
    void RepaintPlot();

    // Right panel.
    void AlphaChanged(int P);
    void VariationChanged(int P);
    void CompressionChanged(int P);
    void PlaneChanged(int P);
    void DisplaySwitchChanged();

    TVortanProjectWindow &FProject;
    TSKNPreferences &FPrefs;
    int FProjectNumber = 0;
    TIsoArray *FGrid = nullptr;
    std::unique_ptr<TIsoGraphCalc> FCalc;
    std::unique_ptr<TIsoGraphCalcTimer> FCalcTimer;
    TIsoAxisConfig FConfig;
    std::array<double, kIsoMaxVariables> FX0{}, FXStar{}, FLower{}, FUpper{};
    int FXVar = 1, FYVar = 2;
    const TIterVerlauf *FHistory = nullptr;
    bool FCompiled = false;
    bool FShowOpt = false;
    TIsoBatch FBatch;
    TGrafSuchgebiet FSearchBox, FVectorPair;
    TIsoReadout FReadout;
    QPoint FCrossPos{-1, -1};
    bool FFrozen = false;
    bool FClosing = false;
    bool FPathCacheValid = false;
    int FBlockSize = 27;
    int FCalcStarts = 0, FRepaints2D = 0;
    bool FSubWindowHooked = false;
    bool FSetting = false;

    QToolBar *FToolBar = nullptr;
    QAction *FActOptions = nullptr, *FActSave = nullptr, *FActStart = nullptr, *FActStop = nullptr,
            *FActCross = nullptr;
    QTabWidget *FPages = nullptr;
    TIsoGraph2D *FPlot2D = nullptr;
    QPointer<TIsoGraph3D> FPlot3D;
    QWidget *F3DPanel = nullptr;
    TRulerWC *FRulerX = nullptr, *FRulerY = nullptr;
    QLabel *FStatus = nullptr;
    QScrollArea *FRight = nullptr;
    QSlider *FTbAlpha = nullptr;
    QLabel *FLblAlpha = nullptr;
    QWidget *FPanel2D = nullptr, *FPanel3D = nullptr;
    std::array<QLabel *, 3> FReadoutLabel{};
    std::array<QLineEdit *, 3> FReadoutEdit{};
    QGroupBox *FPalette = nullptr;
    std::array<QLabel *, 11> FPaletteSwatch{}, FPaletteText{};
    QCheckBox *FCbWireframe = nullptr, *FCbFaces = nullptr, *FCbNormals = nullptr, *FCbPath = nullptr,
              *FCbSmooth = nullptr, *FCbBox = nullptr, *FCbAxes = nullptr, *FCbPlane = nullptr,
              *FCbCutPeaks = nullptr;
    QGroupBox *FPlaneGroup = nullptr;
    QSlider *FTbPlane = nullptr, *FTbVariation = nullptr, *FTbCompression = nullptr;
    QLabel *FLblPlaneMax = nullptr, *FLblPlaneMin = nullptr, *FLblPlanePos = nullptr;
    QTimer *FAutoStart = nullptr;
    QTimer *FFrameTimer = nullptr; // the plot's repaint during an animation
};
