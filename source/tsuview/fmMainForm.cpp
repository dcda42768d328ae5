/*
 * Main window of the graphic viewer. It reads a grid file into FGrid and FPath, renders the grid
 * into FMemBmp on each open, and paints that buffer stretched onto PaintBox1, with the iteration
 * path on top while it is shown. An event filter on the paint box and both rulers handles
 * painting, the value readout under the mouse, and realigning the rulers when any of them is
 * resized or moved. A non-empty FFileName marks a loaded graphic; the legend, path toggle and
 * export commands check it first through NoGraphic. ViewerReadoutAt and ViewerExportTarget keep
 * the pixel-to-value and file-name rules apart from the widgets.
 */
#include "tsuview/fmMainForm.h"
#include "tsuview/ViewerRuler.h"

#include "shared/FlEditCo.h"
#include "shared/SafeFile.h"
#include "shared/SknPreferences.h"
#include "shared/ui/SknFileDialogs.h"
#include "shared/ui/Tools1Ui.h"
#include "ui_fmMainForm.h"
#include "vortan/graphic/IsoColorForm.h"
#include "vortan/graphic/IsoGraph2D.h"
#include "vortan/graphic/IsoLegend.h"
#include "vortan/graphic/WCGraphic.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// A file of exactly this size is never read (it was the size of an old, incompatible layout).
constexpr qint64 kRefusedFileSize = 563637;

QColor ToQColor(TIsoColor C)
{
    // The alpha channel stays opaque; only the three colour parts are taken from the packed
    // colour.
    return QColor(IsoColorRed(C), IsoColorGreen(C), IsoColorBlue(C));
}

bool Finite(const TIsoPoint &P)
{
    // Rejects NaN and infinity in either coordinate.
    return std::isfinite(P.X) && std::isfinite(P.Y);
}

// Own glyphs of the four buttons, drawn at 20 x 20.
QIcon Glyph(int Art)
{
    // Transparent ARGB, so the button's background shows around the drawing.
    QImage Bild(20, 20, QImage::Format_ARGB32_Premultiplied);
    Bild.fill(Qt::transparent);
    QPainter P(&Bild);
    P.setRenderHint(QPainter::Antialiasing);
    switch (Art) {
    case 0: { // open: a folder
        P.setPen(QPen(QColor(120, 90, 20), 1.2));
        P.setBrush(QColor(240, 200, 80));
        P.drawPolygon(QPolygonF{QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7), QPointF(18, 16), QPointF(2, 16)});
        break;
    }
    case 1: { // colours: the legend's steps
        for (int k = 1; k <= 5; ++k) {
            // Five bands from the odd legend indices 1, 3, 5, 7, 9, stacked upward. Band 1 spans y
            // 14.8 to 18 and band 5 spans 2 to 5.2, which fills the frame drawn below from 2 to
            // 18.
            const TIsoColor C = IsoLegendColor(2 * k - 1);
            P.fillRect(QRectF(3, 18 - 3.2 * k, 14, 3.2), ToQColor(C));
        }
        P.setPen(Qt::black);
        P.setBrush(Qt::NoBrush);
        P.drawRect(QRectF(3, 2, 14, 16));
        break;
    }
    default: { // path on / off
        P.setPen(QPen(Qt::black, 1.5));
        P.drawPolyline(QPolygonF{QPointF(3, 16), QPointF(7, 9), QPointF(12, 11), QPointF(16, 4)});
        P.setBrush(Qt::white);
        P.drawEllipse(QPointF(3, 16), 2, 2);
        P.setBrush(QColor(255, 230, 0));
        P.drawEllipse(QPointF(16, 4), 2, 2);
        // Art 3 adds a red diagonal stroke over the path of Art 2 and is used for the hide button.
        if (Art == 3) {
            P.setPen(QPen(QColor(200, 0, 0), 2));
            P.drawLine(QPointF(2, 2), QPointF(18, 18));
        }
        break;
    }
    }
    // The painter must end before the image is turned into a pixmap.
    P.end();
    return QIcon(QPixmap::fromImage(Bild));
}

} // namespace

// Maps pixel PX, PY of a W x H box to the nearest grid point and its value. Example: XMin 0, XMax
// 10, W 243, PX 121 gives X 5; 5 * 242 / 10 = 121, so I = 122, and the shown X is 10 / 242 * 121 =
// 5.
TViewerReadout ViewerReadoutAt(TIsoArray *Grid, double XMin, double XMax, double YMin, double YMax, int W,
                               int H, int PX, int PY)
{
    TViewerReadout R;
    // Needs at least two pixels each way, because positions are divided by W - 1 and H - 1. A null
    // grid or a point outside the box returns the invalid default.
    if (!Grid || W < 2 || H < 2 || PX < 0 || PY < 0 || PX >= W || PY >= H)
        return R;
    const double XSpan = XMax - XMin, YSpan = YMax - YMin;
    if (!std::isfinite(XSpan) || !std::isfinite(YSpan) || XSpan == 0 || YSpan == 0)
        return R;
    const double X = XMin + XSpan * PX / (W - 1);
    // Pixel rows count downward while Y grows upward, so row 0 maps to YMax and row H - 1 maps to
    // YMin.
    const double Y = YMin + YSpan * (H - 1 - PY) / (H - 1);
    // (X - XMin) * 242 / XSpan runs from 0 to 242, so the 1-based index runs from 1 to 243 before
    // the clamp. The clamp catches rounding past either end.
    const int I = std::clamp(static_cast<int>(std::nearbyint((X - XMin) * 242 / XSpan)) + 1, 1, kIsoGridSize);
    const int J = std::clamp(static_cast<int>(std::nearbyint((Y - YMin) * 242 / YSpan)) + 1, 1, kIsoGridSize);
    // The readout shows the grid point's own coordinate, not the mouse position. It is clamped
    // into the range, with min/max so reversed ranges work too. Results within 1e-9 of zero show
    // as 0 instead of a tiny residue.
    auto Grid_ = [](double Min, double Max, int K) {
        double V = Min + (Max - Min) / 242 * (K - 1);
        V = std::clamp(V, std::min(Min, Max), std::max(Min, Max));
        return std::fabs(V) < 1e-9 ? 0.0 : V;
    };
    R.Valid = true;
    R.X = Grid_(XMin, XMax, I);
    R.Y = Grid_(YMin, YMax, J);
    TIsoCell C;
    // A value counts as defined only when both lowest flag bits are set and it is finite.
    // Otherwise FDefined stays false. Magnitudes below 1e-24 are shown as 0.
    if (IsoArrayGetCell(Grid, I, J, &C) && (C.Flags & 3) == 3 && std::isfinite(C.Value)) {
        R.F = std::fabs(C.Value) < 1e-24 ? 0.0 : C.Value;
        R.FDefined = true;
    }
    return R;
}

// A known extension wins over the chosen filter, case-insensitively: "Bild.JPG" stays JPG under
// the bitmap filter. Otherwise filter 2 appends ".jpg" and any other index appends ".bmp", so
// "Bild.png" under filter 1 becomes "Bild.png.bmp".
TExportTarget ViewerExportTarget(const QString &FileName, int FilterIndex)
{
    const QString Ext = QFileInfo(FileName).suffix().toLower();
    if (Ext == QLatin1String("bmp"))
        return {FileName, "BMP"};
    if (Ext == QLatin1String("jpg") || Ext == QLatin1String("jpeg"))
        return {FileName, "JPG"};
    if (FilterIndex == 2)
        return {FileName + QStringLiteral(".jpg"), "JPG"};
    return {FileName + QStringLiteral(".bmp"), "BMP"};
}

TMainForm::TMainForm(TSKNPreferences &Prefs, QWidget *Parent)
    : QMainWindow(Parent), FPrefs(Prefs), FUi(std::make_unique<Ui::TMainForm>()), FPath(std::make_unique<TIsoPath>())
{
    // FGrid is a plain pointer to the grid held by FGridHolder, and every grid call goes through
    // it.
    FGrid = FGridHolder.Grid;
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("VORTAN-Grafik-Viewer"));
    FUi->RulerWC2->SetHorizontal(false);
    FUi->SpeedButtonLaden->setIcon(Glyph(0));
    FUi->SpeedButtonFarben->setIcon(Glyph(1));
    FUi->SpeedButtonEinblenden->setIcon(Glyph(2));
    FUi->SpeedButtonAusblenden->setIcon(Glyph(3));
    // The form handles these widgets' events through its own eventFilter rather than through
    // subclasses.
    FUi->PaintBox1->installEventFilter(this);
    FUi->RulerWC1->installEventFilter(this);
    FUi->RulerWC2->installEventFilter(this);
    // Painting always covers every pixel, with either the buffer or the button colour, so Qt need
    // not erase first.
    FUi->PaintBox1->setAttribute(Qt::WA_OpaquePaintEvent);

    connect(FUi->SpeedButtonLaden, &QToolButton::clicked, this, &TMainForm::OpenDialog);
    connect(FUi->Oeffnen1, &QAction::triggered, this, &TMainForm::OpenDialog);
    connect(FUi->SpeedButtonFarben, &QToolButton::clicked, this, &TMainForm::ShowLegend);
    connect(FUi->Pallette1, &QAction::triggered, this, &TMainForm::ShowLegend);
    connect(FUi->SpeedButtonEinblenden, &QToolButton::clicked, this, &TMainForm::ShowPath);
    connect(FUi->SpeedButtonAusblenden, &QToolButton::clicked, this, &TMainForm::HidePath);
    connect(FUi->Iterationsverlaufanzeigen1, &QAction::triggered, this, &TMainForm::TogglePathItem);
    connect(FUi->GrafikExportieren1, &QAction::triggered, this, &TMainForm::ExportDialog);
    connect(FUi->Beenden1, &QAction::triggered, this, &QWidget::close);

    // Client 490 x 376 as designed; the minimum size of 640 x 480 wins.
    resize(490, 376);
    UpdateRulers();
    UpdatePathButtons();
    ClearReadout();
}

TMainForm::~TMainForm() = default;

QString TMainForm::OpenMessage()
{
    return QStringLiteral("Die Datei konnte nicht geöffnet werden.\r\nBitte erstellen Sie diese VORTAN-Grafik neu.");
}

QString TMainForm::NoGraphicMessage()
{
    return QStringLiteral("Es wurde noch keine Grafik geladen!");
}

QWidget *TMainForm::PaintBox() const
{
    return FUi->PaintBox1;
}

QLabel *TMainForm::Label(const char *Name) const
{
    return findChild<QLabel *>(QLatin1String(Name));
}

QToolButton *TMainForm::Button(const char *Name) const
{
    return findChild<QToolButton *>(QLatin1String(Name));
}

QAction *TMainForm::Action(const char *Name) const
{
    return findChild<QAction *>(QLatin1String(Name));
}

void TMainForm::OpenCommandLineFile(const QStringList &Args)
{
    // Only the first argument is opened. It counts as not coming from the dialog, so the export
    // and path menu items keep their designer state.
    if (!Args.isEmpty())
        OpenGraphicFile(Args.constFirst(), false);
}

bool TMainForm::ReadFile(const QString &FullName)
{
    const QFileInfo Info(FullName);
    // A missing name, a folder, or a file of the refused size fails before the reader is called.
    if (!Info.exists() || Info.isDir() || Info.size() == kRefusedFileSize)
        return false;
    // The name reaches the reader in the local file-name encoding. The reader fills FGrid and
    // FPath; on failure the caller resets both.
    if (!ReadIsoGraphicFile(FGrid, QFile::encodeName(FullName).toStdString(), *FPath))
        return false;
    // What the plots would compute with must be numbers: exponent, path markers and points.
    bool Ok = std::isfinite(IsoArrayGetAlpha(FGrid)) && IsoArrayGetAlpha(FGrid) > 0;
    // Flags -1 means no path was read, so the path is checked only when one exists. Count is
    // clamped to the capacity the same way DrawIterationPath clamps it.
    if (Ok && FPath->Flags != -1) {
        Ok = Finite(FPath->X0) && Finite(FPath->XStar);
        const int N = std::clamp<int>(FPath->Count, 0, kIsoPathCapacity);
        for (int k = 0; Ok && k < N; ++k)
            Ok = Finite(FPath->Points[size_t(k)]);
    }
    return Ok;
}

bool TMainForm::OpenGraphicFile(const QString &Name, bool FromDialog)
{
    bool Ok = false;
    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The previous file's state is dropped first, so a failed open leaves no graphic: the
        // empty FFileName then makes NoGraphic true.
        FFileName.clear();
        FPath->Flags = -1;
        FPath->Count = 0;
        FHasOptimum = false;
        FHasPath = false;
        // The name keeps its case: file systems here tell "a.tsu" from "A.TSU".
        const QString Full = Name.isEmpty() ? QString() : QFileInfo(Name).absoluteFilePath();
        Ok = !Full.isEmpty() && ReadFile(Full);
        if (Ok) {
            if (FPath->Flags != -1) {
                FHasPath = true;
                // An optimum exists when bit 0 of Flags is clear. Only then are the line to X* and
                // the X* marker drawn.
                FHasOptimum = (FPath->Flags & 1) == 0;
            }
            IsoArrayGetXRange(FGrid, FXMin, FXMax);
            IsoArrayGetYRange(FGrid, FYMin, FYMax);
            FAlpha = IsoArrayGetAlpha(FGrid);
            FFileName = Full;
        } else {
            // Whatever failed, the state is cleared; the rulers keep the previous ranges.
            std::lock_guard<std::recursive_mutex> Lock(FGrid->Lock);
            // The grid's recursive mutex is held for both reset calls, so other code taking the
            // same lock never sees a half-reset grid.
            IsoArrayInit(FGrid);
            IsoArrayClear(FGrid);
            FPath->Flags = -1;
            FPath->Count = 0;
        }
    } catch (const std::exception &) {
        // An exception during loading counts as a failed open. The code below still runs, so the
        // display is updated and the wait cursor is restored.
        Ok = false;
    }
    // Rendered after a failure too, so the buffer shows the cleared grid instead of the previous
    // picture.
    RenderGrid();
    QGuiApplication::restoreOverrideCursor();
    UpdateRulers();
    FUi->Label4->setText(FFileName);
    FPathShown = false;
    UpdatePathButtons();
    // The menu items follow the result only for dialog opens.
    if (FromDialog) {
        FUi->GrafikExportieren1->setEnabled(Ok);
        FUi->Iterationsverlaufanzeigen1->setEnabled(Ok && FHasPath);
    }
    // Every open hides the path, so the check mark is reset in step with FPathShown.
    FUi->Iterationsverlaufanzeigen1->setChecked(false);
    FUi->PaintBox1->update();
    if (!Ok)
        ErrorMessage(OpenMessage());
    return Ok;
}

void TMainForm::RenderGrid()
{
    // An open buffer is reused. If it cannot be allocated, Open has already shown its message and
    // nothing is rendered; PaintTo then falls back to the button colour.
    if (!FMemBmp.IsOpen() && !FMemBmp.Open())
        return;
    IsoGraph2DRender(FGrid, FMemBmp.Image());
}

void TMainForm::UpdateRulers()
{
    FUi->RulerWC1->SetLeftValue(FXMin);
    FUi->RulerWC1->SetRightValue(FXMax);
    FUi->RulerWC2->SetLeftValue(FYMin);
    FUi->RulerWC2->SetRightValue(FYMax);
}

void TMainForm::AlignRulers()
{
    // Taken when the picture itself has been laid out: the window's own resize comes before
    // its layout has moved the picture.
    const QRect Box = FUi->PaintBox1->geometry();
    const QRect R1 = FUi->RulerWC1->geometry(), R2 = FUi->RulerWC2->geometry();
    // Example: a ruler at x 10, width 300, beside a box at x 30, width 243, gives First 20 and
    // Last 262, so Left is 20 and Right is 38.
    const TViewerRulerDists X = ViewerRulerDists(R1.x(), R1.width(), Box.x(), Box.width());
    const TViewerRulerDists Y = ViewerRulerDists(R2.y(), R2.height(), Box.y(), Box.height());
    FUi->RulerWC1->SetLeftDist(X.Left);
    FUi->RulerWC1->SetRightDist(X.Right);
    FUi->RulerWC2->SetLeftDist(Y.Left);
    FUi->RulerWC2->SetRightDist(Y.Right);
}

void TMainForm::UpdatePathButtons()
{
    // While a path exists exactly one of the two buttons is enabled; without a path neither is.
    FUi->SpeedButtonEinblenden->setEnabled(FHasPath && !FPathShown);
    FUi->SpeedButtonAusblenden->setEnabled(FHasPath && FPathShown);
}

void TMainForm::PaintTo(QPainter &P, QSize Size)
{
    // A closed buffer, or an empty size, is replaced by the button colour; the path is drawn over
    // either.
    if (!FMemBmp.StretchTo(P, Size))
        P.fillRect(QRect(QPoint(0, 0), Size), palette().color(QPalette::Button));
    if (FPathShown)
        DrawIterationPath(P, Size);
}

void TMainForm::DrawIterationPath(QPainter &P, QSize Size)
{
    if (!FHasPath)
        return;
    TWCGraphic WC;
    WCAttach(WC, &P, Size);
    // The world window is the grid's x and y ranges over the whole paint size, so the path lines
    // up with the stretched picture.
    WCSetWindow(WC, FXMin, FYMin, FXMax, FYMax);
    const TIsoPath &Pf = *FPath;
    const int N = std::clamp<int>(Pf.Count, 0, kIsoPathCapacity);
    if (FHasOptimum) {
        WCSetPen(WC, 1, Qt::black);
        // With no recorded points, the path is one line from X0 to X*. Otherwise the points are
        // joined in order and the last one to X*; here N is at least 1, so Points[N - 1] exists.
        if (N == 0) {
            WCLine(WC, Pf.X0.X, Pf.X0.Y, Pf.XStar.X, Pf.XStar.Y);
        } else {
            for (int k = 1; k < N; ++k)
                WCLine(WC, Pf.Points[size_t(k - 1)].X, Pf.Points[size_t(k - 1)].Y, Pf.Points[size_t(k)].X,
                       Pf.Points[size_t(k)].Y);
            WCLine(WC, Pf.Points[size_t(N - 1)].X, Pf.Points[size_t(N - 1)].Y, Pf.XStar.X, Pf.XStar.Y);
        }
    }
    WCSetPen(WC, 1, Qt::black);
    WCSetFont(WC, QStringLiteral("Liberation Sans"), 9, Qt::black);
    WCSetTextAlign(WC, 3, 3);
    // Each mark is a white marker of size 3, then a yellow text box at the same point. X0 is
    // always marked, X* only when there is an optimum.
    auto Marke = [&](const TIsoPoint &Q, const QString &Text) {
        WCSetBrush(WC, Qt::white, true);
        WCMarker(WC, 3, Q.X, Q.Y);
        WCSetBrush(WC, Qt::yellow, true);
        WCTextBox(WC, Text, Q.X, Q.Y);
    };
    Marke(Pf.X0, QStringLiteral("X0"));
    if (FHasOptimum)
        Marke(Pf.XStar, QStringLiteral("X*"));
}

bool TMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Ruler events are used only to realign and are always passed on; paint-box events are handled
    // below.
    if (Watched != FUi->PaintBox1) {
        // The layout may size a ruler after the picture.
        if ((Watched == FUi->RulerWC1 || Watched == FUi->RulerWC2) &&
            (Event->type() == QEvent::Resize || Event->type() == QEvent::Move))
            AlignRulers();
        return QMainWindow::eventFilter(Watched, Event);
    }
    try {
        switch (Event->type()) {
        case QEvent::Paint: {
            // Returning true consumes the paint event so the paint box draws nothing of its own.
            // While minimized, nothing is drawn.
            if (isMinimized())
                return true;
            QPainter P(FUi->PaintBox1);
            PaintTo(P, FUi->PaintBox1->size());
            return true;
        }
        case QEvent::MouseMove: {
            // The position is in paint-box coordinates, which is what ViewerReadoutAt expects.
            const QPoint Pos = static_cast<QMouseEvent *>(Event)->position().toPoint();
            ShowValueAt(Pos.x(), Pos.y());
            break;
        }
        case QEvent::Leave:
            ClearReadout();
            break;
        case QEvent::Resize:
        case QEvent::Move:
            AlignRulers();
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
        // A failure while handling an event only clears the readout; the event still reaches the
        // base filter.
        ClearReadout();
    }
    return QMainWindow::eventFilter(Watched, Event);
}

void TMainForm::ShowValueAt(int PX, int PY)
{
    const QSize S = FUi->PaintBox1->size();
    // Uses the paint box's current size, so the mapping follows every resize.
    const TViewerReadout R = ViewerReadoutAt(FGrid, FXMin, FXMax, FYMin, FYMax, S.width(), S.height(), PX, PY);
    if (!R.Valid) {
        ClearReadout();
        return;
    }
    // X and Y show 3 digits and the value shows 6.
    FUi->LabelXVal->setText(QString::fromStdString(FltToStr(R.X, 3)));
    FUi->LabelYVal->setText(QString::fromStdString(FltToStr(R.Y, 3)));
    FUi->LabelZVal->setText(R.FDefined ? QString::fromStdString(FltToStr(R.F, 6))
                                       : QStringLiteral("[undefiniert]"));
}

void TMainForm::ClearReadout()
{
    FUi->LabelXVal->clear();
    FUi->LabelYVal->clear();
    FUi->LabelZVal->clear();
}

bool TMainForm::NoGraphic()
{
    // Returns true, after showing the message, when no file is loaded; callers then return at
    // once.
    if (!FFileName.isEmpty())
        return false;
    ErrorMessage(NoGraphicMessage());
    return true;
}

void TMainForm::OpenDialog()
{
    try {
        TOpenDlgParams P;
        P.Owner = this;
        // The dialog starts in the remembered TSU user folder.
        P.InitialDir = RememberedFolder(FPrefs, "TsuUserDirectory");
        P.Filter = QStringLiteral("VORTAN-Grafiken (*.tsu)|*.tsu|Alle Dateien (*.*)|*.*");
        P.DefaultExt = QStringLiteral("tsu");
        P.Title = QStringLiteral("VORTAN-Grafik laden");
        ExecuteOpenDialog(P);
        if (!P.Executed)
            return;
        // Kept in memory only: the viewer writes no settings file.
        RememberFolderOf(FPrefs, "TsuUserDirectory", P.FileName);
        OpenGraphicFile(P.FileName, true);
    } catch (const std::exception &) {
        // Any exception from the dialog or from opening shows the open message.
        ErrorMessage(OpenMessage());
    }
}

void TMainForm::ShowLegend()
{
    if (NoGraphic())
        return;
    double Min = 0, Max = 0;
    // The legend opens only when the grid yields a value range that IsoLegendRangeUsable accepts;
    // otherwise nothing happens and no message is shown.
    if (!IsoArrayGetValueRange(FGrid, Min, Max) || !IsoLegendRangeUsable(Min, Max))
        return;
    TIsoColorForm Form(this, Min, Max, FAlpha);
    Form.exec();
}

void TMainForm::ShowPath()
{
    SetPathShown(true);
}

void TMainForm::HidePath()
{
    SetPathShown(false);
}

void TMainForm::SetPathShown(bool Show)
{
    // Does nothing without a path or when the path is already in the requested state.
    if (!FHasPath || FPathShown == Show)
        return;
    QToolButton *Von = Show ? FUi->SpeedButtonEinblenden : FUi->SpeedButtonAusblenden;
    QToolButton *Partner = Show ? FUi->SpeedButtonAusblenden : FUi->SpeedButtonEinblenden;
    // The clicked button becomes disabled below, which would drop its focus, so the focus moves to
    // the partner that is now enabled.
    const bool HadFocus = Von->hasFocus();
    FPathShown = Show;
    UpdatePathButtons();
    FUi->PaintBox1->update();
    if (HadFocus)
        Partner->setFocus();
}

void TMainForm::TogglePathItem()
{
    // The action has already toggled its check, so it is undone when no graphic is loaded.
    if (NoGraphic()) {
        FUi->Iterationsverlaufanzeigen1->setChecked(false);
        return;
    }
    FPathShown = FUi->Iterationsverlaufanzeigen1->isChecked();
    FUi->PaintBox1->update();
}

bool TMainForm::ExportPicture(const QString &FileName, int FilterIndex)
{
    const TExportTarget Ziel = ViewerExportTarget(FileName, FilterIndex);
    // The export is always 256 x 256. The 243 x 243 buffer is scaled without smoothing; with no
    // buffer, a plain image in the button colour is saved.
    QImage Bild(256, 256, QImage::Format_RGB32);
    if (FMemBmp.IsOpen())
        Bild = FMemBmp.Image().scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    else
        Bild.fill(palette().color(QPalette::Button));
    QByteArray Daten;
    QBuffer Puffer(&Daten);
    Puffer.open(QIODevice::WriteOnly);
    // The image is encoded in memory first, so the file is written in one atomic save. A failed
    // encoding and a failed save give the same message.
    if (!Bild.save(&Puffer, Ziel.Format) ||
        !SaveFileAtomic(QFile::encodeName(Ziel.FileName).toStdString(), std::string_view(Daten.constData(), size_t(Daten.size())))) {
        ErrorMessage(QStringLiteral("Das Speichern der Grafik hat nicht geklappt!"));
        return false;
    }
    return true;
}

void TMainForm::ExportDialog()
{
    if (NoGraphic())
        return;
    try {
        TSaveDlgParams P;
        P.Owner = this;
        P.Filter = QStringLiteral("Windows-Bitmap (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg");
        P.Title = QStringLiteral("Grafik exportieren");
        // The dialog starts in the folder of the loaded file.
        P.InitialDir = QFileInfo(FFileName).absolutePath();
        ExecuteSaveDialog(P);
        if (P.FileOk)
            ExportPicture(P.FileName, P.FilterIndex);
    } catch (const std::exception &) {
        ErrorMessage(QStringLiteral("Das Speichern der Grafik hat nicht geklappt!"));
    }
}
