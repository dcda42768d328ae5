#pragma once
// The schematic window of a document: the linkage at the current position with everything the
// display settings ask for, stepping, the animation on the idle scheduler, printing, and beside it
// the transmission diagram whose position marker is coupled to the drawing both ways. It follows
// the document it shows: caption, binding and its close come from the document's notices.
#include "selkan/SchemaFilm.h"
#include "selkan/dokument/SknDokument.h"
#include "selkan/engine/ModellKonstanten.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QSplitter;
class QToolBar;
class TCustomXMLPreferences;
class TGrafikJob;
class TGraphBoxWC;
class TMovieToolBar;
class TPaintBoxWCGSTIndikator;
class TPaintBoxWCMouseAxis;
class TThreadMaster;
struct TGetriebeDaten;
struct TGrafikFarben;

class TSchemaForm : public QWidget, public IFilmFenster {
    Q_OBJECT
public:
    // Prefs: the settings store (display options, print label history); Farben: the program's
    // current graphics colours, read whenever the scheme is built.
    TSchemaForm(QWidget *Parent, TCustomXMLPreferences &Prefs, const TGrafikFarben &Farben,
                TThreadMaster *Master = nullptr);
    ~TSchemaForm() override;

    // Follows a document (nullptr lets go): the caption is its project text, the window is bound
    // to its record while its results are there (states Fehlerhaft and Analysiert), rebound when
    // the record is replaced, and closes when the document closes. The document must tell Schluss
    // before it goes (TSknDokument does); the window stops listening when it closes.
    void Folgen(TSknDokument *Dok);
    TSknDokument *Dokument() const { return FDokument; }
    // Binds the window to a document record (nullptr unbinds).
    void SetDocument(TGetriebeDaten *Doc);
    TGetriebeDaten *Document() const override { return FDoc; }
    // The document window's project text; the caption follows it.
    void SetProjektText(const QString &Text);
    const QString &ProjektText() const override { return FProjektText; }
    // Right edge of a frame with this client width and free height.
    void PlaceWindow(int ClientWidth, int FreeHeight);

    void RefreshView();
    void RedrawScheme();
    void BuildScheme();
    void StartAnimation(bool Backward);
    void StopAnimation(bool ClosePending) override;
    void StepPosition(bool Backward) override;
    // Goes to position k (1 … number of positions) as a step does.
    void SetPosition(int k);
    // The user's choice: the diagram is shown while the window is bound, also again after an
    // edit or a run has unbound it for a while.
    void SetDiagramIsVisible(bool V);
    void ShowDiagram();
    void ToggleAxisCross();
    // The printout after the print settings; false when cancelled or the window went away.
    bool Drucken();
    // Moves to the position nearest to x of the diagram, as the mouse over the diagram does.
    void DiagramMouseMove(double X, double Y);

    int Position() const override { return FGST; }
    int Positions() const override { return FN; }
    bool AllValid() const { return FAllValid; }
    bool Animating() const { return FAnimating; }
    bool Backward() const { return FBackward; }
    bool DiagramVisible() const override { return FDiagramVisible; }
    int AxisMode() const { return FAxisMode; }
    void SetAxisMode(int M) { FAxisMode = M; }
    // Opens the schematic settings and colours dialogs when they exist.
    std::function<bool(TSchemaForm &)> OnShowOptions, OnShowColors;

    TGraphBoxWC *SchemeBox() const override { return FScheme; }
    TGraphBoxWC *DiagramBox() const override { return FDiagram; }
    QWidget *FilmWidget() override { return this; }
    TPaintBoxWCGSTIndikator *Indikator() const { return FIndikator; }
    TPaintBoxWCMouseAxis *MouseAxis() const { return FMouseAxis; }
    TGrafikJob &Job() const { return *FJob; }
    QLabel *KeinGetriebeLabel() const { return FLabel1; }
    QLabel *Panel(int I) const { return FPanel[static_cast<size_t>(I)]; }
    QComboBox *DiagramFunctions() const { return FFunctions; }
    QComboBox *LineType() const { return FLineType; }
    QAction *Action(const char *Name) const;
    // The movie tool bar; hidden until "Filmleiste anzeigen" shows it.
    TMovieToolBar *MovieBar() const { return FMovieBar; }
    // Diagram data as loaded: x values, the three curves, the function code (+16 linear).
    const std::array<double, MaxStellungen> &DiagramX() const { return FX; }
    const std::array<double, MaxStellungen> &DiagramY(int Kurve) const { return FY[static_cast<size_t>(Kurve)]; }
    int FunctionCode() const { return FCode; }
    int NearestPosition(double X) const;

protected:
    void closeEvent(QCloseEvent *E) override;
    bool eventFilter(QObject *W, QEvent *E) override;

private:
    void UpdateCaption();
    void UpdateActions();
    void UpdateStatus();
    void FillDiagramFunctions();
    void LoadDiagramData();
    void BuildDiagram();
    void UpdateMarker();
    void GrafikJobEvent(int Code);
    void AddBauraumBox(class OTGraphCollection &C);
    void DokumentGemeldet(TDokAenderung A);
    void Binden();
    void DiagrammAnzeigen(bool V);

    TCustomXMLPreferences &FPrefs;
    const TGrafikFarben &FFarben;
    std::unique_ptr<TGrafikJob> FJob;
    TGetriebeDaten *FDoc = nullptr;
    TSknDokument *FDokument = nullptr;
    int FAbo = 0;
    QString FProjektText;
    int FN = 0, FGST = 1;
    bool FAllValid = false;
    bool FBackward = false, FLastBackward = false, FAnimating = false, FClosePending = false;
    int FAxisMode = 1;
    bool FShowMultiple = false;
    bool FDiagramVisible = false, FDiagramWanted = false, FAxisCross = false;
    bool FPrinting = false;
    // Diagram data.
    std::array<double, MaxStellungen> FX{};
    std::array<std::array<double, MaxStellungen>, 3> FY{};
    std::array<bool, 3> FShown{};
    int FXKind = 0, FCode = 0;
    bool FTransformed = false;

    QToolBar *FToolBar;
    TMovieToolBar *FMovieBar;
    QComboBox *FFunctions, *FLineType;
    QAction *FFunctionsAction, *FLineTypeAction;
    QSplitter *FSplitter;
    TGraphBoxWC *FScheme, *FDiagram;
    QWidget *FDiagramPanel;
    TPaintBoxWCMouseAxis *FMouseAxis;
    TPaintBoxWCGSTIndikator *FIndikator;
    QLabel *FLabel1;
    std::array<QLabel *, 3> FPanel{};
};
