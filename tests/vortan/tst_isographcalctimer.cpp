/*
 * Tests a timer that drives a grid calculation from the Qt event loop. One test runs it until the
 * finish callback fires and checks the order of the progress reports. The other stops it right
 * after starting and checks that the abort callback fires exactly once.
 */
#include "vortan/IsoGraphCalcTimer.h"

#include <QRegularExpression>
#include <QTest>

class TestIsoGraphCalcTimer : public QObject {
    Q_OBJECT
private slots:
    void runsAllPassesOnTheEventLoop()
    {
        TIsoArrayHolder h;
        TIsoGraphCalc calc(h.Grid, 20);
        QString events;
        calc.SetOnProgress([&](TIsoGraphCalc *, int b, double) { events += QString::number(b) + ","; });
        bool finished = false;
        calc.SetOnFinish([&](TIsoGraphCalc *) { finished = true; });
        calc.SetObjective([](const double *x, TFxResult &r) {
            r.Value = x[0] * x[0] + x[1] * x[1];
            r.Flags = 3;
        });
        TIsoGraphCalcTimer timer(calc);
        timer.Start(2, 4);
        QVERIFY(timer.IsActive());
        // The passes advance only while the event loop spins, so QTRY keeps processing events
        // until the finish callback sets the flag.
        QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
        QVERIFY(!timer.IsActive());
        // Progress of the passes 9, 3 and (while the last pass runs) 1, in that order.
        QVERIFY(QRegularExpression("^(9,)+(3,)+(1,)*$").match(events).hasMatch());
    }

    void stopEndsTheTicks()
    {
        TIsoArrayHolder h;
        TIsoGraphCalc calc(h.Grid, 20);
        int aborts = 0;
        calc.SetOnAbort([&](TIsoGraphCalc *) { ++aborts; });
        calc.SetObjective([](const double *, TFxResult &r) {
            QThread::usleep(200);
            r.Flags = 3;
        });
        TIsoGraphCalcTimer timer(calc);
        timer.Start(4, 4);
        timer.Stop();
        QVERIFY(!timer.IsActive());
        QCOMPARE(aborts, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!calc.IsRunning(), 10000);
        // After the calculation has stopped, this waits a little longer so a late tick would have
        // time to fire; a second abort would then show in the count.
        QTest::qWait(60);
        QCOMPARE(aborts, 1);
    }
};

QTEST_MAIN(TestIsoGraphCalcTimer)
#include "tst_isographcalctimer.moc"
