/*
 * Drives the workbench unattended from a 50 ms timer owned by the main form. Each tick first
 * answers an open message box or extern close question. Only when nothing modal is open and the
 * step is still Waiting does it look for the first project with an extern document. That project
 * gets a short Hooke-Jeeves run from the event loop, and then the main form is closed.
 */
#include "vortan/VortanTestlauf.h"

#include "vortan/engine/OptStrategy.h"
#include "vortan/fmOptiRunForm.h"
#include "vortan/fmPrjCloseForm2.h"
#include "vortan/fmVortanMainForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

void StartTestlauf(TVortanMainForm &Main)
{
    if (!qEnvironmentVariableIsSet("BVK_VORTANW_TESTLAUF")) return;
    const bool Transfer = qEnvironmentVariable("BVK_VORTANW_TESTLAUF") == QLatin1String("Ja");
    enum class TStep { Waiting, Running, Closing };
    // Step is shared by the timer and the queued run; once it leaves Waiting, no second run is
    // started.
    auto Step = std::make_shared<TStep>(TStep::Waiting);
    auto *Poll = new QTimer(&Main);
    Poll->setInterval(50);
    QObject::connect(Poll, &QTimer::timeout, &Main, [&Main, Step, Transfer] {
        QWidget *Modal = QApplication::activeModalWidget();
        if (auto *Box = qobject_cast<QMessageBox *>(Modal)) {
            if (QAbstractButton *B = Box->defaultButton()) B->click();
            else Box->accept();
            return;
        }
        if (auto *Ask = qobject_cast<TPrjCloseForm2 *>(Modal)) {
            Ask->findChild<QPushButton *>(Transfer ? QStringLiteral("btnJa") : QStringLiteral("btnNein"))->click();
            return;
        }
        if (Modal || *Step != TStep::Waiting) return;
        for (TVortanProjectWindow *P : Main.Projects()) {
            if (P->ExternDocument().isEmpty()) continue;
            *Step = TStep::Running;
            // Large steps: a handful of analyses, then the run ends by itself.
            Main.Settings.Strategie = stHookeJeeves;
            Main.Settings.Animation = false;
            ProgramStrategyParams().HJStartStep = 0.05;
            ProgramStrategyParams().HJStopStep = 0.01;
            // From the event loop: this timer keeps answering the boxes of the run.
            QTimer::singleShot(0, &Main, [&Main, Step, Project = QPointer<TVortanProjectWindow>(P)] {
                // The project window may close before the queued call runs; the main form is
                // closed either way.
                if (Project) Project->RunOptimisation();
                *Step = TStep::Closing;
                Main.close();
            });
            return;
        }
    });
    Poll->start();
}
