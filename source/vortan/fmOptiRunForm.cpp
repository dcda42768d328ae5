#include "vortan/fmOptiRunForm.h"

#include "ui_fmOptiRunForm.h"

#include "vortan/fmIsoGrafForm.h"
#include "vortan/engine/VortanProject.h"
#include "vortan/fmVortanMainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <exception>

namespace {
TOptiRunForm *GRunForm = nullptr;
}

TStrategyParams &ProgramStrategyParams()
{
    // The frame's set, which "Strategieeinstellungen..." edits; a run without a frame (tests,
    // benchmark) uses one of its own.
    if (TVortanMainForm *Main = TVortanMainForm::Instance()) return Main->StrategyParams;
    static TStrategyParams Params;
    return Params;
}

QPoint RunFormPosition(int Top, int Left, const QRect &Screen, QSize Window)
{
    const int MaxTop = Screen.height() - Window.height();
    const int MaxLeft = Screen.width() - Window.width();
    const int Y = Top < 0 ? 4 : std::max(0, std::min(Top - Screen.y(), MaxTop));
    const int X = Left < 0 ? MaxLeft - 4 : std::max(0, std::min(Left - Screen.x(), MaxLeft));
    return {Screen.x() + X, Screen.y() + Y};
}

TOptiRunForm::TOptiRunForm(IOptiRunProjekt &Project, QWidget *Parent)
    : QDialog(Parent), ui(std::make_unique<Ui::TOptiRunForm>()), FProject(Project), FAdaptor(Project.RunProject())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    GRunForm = this;
    if (const TVortanMainForm *M = TVortanMainForm::Instance()) {
        FStrategy = M->Settings.Strategie;
        FMCBase = M->Settings.Basis;
        FM0Zahl = M->Settings.M0Zahl;
        FM0Modus = M->Settings.M0Modus;
        FJumbo = M->Settings.JumboQuader;
    }
    const TVortanData &D = Project.RunProject().Data();
    FN = std::clamp(int(D.N), 0, int(OptMaxN));
    std::copy(D.XStar.begin(), D.XStar.begin() + FN, FStart.begin());

    FAdaptor.EvalCounted = [this] { FProject.EvalCounted(); };
    FAdaptor.NewBest = [this](const double *X, uint8_t Flags, const TFxResult &R) { FProject.NewBestValue(X, Flags, R); };
    FAdaptor.PollStop = [this] { return PollStop(); };
    FAdaptor.SearchBox = [this](const TOptMessage &M) { FProject.BoxBegin(M); };
    FAdaptor.VectorPair = [this](const TOptMessage &M) { FProject.BoxEnd(M); };

    FPauseTimer.setInterval(500);
    FPauseTimer.setSingleShot(false);
    connect(&FPauseTimer, &QTimer::timeout, this, &TOptiRunForm::PauseTimer);
    FPauseTimer.start();
    FButtonTimer.setInterval(100);
    connect(&FButtonTimer, &QTimer::timeout, this, &TOptiRunForm::UpdateButtons);
    connect(ui->btnStopp, &QPushButton::clicked, this, &TOptiRunForm::StoppClicked);
    connect(ui->btnPause, &QPushButton::clicked, this, &TOptiRunForm::PauseClicked);
    connect(ui->btnWeiter, &QPushButton::clicked, this, &TOptiRunForm::WeiterClicked);

    adjustSize();
    const QScreen *S = QGuiApplication::primaryScreen();
    const QRect Area = S ? S->availableGeometry() : QRect(0, 0, 1024, 768);
    move(RunFormPosition(RunFormTop, RunFormLeft, Area, frameGeometry().size()));
    SetState(TState::Idle);
}

TOptiRunForm::~TOptiRunForm()
{
    if (GRunForm == this) GRunForm = nullptr;
}

TOptiRunForm *TOptiRunForm::Current() { return GRunForm; }

QPushButton *TOptiRunForm::ButtonStopp() const { return ui->btnStopp; }
QPushButton *TOptiRunForm::ButtonPause() const { return ui->btnPause; }
QPushButton *TOptiRunForm::ButtonWeiter() const { return ui->btnWeiter; }

TIsoGrafForm *TOptiRunForm::Graphic() const { return FProject.RunGraphic(); }

bool TOptiRunForm::GraphicComputing() const
{
    const TIsoGrafForm *G = Graphic();
    return G && G->CalcRunning();
}

// The strategy starts from the event loop once the window shows, never inside the show.
void TOptiRunForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (!FFirstActivation) return;
    FFirstActivation = false;
    QTimer::singleShot(0, this, &TOptiRunForm::StartRun);
}

void TOptiRunForm::StartRun()
{
    if (Running()) return;
    SetState(TState::Running);
    ui->btnStopp->setFocus();
    // A stop asked for before the first poll (Esc, a close) still holds.
    FPauseRequest = FContinueRequest = false;
    FResult = ExecuteStrategy();
    SetState(TState::Idle);
    FFinished = true;
    QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
}

uint16_t TOptiRunForm::ExecuteStrategy()
{
    try {
        TOptParams P;
        P.N = uint16_t(FN);
        P.Strategy = int16_t(FStrategy);
        P.MCBase = FMCBase;
        FAdaptor.Minimize = FProject.RunProject().Data().Minimize;
        P.X = FStart.data();
        P.XMin = FProject.RunProject().Data().XMin.data();
        P.XMax = FProject.RunProject().Data().XMax.data();
        P.JumboQuader = FJumbo ? 1 : 0;
        P.M0Modus = FM0Modus ? 1 : 0;
        P.M0Zahl = FM0Zahl;
        P.Params = ProgramStrategyParams();
        return FAdaptor.Run(P);
    } catch (const std::exception &E) {
        FError = QString::fromUtf8(E.what());
    } catch (...) {
        FError = QStringLiteral("Unbekannter Fehler.");
    }
    return orException;
}

bool TOptiRunForm::PollStop()
{
    // Events are taken ten times a second, not at every poll: a cheap F(X) polls far more often
    // than anyone can click, and each round of events may repaint the whole main window (through
    // the graphic window's OpenGL); the displays' own timers run at the same pace.
    if (FPollClock.isValid() && FPollClock.elapsed() < PollEventInterval && !FPauseRequest) {
        // Between the rounds only the calls that other threads queued for this one, as a bus
        // connection hands over every question it receives (the automation server's and the
        // accessibility bridge's): a screen reader asks one question after the other and waits
        // for each answer, and at one answer per round reading a window would take minutes.
        // Delivering them costs a fraction of a microsecond and repaints nothing.
        if (FCallClock.nsecsElapsed() >= QueuedCallInterval * 1000) {
            FCallClock.start();
            const auto Open = FAdaptor.Unlocked();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        }
        return FStopRequest;
    }
    FPollClock.start();
    FCallClock.start();
    // Events may close or restart a graphic whose workers evaluate this project.
    const auto Open = FAdaptor.Unlocked();
    QCoreApplication::processEvents();
    if (FPauseRequest && !FStopRequest) {
        SetState(TState::Paused);
        FContinueRequest = false;
        while (!FContinueRequest && !FStopRequest)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        SetState(TState::Running);
        FPauseRequest = false;
    }
    return FStopRequest;
}

void TOptiRunForm::RequestStop()
{
    FStopRequest = true;
    if (TIsoGrafForm *G = Graphic()) G->StopCalc();
    // Wakes a pause loop that waits for events.
    QTimer::singleShot(0, this, [] {});
}

void TOptiRunForm::StoppClicked()
{
    if (Running()) RequestStop();
}

void TOptiRunForm::PauseClicked()
{
    if (FState != TState::Running) return;
    FPauseRequest = true;
    FPauseTimer.start();
    UpdateButtons();
}

void TOptiRunForm::WeiterClicked()
{
    if (FState != TState::Paused || GraphicComputing()) return;
    FContinueRequest = true;
}

void TOptiRunForm::PauseTimer()
{
    if (FState != TState::Paused) return;
    FPauseTimer.stop();
    if (TIsoGrafForm *G = Graphic()) G->StartCalcIfIdle();
    UpdateButtons();
}

void TOptiRunForm::UpdateButtons()
{
    const bool Run = Running();
    ui->btnStopp->setEnabled(Run);
    ui->btnPause->setEnabled(FState == TState::Running && !FPauseRequest);
    ui->btnWeiter->setEnabled(FState == TState::Paused && !FPauseTimer.isActive() && !GraphicComputing());
    if (FState == TState::Paused) {
        if (!FButtonTimer.isActive()) FButtonTimer.start();
    } else {
        FButtonTimer.stop();
    }
}

void TOptiRunForm::SetState(TState S)
{
    FState = S;
    UpdateButtons();
}

// Esc and the close box stop a run; the window stays until the strategy has returned.
void TOptiRunForm::reject()
{
    if (!FFinished) {
        RequestStop();
        return;
    }
    QDialog::reject();
}

void TOptiRunForm::closeEvent(QCloseEvent *Event)
{
    if (!FFinished) {
        Event->ignore();
        RequestStop();
        return;
    }
    RunFormTop = y();
    RunFormLeft = x();
    QDialog::closeEvent(Event);
}

void TOptiRunForm::done(int R)
{
    if (GRunForm == this) GRunForm = nullptr;
    RunFormTop = y();
    RunFormLeft = x();
    QDialog::done(R);
}
