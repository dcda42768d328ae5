#include "vortan/fmPerfTestForm.h"

#include "ui_fmPerfTestForm.h"

#include "vortan/engine/ProgramRandom.h"
#include "shared/ui/Tools1Ui.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

TPerfTestForm::TPerfTestForm(QWidget *Owner, int N, const double *Lower, const double *Upper, const double *X0,
                             TFxMethod FX)
    : QDialog(Owner), ui(std::make_unique<Ui::TPerfTestForm>()), FN(std::clamp(N, 0, VortanMaxN)), FLower(Lower),
      FUpper(Upper), FX0(X0), FFX(std::move(FX))
{
    ui->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    // The result has its room from the start, so that the buttons stay where they are when it
    // comes: ten digits, as no objective is evaluated ten billion times a second.
    ui->lblResult->setMinimumWidth(ui->lblResult->fontMetrics().horizontalAdvance(QString(10, QLatin1Char('0'))));
    connect(ui->btnStart, &QPushButton::clicked, this, &TPerfTestForm::Start);
    connect(ui->btnStop, &QPushButton::clicked, this, [this] { FStop = true; });
    connect(ui->btnClose, &QPushButton::clicked, this, &TPerfTestForm::reject);
    SetRunning(false);
}

TPerfTestForm::~TPerfTestForm() = default;

void TPerfTestForm::SetRunning(bool Running)
{
    FRunning = Running;
    ui->btnStart->setEnabled(!Running);
    ui->btnStop->setEnabled(Running);
    (Running ? ui->btnStop : ui->btnStart)->setFocus();
}

void TPerfTestForm::changeEvent(QEvent *E)
{
    // Switching to another window ends the measurement without a result.
    if (E->type() == QEvent::ActivationChange) FStop = true;
    QDialog::changeEvent(E);
}

void TPerfTestForm::closeEvent(QCloseEvent *E)
{
    FStop = true;
    QDialog::closeEvent(E);
}

void TPerfTestForm::reject()
{
    FStop = true;
    QDialog::reject();
}

void TPerfTestForm::Start()
{
    if (FRunning) return;
    SetRunning(true);
    ui->lblResult->setText(QStringLiteral("0"));
    double X[VortanMaxN] = {};
    std::copy(FX0, FX0 + FN, X);
    const bool Random = ui->rbRandom->isChecked();
    using Clock = std::chrono::steady_clock;
    const auto T0 = Clock::now();
    auto NextEvents = T0;
    FStop = false;
    FCalls = 0;
    TFxResult R;
    double Elapsed = 0;
    try {
        do {
            const auto Now = Clock::now();
            if (Now >= NextEvents) {
                QCoreApplication::processEvents();
                NextEvents = Clock::now() + std::chrono::milliseconds(5);
            }
            if (FStop) {
                SetRunning(false);
                return;
            }
            // A small batch between clock reads keeps the clock out of the figure.
            for (int k = 0; k < 16; ++k) {
                ++FCalls;
                if (Random) ProgramRandomVector(X, FLower, FUpper, FN);
                if (FFX) FFX(X, R);
            }
            Elapsed = std::chrono::duration<double>(Clock::now() - T0).count();
        } while (Elapsed * 1000 < FDurationMs);
    } catch (const std::exception &E) {
        // No exception leaves the slot: the measurement ends with the message.
        SetRunning(false);
        ErrorMessage(QString::fromUtf8(E.what()));
        return;
    }
    const long long PerSecond = std::llround(double(FCalls) / Elapsed);
    ui->lblResult->setText(QString::fromStdString(std::to_string(PerSecond)));
    SetRunning(false);
}

void ShowPerfTestForm(QWidget *Owner, const TVortanData &Data, TFxMethod FX)
{
    TPerfTestForm Form(Owner, Data.N, Data.XMin.data(), Data.XMax.data(), Data.X0.data(), std::move(FX));
    Form.exec();
}
