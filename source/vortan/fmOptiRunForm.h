#pragma once
// The run window "Optimierung": runs one strategy on one project from the event loop, serves
// the strategy's messages, and lets the user pause, continue and stop the run.
#include "vortan/engine/OptRun.h"
#include "vortan/engine/OptStrategy.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <array>
#include <memory>

namespace Ui {
class TOptiRunForm;
}
class QPushButton;
class TIsoGrafForm;
class TVortanProject;

// What a run asks of the project window it runs for: the project, the graphic window that shows
// the search, and the notices of the strategy's evaluations, best values and search boxes.
class IOptiRunProjekt
{
public:
    virtual ~IOptiRunProjekt() = default;
    virtual TVortanProject &RunProject() = 0;
    virtual TIsoGrafForm *RunGraphic() const = 0;
    virtual void EvalCounted() = 0;
    virtual void NewBestValue(const double *X, uint8_t Flags, const TFxResult &Result) = 0;
    virtual void BoxBegin(const TOptMessage &Message) = 0;
    virtual void BoxEnd(const TOptMessage &Message) = 0;
};

// The program's strategy parameters, one set for the program's lifetime.
TStrategyParams &ProgramStrategyParams();

// Where the run window opens: a stored position (Top, Left; negative = none) kept on the
// screen, else 4 pixels from the top right corner.
QPoint RunFormPosition(int Top, int Left, const QRect &Screen, QSize Window);

class TOptiRunForm : public QDialog
{
    Q_OBJECT
public:
    TOptiRunForm(IOptiRunProjekt &Project, QWidget *Parent = nullptr);
    ~TOptiRunForm() override;

    // Milliseconds between two rounds of events in the run's polls.
    static constexpr int PollEventInterval = 100;
    // Microseconds between two deliveries of the calls queued for the window in between.
    static constexpr qint64 QueuedCallInterval = 100;

    // The run window that exists now, or nullptr.
    static TOptiRunForm *Current();

    uint16_t ResultCode() const { return FResult; }
    // The text of the exception that ended the run with 200.
    const QString &ErrorText() const { return FError; }
    bool Running() const { return FState != TState::Idle; }
    bool Paused() const { return FState == TState::Paused; }
    // A stop at the next poll (also ends a pause).
    void RequestStop();
    // Processes pending events; holds the run while it is paused. True asks the strategy to stop.
    bool PollStop();

    // The callback's receivers (tests replace them).
    TRunCallbackAdaptor &Adaptor() { return FAdaptor; }
    QPushButton *ButtonStopp() const;
    QPushButton *ButtonPause() const;
    QPushButton *ButtonWeiter() const;

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void reject() override;
    void done(int R) override;

private:
    enum class TState { Idle, Running, Paused };
    uint16_t ExecuteStrategy();
    void StartRun();
    void StoppClicked();
    void PauseClicked();
    void WeiterClicked();
    void PauseTimer();
    void UpdateButtons();
    void SetState(TState S);
    TIsoGrafForm *Graphic() const;
    bool GraphicComputing() const;

    std::unique_ptr<Ui::TOptiRunForm> ui;
    IOptiRunProjekt &FProject;
    TRunCallbackAdaptor FAdaptor;
    int FStrategy = 1;
    uint16_t FMCBase = 5;
    int32_t FM0Zahl = 1000;
    bool FM0Modus = false;
    bool FJumbo = true;
    int FN = 0;
    std::array<double, OptMaxN> FStart{};
    uint16_t FResult = orNoRun;
    QString FError;
    TState FState = TState::Idle;
    bool FStopRequest = false, FPauseRequest = false, FContinueRequest = false;
    bool FFirstActivation = true;
    bool FFinished = false;
    QTimer FPauseTimer;
    QElapsedTimer FPollClock;
    QElapsedTimer FCallClock;
    // While paused: "&Weiter" follows the end of the grid calculation.
    QTimer FButtonTimer;
};
