// The graphic window's logic without windows: batch flags, scales, readout, options results.
#include "vortan/engine/IsoGrafState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

TEST(IsoGrafState, DispatchTable)
{
    const struct {
        unsigned Flags;
        bool Compiled;
        bool Start, Repaint, Path;
    } Cases[] = {
        {0, true, false, false, false},
        {cfFxMethod, true, true, false, false},
        {cfFxMethod, false, false, false, false}, // not compiled: nothing to compute or repaint
        {cfBounds, true, true, false, false},
        {cfRanges, true, true, false, false},
        {cfOptRole3, true, true, false, false},
        {cfStartVector, true, false, true, true},
        {cfOptVector, true, false, true, true},
        {cfShowOpt, true, false, true, false},
        {cfHistory, true, false, true, true},
        {cfAnimationEnd, true, false, true, false},
        // A restart replaces the repaint, the 3D path still follows the vectors.
        {cfBounds | cfStartVector, true, true, false, true},
        {cfOptVector | cfOptRole3, true, true, false, true},
        // Not compiled: the vector part still repaints.
        {cfFxMethod | cfHistory, false, false, true, true},
    };
    for (const auto &C : Cases) {
        const TIsoDispatch D = IsoDispatch(C.Flags, C.Compiled);
        EXPECT_EQ(D.StartCalc, C.Start) << std::hex << C.Flags;
        EXPECT_EQ(D.Repaint2D, C.Repaint) << std::hex << C.Flags;
        EXPECT_EQ(D.Rebuild3DPath, C.Path) << std::hex << C.Flags;
    }
}

TEST(IsoGrafState, BatchCollectsUntilTheOuterEnd)
{
    TIsoBatch B;
    // Outside a batch every setter dispatches its own flags only.
    EXPECT_TRUE(B.Add(cfStartVector));
    EXPECT_EQ(B.Take(), cfStartVector);
    EXPECT_TRUE(B.Add(cfHistory));
    EXPECT_EQ(B.Flags(), cfHistory);
    B.Take();

    B.Begin();
    EXPECT_FALSE(B.Add(cfBounds));
    B.Begin();
    EXPECT_FALSE(B.Add(cfOptVector));
    EXPECT_FALSE(B.End(false)); // inner end
    EXPECT_EQ(B.Flags(), cfBounds | cfOptVector);
    EXPECT_TRUE(B.End(false));
    EXPECT_EQ(B.Take(), cfBounds | cfOptVector);
    EXPECT_FALSE(B.End(false)); // nothing at depth 0
    EXPECT_EQ(B.Depth(), 0);

    // While the auto-start timer is pending the end dispatches nothing.
    B.Begin();
    B.Add(cfFxMethod);
    EXPECT_FALSE(B.End(true));
    EXPECT_EQ(B.Depth(), 0);
}

TEST(IsoGrafState, BatchOverARunningCalculationRestartsIt)
{
    // A batch that stopped a running calculation and changed nothing must not leave the picture
    // half computed: its end asks for a new calculation (only for a compiled objective).
    TIsoBatch B;
    B.Begin();
    B.Interrupted();
    B.Begin(); // a nested one over the already stopped calculation adds nothing
    EXPECT_FALSE(B.End(false));
    EXPECT_TRUE(B.End(false));
    const unsigned F = B.Take();
    EXPECT_TRUE(IsoDispatch(F, true).StartCalc);
    EXPECT_FALSE(IsoDispatch(F, false).StartCalc);
    EXPECT_FALSE(IsoDispatch(F, false).Repaint2D);
    // Over an idle window (the calculation has started again) nothing is dispatched.
    B.Settled();
    B.Begin();
    EXPECT_TRUE(B.End(false));
    EXPECT_EQ(B.Take(), 0u);
}

TEST(IsoGrafState, AStoppedPictureWaitsUntilACalculationStarts)
{
    // Stopped outside any batch (a deactivation, the project before a new start vector): the
    // next dispatch, even of a bare start vector, computes the picture anew, and so would the
    // window's activation while no batch is open.
    TIsoBatch B;
    B.Interrupted();
    EXPECT_TRUE(B.ResumeDue());
    B.Begin();
    EXPECT_FALSE(B.ResumeDue()); // the batch's end decides
    B.Add(cfStartVector);
    EXPECT_TRUE(B.End(false));
    EXPECT_TRUE(B.ResumeDue());
    const unsigned F = B.Take();
    EXPECT_TRUE(IsoDispatch(F, true).StartCalc);
    EXPECT_TRUE(IsoDispatch(F, true).Rebuild3DPath);
    // Not compiled: nothing starts, and the picture still waits.
    EXPECT_FALSE(IsoDispatch(F, false).StartCalc);
    EXPECT_TRUE(B.ResumeDue());
    // Once a calculation started (or the user stopped it) a start vector only repaints.
    B.Settled();
    EXPECT_FALSE(B.ResumeDue());
    EXPECT_TRUE(B.Add(cfStartVector));
    const TIsoDispatch D = IsoDispatch(B.Take(), true);
    EXPECT_FALSE(D.StartCalc);
    EXPECT_TRUE(D.Repaint2D);
}

TEST(IsoGrafState, AnimationOwnOrNested)
{
    TIsoBatch B;
    // Own animation: its end adds 0x100 and dispatches.
    B.Add(cfStartVector); // left over from before, cleared by the animation begin
    EXPECT_TRUE(B.AnimationBegin());
    EXPECT_TRUE(B.Animating());
    B.Add(cfHistory);
    EXPECT_TRUE(B.AnimationEnd());
    EXPECT_FALSE(B.Animating());
    EXPECT_EQ(B.Take(), cfHistory | cfAnimationEnd);

    // Inside an open batch the animation is not the window's own.
    B.Begin();
    EXPECT_FALSE(B.AnimationBegin());
    EXPECT_EQ(B.Depth(), 2);
    EXPECT_FALSE(B.AnimationEnd());
    EXPECT_EQ(B.Flags() & cfAnimationEnd, 0u);
    EXPECT_TRUE(B.End(false));
    EXPECT_FALSE(B.AnimationEnd()); // only at depth > 0
}

TEST(IsoGrafState, TrackBarScalesAndInverses)
{
    const struct {
        int P, Pmin, Pmax;
        double B, Vmin, Vmax, V;
    } Cases[] = {
        {1, 1, 100, 10, 0.01, 5, 0.01},
        {100, 1, 100, 10, 0.01, 5, 5},
        // u = 0.5: (sqrt(10) - 1) / 9 * 4.99 + 0.01
        {0, 0, 100, 10, 0.01, 5, 0.01 + (std::sqrt(10.0) - 1) / 9 * 4.99},
        {1, 1, 100, 100000, 1, 100000, 1},
        {100, 1, 100, 100000, 1, 100000, 100000},
    };
    for (const auto &C : Cases) {
        const int P = C.P == 0 ? 50 : C.P;
        EXPECT_NEAR(TrackBarValue(P, C.Pmin, C.Pmax, C.B, C.Vmin, C.Vmax), C.V, 1e-9 * std::fabs(C.V)) << P;
        EXPECT_EQ(TrackBarPosition(C.V, C.Pmin, C.Pmax, C.B, C.Vmin, C.Vmax), P);
    }
    // F(X)-Variation is 100000^u.
    EXPECT_NEAR(TrackBarValue(34, 1, 100, 100000, 1, 100000), std::pow(100000.0, 33.0 / 99), 1e-6);
    // Every position survives the round trip.
    for (int P = 1; P <= 100; ++P)
        EXPECT_EQ(TrackBarPosition(TrackBarValue(P, 1, 100, 10, 0.01, 5), 1, 100, 10, 0.01, 5), P);
    // Degenerate input gives the lower end, never a division by zero.
    EXPECT_EQ(TrackBarValue(5, 3, 3, 10, 1, 2), 1);
    EXPECT_EQ(TrackBarPosition(1, 1, 100, 10, 2, 2), 1);
    EXPECT_EQ(TrackBarPosition(std::nan(""), 1, 100, 10, 0, 1), 1);
    EXPECT_EQ(TrackBarPosition(-1e9, 1, 100, 10, 0, 1), 1);
}

TEST(IsoGrafState, ReadoutIndicesAndTexts)
{
    TIsoArrayHolder H;
    TIsoCell C{2.5, 0x83};
    IsoArraySetCell(H.Grid, 243, 1, &C);
    C = {7, 0x01};
    IsoArraySetCell(H.Grid, 122, 122, &C);
    C = {1e-13, 0x03};
    IsoArraySetCell(H.Grid, 1, 243, &C);
    const struct {
        int PX, PY;
        bool Valid;
        int I, J;
        double X, Y;
        const char *F;
    } Cases[] = {
        // A 485 x 485 box over -1 ... 1: two pixels per grid step.
        {484, 484, true, 243, 1, 1, -1, "2.5"},
        {242, 242, true, 122, 122, 0, 0, "[undefiniert]"},
        {0, 0, true, 1, 243, -1, 1, "0"},
        {4, 0, true, 3, 243, -1 + 2.0 / 242 * 2, 1, "[undefiniert]"},
        {-1, 5, false, 0, 0, 0, 0, ""},
        {485, 5, false, 0, 0, 0, 0, ""},
    };
    for (const auto &K : Cases) {
        const TIsoReadout R = IsoReadoutAt(H.Grid, -1, 1, -1, 1, 485, 485, K.PX, K.PY);
        EXPECT_EQ(R.Valid, K.Valid) << K.PX << "," << K.PY;
        std::string X, Y, F;
        IsoReadoutTexts(R, X, Y, F);
        EXPECT_EQ(F, K.F) << K.PX << "," << K.PY;
        if (!K.Valid) {
            EXPECT_TRUE(X.empty() && Y.empty());
            continue;
        }
        EXPECT_EQ(R.I, K.I);
        EXPECT_EQ(R.J, K.J);
        EXPECT_NEAR(R.X, K.X, 1e-12);
        EXPECT_NEAR(R.Y, K.Y, 1e-12);
    }
    // The middle of -1 ... 1 shows as 0, not as a rounding residue; a zero span stays defined.
    const TIsoReadout Mid = IsoReadoutAt(H.Grid, -1, 1, -1, 1, 485, 485, 242, 242);
    EXPECT_EQ(Mid.X, 0.0);
    const TIsoReadout Flat = IsoReadoutAt(H.Grid, 2, 2, 2, 2, 10, 10, 5, 5);
    EXPECT_TRUE(Flat.Valid);
    EXPECT_EQ(Flat.I, 1);
    EXPECT_FALSE(IsoReadoutAt(H.Grid, -1, 1, -1, 1, 1, 1, 0, 0).Valid);
}

TEST(IsoGrafState, OptionsCheckRefusesAndSwaps)
{
    const struct {
        int X, Y;
        double XMin, XMax, YMin, YMax;
        const char *Message;
        double OutXMin, OutXMax;
    } Cases[] = {
        {1, 1, 0, 1, 0, 1, "x- und y-Achse mit gleicher Variablenzuordnung!", 0, 1},
        {1, 2, 3, 1, 0, 1, "", 1, 3},
        {1, 2, 1, 1.0005, 0, 1, "Der Bildauschnitt für die x-Achse ist zu klein!", 1, 1.0005},
        {1, 2, 1, 1.0005, 0, 0, "Der Bildauschnitt für die x-Achse ist zu klein!", 1, 1.0005}, // x first
        {1, 2, 0, 1, 5, 5.0001, "Der Bildauschnitt für die y-Achse ist zu klein!", 0, 1},
        {2, 1, 0, 0.001, 0, 1, "", 0, 0.001},
    };
    for (const auto &C : Cases) {
        double a = C.XMin, b = C.XMax, c = C.YMin, d = C.YMax;
        EXPECT_EQ(IsoOptionsCheck(C.X, C.Y, a, b, c, d), C.Message);
        EXPECT_EQ(a, C.OutXMin);
        EXPECT_EQ(b, C.OutXMax);
    }
}

TEST(IsoGrafState, OptionsOpenOnTheWindowsAxes)
{
    const struct {
        int X, Y; // variables with roles 0 and 1, 0 for none
        int N;
        int OutX, OutY;
    } Cases[] = {
        {1, 2, 2, 1, 2},
        {2, 1, 2, 2, 1}, // swapped
        {4, 5, 6, 4, 5},
        {5, 1, 6, 5, 1},
        {2, 0, 2, 2, 1}, // no y axis: the first variable the x axis leaves
        {0, 1, 2, 2, 1}, // no x axis likewise
        {0, 0, 3, 1, 2},
        {5, 3, 4, 1, 3}, // x axis beyond n
    };
    for (const auto &C : Cases) {
        TIsoAxisConfig Config;
        Config.Entries[1].Role = Config.Entries[2].Role = arOptimum;
        if (C.X) Config.Entries[size_t(C.X)].Role = arXAxis;
        if (C.Y) Config.Entries[size_t(C.Y)].Role = arYAxis;
        int X = -1, Y = -1;
        IsoOptionsAxes(Config, C.N, X, Y);
        SCOPED_TRACE(testing::Message() << "x" << C.X << " y" << C.Y << " n=" << C.N);
        EXPECT_EQ(X, C.OutX);
        EXPECT_EQ(Y, C.OutY);
    }
}

TEST(IsoGrafState, OptionsApplyReportsChangeBits)
{
    TIsoAxisConfig Old;
    Old.Entries[5].Role = arConstant;
    Old.Entries[5].Value = 1.5;
    const auto Apply = [&Old](auto Edit, int N = 6) {
        TIsoAxisConfig C = Old, E = Old;
        Edit(E);
        const int Bits = IsoOptionsApply(C, E, N);
        return std::make_pair(Bits, C);
    };
    EXPECT_EQ(Apply([](TIsoAxisConfig &) {}).first, 0);
    EXPECT_EQ(Apply([](TIsoAxisConfig &E) { E.XMax = 1 + 1e-13; }).first, 0); // below the tolerance
    EXPECT_EQ(Apply([](TIsoAxisConfig &E) { E.XMax = 2; }).first, ocRanges);
    EXPECT_EQ(Apply([](TIsoAxisConfig &E) { E.Alpha = 0.5; }).first, ocColours);
    EXPECT_EQ(Apply([](TIsoAxisConfig &E) { E.ColourMode = 1; }).first, ocColours);
    EXPECT_EQ(Apply([](TIsoAxisConfig &E) { E.Entries[5].Value = 2; }).first, ocAxes);
    auto Swap = Apply([](TIsoAxisConfig &E) {
        E.Entries[1].Role = arYAxis;
        E.Entries[2].Role = arXAxis;
        E.YMin = -3;
    });
    EXPECT_EQ(Swap.first, ocAxes | ocRanges);
    EXPECT_EQ(IsoAxisVariable(Swap.second, arXAxis, 6), 2);
    // Variables beyond n become role 3 with value 0; roles other than 2 keep no value.
    auto Beyond = Apply([](TIsoAxisConfig &E) { E.Entries[3].Value = 9; }, 4);
    EXPECT_EQ(Beyond.second.Entries[5].Role, arOptimum);
    EXPECT_EQ(Beyond.second.Entries[5].Value, 0);
    EXPECT_EQ(Beyond.second.Entries[3].Value, 0);
}

TEST(IsoGrafState, AxesFollowAShrinkingN)
{
    double Lower[6] = {-1, -2, -3, -4, -5, -6}, Upper[6] = {1, 2, 3, 4, 5, 6};
    TIsoAxisConfig C;
    C.Entries[1].Role = C.Entries[2].Role = arOptimum;
    C.Entries[4].Role = arXAxis;
    C.Entries[5].Role = arYAxis;
    int X = 4, Y = 5;
    // From 5 to 3 variables: x4 over x5 becomes x1 over x2 with their bounds.
    ASSERT_TRUE(IsoAxesFollowN(C, X, Y, 3, Lower, Upper));
    EXPECT_EQ(X, 1);
    EXPECT_EQ(Y, 2);
    EXPECT_EQ(C.XMin, -1);
    EXPECT_EQ(C.YMax, 2);
    EXPECT_EQ(C.Entries[4].Role, arOptimum);
    EXPECT_EQ(IsoAxisVariable(C, arYAxis, 3), 2);
    // Only the y axis beyond n while x is x2: y moves to x1.
    X = 2;
    Y = 3;
    ASSERT_TRUE(IsoAxesFollowN(C, X, Y, 2, Lower, Upper));
    EXPECT_EQ(X, 2);
    EXPECT_EQ(Y, 1);
    EXPECT_FALSE(IsoAxesFollowN(C, X, Y, 2, Lower, Upper));
}

TEST(IsoGrafState, ClickVectorAndPath)
{
    TIsoAxisConfig C;
    C.Entries[3].Role = arConstant;
    C.Entries[3].Value = 7;
    const double XStar[4] = {10, 20, 30, 40};
    double V[kIsoMaxVariables];
    IsoClickVector(C, 2, 1, 4, 0.5, -0.5, XStar, V);
    EXPECT_EQ(V[1], 0.5);
    EXPECT_EQ(V[0], -0.5);
    EXPECT_EQ(V[2], 7);
    EXPECT_EQ(V[3], 40);
    EXPECT_EQ(V[4], 0);

    auto H = std::make_unique<TIterVerlauf>();
    const double Lo[4] = {-100, -100, -100, -100}, Hi[4] = {100, 100, 100, 100};
    IterVerlaufInit(*H, Lo, Hi);
    const double A[4] = {1, 2, 3, 4}, B[4] = {5, 6, 7, 8};
    IterVerlaufStart(*H, 4, A);
    IterVerlaufAppend(*H, 4, B);
    auto P = std::make_unique<TIsoPath>();
    const double X0[4] = {1, 2, 3, 4};
    IsoBuildPath(*P, 3, 1, 4, X0, XStar, true, H.get());
    EXPECT_EQ(P->Flags, 0);
    EXPECT_EQ(P->X0.X, 3);
    EXPECT_EQ(P->XStar.Y, 10);
    ASSERT_EQ(P->Count, IterVerlaufCount(*H));
    EXPECT_EQ(P->Points[size_t(P->Count - 1)].X, 7);
    // Without the optimum shown: flags 1 and X* := X0.
    IsoBuildPath(*P, 3, 1, 4, X0, XStar, false, H.get());
    EXPECT_EQ(P->Flags, 1);
    EXPECT_EQ(P->XStar.X, 3);
    // Axis variables beyond n: no points.
    IsoBuildPath(*P, 5, 1, 4, X0, XStar, true, H.get());
    EXPECT_EQ(P->Count, 0);
}

TEST(IsoGrafState, TextsAndSaveTargets)
{
    EXPECT_EQ(IsoFixedText(0.01, 2, 5), " 0.01");
    EXPECT_EQ(IsoFixedText(5, 2, 5), " 5.00");
    EXPECT_EQ(IsoFixedText(3.25, 1), "3.2"); // binary 3.25 is exact: ties to even
    EXPECT_EQ(IsoFixedText(12.345, 1, 0, ','), "12,3");
    EXPECT_EQ(IsoPlaneLabel(3.14159, ','), "3,10");
    EXPECT_EQ(IsoPlaneLabel(-0.5, '.'), "-0.50");
    EXPECT_EQ(IsoPlaneLabel(0.001, ','), "0,00");
    EXPECT_EQ(IsoPlaneLabel(1234, ','), "1,2E+03");
    const struct {
        const char *Name;
        int Filter;
        const char *Out;
        TIsoSaveKind Kind;
    } Cases[] = {
        {"/t/a.tsu", 2, "/t/a.tsu", TIsoSaveKind::Tsu},   {"/t/a.BMP", 1, "/t/a.BMP", TIsoSaveKind::Bitmap},
        {"/t/a.jpeg", 1, "/t/a.jpeg", TIsoSaveKind::Jpeg}, {"/t/a", 3, "/t/a.jpg", TIsoSaveKind::Jpeg},
        {"/t/a", 2, "/t/a.bmp", TIsoSaveKind::Bitmap},     {"/t/a", 4, "/t/a.tsu", TIsoSaveKind::Tsu},
        {"/t.d/a", 1, "/t.d/a.tsu", TIsoSaveKind::Tsu},
    };
    for (const auto &C : Cases) {
        const TIsoSaveTarget T = IsoSaveTarget(C.Name, C.Filter);
        EXPECT_EQ(T.FileName, C.Out);
        EXPECT_EQ(T.Kind, C.Kind) << C.Name;
    }
    EXPECT_STREQ(IsoResolutionName(27), "Sehr grob");
    EXPECT_STREQ(IsoResolutionName(1), "Sehr fein");
}

TEST(IsoGrafState, GraphicWindowPlaces)
{
    struct Case {
        int Index, W, H, ClientW, ClientH, Step;
        std::vector<TIsoPlace> Others;
        TIsoPlace Expected;
    };
    const TIsoPlace First{0, 0, 919, 600};
    const Case Cases[] = {
        // The first fills the top left beside the vector views' strip and above the icons' row.
        {0, 770, 560, 1100, 640, 26, {}, First},
        {0, 770, 560, 400, 200, 26, {}, {0, 0, 300, 250}}, // never below 300 x 250
        // Later ones step down and right from its corner...
        {1, 770, 560, 1100, 640, 26, {First}, {26, 26, 770, 560}},
        {3, 770, 560, 1100, 640, 26, {First}, {78, 78, 770, 560}},
        // ...while they fit: 640 - 560 = 80 leaves the corner and three steps (0, 26, 52, 78).
        // The next round starts at the top edge so far right that the first round keeps four
        // steps of every title bar: its fourth window, three steps in, keeps 104 pixels from
        // 78 to 182, where window 5 stands.
        {4, 770, 560, 1100, 640, 26, {First}, {182, 0, 770, 560}},
        {7, 770, 560, 1100, 640, 26, {First}, {260, 78, 770, 560}},
        // 1100 - 770 = 330 makes room for these two rounds (a third would start at 364); the
        // ninth window comes round to the corner.
        {8, 770, 560, 1100, 640, 26, {}, {0, 0, 770, 560}},
        {5, 770, 560, 1100, 640, 26, {}, {208, 26, 770, 560}},
        // The width can limit the cascade too: 800 - 770 = 30 leaves two places; then they come
        // round again.
        {2, 770, 560, 800, 2000, 26, {}, {0, 0, 770, 560}},
        {3, 770, 560, 800, 2000, 26, {}, {26, 26, 770, 560}},
        // A window larger than the area is made to fit and stays at the corner.
        {5, 770, 560, 600, 400, 26, {}, {0, 0, 600, 400}},
        // A second project's windows while the first project's four stand at (0, 0), (26, 26),
        // (52, 52) and (78, 78): its first window moves down the diagonal to the first corner
        // below their title bars, keeping its right and bottom edges. Its second passes over the
        // places on theirs, and over (182, 0), which would leave the first window's title bar
        // only 78 pixels (104 to 182), to (208, 26), which leaves it 104.
        {0, 770, 560, 1100, 640, 26, {First, {26, 26, 770, 560}, {52, 52, 770, 560}, {78, 78, 770, 560}},
         {104, 104, 815, 496}},
        {1, 770, 560, 1100, 640, 26,
         {First, {26, 26, 770, 560}, {52, 52, 770, 560}, {78, 78, 770, 560}, {104, 104, 815, 496}},
         {208, 26, 770, 560}},
        // The diagonal ends where the first window would be smaller than 300 x 250: 600 - 250
        // leaves 350, thirteen steps of 26; with all of them taken it stays at the corner.
        {0, 770, 560, 1100, 640, 26,
         [] {
             std::vector<TIsoPlace> All;
             for (int K = 0; K <= 13; ++K) All.push_back({26 * K, 26 * K, 1, 1});
             return All;
         }(),
         First},
        // A window that the user moved to (30, 20): (26, 26) would cover its title bar.
        {1, 770, 560, 1100, 640, 26, {First, {30, 20, 770, 560}}, {52, 52, 770, 560}},
        // Every place hides a title bar, all of them alike: the window's own place.
        {1, 770, 560, 800, 600, 26, {{0, 0, 1, 1}, {26, 26, 1, 1}, {26, 0, 1, 1}}, {26, 26, 770, 560}},
    };
    for (const Case &C : Cases) {
        const TIsoPlace P = IsoGraphicPlace(C.Index, C.W, C.H, C.ClientW, C.ClientH, C.Step, C.Others);
        SCOPED_TRACE(testing::Message() << C.Index << " in " << C.ClientW << "x" << C.ClientH << " beside "
                                        << C.Others.size());
        EXPECT_EQ(P.X, C.Expected.X);
        EXPECT_EQ(P.Y, C.Expected.Y);
        EXPECT_EQ(P.W, C.Expected.W);
        EXPECT_EQ(P.H, C.Expected.H);
    }
}

// A project's eight graphic windows, each placed beside the ones before it and standing above
// them: of every title bar (the window's top Step pixels) at least four steps stay free of the
// windows above it, counted pixel by pixel.
TEST(IsoGrafState, EveryGraphicWindowsTitleBarStaysReachable)
{
    const struct {
        int ClientW, ClientH, W, H, Step;
    } Areas[] = {
        {1100, 640, 770, 560, 26},
        {1280, 690, 762, 535, 28}, // a 1280 x 800 screen
        {1366, 620, 762, 535, 28},
        {1600, 880, 762, 535, 28},
    };
    for (const auto &A : Areas) {
        std::vector<TIsoPlace> Windows;
        for (int Index = 0; Index < 8; ++Index)
            Windows.push_back(IsoGraphicPlace(Index, A.W, A.H, A.ClientW, A.ClientH, A.Step, Windows));
        for (size_t K = 0; K < Windows.size(); ++K) {
            const TIsoPlace &T = Windows[K];
            SCOPED_TRACE(testing::Message() << "window " << K + 1 << " at " << T.X << "," << T.Y << " in "
                                            << A.ClientW << "x" << A.ClientH);
            EXPECT_GE(T.X, 0);
            EXPECT_GE(T.Y, 0);
            EXPECT_LE(T.X + T.W, A.ClientW);
            EXPECT_LE(T.Y + T.H, A.ClientH);
            int Run = 0, Longest = 0;
            for (int X = T.X; X < T.X + T.W; ++X) {
                bool Covered = false;
                for (size_t J = K + 1; J < Windows.size(); ++J) {
                    const TIsoPlace &U = Windows[J];
                    Covered = Covered || (X >= U.X && X < U.X + U.W && U.Y < T.Y + A.Step && T.Y < U.Y + U.H);
                }
                Run = Covered ? 0 : Run + 1;
                Longest = std::max(Longest, Run);
            }
            EXPECT_GE(Longest, 4 * A.Step);
        }
    }
}
