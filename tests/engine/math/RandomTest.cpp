/*
 * Checks that a seed fixes the sequence, that ranges keep to their ends and that random directions
 * are spread evenly. The seeds are fixed, so the statistical limits give the same result on each
 * run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;

TEST(Random, ASeedRepeatsExactlyOnEveryPlatform) {
    Random a(7), b(7), c(8);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.NextUInt(), b.NextUInt());
    // a and b are 100 draws in by now, so the first draws are compared on a fresh generator.
    Random d(7);
    EXPECT_NE(d.NextUInt(), c.NextUInt());
    // Pinned: a changed generator would silently change every seeded replay.
    Random pinned; // the default seed
    EXPECT_EQ(pinned.NextUInt(), 909585640u);
    EXPECT_EQ(pinned.NextUInt(), 2852530886u);
}

TEST(Random, IntegerRangesExcludeTheTopAndFloatRangesStayInsideBothEnds) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.Range(0, 1), 0);
    EXPECT_EQ(r.Range(4, 4), 4);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(r.Range(4, 2), 4);
    // The width of this range does not fit in an int.
    const int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
    float lo = 1, hi = 0;
    for (int i = 0; i < 5000; ++i) {
        const float f = r.Range(0.25f, 0.75f);
        ASSERT_GE(f, 0.25f);
        ASSERT_LE(f, 0.75f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_LT(lo, 0.26f);
    EXPECT_GT(hi, 0.74f);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SphereAndCirclePointsLieWhereTheyShould) {
    Random r(3);
    Vec3 sum(0);
    for (int i = 0; i < 2000; ++i) {
        const Vec3 s = r.OnUnitSphere();
        ASSERT_NEAR(glm::length(s), 1.0f, 1e-5f);
        sum += s;
        ASSERT_LE(glm::length(r.InsideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
    }
    // The mean of 2000 even unit vectors has a length near 1 / sqrt(2000), about 0.02.
    EXPECT_LT(glm::length(sum / 2000.0f), 0.1f) << "no direction is favoured";
}
