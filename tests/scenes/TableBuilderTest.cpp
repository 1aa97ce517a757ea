/*
 * Checks the built table against the layout the game relies on: pockets, gutters, cushions, marker
 * points, layers and ball templates. Most tests read the objects or cast shapes against them; the
 * last one runs the physics to see where balls settle. The table, its config and the helpers that
 * spawn, step and locate balls come from the shared fixture. The cloth's top lies at height 0, so
 * a resting ball's centre is one radius up.
 */
#include "TableTestSupport.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "scenes/TableLayers.h"
#include "table/AnimationSpline.h"

#include <gtest/gtest.h>

using engine::Vec3;
using tabletest::TableFixture;

class TableBuilderTest : public ::testing::Test, public TableFixture {};

TEST_F(TableBuilderTest, PocketsAreNumberedRoundTheTable) {
    // 1 = (-X,+Z) corner, 2 = +Z side, 3 = (+X,+Z), 4 = (+X,-Z), 5 = -Z side, 6 = (-X,-Z).
    const int signX[6] = {-1, 0, 1, 1, 0, -1};
    // Both sign arrays are indexed by id - 1, as pocket ids start at 1.
    const int signZ[6] = {1, 1, 1, -1, -1, -1};
    for (int id = 1; id <= 6; ++id) {
        const scenes::TablePocket* p = table.Pocket(id);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->object->name(), "Hole " + std::to_string(id));
        EXPECT_EQ(engine::Layers::Get().LayerToName(p->object->layer()), "Hole");
        ASSERT_NE(p->trigger, nullptr);
        EXPECT_TRUE(p->trigger->isTrigger());
        const Vec3 c = p->object->transform().position();
        // Within 1 unit of the middle x counts as 0, which is what marks a side pocket. The z test
        // has no such band, because each pocket lies on one long side or the other.
        EXPECT_EQ(signX[id - 1], c.x > 1 ? 1 : (c.x < -1 ? -1 : 0)) << id;
        EXPECT_EQ(signZ[id - 1], c.z > 0 ? 1 : -1) << id;
        ASSERT_NE(p->aimPoint, nullptr);
        EXPECT_NEAR(p->aimPoint->position().y, config.ballRadius, 1e-5f);
    }
    // Ids just outside 1 to 6 give null instead of wrapping round or reading past the list.
    EXPECT_EQ(table.Pocket(0), nullptr);
    EXPECT_EQ(table.Pocket(7), nullptr);
}

TEST_F(TableBuilderTest, GuttersHoldEightBallsAndDoNotCross) {
    for (const scenes::TablePocket& p : table.pockets) {
        AnimationSpline path;
        ASSERT_TRUE(path.CreateSpline(p.nodes, true, false, false, 0.7f)) << p.id;
        // Eight ball diameters: with a radius of 0.35 the path must be at least 5.6 long.
        EXPECT_GE(path.splineLength(), 8 * 2 * config.ballRadius) << p.id;
        // The path starts inside the pocket's trigger volume.
        const Vec3 start = path.Evaluate(0);
        EXPECT_NE(Where(start), Place::Outside) << p.id;
        for (const scenes::TablePocket& q : table.pockets) {
            if (q.id == p.id) continue;
            // Only the last nodes are compared. More than a diameter between them means that balls
            // waiting at two gutter ends can't overlap.
            const Vec3 a = p.nodes.back()->position(), b = q.nodes.back()->position();
            EXPECT_GT(glm::length(a - b), 2 * config.ballRadius) << p.id << " " << q.id;
        }
    }
}

TEST_F(TableBuilderTest, NamedPartsCarryTheirSizes) {
    ASSERT_NE(table.cloth, nullptr);
    const Vec3 cloth = table.cloth->GetComponent<engine::BoxCollider>()->size();
    EXPECT_FLOAT_EQ(cloth.x, 31.1f);
    EXPECT_FLOAT_EQ(cloth.z, 15.6f);
    // Centre plus half the thickness is the top face. It must lie at 0, since ball heights
    // elsewhere are given as the bare radius.
    EXPECT_NEAR(table.cloth->transform().position().y + cloth.y * 0.5f, 0.0f, 1e-5f);
    EXPECT_EQ(table.cushions.size(), 6u);
    for (auto* cushion : table.cushions) {
        // The nose is a child named after its cushion. It carries a collider of its own and must
        // be on the "Wall" layer, which the casts below filter on.
        auto* nose = cushion->transform().Find(cushion->name() + " Nose");
        ASSERT_NE(nose, nullptr) << cushion->name();
        EXPECT_NE(nose->gameObject().GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(engine::Layers::Get().LayerToName(nose->gameObject().layer()), "Wall");
    }
    // A ball meets every cushion on its nose line, above its centre, and is pushed down and back.
    const float r = config.ballRadius;
    const uint32_t walls = engine::Layers::Get().GetMask({"Wall"});
    // The casts start at ball height and run outward along one axis each. Those towards the long
    // sides start at x = 8 and -8 to miss the side pockets near x = 0. The expected lines are half
    // the cloth's size: 15.6 / 2 = 7.8 and 31.1 / 2 = 15.55.
    const struct {
        Vec3 from, dir;
        float line;
    } probes[] = {{{8, r, 0}, {0, 0, 1}, 7.8f},
                  {{-8, r, 0}, {0, 0, -1}, 7.8f},
                  {{0, r, 3}, {1, 0, 0}, 15.55f},
                  {{0, r, -3}, {-1, 0, 0}, 15.55f}};
    for (const auto& p : probes) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::SphereCast(p.from, r, p.dir, hit, 30.0f, walls));
        EXPECT_NEAR(hit.point.y, config.cushionNoseHeight, 0.01f);
        // Projecting the contact point on the cast direction gives a positive distance from the
        // table's centre for both signs, so one expected value serves opposite cushions.
        EXPECT_NEAR(glm::dot(hit.point, p.dir), p.line, 0.01f);
        // The normal points from the nose back to the ball's centre, so it tilts down when the
        // nose is higher. With a nose at 0.445 and a radius of 0.35 its height part is about
        // -(0.445 - 0.35) / 0.35 = -0.27.
        EXPECT_LT(hit.normal.y, -0.2f);
    }
    for (const char* name :
         {"MainBallPoint", "FirstBallPoint", "CenterPoint", "StartCube", "MoveCube", "Balls", "Touch Plane", "Lid"})
        EXPECT_NE(table.root->transform().Find(name), nullptr) << name;
    EXPECT_EQ(engine::Layers::Get().LayerToName(table.touchPlane->layer()), "Canvas");
    EXPECT_NEAR(table.mainBallPoint->position().y, config.ballRadius, 1e-6f);
    EXPECT_LT(table.mainBallPoint->position().x, 0.0f);
    EXPECT_GT(table.firstBallPoint->position().x, 0.0f);
    // A scaled parent would change the world size of the balls placed under it, and with it their
    // collision radius.
    EXPECT_EQ(table.ballsParent->lossyScale(), Vec3(1.0f));
}

TEST_F(TableBuilderTest, LayerMatrix) {
    using L = scenes::TableLayers;
    for (const char* name :
         {"Ball", "MainBall", "Canvas", "Wall", "Graund", "GUI", "Hole", "Obstacle", "TransparentBall"})
        EXPECT_GE(engine::Layers::Get().NameToLayer(name), 0) << name;
    for (int ball : {L::BALL, L::MAIN_BALL}) {
        // False from the ignore query means that the two layers do collide. The row ends with the
        // bare layer number 0, so that layer must stop balls too.
        for (int touches : {L::BALL, L::MAIN_BALL, L::WALL, L::GRAUND, L::HOLE, L::OBSTACLE, L::TABLE_SHELL, 0})
            EXPECT_FALSE(engine::Physics::GetIgnoreLayerCollision(ball, touches)) << ball << " " << touches;
        for (int never : {L::CANVAS, L::GUI, L::TRANSPARENT_BALL})
            EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(ball, never)) << ball << " " << never;
    }
    EXPECT_NEAR(engine::Physics::gravity().y, -120.2f, 1e-4f);
}

TEST_F(TableBuilderTest, BallTemplatesAreRealBalls) {
    // Samples the cue ball, one ball from the middle and the last one; the check after the loop
    // makes sure the ids end at 15.
    for (int id : {0, 8, 15}) {
        engine::Rigidbody* body = Ball(id, Vec3(0, config.ballRadius, 0));
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->gameObject().name(), "Ball (" + std::to_string(id) + ")");
        EXPECT_EQ(engine::Layers::Get().LayerToName(body->gameObject().layer()), id == 0 ? "MainBall" : "Ball");
        auto* sphere = body->gameObject().GetComponent<engine::SphereCollider>();
        EXPECT_NEAR(sphere->worldRadius(), 0.35f, 1e-6f);
        // The scale is the ball's diameter, so half of it must match the collider's radius, or the
        // drawn ball and the physical one would differ in size.
        EXPECT_NEAR(body->gameObject().transform().lossyScale().x * 0.5f, 0.35f, 1e-6f);
        EXPECT_FLOAT_EQ(body->maxAngularVelocity(), 250.0f);
        EXPECT_FLOAT_EQ(body->maxDepenetrationVelocity(), 168.0f);
        // Each ball is spawned at the same point, so the previous one has to go first.
        engine::Destroy(&body->gameObject());
    }
    EXPECT_FALSE(engine::Templates::Get().Has("Ball (16)"));
}

TEST_F(TableBuilderTest, BallsRestOnTheClothAndAPocketHoldsAFallenBall) {
    engine::Rigidbody* onBed = Ball(1, Vec3(3, config.ballRadius + 0.2f, 2));
    const scenes::TablePocket& side = *table.Pocket(2);
    // Starts past the pocket's mouth and half a unit above the cloth, so it has to fall in without
    // a push.
    engine::Rigidbody* potted = Ball(2, side.mouthCenter + side.direction * 1.0f + Vec3(0, 0.5f, 0));
    Step(150);
    EXPECT_NEAR(onBed->position().y, config.ballRadius, 0.02f);
    EXPECT_EQ(Where(onBed->position()), Place::Bed);
    // Starts at 0, which is no pocket's id, so the 2 expected below can only come from the lookup.
    int pocket = 0;
    EXPECT_EQ(Where(potted->position(), &pocket), Place::Pocket);
    EXPECT_EQ(pocket, 2);
    EXPECT_NEAR(potted->position().y, config.floorHeight() + config.ballRadius, 0.05f);
}
