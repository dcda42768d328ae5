// The graph box layout and its rulers, and the two overlays offscreen.
#include "shared/graphics/GraBoxWC.h"
#include "support/MouseEvents.h"
#include "support/PaintBoxFixture.h"

#include <QScrollBar>
#include <QtTest>

namespace {

void Move(QWidget *w, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The same value goes in as the held buttons, while the changed button stays NoButton, as a
    // real move event has it.
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

// The box with a collection of extent 0..200 x 0..100: an invisible diagonal.
OTGraphCollection *Diagonale()
{
    auto *c = new OTGraphCollection;
    auto *diagonal = new OTLine(0, 0, 0, 200, 100, 1);
    // Hidden so that it sets the extent but adds nothing to the lines the tests count.
    diagonal->Visible = false;
    c->Add(diagonal);
    return c;
}

struct Box : TPaintBoxFixture {
    Box() : TPaintBoxFixture(Diagonale()) {}
};

} // namespace

class TestGraBoxWC : public QObject {
    Q_OBJECT
private slots:
    void layoutWithRulers()
    {
        TGraphBoxWC g;
        g.resize(400, 300);
        g.show();
        // At 400x300 the box starts after the 2-pixel frame plus the 48-pixel Y ruler (x 50) and
        // the 24-pixel X ruler (y 26). It stops 21 pixels short of the right and bottom edges,
        // where the scroll bars sit. Both rulers span the full side, so each one's LeftDist is the
        // other's thickness.
        QCOMPARE(g.PaintBox()->geometry(), QRect(50, 26, 329, 253));
        QCOMPARE(g.RulerY()->geometry(), QRect(2, 2, 48, 296));
        QCOMPARE(g.RulerX()->geometry(), QRect(2, 2, 396, 24));
        QCOMPARE(g.ScrollBarY()->geometry().topLeft(), QPoint(381, 27));
        QCOMPARE(g.ScrollBarX()->geometry().topLeft(), QPoint(51, 281));
        QCOMPARE(g.RulerY()->LeftDist(), 24);
        QCOMPARE(g.RulerX()->LeftDist(), 48);
        QCOMPARE(g.PaintBox()->ZoomMax, 1.0e6);
        QVERIFY(g.PaintBox()->MouseZoom());
        QVERIFY(g.PaintBox()->PrintToScale);
    }

    void layoutWithoutRulers()
    {
        TGraphBoxWC g;
        g.resize(400, 300);
        g.show();
        g.SetRulersEnabled(false);
        QVERIFY(!g.RulerX()->isVisible());
        QVERIFY(!g.RulerY()->isVisible());
        // Without rulers only the frame remains in front: 377 = 400 - 2 - 21 and 277 = 300 - 2 -
        // 21.
        QCOMPARE(g.PaintBox()->geometry(), QRect(2, 2, 377, 277));
    }

    void layoutOnlyYRuler()
    {
        TGraphBoxWC g;
        g.resize(400, 300);
        g.show();
        g.SetRulerXEnabled(false);
        QCOMPARE(g.PaintBox()->geometry(), QRect(50, 2, 329, 277));
        // With no X ruler above it, the Y ruler needs no offset.
        QCOMPARE(g.RulerY()->LeftDist(), 0);
        QVERIFY(g.RulerY()->isVisible());
        QVERIFY(!g.RulerX()->isVisible());
    }

    void rulersFollowTheView()
    {
        TGraphBoxWC g;
        g.resize(400, 300);
        // The callback supplies the start window 0..10 x 0..10. PaintNow then makes the rulers
        // take the box's window limits.
        g.SetOnInitWinWC([](QObject *, double &xmin, double &ymin, double &xmax, double &ymax) {
            xmin = 0;
            ymin = 0;
            xmax = 10;
            ymax = 10;
        });
        g.show();
        g.PaintBox()->PaintNow();
        QCOMPARE(g.RulerX()->LeftValue(), g.PaintBox()->XMin());
        QCOMPARE(g.RulerX()->RightValue(), g.PaintBox()->XMax());
        QCOMPARE(g.RulerY()->LeftValue(), g.PaintBox()->YMin());
        QCOMPARE(g.RulerY()->RightValue(), g.PaintBox()->YMax());
        g.PaintBox()->ExecuteCommand(3);
        QCOMPARE(g.RulerX()->RightValue(), g.PaintBox()->XMax());
        g.SetShowOnlyYZero(true);
        QVERIFY(g.RulerY()->ShowOnlyZero());
    }

    void crossHairFollowsTheMouse()
    {
        Box b;
        TPaintBoxWCMouseAxis axis;
        int ownMoves = 0;
        // Set before the axis attaches, so the test can check that the axis still passes moves on
        // to the box's own handler.
        b.B.OnMouseMoveWC = [&](QObject *, TShiftState, int, int, double, double) { ++ownMoves; };
        axis.SetPaintBoxWC(&b.B);
        axis.SetShowAxis(true);
        axis.SetActive(true);
        Move(&b.B, {50, 30});
        QCOMPARE(ownMoves, 1);
        auto lines = b.Lines();
        QCOMPARE(lines.size(), size_t(2));
        // Pixel coordinates: the horizontal line spans the 200-pixel width at the mouse's y, and
        // the vertical line runs at the mouse's x from bottom (100) to top (0).
        QCOMPARE(lines[0], (std::vector<int>{0, 30, 200, 30}));
        QCOMPARE(lines[1], (std::vector<int>{50, 100, 50, 0}));
        // Painted into the box's bitmap right from the mouse handler.
        int dark = 0;
        for (int x = 0; x <= 200; ++x) dark += b.B.Bitmap().pixel(x, 30) == qRgb(0, 0, 0);
        // Pixels 0 through 200 inclusive make 201.
        QCOMPARE(dark, 201);
        // Holding the left button hides it.
        Move(&b.B, {60, 30}, Qt::LeftButton);
        QVERIFY(!axis.LineH());
        // Outside the window (the panel pixel beyond the box) hides it too.
        Move(&b.B, {50, 30});
        QVERIFY(axis.LineH());
        // x 250 lies beyond the 200-pixel window.
        Move(&b.B, {250, 30});
        QVERIFY(!axis.LineH());
    }

    void crossHairSurvivesARebuiltCollection()
    {
        Box b;
        TPaintBoxWCMouseAxis axis;
        axis.SetPaintBoxWC(&b.B);
        axis.SetShowAxis(true);
        axis.SetActive(true);
        Move(&b.B, {50, 30});
        // The window replaces the collection (every animation tick does).
        auto *fresh = new OTGraphCollection;
        fresh->Add(new OTLine(0, 0, 0, 10, 10, 1));
        b.B.SetGraphCollection(fresh);
        QCOMPARE(fresh->Count(), 1);
        // Count stays 1, so the two cross-hair lines are not added to the collection itself.
        // Lines() still reports them next to its one line, which shows the axis re-attached to the
        // new collection.
        QCOMPARE(b.Lines().size(), size_t(3));
        axis.SetActive(false); // hides only its own lines
        QCOMPARE(fresh->Count(), 1);
        QCOMPARE(b.Lines().size(), size_t(1));
    }

    void fixedPositionFreezesTheCrossHair()
    {
        Box b;
        TPaintBoxWCMouseAxis axis;
        axis.SetPaintBoxWC(&b.B);
        axis.SetShowAxis(true);
        // While inactive the setter is ignored, so freezing needs the axis active first.
        axis.SetFixedPosition(true); // ignored while inactive
        QVERIFY(!axis.FixedPosition());
        axis.SetActive(true);
        Move(&b.B, {50, 30});
        axis.SetFixedPosition(true);
        Move(&b.B, {120, 80});
        QCOMPARE(axis.LineV()->X1, 50.0);
        // Frozen at the first move: pixel x 50 is world 50, and pixel y 30 is world 70 because y
        // flips in the 0..100 window.
        QCOMPARE(axis.LineH()->Y1, 70.0);
    }

    void detachingRestoresHandlers()
    {
        Box b;
        int moves = 0, downs = 0;
        b.B.OnMouseMoveWC = [&](QObject *, TShiftState, int, int, double, double) { ++moves; };
        b.B.OnMouseDown = [&](QObject *, Qt::MouseButton, TShiftState, int, int) { ++downs; };
        {
            TPaintBoxWCMouseAxis axis;
            axis.SetPaintBoxWC(&b.B);
            // The handler is cleared while the axis is attached. Detaching still restores both
            // saved handlers, so OnMouseDown comes back non-null.
            b.B.OnMouseDown = nullptr;
            axis.SetPaintBoxWC(nullptr);
        }
        Move(&b.B, {10, 10});
        QCOMPARE(moves, 1);
        QVERIFY(b.B.OnMouseDown);
    }

    void boxFreedFirst()
    {
        TPaintBoxWCMouseAxis axis;
        TPaintBoxWCGSTIndikator ind;
        {
            // The box dies before the overlays. They must clear their pointers, so later calls do
            // not touch it.
            Box b;
            axis.SetPaintBoxWC(&b.B);
            ind.SetPaintBoxWC(&b.B);
        }
        QVERIFY(!axis.PaintBoxWC());
        QVERIFY(!ind.PaintBoxWC());
        axis.SetActive(true);
        axis.Redraw();
    }

    void markerAskedFromTheOwner()
    {
        Box b;
        TPaintBoxWCGSTIndikator ind;
        ind.SetPaintBoxWC(&b.B);
        int gstToGive = 0;
        // A GST of 0 shows no marker; any other value places it at the returned world position.
        ind.OnGetGST = [&](QObject *, double x, double, int &gst, double &xpos, double &ypos) {
            gst = gstToGive;
            xpos = x + 1;
            ypos = 20;
        };
        ind.SetActive(true);
        ind.SetShowIndikator(true);
        Move(&b.B, {50, 30});
        QVERIFY(!ind.Marker()); // GST 0: no marker
        gstToGive = 2;
        Move(&b.B, {50, 30});
        QVERIFY(ind.Marker());
        QCOMPARE(ind.Marker()->X, 51.0);
        QCOMPARE(ind.Marker()->Y, 20.0);
        TRecordingDevice rec;
        b.B.PaintTo(rec);
        auto e = rec.CallsOf("Ellipse");
        QCOMPARE(e.size(), size_t(1));
        // The marker at world (51, 20) lands at pixel (51, 80), and the circle reaches 3 pixels
        // around it: 48..54 by 77..83.
        QCOMPARE(e[0]->Args, (std::vector<int>{48, 77, 54, 83}));
        QCOMPARE(e[0]->BrushColor, ind.IndikatorColor);
        ind.SetShowIndikator(false);
        QVERIFY(!ind.Marker());
    }

    void markerCrossHair()
    {
        Box b;
        TPaintBoxWCGSTIndikator ind;
        ind.SetPaintBoxWC(&b.B);
        ind.SetActive(true);
        ind.SetShowMouseAxis(true);
        Move(&b.B, {50, 30});
        QCOMPARE(b.Lines().size(), size_t(2));
        // Far away: lines exist but fall outside and draw nothing.
        ind.SetShowMouseAxis(false);
        ind.SetShowMouseAxis(true);
        QCOMPARE(b.Lines().size(), size_t(0));
        // Detaching also removes the overlay's lines from the box.
        ind.SetPaintBoxWC(nullptr);
        QCOMPARE(b.Lines().size(), size_t(0));
    }
};

QTEST_MAIN(TestGraBoxWC)
#include "tst_GraBoxWC.moc"
