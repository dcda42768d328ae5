#pragma once
// The benchmark dialog: F(X) calls per second of a project's objective. Pending events are
// processed every few milliseconds, not per call, so the figure measures F(X), not the event loop.
#include "vortan/engine/FxResult.h"
#include "vortan/engine/VortanData.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TPerfTestForm;
}

class TPerfTestForm : public QDialog {
    Q_OBJECT
public:
    TPerfTestForm(QWidget *Owner, int N, const double *Lower, const double *Upper, const double *X0, TFxMethod FX);
    ~TPerfTestForm() override;

    bool Running() const { return FRunning; }
    // The measuring time (10 s); tests shorten it.
    void SetDurationMs(int Ms) { FDurationMs = Ms; }
    void Start();
    void Stop() { FStop = true; }
    long long Calls() const { return FCalls; }

protected:
    void changeEvent(QEvent *E) override;
    void closeEvent(QCloseEvent *E) override;
    void reject() override;

private:
    void SetRunning(bool Running);
    std::unique_ptr<Ui::TPerfTestForm> ui;
    int FN;
    const double *FLower, *FUpper, *FX0;
    TFxMethod FFX;
    bool FRunning = false;
    bool FStop = false;
    int FDurationMs = 10000;
    long long FCalls = 0;
};

void ShowPerfTestForm(QWidget *Owner, const TVortanData &Data, TFxMethod FX);
