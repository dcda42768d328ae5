#pragma once
// The objective graphic window "ZF-Grafik" of a project: F(X) over two of its variables as a 2D
// false-colour map and a 3D surface, computed in the background.
#include "vortan/engine/FxResult.h"
#include "vortan/engine/IterVerlauf.h"
#include "vortan/engine/OptStrategy.h"

#include <QWidget>

class TVortanProjectWindow;

class TIsoGrafForm : public QWidget
{
    Q_OBJECT
public:
    // Index: the number of graphic windows the project has already. Throws ENotEnoughIsoMem when
    // the grid finds no memory.
    TIsoGrafForm(TVortanProjectWindow &Project, int Index, QWidget *Parent = nullptr);
    ~TIsoGrafForm() override;

    // The per-project running number of the window ("ZF-Grafik " + number in the window list).
    int ProjectNumber() const { return FProjectNumber; }

    // Setters of the project; each collects change flags, dispatched at once outside a batch.
    void SetFxMethod(bool Compiled, TFxMethod Method);
    void SetStartVector(const double *X0);
    void SetOptVector(const double *XStar, bool Show);
    void SetHistory(const TIterVerlauf *History);
    void SetBounds(const double *Lower, const double *Upper, bool DeriveRanges);
    // Batch protocol: 1 begin, 2 end, 3 animation begin, 4 animation end.
    void UpdateBracket(int Kind);
    // The run's animation messages.
    void ShowSearchBox(const TOptMessage &Message);
    void ShowVectorPair(const TOptMessage &Message);

    // Starts the grid calculation when none runs.
    void StartCalcIfIdle();
    void StopCalc();
    // Also true for a stopped worker still inside F(X).
    bool CalcRunning() const;

private:
    [[maybe_unused]] TVortanProjectWindow &FProject;
    int FProjectNumber = 0;
};
