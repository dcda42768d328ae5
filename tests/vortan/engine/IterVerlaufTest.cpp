/*
 * Checks the iteration history. The first vector is always stored. Each later vector is stored
 * only when some coordinate moved farther than a share of that variable's range, and that share
 * grows with the stored count, up to 5000 vectors. Stored vectors are read back by a 1-based
 * index. A two-dimensional projection is built from the history by picking one coordinate for each
 * axis. Each test makes a History with bounds 0 to 1 and a history initialised from those arrays.
 */
#include "vortan/engine/IterVerlauf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

struct History {
    double Lower[IterVerlaufMaxN] = {};
    double Upper[IterVerlaufMaxN] = {};
    // Declared after Lower and Upper, so both arrays are built before H and destroyed after it.
    // The tests change the bounds after IterVerlaufInit and expect the history to see the change.
    std::unique_ptr<TIterVerlauf> H = std::make_unique<TIterVerlauf>();
    History()
    {
        for (int i = 0; i < IterVerlaufMaxN; ++i) Upper[i] = 1; // ranges of 1
        IterVerlaufInit(*H, Lower, Upper);
    }
};

TEST(IterVerlauf, FirstVectorIsAlwaysStored)
{
    History h;
    const double v[2] = {0.5, 0.5};
    EXPECT_TRUE(IterVerlaufStart(*h.H, 2, v));
    EXPECT_TRUE(IterVerlaufStart(*h.H, 2, v)); // restarting with the same vector
    EXPECT_EQ(IterVerlaufCount(*h.H), 1);
    // A second start with the same vector still leaves one stored vector, and Add with no vector
    // is refused.
    EXPECT_FALSE(IterVerlaufAdd(*h.H, nullptr));
}

TEST(IterVerlauf, MovementFilterGrowsWithTheCount)
{
    History h;
    double v[2] = {0, 0};
    ASSERT_TRUE(IterVerlaufStart(*h.H, 2, v));
    // Count 1: s = 0.005 * 10^(1/5000) = 0.0050023..., a step of 0.005 is too small.
    v[0] = 0.005;
    // 0.005 is below the threshold of 0.0050023 for a range of 1, so nothing is stored.
    EXPECT_FALSE(IterVerlaufAppend(*h.H, 2, v));
    v[0] = -0.0051; // either direction counts
    EXPECT_TRUE(IterVerlaufAppend(*h.H, 2, v));
    // Fill up to 2500 vectors with large steps.
    while (IterVerlaufCount(*h.H) < 2500) {
        // Alternating between 0 and 0.9 moves 0.9 of the range each time, far above the threshold
        // of about 0.016 reached by count 2500.
        v[0] = v[0] > 0.5 ? 0.0 : 0.9;
        ASSERT_TRUE(IterVerlaufAppend(*h.H, 2, v));
    }
    // Count 2500: s = 0.005 * sqrt(10) = 0.0158114 of the range.
    v[1] = 0.0158;
    // Only the second coordinate moves, and 0.0158 stays below 0.0158114.
    EXPECT_FALSE(IterVerlaufAppend(*h.H, 2, v));
    v[1] = 0.0159;
    EXPECT_TRUE(IterVerlaufAppend(*h.H, 2, v));
    EXPECT_EQ(IterVerlaufCount(*h.H), 2501);
    double out[2] = {7, 7};
    // Indices start at 1, so 2501 is the newest vector.
    IterVerlaufGetVector(*h.H, 2501, out);
    EXPECT_EQ(out[1], 0.0159);
    out[0] = out[1] = 7;
    // Indices 2502 and 0 lie outside 1 ... 2501 and leave out unchanged.
    IterVerlaufGetVector(*h.H, 2502, out);
    IterVerlaufGetVector(*h.H, 0, out);
    EXPECT_EQ(out[0], 7.0);
}

TEST(IterVerlauf, EqualBoundsLetEveryVectorPass)
{
    History h;
    // Both bounds at 3 give variable 1 a range of 0, and the same vector is then appended again.
    h.Lower[1] = h.Upper[1] = 3;
    const double v[2] = {0.25, 3};
    ASSERT_TRUE(IterVerlaufStart(*h.H, 2, v));
    EXPECT_TRUE(IterVerlaufAppend(*h.H, 2, v));
    EXPECT_EQ(IterVerlaufCount(*h.H), 2);
}

TEST(IterVerlauf, KeepsTheFirst5000)
{
    History h;
    // A lower and an upper bound of 0 make the range 0, so every step of 1 passes.
    h.Upper[0] = 0; // threshold 0: no filtering
    double v[1] = {0};
    ASSERT_TRUE(IterVerlaufStart(*h.H, 1, v));
    for (int k = 2; k <= 5000; ++k) {
        v[0] = k;
        ASSERT_TRUE(IterVerlaufAppend(*h.H, 1, v));
    }
    v[0] = 5001;
    // The 5001st vector is refused, and the last stored vector stays 5000.
    EXPECT_FALSE(IterVerlaufAppend(*h.H, 1, v));
    EXPECT_EQ(IterVerlaufCount(*h.H), 5000);
    double last = 0;
    IterVerlaufGetVector(*h.H, 5000, &last);
    EXPECT_EQ(last, 5000.0);
}

TEST(IterVerlauf, AppendNeedsTheSameN)
{
    History h;
    const double v[3] = {0, 0, 0}, w[3] = {1, 1, 1};
    ASSERT_TRUE(IterVerlaufStart(*h.H, 2, v));
    // A length that differs from the one given at start is refused.
    EXPECT_FALSE(IterVerlaufAppend(*h.H, 3, w));
    EXPECT_TRUE(IterVerlaufAppend(*h.H, 2, w));
}

TEST(IterVerlauf, Projection)
{
    History h;
    const double a[3] = {0, 10, 20}, b[3] = {1, 11, 21};
    IterVerlaufStart(*h.H, 3, a);
    IterVerlaufAppend(*h.H, 3, b);
    auto p = std::make_unique<TIterVerlauf2D>();
    IterVerlauf2DInit(*p);
    // The third argument picks the x coordinate and the fifth the y coordinate, both 1-based. With
    // 3 and 1, the second vector b gives x = 21 and y = 1.
    IterVerlauf2DBuild(*p, 3, 3, h.H.get(), 1);
    ASSERT_EQ(IterVerlauf2DCount(*p), 2);
    double x = 0, y = 0;
    ASSERT_TRUE(IterVerlauf2DGetPoint(*p, 2, x, y));
    EXPECT_EQ(x, 21.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_FALSE(IterVerlauf2DGetPoint(*p, 3, x, y));

    // Update builds only while empty.
    const double c[3] = {2, 12, 22};
    IterVerlaufAppend(*h.H, 3, c);
    // The history now holds three vectors, but the projection keeps its two points until it is
    // cleared.
    IterVerlauf2DUpdate(*p, 3, 3, h.H.get(), 1);
    EXPECT_EQ(IterVerlauf2DCount(*p), 2);
    IterVerlauf2DClear(*p);
    IterVerlauf2DUpdate(*p, 3, 3, h.H.get(), 1);
    EXPECT_EQ(IterVerlauf2DCount(*p), 3);

    // Indices 0 and 4 lie outside 1 ... 3 and leave the projection empty, as does a null history
    // below.
    for (auto ix_iy : {std::pair{0, 1}, std::pair{1, 4}, std::pair{4, 1}}) {
        IterVerlauf2DBuild(*p, 3, ix_iy.first, h.H.get(), ix_iy.second);
        EXPECT_EQ(IterVerlauf2DCount(*p), 0);
    }
    IterVerlauf2DBuild(*p, 3, 1, nullptr, 2);
    EXPECT_EQ(IterVerlauf2DCount(*p), 0);
}

} // namespace
