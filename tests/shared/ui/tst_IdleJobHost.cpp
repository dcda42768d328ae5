/*
 * Checks that TIdleJobHost runs the idle jobs of a TThreadMaster from the Qt event loop. StepJob
 * is a TIdleJob that counts its steps and reports itself done after a set number, and TGrafikJob
 * reports codes through OnJobEvent, which these tests expect as 1 on Start, 3 per tick and 2 on
 * Stop. The cases cover ticks taken from an injected clock, a Stop called from inside a tick
 * handler, two busy jobs taking turns, and a step that runs a modal dialog while another job keeps
 * going.
 */
#include "shared/GrafikJob.h"
#include "shared/ui/IdleJobHost.h"

#include <QDialog>
#include <QtTest>

#include <vector>

namespace {

class StepJob : public TIdleJob {
public:
    StepJob(TThreadMaster &M, int Steps) : TIdleJob(M), Left(Steps) {}
    void Step(bool &Done) override
    {
        ++Count;
        if (OnStep)
            OnStep();
        // Left counts down once per call, so Steps 2 gives Done false on the first step and true
        // on the second, and Count then reads 2.
        Done = --Left <= 0;
    }
    std::function<void()> OnStep;
    int Left;
    int Count = 0;
};

} // namespace

class TestIdleJobHost : public QObject {
    Q_OBJECT
private slots:
    void TicksFollowTheInjectedClock()
    {
        uint32_t Now = 5000;
        TThreadMaster Master;
        // Time reaches the master only through this lambda, so the test decides when a tick is due
        // by changing Now.
        Master.SetTickSource([&] { return Now; });
        TIdleJobHost Host(Master);
        TGrafikJob Job(Master);
        std::vector<int> Events;
        Job.OnJobEvent = [&](TGrafikJob &, int Code) { Events.push_back(Code); };
        Job.Start();
        QCOMPARE(Events, std::vector<int>{1});
        QTest::qWait(120);
        QCOMPARE(Events, std::vector<int>{1}); // the clock stands still: no tick
        // Waiting for a tick costs a timer wake-up per interval, not a busy loop.
        QVERIFY2(Host.IdleCalls() < 20, qPrintable(QString::number(Host.IdleCalls())));
        // 50 more on the injected clock brings exactly one tick, as the compare after Stop
        // confirms.
        Now += 50;
        QTRY_COMPARE(Events, (std::vector<int>{1, 3}));
        Job.Stop();
        QCOMPARE(Events, (std::vector<int>{1, 3, 2}));
        const quint64 Calls = Host.IdleCalls();
        QTest::qWait(60);
        // With no job active the host stops calling entirely, not just less often.
        QCOMPARE(Host.IdleCalls(), Calls); // nothing runs: no calls at all
    }

    void StopFromTheTickEndsAfterTheStep()
    {
        TThreadMaster Master;
        TIdleJobHost Host(Master);
        TGrafikJob Job(Master);
        std::vector<int> Events;
        Job.OnJobEvent = [&](TGrafikJob &J, int Code) {
            Events.push_back(Code);
            // The count includes the code just pushed, so Stop runs inside the third tick.
            if (Code == 3 && std::count(Events.begin(), Events.end(), 3) == 3) {
                J.Stop();
                Events.push_back(J.State());
            }
        };
        Job.Start();
        QTRY_COMPARE(Job.State(), int(TIdleJob::jsIdle));
        // State read right after Stop is still jsRunning; the 2 for Stop only follows once the
        // step is over.
        QCOMPARE(Events, (std::vector<int>{1, 3, 3, 3, TIdleJob::jsRunning, 2}));
    }

    void BusyJobsRunToTheEndInTurns()
    {
        TThreadMaster Master;
        TIdleJobHost Host(Master);
        StepJob A(Master, 200), B(Master, 100);
        std::vector<char> Order;
        A.OnStep = [&] { Order.push_back('A'); };
        B.OnStep = [&] { Order.push_back('B'); };
        A.Activate();
        B.Activate();
        QTRY_COMPARE(A.State(), int(TIdleJob::jsIdle));
        QCOMPARE(A.Count, 200);
        QCOMPARE(B.Count, 100);
        // While both jobs run their steps alternate, so the first 200 entries are B's 100 steps
        // interleaved with A's first 100.
        for (size_t i = 0; i < 200; ++i)
            QCOMPARE(Order[i], i % 2 ? 'B' : 'A');
    }

    void OtherJobsRunDuringAModalLoopInAStep()
    {
        TThreadMaster Master;
        TIdleJobHost Host(Master);
        // A million steps keep Busy active for the whole time the dialog is open.
        StepJob Modal(Master, 1), Busy(Master, 1000000);
        int BusyDuringModal = -1;
        Modal.OnStep = [&] {
            QDialog Dlg;
            const int Before = Busy.Count;
            QTimer::singleShot(150, &Dlg, &QDialog::accept);
            Dlg.exec();
            BusyDuringModal = Busy.Count - Before;
        };
        Modal.Activate();
        Busy.Activate();
        // BusyDuringModal stays -1 until exec returns, after the 150 ms timer accepts the dialog.
        QTRY_VERIFY(BusyDuringModal >= 0);
        QVERIFY2(BusyDuringModal > 0, "the other job starved during the modal loop");
        // Busy would otherwise go on stepping past the end of the test.
        Busy.Deactivate();
        QCOMPARE(Modal.State(), int(TIdleJob::jsIdle));
    }
};

QTEST_MAIN(TestIdleJobHost)
#include "tst_IdleJobHost.moc"
