/*
 * Checks random draws, easing curves and the helpers for a native phone platform as they behave
 * off the phone. The curve tests compare two functions that mirror each other, and the fallback
 * cases are followed through the log.
 */
#include "foundation/framework/MathU.h"
#include "engine/core/Log.h"
#include "foundation/framework/AndroidNative.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <array>

using Plimber::DamperType;
using Plimber::MathU;

TEST(MathU, RandomEndsComeUpHalfAsOften) {
    testsupport::Harness h;
    std::array<int, 11> counts{};
    // Large enough for the 5% margin to hold: an inner value is expected 11000 times, give or take
    // 550, and each end 5500 times with the same margin.
    const int n = 110000;
    for (int i = 0; i < n; ++i) {
        const int v = MathU::Random(0, 10);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 10);
        ++counts[static_cast<size_t>(v)];
    }
    const double inner = n / 10.0; // each inner value covers a whole unit, the ends half a unit
    for (int v = 1; v < 10; ++v)
        EXPECT_NEAR(counts[static_cast<size_t>(v)], inner, inner * 0.05) << v;
    EXPECT_NEAR(counts[0], inner / 2, inner * 0.05);
    EXPECT_NEAR(counts[10], inner / 2, inner * 0.05);
    // A chance of 0 out of 5 must not hit in any of the draws.
    for (int i = 0; i < 1000; ++i)
        ASSERT_FALSE(MathU::GotRandom(0, 5));
}

TEST(MathU, FactorsAndDampers) {
    struct Case {
        DamperType type;
        float p;
        float factor;
    };
    // The factors fit these curves: EasyIn at 0.5 is 1 - cos(45°) = 0.29289, and EasyOut is
    // sin(45°) = 0.70711. EasyInOut is p * p * (3 - 2p), so 0.25 gives 0.0625 * 2.5 = 0.15625 and
    // 2 gives 4 * -1 = -4. HalfOut stays at 0 for the first half and then runs as 2p - 1, so 0.75
    // gives 0.5.
    const Case cases[] = {
        {DamperType::Linear, 0.3f, 0.3f},
        {DamperType::EasyIn, 1.0f, 1.0f},
        {DamperType::EasyIn, 0.5f, 0.29289f},
        {DamperType::EasyOut, 0.5f, 0.70711f},
        {DamperType::EasyInOut, 0.25f, 0.15625f},
        {DamperType::SmootherInOut, 0.5f, 0.5f},
        {DamperType::SmootherInOut, 0.25f, 0.1035f},
        {DamperType::HalfOut, 0.25f, 0.0f},
        {DamperType::HalfOut, 0.75f, 0.5f},
        {DamperType::EasyInOut, 2.0f, -4.0f}, // the percent is not clamped
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MathU::LerpDamper(c.type, c.p), c.factor, 1e-4f) << static_cast<int>(c.type) << " " << c.p;
        // Damper is one minus the factor, so it falls where LerpDamper rises.
        EXPECT_NEAR(MathU::Damper(c.type, c.p), 1.0f - c.factor, 1e-4f);
    }
    // One minus the argument, held at 0 from below: 1.5 gives 0 and not -0.5.
    EXPECT_FLOAT_EQ(MathU::CalcMultiplyFactor(1.5f), 0.0f);
    EXPECT_FLOAT_EQ(MathU::CalcMultiplyFactor(0.25f), 0.75f);

    engine::LogCapture log;
    // A value outside the enum falls back to the linear curve and logs it, so 0.4 comes back as
    // 0.4 here and as 0.6 from Damper.
    EXPECT_FLOAT_EQ(MathU::LerpDamper(static_cast<DamperType>(9), 0.4f), 0.4f);
    EXPECT_FLOAT_EQ(MathU::Damper(static_cast<DamperType>(9), 0.4f), 0.6f);
    EXPECT_TRUE(log.Contains("LerpDamper: unhandled case"));
    EXPECT_TRUE(log.Contains("Damper: unhandled case"));
}

TEST(AndroidNative, OffThePhoneSharingOnlyLogs) {
    engine::LogCapture log;
    Plimber::Native::AndroidNative::ShareScreenshot("", "body", false, false);
    EXPECT_TRUE(log.Contains("Body and subject cannot be null"));
    EXPECT_EQ(Plimber::Native::AndroidNative::GetInstallerPackageName(), "Unknown");
    EXPECT_EQ(Plimber::Native::AndroidNative::ImageName(false), "screenshot.png");
    const std::string dated = Plimber::Native::AndroidNative::ImageName(true);
    // Only the length is compared, because the name depends on the clock.
    EXPECT_EQ(dated.size(), std::string("2026-01-02-030405.png").size()) << dated;
}
