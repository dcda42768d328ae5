// The world paint box offscreen: zoom steps, fit, rubber band, mouse events, scroll bars, keys, print.
#include "shared/graphics/PaintWC.h"
#include "support/MouseEvents.h"
#include "support/PaintBoxFixture.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QtTest>

#include <cmath>

namespace {

// The second move is sent only when the release point differs, so a release outside the widget is
// preceded by a move there, as a real drag would be.
void Drag(QWidget *w, QPoint from, QPoint to, QPoint release)
{
    SendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    if (release != to) SendMouse(w, QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
}

// Sends both press and release because some handling, such as scrolling with live scroll off,
// happens only on the key release.
void Key(QWidget *w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QCoreApplication::sendEvent(w, &release);
}

bool Near(double a, double b, double tol = 1e-9) { return std::fabs(a - b) <= tol; }

using Box = TPaintBoxFixture;

// Counts its own destruction, so the test can tell that replacing the collection deleted the old
// members.
struct Probe : OTGraphic {
    int *Freed;
    explicit Probe(int *F) : Freed(F) {}
    ~Probe() override { ++*Freed; }
};

// A print target that draws into its own recording device and reports fixed metrics, so the
// printed layout does not depend on any printer.
class FakeTarget : public TPrintTarget {
public:
    TRecordingDevice Rec;
    bool Ended = false;
    void SetTitle(const std::string &) override {}
    void SetOrientation(int) override {}
    // The device belongs to the target, so the recorded calls live only as long as the target
    // does.
    TCanvasDevice *BeginDoc() override { return &Rec; }
    void EndDoc() override { Ended = true; }
    void AbortDoc() override {}
    void Metrics(int &a, int &b, int &c, int &d) override { a = 280; b = 200; c = 2801; d = 2001; }
};

} // namespace

class TestPaintWC : public QObject {
    Q_OBJECT
private slots:
    // After the first paint the window fits the drawing, 0..200 in x and up to 100 in y, at one
    // world unit per pixel.
    void firstPaintFitsTheDrawing()
    {
        Box b;
        QVERIFY(b.B.Painted());
        QVERIFY(b.B.WindowInitialised());
        QCOMPARE(b.B.XMin(), 0.0);
        QCOMPARE(b.B.XMax(), 200.0);
        QCOMPARE(b.B.YMax(), 100.0);
        QCOMPARE(b.B.Canvas().ScaleX(), 1.0);
    }

    // Command 3 zooms in by ZoomStep: three steps give √10, so ZoomStep is the sixth root of 10
    // and the zoom stops at 10, where the 200-unit width shrinks to 20.
    void zoomSteps()
    {
        Box b;
        double reported = 0;
        b.B.OnZoomChanged = [&](QObject *, double z) { reported = z; };
        for (int i = 0; i < 3; ++i) b.B.ExecuteCommand(3);
        QVERIFY(Near(b.B.ZoomFactor(), std::sqrt(10.0), 1e-6));
        QVERIFY(Near(reported, std::sqrt(10.0), 1e-6));
        for (int i = 0; i < 10; ++i) b.B.ExecuteCommand(3);
        QCOMPARE(b.B.ZoomFactor(), 10.0);
        QVERIFY(Near(b.B.XMax() - b.B.XMin(), 20.0));
        // Command 2 zooms out with a floor of 0.1, and command 1 resets to 1, which also reaches
        // OnZoomChanged.
        for (int i = 0; i < 20; ++i) b.B.ExecuteCommand(2);
        QCOMPARE(b.B.ZoomFactor(), 0.1);
        b.B.ExecuteCommand(1);
        QCOMPARE(b.B.ZoomFactor(), 1.0);
        QCOMPARE(reported, 1.0);
        b.B.ExecuteCommand(7); // unknown: nothing
        QCOMPARE(b.B.ZoomFactor(), 1.0);
    }

    // The menu offers zoom in, zoom out and fit, in that order, and each action runs the same step
    // as the matching command.
    void contextMenuCommands()
    {
        Box b;
        const auto actions = b.B.ContextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions[0]->text(), QString("Vergrößern"));
        QCOMPARE(actions[1]->text(), QString("Verkleinern"));
        QCOMPARE(actions[2]->text(), QString("Anpassen"));
        actions[0]->trigger();
        QVERIFY(Near(b.B.ZoomFactor(), TPaintBoxWC::ZoomStep));
        actions[2]->trigger();
        QCOMPARE(b.B.ZoomFactor(), 1.0);
    }

    // The fit unites the empty collection's -1..1 default with the handler's 0..10 by 0..5, giving
    // -1..10 by -1..5.
    void fitUnitesCollectionAndInitWindow()
    {
        TPaintBoxWC b;
        b.resize(201, 101);
        b.SetGraphCollection(new OTGraphCollection);
        b.OnInitWinWC = [](QObject *, double &xmin, double &ymin, double &xmax, double &ymax) {
            xmin = 0;
            ymin = 0;
            xmax = 10;
            ymax = 5;
        };
        b.ExecuteCommand(1);
        const TRectWC r = b.RequestedWindow();
        QCOMPARE(r.xmin, -1.0);
        QCOMPARE(r.xmax, 10.0);
        QCOMPARE(r.ymin, -1.0);
        QCOMPARE(r.ymax, 5.0);
        // The margin widens about the centre: x spans -1..10, so the centre is 4.5 and the half
        // width 5.5, which makes xmax 4.5 + 5.5 × 1.2 = 11.1.
        b.ExtentMarginFactor = 1.2;
        b.ExecuteCommand(1);
        QVERIFY(Near(b.RequestedWindow().xmax, 4.5 + 5.5 * 1.2));
    }

    // Each band is grown about its centre to the box's 2:1 ratio and then shifted back inside the
    // box if it sticks out.
    void rubberBandAspect_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::addColumn<QRect>("fitted");
        // Box 201 x 101: aspect 2.
        QTest::newRow("wide") << QRect(QPoint(50, 40), QPoint(150, 50)) << QRect(QPoint(50, 20), QPoint(150, 70));
        QTest::newRow("tall") << QRect(QPoint(90, 20), QPoint(100, 80)) << QRect(QPoint(35, 20), QPoint(155, 80));
        QTest::newRow("reversed") << QRect(QPoint(150, 75), QPoint(50, 25)) << QRect(QPoint(50, 25), QPoint(150, 75));
        // Shifted: 100 × 5 grows to a height of 50, which would start above 0 and is moved down to
        // 0..50. Too tall: a width of 200 is moved to 0..200.
        QTest::newRow("shifted inside") << QRect(QPoint(100, 0), QPoint(200, 5)) << QRect(QPoint(100, 0), QPoint(200, 50));
        QTest::newRow("too tall") << QRect(QPoint(0, 0), QPoint(10, 100)) << QRect(QPoint(0, 0), QPoint(200, 100));
    }
    // The reversed row expects the same result as a normalised band, so corners may come in either
    // order.
    void rubberBandAspect()
    {
        QFETCH(QRect, band);
        QFETCH(QRect, fitted);
        TPaintBoxWC b;
        b.resize(201, 101);
        QRect r;
        r.setCoords(band.left(), band.top(), band.right(), band.bottom());
        if (QTest::currentDataTag() == QByteArray("reversed")) r.setCoords(150, 75, 50, 25);
        QCOMPARE(b.FitRubberBandToAspect(r), fitted);
    }

    // A 100 × 50 band already has the 2:1 ratio, so it zooms by 2 onto world 50..150 by 25..75 and
    // is hidden after the release.
    void rubberBandZooms()
    {
        Box b;
        b.B.SetMouseZoom(true);
        Drag(&b.B, {50, 25}, {150, 75}, {150, 75});
        QVERIFY(Near(b.B.ZoomFactor(), 2.0));
        QVERIFY(Near(b.B.XMin(), 50.0));
        QVERIFY(Near(b.B.XMax(), 150.0));
        QVERIFY(Near(b.B.YMin(), 25.0));
        QVERIFY(Near(b.B.YMax(), 75.0));
        QVERIFY(!b.B.RubberBandShown());
    }

    void rubberBandBackwards()
    {
        Box b;
        b.B.SetMouseZoom(true);
        Drag(&b.B, {150, 75}, {50, 25}, {50, 25});
        QVERIFY(Near(b.B.ZoomFactor(), 2.0));
        QVERIFY(Near(b.B.XMin(), 50.0));
    }

    // A drag of 4 pixels each way is ignored, while 5 pixels with no vertical movement still
    // zooms.
    void smallDragDoesNotZoom()
    {
        Box b;
        b.B.SetMouseZoom(true);
        Drag(&b.B, {50, 25}, {54, 29}, {54, 29});
        QCOMPARE(b.B.ZoomFactor(), 1.0);
        Drag(&b.B, {50, 25}, {55, 25}, {55, 25});
        QVERIFY(b.B.ZoomFactor() > 1.0);
    }

    // Releasing at x = 300, outside the 201-pixel box, cancels the zoom and restores the bitmap
    // exactly.
    void releaseOutsideDoesNotZoom()
    {
        Box b;
        b.B.SetMouseZoom(true);
        const QImage before = b.B.Bitmap();
        Drag(&b.B, {50, 25}, {150, 75}, {300, 75});
        QCOMPARE(b.B.ZoomFactor(), 1.0);
        QVERIFY(!b.B.RubberBandShown());
        QCOMPARE(b.B.Bitmap(), before); // the band was erased again
    }

    // While animating, no band is started, so the drag changes nothing.
    void noBandWhileAnimating()
    {
        Box b;
        b.B.SetMouseZoom(true);
        b.B.SetAnimating(true);
        Drag(&b.B, {50, 25}, {150, 75}, {150, 75});
        QCOMPARE(b.B.ZoomFactor(), 1.0);
    }

    // With mouse zoom off, pixel (60,30) maps to world (60,70) because y grows upwards in a
    // 100-high view.
    void mouseEventsInWorldCoordinates()
    {
        Box b;
        int downs = 0, ups = 0, moves = 0;
        double mx = 0, my = 0;
        TShiftState moveShift = 0;
        b.B.OnMouseDownWC = [&](QObject *, Qt::MouseButton, TShiftState, int, int, double, double) { ++downs; };
        b.B.OnMouseUpWC = [&](QObject *, Qt::MouseButton, TShiftState, int, int, double, double) { ++ups; };
        b.B.OnMouseMoveWC = [&](QObject *, TShiftState s, int, int, double x, double y) {
            ++moves;
            mx = x;
            my = y;
            moveShift = s;
        };
        Drag(&b.B, {50, 25}, {60, 30}, {60, 30});
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 1);
        QCOMPARE(moves, 1);
        QCOMPARE(mx, 60.0);
        QCOMPARE(my, 70.0);
        QVERIFY(moveShift & ssLeft);
        // With mouse zoom on, a drag is consumed by the band, so only the move handler still
        // fires.
        b.B.SetMouseZoom(true);
        Drag(&b.B, {50, 25}, {52, 27}, {52, 27});
        QCOMPARE(downs, 1);
        QCOMPARE(ups, 1);
        QCOMPARE(moves, 2);
    }

    // Before the first paint there is no world window, so mouse moves are dropped instead of being
    // converted.
    void noMouseEventsBeforeFirstPaint()
    {
        TPaintBoxWC b;
        b.resize(50, 50);
        int moves = 0;
        b.OnMouseMoveWC = [&](QObject *, TShiftState, int, int, double, double) { ++moves; };
        SendMouse(&b, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
        QCOMPARE(moves, 0);
    }

    // The bars span -100..100 for a 200-unit view, so a value of 100 pans half the visible width.
    void scrollBarsPanTheView()
    {
        Box b;
        QScrollBar bx(Qt::Horizontal), by(Qt::Vertical);
        b.B.AttachScrollBarX(&bx);
        b.B.AttachScrollBarY(&by);
        QCOMPARE(bx.minimum(), -100);
        QCOMPARE(bx.maximum(), 100);
        bx.setValue(100); // half the visible width to the right
        QCOMPARE(b.B.ScrollX(), 100);
        QVERIFY(Near(b.B.XMin(), 100.0));
        QVERIFY(Near(b.B.XMax(), 300.0));
        by.setValue(100); // positive vertical positions move the view down
        QVERIFY(Near(b.B.YMin(), -50.0));
        // Keys sent to the horizontal bar drive both bars: Home resets both, Right steps 2,
        // Ctrl+Right steps 10, Shift+Right and PageDown do nothing, and Up moves the vertical bar
        // by -2.
        Key(&bx, Qt::Key_Home);
        QCOMPARE(bx.value(), 0);
        QCOMPARE(by.value(), 0);
        QVERIFY(Near(b.B.XMin(), 0.0));
        Key(&bx, Qt::Key_Right);
        QCOMPARE(bx.value(), 2);
        Key(&bx, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(bx.value(), 12);
        Key(&bx, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(bx.value(), 12);
        Key(&bx, Qt::Key_Up);
        QCOMPARE(by.value(), -2);
        Key(&bx, Qt::Key_PageDown);
        QCOMPARE(bx.value(), 12);
        QCOMPARE(b.B.ScrollX(), 12);
        // Zooming folds the scroll offset into the centre and resets the bars.
        Key(&bx, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(bx.value(), 0);
        // Worked number: the offset of 12 out of 200 width is taken into the centre scaled by the
        // new zoom, 100 + 12 / ZoomStep.
        QVERIFY(Near(b.B.CentreX(), 100 + 200 * 12 / 200.0 / TPaintBoxWC::ZoomStep));
        Key(&bx, Qt::Key_Asterisk, Qt::KeypadModifier);
        QCOMPARE(b.B.ZoomFactor(), 1.0);
        QVERIFY(Near(b.B.CentreX(), 100.0));
    }

    // Keypad '.' turns live scroll off, so the bar moves on the key press but the view follows
    // only on the key release.
    void liveScrollOffWaitsForKeyUp()
    {
        Box b;
        QScrollBar bx(Qt::Horizontal);
        b.B.AttachScrollBarX(&bx);
        Key(&bx, Qt::Key_Period, Qt::KeypadModifier);
        QVERIFY(!b.B.LiveScroll);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&bx, &press);
        QCOMPARE(bx.value(), 2);
        QCOMPARE(b.B.ScrollX(), 0);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(&bx, &release);
        QCOMPARE(b.B.ScrollX(), 2);
        // A click on the bar applies its position when the button is released.
        bx.setValue(30);
        QCOMPARE(b.B.ScrollX(), 2);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(1, 1), bx.mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bx, &up);
        // Runs the event loop once so anything the release handler posted is delivered before
        // ScrollX is read.
        QCoreApplication::processEvents();
        QCOMPARE(b.B.ScrollX(), 30);
        // Keypad '/' clears Isotropic.
        Key(&bx, Qt::Key_Slash, Qt::KeypadModifier);
        QVERIFY(!b.B.Isotropic);
    }

    // Setting a new collection deletes the old one together with its members; FreeGraphCollection
    // leaves no collection behind.
    void replacingTheCollectionFreesTheOld()
    {
        int freed = 0;
        TPaintBoxWC b;
        auto *c = new OTGraphCollection;
        c->Add(new Probe(&freed));
        b.SetGraphCollection(c);
        b.SetGraphCollection(new OTGraphCollection);
        QCOMPARE(freed, 1);
        b.FreeGraphCollection();
        QVERIFY(!b.GraphCollection());
    }

    // PaintTo draws the collection and then calls OnPaintWC while the canvas cycle is still
    // active.
    void paintDrawsCollectionAndHandler()
    {
        Box b;
        auto *c = new OTGraphCollection;
        c->Add(new OTLine(qRgb(255, 0, 0), 0, 0, 200, 100, 1));
        b.B.SetGraphCollection(c);
        int painted = 0;
        b.B.OnPaintWC = [&](QObject *, TCanvasWC &cv) {
            ++painted;
            QVERIFY(cv.CycleActive());
        };
        TRecordingDevice rec;
        b.B.PaintTo(rec);
        QCOMPARE(painted, 1);
        auto lines = rec.CallsOf("Line");
        QCOMPARE(lines.size(), size_t(1));
        // World (0,0)-(200,100) maps to pixels (0,100)-(200,0) because y is flipped.
        QCOMPARE(lines[0]->Args, (std::vector<int>{0, 100, 200, 0}));
        b.B.PaintNow();
        // (100,50) lies on the diagonal, so it is red, and (100,10) is off it, so it keeps the
        // white background.
        QCOMPARE(b.B.Bitmap().pixel(100, 50), qRgb(255, 0, 0));
        QCOMPARE(b.B.Bitmap().pixel(100, 10), qRgb(255, 255, 255));
    }

    // Range notifications fire on the first paint, not on a repaint with an unchanged range, and a
    // horizontal scroll fires only the x one.
    void rangeNotifications()
    {
        TPaintBoxWC b;
        b.resize(101, 101);
        int xs = 0, ys = 0;
        b.OnXRangeChanged = [&](QObject *) { ++xs; };
        b.OnYRangeChanged = [&](QObject *) { ++ys; };
        b.PaintNow();
        QCOMPARE(xs, 1);
        QCOMPARE(ys, 1);
        b.PaintNow();
        QCOMPARE(xs, 1);
        b.SetScrollX(10);
        QCOMPARE(xs, 2);
        QCOMPARE(ys, 1);
    }

    void printDrawsOnTheTarget()
    {
        Box b;
        auto *c = new OTGraphCollection;
        c->Add(new OTLine(qRgb(255, 0, 0), 0, 0, 200, 100, 1));
        b.B.SetGraphCollection(c);
        b.B.PrintLine1 = "Schema";
        b.B.PrintDateTime = true;
        FakeTarget *target = nullptr;
        b.B.PrintTargetFactory = [&] {
            auto t = std::make_unique<FakeTarget>();
            target = t.get();
            return t;
        };
        bool printingSeen = false;
        b.B.OnPaintWC = [&](QObject *, TCanvasWC &cv) { printingSeen |= cv.Printing(); };
        // The target is freed after the printout: check through the recorded calls before.
        std::vector<TDrawCall> calls;
        // The box deletes the target after printing, so this subclass copies the recorded calls
        // out in its destructor, where the checks below can still read them.
        b.B.PrintTargetFactory = [&] {
            struct Keep : FakeTarget {
                std::vector<TDrawCall> *Out;
                ~Keep() override { *Out = Rec.Calls; }
            };
            auto t = std::make_unique<Keep>();
            t->Out = &calls;
            target = t.get();
            return std::unique_ptr<TPrintTarget>(std::move(t));
        };
        b.B.Print();
        QVERIFY(printingSeen);
        QVERIFY(!b.B.PrintRunning());
        bool line1 = false, date = false, redLine = false;
        for (const TDrawCall &d : calls) {
            line1 |= d.Op == "Text" && d.Text == "Schema";
            // The date is matched by shape only: ten characters with dots at positions 2 and 5.
            date |= d.Op == "Text" && d.Text.size() == 10 && d.Text[2] == '.' && d.Text[5] == '.';
            redLine |= d.Op == "Line" && d.PenColor == qRgb(255, 0, 0);
        }
        QVERIFY(line1);
        QVERIFY(date);
        QVERIFY(!redLine); // colours print black
    }

    // With no target factory set, Print writes a PDF to PrintPdfFile, and its header is checked.
    void printToPdfFileByDefault()
    {
        QTemporaryDir dir;
        Box b;
        auto *c = new OTGraphCollection;
        c->Add(new OTLine(qRgb(0, 0, 255), 0, 0, 200, 100, 4));
        c->Add(new OTCircleWC(qRgb(0, 0, 0), 100, 50, 20, qRgb(255, 255, 0), 3, 2, true));
        c->Add(new OTAchsenXY(qRgb(0, 0, 0), 1 | 2 | 4 | 16));
        b.B.SetGraphCollection(c);
        b.B.PrintLine1 = "Getriebeschema";
        b.B.PrintLine2 = "Zeile 2";
        b.B.PrintDateTime = true;
        b.B.PrintAnnotations = true;
        b.B.AxisNameX = "s in mm";
        b.B.AxisNameY = "F in N";
        b.B.PrintPdfFile = dir.filePath("grafik.pdf").toStdString();
        b.B.Print();
        QFile f(dir.filePath("grafik.pdf"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        // If the variable is set, the file is copied to the path it names.
        if (qEnvironmentVariableIsSet("BVK_KEEP_PDF")) QFile::copy(f.fileName(), qEnvironmentVariable("BVK_KEEP_PDF"));
    }

    // With no collection and no paint handler there is nothing to print, so the factory is never
    // called.
    void printNeedsSomethingToDraw()
    {
        TPaintBoxWC b;
        int made = 0;
        b.PrintTargetFactory = [&] {
            ++made;
            return std::unique_ptr<TPrintTarget>(new FakeTarget);
        };
        b.Print();
        QCOMPARE(made, 0);
    }
};

QTEST_MAIN(TestPaintWC)
#include "tst_PaintWC.moc"
