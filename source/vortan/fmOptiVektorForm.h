#pragma once
// A vector view: the start vector X0 (kind 1) or the best vector X* (kind 2) of a project, with
// F there, the parts of the penalised objective, the auxiliary and restriction values and, for an
// extern project, the minimum transmission angle.
#include "vortan/engine/VortanProject.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Ui {
class TOptiVektorForm;
}
class QMenu;
class TOptiVektorForm;

// What a vector view needs from its project window.
class TOptiVektorHost {
public:
    virtual ~TOptiVektorHost() = default;
    virtual TVortanProject &Project() = 0;
    // The file name without folder, or the project's default name.
    virtual QString ProjectCaption() const = 0;
    // "Ändern" of the X0 view: the project's start-vector dialog.
    virtual void EditStartVector() = 0;
    // After the bounds of a variable were written into the record.
    virtual void PassBounds(uint8_t DisplaySwitch) = 0;
    virtual void ShowLastGraphicWindow() = 0;
    virtual bool RunWindowExists() const = 0;
    // The main window's client size less its top reserve, for the placement.
    virtual QSize MainClientSize() const = 0;
    virtual int ClientTopReserve() const = 0;
    // The view closes: the project forgets it (once).
    virtual void VectorViewClosed(TOptiVektorForm *View) = 0;
};

// Pending-change bits.
inline constexpr int ovVector = 1;
inline constexpr int ovBounds = 2;
inline constexpr int ovValues = 4;

// Overview value text: 5 digits, "!" when the value lies outside or within 1e-5 of a bound.
std::string OptiVektorValueText(double Value, double Lower, double Upper);
// The lines of the details page.
std::vector<std::string> OptiVektorDetailLines(const TVortanData &Data, bool Extern, const TProjectValues &Values);
// The µ_min value is red when the required angle is greater or within 0.001.
bool MueMinIsRed(double Soll, double Ist);
// Placement of a view of Kind in the main window's client area.
QRect OptiVektorPlacement(int Kind, QSize Client, int TopReserve);

class TOptiVektorForm : public QWidget {
    Q_OBJECT
public:
    TOptiVektorForm(TOptiVektorHost &Host, int Kind, QWidget *Parent = nullptr);
    ~TOptiVektorForm() override;

    int Kind() const { return FKind; }
    QString Title() const;

    // Update calls from the project window.
    void StartVectorEvaluated(const double *X, const TFxResult &R);
    void NewBestVector(const double *X, const TFxResult &R, bool Reevaluate);
    void BoundsChanged(const double *Lower, const double *Upper);
    void FunctionValuesChanged();
    // The updates between BatchBegin and the matching BatchEnd show once, after the outermost end.
    void BatchBegin();
    void BatchEnd();
    void ShowFirstTab();
    // Rebuilds the whole view now.
    void RefreshAll();

    void Arrange();
    void EditBounds(int Row); // 1-based variable

    // For tests and the frame.
    int RebuildCount() const { return FRebuilds; }
    QString RowText(int Row, int Col) const;
    QString FText() const;
    QString MueText() const;
    bool MueRed() const { return FMueRed; }
    QStringList DetailTexts() const;
    QTimer &UpdateTimer() { return FTimer; }

protected:
    void closeEvent(QCloseEvent *E) override;
    void mousePressEvent(QMouseEvent *E) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    // Stores the result and takes X when it moved (pending bit 1).
    void TakeVector(const double *X, const TFxResult &R);
    void Refresh(int Bits);
    void RebuildVariables();
    void ShowFLabels();
    void ShowDetails();
    void CopyValues();
    void Place(const QRect &R);
    QWidget *Frame();
    void StartUpdateTimer();
    void Activate();

    std::unique_ptr<Ui::TOptiVektorForm> ui;
    TOptiVektorHost &FHost;
    int FKind;
    std::array<double, VortanMaxN> FX{}, FLower{}, FUpper{};
    TFxResult FResult{};
    bool FResultDefined = false;
    TProjectValues FValues{};
    int FBatch = 0;
    int FPending = 0;
    int FRebuilds = 0;
    bool FMueRed = false;
    bool FClosed = false;
    QTimer FTimer;
    QMenu *FPopup = nullptr;
};
