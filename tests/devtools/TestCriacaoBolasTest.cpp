/*
 * Checks the developer rack twice: as bare positions from the static Positions, then as balls
 * built in a scene. Index 0 is the cue ball, which stands at its own point; later balls are placed
 * from the first ball's point by their row and side deltas. The built rack takes its settings from
 * public fields, which are filled in before a frame is stepped.
 */
#include "devtools/TestCriacaoBolas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/BallTemplates.h"
#include "scenes/TableLayers.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DeveloperRack, PositionsInRows) {
    const engine::Vec3 main(-5, 0.35f, 0), first(2, 0.35f, 0);
    EXPECT_TRUE(TestCriacaoBolas::Positions(0, 0.1f, 0.7f, {}, main, first).empty());
    // d = 0.1 + 0.35 = 0.45; row step = sqrt(1.0^2 - 0.55^2)
    const float d = 0.45f, row = std::sqrt(1.0f - 0.55f * 0.55f);
    // The {9, 9} belongs to the cue ball and has no effect. Ball 2 has {1, -1}: one row on, about
    // 0.835, and z at -0.45 + 0.1 = -0.35.
    const auto at = TestCriacaoBolas::Positions(4, 0.1f, 0.7f, {{9, 9}, {0, 0}, {1, -1}, {2, 2}}, main, first);
    ASSERT_EQ(at.size(), 4u);
    const engine::Vec3 expected[] = {main, first + engine::Vec3(0, 0, 0.1f), first + engine::Vec3(row, 0, -d + 0.1f),
                                     first + engine::Vec3(2 * row, 0, 2 * d + 0.1f)};
    for (size_t i = 0; i < at.size(); ++i) {
        EXPECT_NEAR(at[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(at[i].z, expected[i].z, 1e-5f) << i;
    }
}

TEST(DeveloperRack, BuildsKinematicBallsWithTheCueBallFirst) {
    testsupport::Harness h;
    // Layers and ball templates are set up before a rack exists, since its balls are looked up by
    // layer below.
    scenes::TableLayers::Setup();
    scenes::BallTemplates::Register();
    for (int count : {0, 3}) {
        auto* rack = engine::GameObject::Create("rack")->AddComponent<TestCriacaoBolas>();
        rack->ballsCount = count;
        rack->ballsParent = &rack->transform();
        rack->deltaPositions = {{0, 0}, {0, 0}, {1, 1}};
        h.StepFrames(1);
        ASSERT_EQ(rack->startBalls.size(), static_cast<size_t>(count));
        // An empty rack has no cue ball either, so the indexing below would run past the end.
        if (count == 0) continue;
        EXPECT_EQ(rack->startBalls[0]->layer(), engine::Layers::Get().NameToLayer("MainBall"));
        EXPECT_EQ(rack->startBalls[1]->layer(), engine::Layers::Get().NameToLayer("Ball"));
        // Ball 2 one row on: d = 0 + 0.35 (half a ball of 0.7).
        const float row = std::sqrt(0.8f * 0.8f - 0.45f * 0.45f);
        // With d = 0.35 the row step is sqrt(0.64 - 0.2025), about 0.661.
        EXPECT_NEAR(rack->startBalls[2]->transform().position().x, rack->firstBallPoint.x + row, 1e-4f);
        for (engine::GameObject* b : rack->startBalls)
            EXPECT_TRUE(b->GetComponent<engine::Rigidbody>()->isKinematic());
    }
}

} // namespace
