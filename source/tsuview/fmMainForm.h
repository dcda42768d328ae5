#pragma once
// The viewer window: a graphics file as a false-colour picture with rulers, readout,
// iteration path, colour legend and picture export.
#include "tsuview/MemBmpDev.h"
#include "vortan/engine/IsoGraphicFile.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class TMainForm;
}
class QLabel;
class QToolButton;
class TSKNPreferences;
class QAction;

// The readout under the mouse: grid point and value, or not valid outside the picture.
struct TViewerReadout {
    bool Valid = false;
    double X = 0, Y = 0, F = 0;
    bool FDefined = false;
};

// Readout for pixel (PX, PY) of a box W x H showing the grid's ranges.
TViewerReadout ViewerReadoutAt(TIsoArray *Grid, double XMin, double XMax, double YMin, double YMax, int W,
                               int H, int PX, int PY);

// Target of an export: a typed .bmp, .jpg or .jpeg decides the format, otherwise the chosen
// filter's extension (1 bitmap, 2 JPEG) is added. Format is "BMP" or "JPG".
struct TExportTarget {
    QString FileName;
    const char *Format = "BMP";
};
TExportTarget ViewerExportTarget(const QString &FileName, int FilterIndex);

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    // Prefs: the settings the viewer started with (it remembers its folder there, in memory).
    explicit TMainForm(TSKNPreferences &Prefs, QWidget *Parent = nullptr);
    ~TMainForm() override;

    static QString OpenMessage();
    static QString NoGraphicMessage();

    // Opens the first argument, if any; leaves the menu items as they are.
    void OpenCommandLineFile(const QStringList &Args);
    // FromDialog: the menu items follow the result.
    bool OpenGraphicFile(const QString &Name, bool FromDialog = false);
    // Draws the picture (and the path when shown) as the paint box would, at Size.
    void PaintTo(QPainter &P, QSize Size);
    // 256 x 256 picture without the path, saved safely; false after a message.
    bool ExportPicture(const QString &FileName, int FilterIndex);
    void ShowValueAt(int PX, int PY);
    void ClearReadout();

    TIsoArray *Grid() const { return FGrid; }
    const TIsoPath &Path() const { return *FPath; }
    QString FileName() const { return FFileName; }
    bool HasPath() const { return FHasPath; }
    bool HasOptimum() const { return FHasOptimum; }
    bool PathShown() const { return FPathShown; }
    double XMin() const { return FXMin; }
    double XMax() const { return FXMax; }
    double YMin() const { return FYMin; }
    double YMax() const { return FYMax; }
    TMemBmpDev &MemBmp() { return FMemBmp; }
    QWidget *PaintBox() const;
    QLabel *Label(const char *Name) const;
    QToolButton *Button(const char *Name) const;
    QAction *Action(const char *Name) const;

public slots:
    void OpenDialog();
    void ExportDialog();
    void ShowLegend();
    void ShowPath();
    void HidePath();
    void TogglePathItem();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool ReadFile(const QString &FullName);
    void RenderGrid();
    void UpdateRulers();
    // The rulers' scales over the picture's pixels.
    void AlignRulers();
    void DrawIterationPath(QPainter &P, QSize Size);
    void UpdatePathButtons();
    // The path buttons: the pressed one is disabled and passes its focus to its partner.
    void SetPathShown(bool Show);
    bool NoGraphic();

    TSKNPreferences &FPrefs;
    std::unique_ptr<Ui::TMainForm> FUi;
    TIsoArrayHolder FGridHolder;
    TIsoArray *FGrid = nullptr;
    std::unique_ptr<TIsoPath> FPath;
    TMemBmpDev FMemBmp;
    QString FFileName;
    double FXMin = -1, FXMax = 1, FYMin = -1, FYMax = 1;
    double FAlpha = 0.2;
    bool FHasOptimum = false, FHasPath = false, FPathShown = false;
};
