#include "vortan/graphic/Iso3DVerlauf.h"
#include "vortan/graphic/IsoMesh.h"
#include "vortan/graphic/Vector3D.h"

#include "support/IsoTestGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

void ExpectVec(const TVector3D &V, float X, float Y, float Z, float Tol = 1e-5f)
{
    EXPECT_NEAR(V.X, X, Tol);
    EXPECT_NEAR(V.Y, Y, Tol);
    EXPECT_NEAR(V.Z, Z, Tol);
}

// A grid whose cell (i, j) holds 1000 i + j, over x 0 ... 2 and y -3 ... 3.
struct IndexGrid : ::testing::Test {
    TIsoArrayHolder H;
    void SetUp() override
    {
        FillIsoTestGrid(H.Grid, 0, 2, -3, 3, [](int i, int j) { return 1000.0 * i + j; });
    }
};

} // namespace

TEST(Vector3D, Operations)
{
    TVector3D A;
    A.Cross({1, 0, 0}, {0, 1, 0});
    ExpectVec(A, 0, 0, 1);
    A.Add({1, 2, 3}, {4, 5, 6});
    ExpectVec(A, 5, 7, 9);
    A.Subtract(A, {1, 1, 1});
    ExpectVec(A, 4, 6, 8);
    TVector3D Zero;
    Zero.Normalize();
    ExpectVec(Zero, 0, 0, 0);
    TVector3D N{3, 0, 4};
    N.Normalize();
    ExpectVec(N, 0.6f, 0, 0.8f);
}

TEST(Vector3D, Rotations)
{
    struct Case {
        TVector3D V;
        float Ax, Ay, Az;
        bool ZYX;
        TVector3D Want;
    };
    const Case Cases[] = {
        {{0, 1, 0}, 90, 0, 0, false, {0, 0, 1}},
        // About y: x' = cos x + sin z, z' = -sin x + cos z.
        {{1, 0, 0}, 0, 90, 0, false, {0, 0, -1}},
        {{1, 0, 0}, 0, 0, 90, false, {0, 1, 0}},
        // The order matters: x first leaves (1, 0, 0), then z turns it to y ...
        {{1, 0, 0}, 90, 0, 90, false, {0, 1, 0}},
        // ... z first turns it to y, then x lifts it to z.
        {{1, 0, 0}, 90, 0, 90, true, {0, 0, 1}},
        {{1, 2, 3}, 360, 0, 0, false, {1, 2, 3}},
    };
    for (const Case &C : Cases) {
        TVector3D V = C.V;
        if (C.ZYX) V.RotateZYX(C.Ax, C.Ay, C.Az);
        else V.RotateXYZ(C.Ax, C.Ay, C.Az);
        ExpectVec(V, C.Want.X, C.Want.Y, C.Want.Z);
    }
}

TEST(Iso3DVerlauf, MarkersOnlyWhenValid)
{
    TIso3DVerlauf P;
    TIsoPathPoint Q{7, 7, 7};
    EXPECT_FALSE(P.GetStart(Q));
    EXPECT_EQ(Q.X, 7);
    P.SetStart(true, 1, 2, 3);
    P.SetEnd(false, 4, 5, 6);
    ASSERT_TRUE(P.GetStart(Q));
    EXPECT_EQ(Q.Z, 3);
    EXPECT_FALSE(P.GetEnd(Q));
    P.SetPoints({{1, 1, 1}, {2, 2, 2}});
    EXPECT_EQ(P.Points().size(), 2u);
    P.Clear();
    EXPECT_TRUE(P.Points().empty());
    EXPECT_FALSE(P.GetStart(Q));
}

TEST(IsoMesh, InitialState)
{
    TIsoMesh M;
    EXPECT_EQ(M.Rows(), 10);
    EXPECT_EQ(M.Columns(), 10);
    EXPECT_EQ(M.XMin(), -5);
    EXPECT_EQ(M.ZMax(), 5);
}

TEST_F(IndexGrid, NodesAtBlockSizes)
{
    struct Case {
        int BlockSize, Nodes;
    };
    for (const Case C : {Case{27, 9}, Case{9, 27}, Case{3, 81}, Case{1, 243}}) {
        SCOPED_TRACE(C.BlockSize);
        TIsoMesh M;
        M.SetGrid(H.Grid, C.BlockSize);
        ASSERT_EQ(M.Rows(), C.Nodes);
        ASSERT_EQ(M.Columns(), C.Nodes);
        const float Step = 20.0f / (C.Nodes - 1);
        for (int i : {0, 1, C.Nodes - 1})
            for (int j : {0, 2, C.Nodes - 1}) {
                const TIsoMeshNode &N = M.Node(i, j);
                const int I = i * C.BlockSize + 1, J = j * C.BlockSize + 1;
                EXPECT_EQ(N.Value, 1000.0 * I + J);
                EXPECT_TRUE(N.Valid);
                EXPECT_NEAR(N.Vertex.X, -10 + i * Step, 1e-4);
                EXPECT_NEAR(N.Vertex.Y, -10 + j * Step, 1e-4);
            }
    }
}

TEST_F(IndexGrid, BlockSize27UsesCells1To217)
{
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    const int Want[] = {1, 28, 55, 82, 109, 136, 163, 190, 217};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(M.Node(k, 0).Value, 1000.0 * Want[k] + 1);
        EXPECT_EQ(M.Node(0, k).Value, 1000.0 + Want[k]);
    }
    // The corners of the cube; the value range 1001 ... 243243 maps onto -10 ... 10.
    ExpectVec(M.Node(0, 0).Vertex, -10, -10, -10);
    ExpectVec(M.Node(8, 8).Vertex, 10, 10, static_cast<float>((217217.0 - 1001) / (243243 - 1001) * 20 - 10), 1e-4f);
    ExpectVec(M.MapPoint(1, 0, 243243), 0, 0, 10);
}

TEST(IsoMesh, ScaleZByHand)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return (i - 1) * 100.0 / 242; }); // 0 ... 100
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    struct Case {
        bool Log;
        float Base;
        double V, Want;
    };
    const Case Cases[] = {
        {false, 10, 25, -5},
        {true, 1, 25, -5},
        {true, -1, 25, -5},
        // Base 10, e = 0.25: (1 - log10(9 * 0.75 + 1)) * 20 - 10
        {true, 10, 25, -7.786034},
        // Base -10: log10(9 * 0.25 + 1) * 20 - 10
        {true, -10, 25, 0.237669},
        // Outside the range: limited.
        {false, 1, 200, 10},
        {false, 1, -5, -10},
        {true, 10, std::nan(""), -10},
    };
    for (const Case &C : Cases) {
        M.SetLogScaling(C.Log);
        M.SetLogBase(C.Base);
        EXPECT_NEAR(M.ScaleZ(C.V), C.Want, 1e-5) << C.Log << " " << C.Base << " " << C.V;
    }
}

TEST(IsoMesh, UnscaleZIsTheInverse)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return -3 + (i - 1) * 10.0 / 242; }); // -3 ... 7
    TIsoMesh M;
    M.SetGrid(H.Grid, 9);
    M.SetLogScaling(true);
    for (float Base : {1.0f, 1.5f, 10.0f, 100000.0f, -1.5f, -10.0f, -100000.0f})
        for (double V : {-3.0, -2.99, -1.0, 0.0, 2.5, 6.0, 7.0}) {
            M.SetLogBase(Base);
            EXPECT_NEAR(M.UnscaleZ(M.ScaleZ(V)), V, 1e-6 * 10) << Base << " " << V;
        }
    // Base 10, height 0 (e = 0.5 before scaling): 1 - (10^0.5 - 1) / 9 of the span.
    M.SetLogBase(10);
    EXPECT_NEAR(M.UnscaleZ(0), -3 + (1 - (std::sqrt(10.0) - 1) / 9) * 10, 1e-9);
    EXPECT_NEAR(M.UnscaleZ(-10), -3, 1e-12);
    EXPECT_NEAR(M.UnscaleZ(10), 7, 1e-12);
}

TEST(IsoMesh, CompressionAndPlane)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return (i - 1) * 100.0 / 242; });
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    M.SetPlaneHeight(100);
    EXPECT_NEAR(M.PlaneZ(), 10, 1e-9);
    M.SetPlaneHeight(0);
    EXPECT_NEAR(M.PlaneZ(), -10, 1e-9);
    // 8^(10/10) on top of the maximum.
    M.SetZCompression(10);
    EXPECT_NEAR(M.ZMax(), 108, 1e-9);
    EXPECT_NEAR(M.ScaleZ(100), 100.0 / 108 * 20 - 10, 1e-9);
    EXPECT_NEAR(M.Node(8, 0).Vertex.Z, (216 * 100.0 / 242) / 108 * 20 - 10, 1e-4);
    M.SetZCompression(20);
    EXPECT_NEAR(M.ZMax(), 164, 1e-9);
    M.SetPlaneHeight(100);
    EXPECT_NEAR(M.PlaneZ(), 100.0 / 164 * 20 - 10, 1e-6);
    M.SetZCompression(0);
    EXPECT_NEAR(M.ZMax(), 100, 1e-9);
    // A new grid brings its own maximum; no stale one survives under compression.
    M.SetZCompression(10);
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return (i - 1) * 50.0 / 242; });
    M.SetGrid(H.Grid, 27);
    EXPECT_NEAR(M.ZMax(), 58, 1e-9);
    M.SetZCompression(0);
    EXPECT_NEAR(M.ZMax(), 50, 1e-9);
}

TEST(IsoMesh, NormalsOfAPlane)
{
    TIsoArrayHolder H;
    // z rises with i only: slope of the mesh in the cube is (27 * 20 / 242) / 2.5 per unit x.
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return static_cast<double>(i); });
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    const double S = (27 * 20.0 / 242) / 2.5;
    const float L = static_cast<float>(std::sqrt(1 + S * S));
    for (int i : {0, 4, 8})
        for (int j : {0, 3, 8})
            ExpectVec(M.Node(i, j).Normal, static_cast<float>(-S) / L, 0, 1 / L);
}

TEST(IsoMesh, NormalsOfAPeakPointOutwards)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int j) { return -std::hypot(i - 109.0, j - 109.0); });
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    // Node 4 is cell 109, the summit: its normal is straight up; left of it the surface falls
    // to -x, so the normal leans to -x.
    ExpectVec(M.Node(4, 4).Normal, 0, 0, 1);
    EXPECT_LT(M.Node(2, 4).Normal.X, -0.1f);
    EXPECT_NEAR(M.Node(2, 4).Normal.Y, 0, 1e-5);
    EXPECT_GT(M.Node(6, 4).Normal.X, 0.1f);
    std::vector<TIsoLine> Lines;
    M.NormalLines(Lines);
    ASSERT_EQ(Lines.size(), 81u);
    ExpectVec(Lines[4 * 9 + 4].To, M.Node(4, 4).Vertex.X, M.Node(4, 4).Vertex.Y, M.Node(4, 4).Vertex.Z + 1);
}

namespace {

// Two by two nodes (block size 121): the cells (1, 1), (122, 1), (122, 122), (1, 122) are the
// corners q, r, s, t of the one quad. Values 0 / 10 / 20 / 30 (by corner), colours by value.
struct OneQuad : ::testing::Test {
    TIsoArrayHolder H;
    void Fill(std::initializer_list<int> InvalidCorners)
    {
        FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int j) { return (i > 1 ? 10.0 : 0.0) + (j > 1 ? (i > 1 ? 10.0 : 30.0) : 0.0); });
        const int I[4] = {1, 122, 122, 1}, J[4] = {1, 1, 122, 122};
        for (int k : InvalidCorners) {
            TIsoCell C;
            IsoArrayGetCell(H.Grid, I[k], J[k], &C);
            C.Flags = 1; // computed, infeasible
            IsoArraySetCell(H.Grid, I[k], J[k], &C);
        }
    }
};

} // namespace

TEST_F(OneQuad, SkipInvalidMovesTheCornerInACopyOnly)
{
    Fill({2});
    TIsoMesh M;
    M.SetSkipInvalid(true);
    M.SetGrid(H.Grid, 121);
    ASSERT_EQ(M.Rows(), 2);
    const TIsoMeshNode Before = M.Node(1, 1);
    std::vector<TIsoQuad> Q;
    M.SurfaceQuads(Q);
    ASSERT_EQ(Q.size(), 1u);
    const TVector3D &R = M.Node(1, 0).Vertex, &T = M.Node(0, 1).Vertex;
    ExpectVec(Q[0].Corner[2].Vertex, (R.X + T.X) / 2, (R.Y + T.Y) / 2, (R.Z + T.Z) / 2);
    ExpectVec(Q[0].Corner[2].Normal, 0, 0, 0);
    // s takes t's colour.
    EXPECT_EQ(Q[0].Corner[2].Color[0], M.Node(0, 1).Color[0]);
    EXPECT_EQ(Q[0].Corner[2].Color[1], M.Node(0, 1).Color[1]);
    EXPECT_EQ(Q[0].Corner[2].Color[2], M.Node(0, 1).Color[2]);
    // The mesh is untouched, so building again gives the same quad.
    ExpectVec(M.Node(1, 1).Vertex, Before.Vertex.X, Before.Vertex.Y, Before.Vertex.Z);
    std::vector<TIsoQuad> Again;
    M.SurfaceQuads(Again);
    ExpectVec(Again[0].Corner[2].Vertex, Q[0].Corner[2].Vertex.X, Q[0].Corner[2].Vertex.Y, Q[0].Corner[2].Vertex.Z);
    // The outline leaves out cells with an invalid corner.
    M.OutlineQuads(Q);
    EXPECT_TRUE(Q.empty());
    // Switched off: drawn as it is, outline included.
    M.SetSkipInvalid(false);
    M.SurfaceQuads(Q);
    ASSERT_EQ(Q.size(), 1u);
    ExpectVec(Q[0].Corner[2].Vertex, Before.Vertex.X, Before.Vertex.Y, Before.Vertex.Z);
    M.OutlineQuads(Q);
    EXPECT_EQ(Q.size(), 1u);
}

TEST_F(OneQuad, CornerColoursFollowTheNextCorner)
{
    struct Case {
        int Invalid, ColourFrom; // node indices as (i, j)
        int Fi, Fj;
    };
    // q takes r's colour, r takes s's, t takes q's.
    for (const Case C : {Case{0, 1, 1, 0}, Case{1, 2, 1, 1}, Case{3, 0, 0, 0}}) {
        Fill({C.Invalid});
        TIsoMesh M;
        M.SetSkipInvalid(true);
        M.SetGrid(H.Grid, 121);
        std::vector<TIsoQuad> Q;
        M.SurfaceQuads(Q);
        ASSERT_EQ(Q.size(), 1u);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(Q[0].Corner[C.Invalid].Color[c], M.Node(C.Fi, C.Fj).Color[c]) << C.Invalid;
    }
}

TEST_F(OneQuad, TwoInvalidCornersOrAllAreSkipped)
{
    for (auto Invalid : {std::initializer_list<int>{0, 2}, std::initializer_list<int>{0, 1, 2, 3}}) {
        Fill(Invalid);
        TIsoMesh M;
        M.SetSkipInvalid(true);
        M.SetGrid(H.Grid, 121);
        std::vector<TIsoQuad> Q;
        M.SurfaceQuads(Q);
        EXPECT_TRUE(Q.empty());
        std::vector<TIsoLine> L;
        M.NormalLines(L);
        EXPECT_EQ(L.size(), 4u - Invalid.size());
    }
}

TEST(IsoMesh, AllInfeasibleLeavesNoSurface)
{
    TIsoArrayHolder H;
    FillIsoTestWells(H.Grid);
    for (int i = 1; i <= kIsoGridSize; ++i)
        for (int j = 1; j <= kIsoGridSize; ++j) {
            TIsoCell C{1, 1};
            IsoArraySetCell(H.Grid, i, j, &C);
        }
    TIsoMesh M;
    M.SetSkipInvalid(true);
    M.SetGrid(H.Grid, 3);
    std::vector<TIsoQuad> Q;
    M.SurfaceQuads(Q);
    EXPECT_TRUE(Q.empty());
    M.OutlineQuads(Q);
    EXPECT_TRUE(Q.empty());
}

TEST(IsoMesh, CutPeaksAtThePlane)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 0, 1, 0, 1, [](int i, int) { return static_cast<double>(i); });
    TIsoMesh M;
    M.SetGrid(H.Grid, 27); // 9 x 9 nodes, 64 quads, z rising with i
    std::vector<TIsoQuad> Q;
    M.SurfaceQuads(Q);
    EXPECT_EQ(Q.size(), 64u);
    M.SetPlane(true);
    M.SetCutPeaks(true);
    M.SetPlaneHeight(50); // z = 0: nodes i = 0 ... 4 lie at or below (node 4 is cell 109 < 122)
    M.SurfaceQuads(Q);
    EXPECT_EQ(Q.size(), 4u * 8);
    for (const TIsoQuad &q : Q)
        for (const TIsoQuadCorner &c : q.Corner) EXPECT_LE(c.Vertex.Z, M.PlaneZ());
    M.OutlineQuads(Q);
    EXPECT_EQ(Q.size(), 32u);
    // The cut needs the plane.
    M.SetPlane(false);
    M.SurfaceQuads(Q);
    EXPECT_EQ(Q.size(), 64u);
}

TEST(IsoMesh, DegenerateRangesStayFinite)
{
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, 2, 2, 3, 3, [](int, int) { return 5.0; });
    TIsoMesh M;
    M.SetLogScaling(true);
    M.SetLogBase(-100);
    M.SetGrid(H.Grid, 1);
    for (int i : {0, 100, 242}) {
        const TIsoMeshNode &N = M.Node(i, i);
        EXPECT_TRUE(std::isfinite(N.Vertex.Z));
        EXPECT_TRUE(std::isfinite(N.Normal.X) && std::isfinite(N.Normal.Y) && std::isfinite(N.Normal.Z));
    }
    const TVector3D P = M.MapPoint(2, 3, 5);
    EXPECT_TRUE(std::isfinite(P.X) && std::isfinite(P.Y) && std::isfinite(P.Z));
    EXPECT_EQ(M.UnscaleZ(3), 5);
    // A block size beyond the grid still gives two nodes per axis.
    M.SetGrid(H.Grid, 500);
    EXPECT_EQ(M.Rows(), 2);
    M.SetGrid(H.Grid, 0);
    EXPECT_EQ(M.Rows(), 243);
}

TEST(IsoView, SpinDecision)
{
    struct Case {
        long long Ms;
        bool Spins;
    };
    for (const Case C : {Case{100, false}, Case{200, false}, Case{201, true}, Case{500, true}, Case{799, true},
                         Case{800, false}, Case{900, false}})
        EXPECT_EQ(IsoSpinStarts(C.Ms, 200, 800), C.Spins) << C.Ms;
    int Sx = 0, Sy = 0;
    IsoSpinSpeed(50, -40, 30, Sx, Sy);
    EXPECT_EQ(Sx, 30);
    EXPECT_EQ(Sy, -30);
    IsoSpinSpeed(12, -7, 30, Sx, Sy);
    EXPECT_EQ(Sx, 12);
    EXPECT_EQ(Sy, -7);
    TIsoView V;
    IsoViewSpinTick(V, 30, -30);
    EXPECT_FLOAT_EQ(V.Angles.X, 297);
    EXPECT_FLOAT_EQ(V.Angles.Z, 313);
}

TEST(IsoView, MouseMoves)
{
    struct Case {
        bool Left, Right;
        int Dx, Dy;
        TVector3D Angles, Translation;
        bool Changed;
    };
    const Case Cases[] = {
        {true, false, -20, 10, {305, 0, 300}, {0, 4, -42}, true},
        {false, true, 16, 8, {300, 0, 310}, {2, 3, -42}, true},
        {true, true, 16, 8, {300, 0, 310}, {2, 4, -43}, true},
        {false, false, 16, 8, {300, 0, 310}, {0, 4, -42}, false},
        {true, false, 150, 10, {300, 0, 310}, {0, 4, -42}, false},
        {true, false, 10, -100, {300, 0, 310}, {0, 4, -42}, false},
    };
    for (const Case &C : Cases) {
        TIsoView V;
        EXPECT_EQ(IsoViewMouseMove(V, C.Left, C.Right, C.Dx, C.Dy), C.Changed);
        ExpectVec(V.Angles, C.Angles.X, C.Angles.Y, C.Angles.Z);
        ExpectVec(V.Translation, C.Translation.X, C.Translation.Y, C.Translation.Z);
    }
    // Wrapped once into 0 ... 360.
    TIsoView V;
    V.Angles = {355, 0, 5};
    IsoViewMouseMove(V, true, false, -20, 20);
    ExpectVec(V.Angles, 5, 0, 355);
    EXPECT_FLOAT_EQ(IsoWrapAngle(370), 10);
    EXPECT_FLOAT_EQ(IsoWrapAngle(-10), 350);
}

TEST(IsoView, TickPlacementFollowsTheView)
{
    // The initial view: translation (0, 4, -42) turned by (300, 0, 310) lies near (-26.3, -22.1):
    // y ticks on x = 10, x ticks on y = -10 (they meet at the near corner), z ticks on the
    // vertical edge at the x ticks' far end.
    TIsoTickPlacement P = IsoTickPlacement(TIsoView{});
    EXPECT_TRUE(P.YTicks);
    EXPECT_EQ(P.YEdgeX, 10);
    EXPECT_TRUE(P.XTicks);
    EXPECT_EQ(P.XEdgeY, -10);
    EXPECT_TRUE(P.ZTicks);
    EXPECT_EQ(P.ZEdgeX, -10);
    EXPECT_EQ(P.ZEdgeY, -10);
    // Turned half round about z: both sides change.
    TIsoView V;
    V.Angles.Z = 130;
    P = IsoTickPlacement(V);
    EXPECT_EQ(P.YEdgeX, -10);
    EXPECT_EQ(P.XEdgeY, 10);
    // Looking straight down the z axis: no side of the box is seen edge-on.
    V.Angles = {0, 0, 0};
    V.Translation = {0, 0, -42};
    P = IsoTickPlacement(V);
    EXPECT_FALSE(P.XTicks || P.YTicks || P.ZTicks);
}

TEST(IsoView, EveryLabelledAxisHasItsFiveTicks)
{
    // Values 500 ... 8500 (rising with x) over x -6 ... 6 and y 0 ... 2: the ticks stand at the
    // ends and at the quarters, on z with heights -10, -5, 0, 5, 10 of the linear scale.
    TIsoArrayHolder H;
    FillIsoTestGrid(H.Grid, -6, 6, 0, 2, [](int i, int) { return 500 + (i - 1) * 8000.0 / 242; });
    TIsoMesh M;
    M.SetGrid(H.Grid, 27);
    const std::vector<double> Want[3] = {{-6, -3, 0, 3, 6}, {0, 0.5, 1, 1.5, 2}, {500, 2500, 4500, 6500, 8500}};
    struct Case {
        TVector3D Angles, Translation;
        bool X, Y, Z;
    } Cases[] = {
        {{300, 0, 310}, {0, 4, -42}, true, true, true},   // the initial view
        {{300, 0, 130}, {0, 4, -42}, true, true, true},   // turned half round
        {{0, 0, 0}, {20, 0, -42}, false, true, true},     // only y ticks
        {{0, 0, 0}, {0, 20, -42}, true, false, true},     // only x ticks
        {{0, 0, 0}, {0, 0, -42}, false, false, false},    // straight down: no ticks at all
    };
    for (const Case &C : Cases) {
        TIsoView V;
        V.Angles = C.Angles;
        V.Translation = C.Translation;
        SCOPED_TRACE(testing::Message() << C.Angles.Z << " " << C.Translation.X << " " << C.Translation.Y);
        std::vector<double> Got[3];
        for (const TIsoBoxTick &T : IsoBoxTicks(V, M, 5)) {
            ASSERT_TRUE(T.Axis >= 0 && T.Axis <= 2);
            Got[T.Axis].push_back(T.Value);
        }
        const bool Shown[3] = {C.X, C.Y, C.Z};
        for (int A = 0; A < 3; ++A) {
            ASSERT_EQ(Got[A].size(), Shown[A] ? 5u : 0u) << "axis " << A;
            for (size_t k = 0; k < Got[A].size(); ++k) EXPECT_NEAR(Got[A][k], Want[A][k], 1e-9) << "axis " << A;
        }
    }
}

TEST(IsoView, LabelsOnTheFloorCornerStandApart)
{
    // In the initial view the z edge stands at the far end of the x ticks' edge, (-10, -10). Its
    // lowest label goes along x, to (-12, -10, -10), the x label there along y, to (-10, -12, -10);
    // both end at their points. Worked by hand (rotations about z, y, x, then the translation
    // (0, 4, -42); the picture's coordinates are x / -z and y / -z): the z label's point is at
    // (-0.311, -0.066), the x label's at (-0.333, -0.100), a label's height (0.8 / -z) being
    // 0.017: the two lines of text lie two heights apart. Turned half round, the same mirrored.
    for (const float Az : {310.0f, 130.0f}) {
        TIsoView V;
        V.Angles.Z = Az;
        const float S = Az == 310 ? 1.0f : -1.0f;
        const TIsoMesh M;
        bool SawZ = false, SawX = false;
        for (const TIsoBoxTick &T : IsoBoxTicks(V, M, 5)) {
            if (T.Base.Z != -10 || T.Base.X != -10 * S || (T.Axis != 2 && T.Base.Y != -10 * S)) continue;
            SCOPED_TRACE(testing::Message() << Az << " axis " << T.Axis);
            if (T.Axis == 2) {
                SawZ = true;
                ExpectVec(T.Tip, -11.5f * S, -10 * S, -10);
                ExpectVec(T.At, -12 * S, -10 * S, -10);
            } else if (T.Axis == 0) {
                SawX = true;
                ExpectVec(T.Tip, -10 * S, -11.5f * S, -10);
                ExpectVec(T.At, -10 * S, -12 * S, -10);
            }
            EXPECT_TRUE(T.EndsAt);
        }
        EXPECT_TRUE(SawZ && SawX) << Az;
    }
}

TEST(IsoView, LabelsAtTheNearCornerReadAwayFromEachOther)
{
    // Eye coordinates worked by hand with the rotation matrices about x, y and z (z first) and the
    // translation (0, 4, -42); the picture's x is x / -z. In the initial view (300, 0, 310) the
    // near corner (10, -10, -10) is at x/-z = -0.0354, the x label beside it at (10, -12, -10) at
    // -0.0821 (left), the y label at (12, -10, -10) at 0.0016 (right). Turned half round (z 130)
    // the near corner is (-10, 10, -10), and its labels lie as before: the x label left, the y label
    // right.
    struct Case {
        float Az;
        TVector3D Base, At;
        bool Left;
    } Cases[] = {
        {310, {10, -10, -10}, {10, -12, -10}, true},   // x label, near corner
        {310, {10, -10, -10}, {12, -10, -10}, false},  // y label, near corner
        {310, {-10, -10, -10}, {-10, -12, -10}, true}, // x label, far end
        {310, {10, 10, -10}, {12, 10, -10}, false},    // y label, far end
        {130, {-10, 10, -10}, {-10, 12, -10}, true},   // x label, near corner
        {130, {-10, 10, -10}, {-12, 10, -10}, false},  // y label, near corner
    };
    for (const Case &C : Cases) {
        TIsoView V;
        V.Angles.Z = C.Az;
        SCOPED_TRACE(testing::Message() << C.Az << ": " << C.At.X << "," << C.At.Y);
        EXPECT_EQ(IsoLabelLeftOf(V, C.Base, C.At), C.Left);
    }
    // Behind the eye nothing is placed left.
    TIsoView Behind;
    Behind.Translation = {0, 0, 50};
    EXPECT_FALSE(IsoLabelLeftOf(Behind, {10, -10, -10}, {10, -12, -10}));
}

TEST(IsoView, TickValuesAreRoundedToTheStepsDigits)
{
    struct Case {
        double V, Step, Rounded;
    } Cases[] = {
        // Value range 107.99 ... 5724 in four steps of 1404.0025.
        {107.99, 1404.0025, 108},
        {1511.9925, 1404.0025, 1512},
        {2915.995, 1404.0025, 2916},
        {4319.9975, 1404.0025, 4320},
        {-2.0000001, 1.25, -2},
        {0.1234567, 0.25, 0.1235},
        {6.4750001, 3.2375, 6.475},
        {-1.5, 1, -1.5},
        {7.3, 0, 7.3}, // no step: as it is
    };
    for (const Case &C : Cases) EXPECT_NEAR(IsoTickRound(C.V, C.Step), C.Rounded, 1e-9) << C.V << " by " << C.Step;
}
