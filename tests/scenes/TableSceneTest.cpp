/*
 * Loads the table scene by name, notes where the sixteen children of Balls start, steps the engine
 * and checks that each one is still within 0.02 of its start and at a height of about 0.35.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/TableBuilder.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

TEST(TableSceneTest, LoadsTheTableWithARackThatStaysPut) {
    testsupport::Harness harness;
    harness.engine().Service<engine::PhysicsWorld>();
    scenes::TableBuilder::RegisterTestScene();
    ASSERT_NE(harness.engine().scenes().LoadScene("Table"), nullptr);
    engine::GameObject* table = harness.engine().Find("Table");
    ASSERT_NE(table, nullptr);
    engine::Transform* balls = table->transform().Find("Balls");
    ASSERT_NE(balls, nullptr);
    ASSERT_EQ(balls->childCount(), 16);
    EXPECT_EQ(balls->GetChild(0)->gameObject().name(), "Ball (0)");
    std::vector<engine::Vec3> start;
    for (engine::Transform* b : balls->children())
        start.push_back(b->position());
    // Sixty frames of 0.02 s make 1.2 s, time for balls that overlap or hang above the bed to
    // drift past the limits below.
    harness.StepFrames(60, 0.02);
    for (int i = 0; i < 16; ++i) {
        const engine::Vec3 p = balls->GetChild(i)->position();
        EXPECT_LT(glm::length(p - start[static_cast<std::size_t>(i)]), 0.02f) << i;
        EXPECT_NEAR(p.y, 0.35f, 0.01f) << i;
    }
}
