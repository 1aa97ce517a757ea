/*
 * Creates the default formation under a foot-spot object, fills it from a formation string, and
 * compares the balls' world positions and sizes with the table's configuration. The ball templates
 * must be registered before the formation is instantiated.
 */
#include "data/BallsFormation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "scenes/GameScene.h"
#include "scenes/TableConfig.h"
#include "support/Harness.h"
#include "table/BallController.h"
#include "table/BallManager.h"

#include <gtest/gtest.h>

namespace {
using engine::Vec3;

// Career formations are written in ball diameters from the foot spot, on the cloth: the
// formation template must turn them into real table places and real ball sizes.
TEST(FormationTemplate, ACareerFormationPutsItsBallsOnTheClothAtTheirTablePlaces) {
    testsupport::Harness h;
    const scenes::TableConfig config = scenes::TableConfig::Shipped();
    scenes::GameScene::RegisterBallTemplates(config);
    const float r = config.ballRadius;
    auto* firstBallPoint = engine::GameObject::Create("FirstBallPoint");
    firstBallPoint->transform().SetPosition(Vec3(config.footSpotX, r, 0.0f));

    engine::GameObject* root =
        engine::Templates::Get().Instantiate(BallsFormation::DEFAULT_TEMPLATE, &firstBallPoint->transform());
    ASSERT_NE(root, nullptr);
    auto* manager = root->GetComponent<Korvane::Rackline::BallManager>();
    ASSERT_NE(manager, nullptr);
    // Balls are separated by # and their fields by |, with the position second. An x of 0.883
    // diameters becomes 0.883 * 2r beyond the foot spot.
    manager->InsertBallsStr("Ball (0)|-22.286,0.5,0|1|0#Ball (1)|0,0.5,0|1|0#Ball (2)|0.883,0.5,-0.51|1|0");
    ASSERT_EQ(manager->balls.size(), 3u);

    const Vec3 cue = manager->balls[0]->transform().position();
    EXPECT_NEAR(cue.x, config.footSpotX - 22.286f * 2.0f * r, 1e-3f) << "the cue ball on the head spot";
    const Vec3 second = manager->balls[2]->transform().position();
    EXPECT_NEAR(second.x, config.footSpotX + 0.883f * 2.0f * r, 1e-3f);
    EXPECT_NEAR(second.z, -0.51f * 2.0f * r, 1e-3f);
    for (auto* ball : manager->balls) {
        // The foot-spot object is already at height r and the string's 0.5 diameters is also r,
        // yet the ball must end at r: the two heights are not added together.
        EXPECT_NEAR(ball->transform().position().y, r, 1e-4f) << "resting on the cloth";
        EXPECT_NEAR(ball->transform().lossyScale().x, 2.0f * r, 1e-4f) << "a real ball's size";
    }
}

} // namespace
