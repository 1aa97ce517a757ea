/*
 * Checks sphere casts, raycasts and capsule overlaps against a small scene whose answers can be
 * worked out by hand, and then mesh colliders and gravity. QueryScene builds an open room with two
 * balls on one layer and a trigger box on another, so a layer mask picks what a query may see. The
 * table-driven tests run one query per row and compare the result with the expected name, distance
 * and normal. Others change a collider or move a body and query again without stepping, which
 * requires queries to see the change at once.
 */
#include "PoolRoom.h"

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace pooltest;

namespace {

constexpr int BALL_LAYER = 8;
constexpr int HOLE_LAYER = 9;

// Near spans x from -0.05 to 0.65 and so contains the origin, while Far's closest surface is at x
// = 4.65. The room's boxes keep their default layer, so a mask of balls or holes leaves them out.
struct QueryScene {
    // Declared first, so the harness exists before the constructor body asks for
    // Engine::Current().
    testsupport::Harness h;
    Rigidbody* near = nullptr; // overlaps the casts' origin
    Rigidbody* far = nullptr;
    GameObject* wall = nullptr;
    GameObject* hole = nullptr;

    // The room has no lid here. Layers are assigned before the single step, so the tests start
    // from a world that has already been stepped with them.
    QueryScene() {
        Engine::Current().layers().SetName(BALL_LAYER, "Ball");
        Engine::Current().layers().SetName(HOLE_LAYER, "Hole");
        MakeRoom(false);
        near = MakeBall("Near", OnCloth(0.3f, 0));
        far = MakeBall("Far", OnCloth(5, 0));
        near->gameObject().SetLayer(BALL_LAYER);
        far->gameObject().SetLayer(BALL_LAYER);
        // The box reaches from z = 4.5 to 5.5 and from the cloth up to 0.7, so a ray at ball
        // height along z meets its face squarely.
        hole = MakeBox("Hole", Vec3(0, 0.35f, 5), Vec3(1, 0.7f, 1), 0, 0);
        hole->GetComponent<BoxCollider>()->SetIsTrigger(true);
        hole->SetLayer(HOLE_LAYER);
        Step(h);
    }
};

} // namespace

// The reported distance is how far the sphere's centre travels, while the point lies on the
// surface that was hit. For Far that is 5 - 0.35 - 0.35 = 4.3 of travel, with the contact at x =
// 4.65. A direction of length 3 gives the same 4.3, so distance is in world units and not in
// multiples of the direction. The hole is met at 4.5 - 0.2 = 4.3 and the wall at 7.8 - 0.35 =
// 7.45. A zero direction must give no hit.
TEST(Queries, SphereCastSkipsWhatOverlapsItsOriginAndReportsTheHit) {
    QueryScene s;
    const uint32_t balls = Layers::MaskOf(BALL_LAYER);
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        float radius;
        uint32_t mask;
        const char* hit; // nullptr: no hit
        Vec3 point;
        Vec3 normal;
        float distance;
    };
    const Vec3 origin = OnCloth(0, 0);
    const Case cases[] = {
        {"skips the overlapped ball", origin, Vec3(1, 0, 0), 0.35f, balls, "Far", OnCloth(4.65f, 0), Vec3(-1, 0, 0),
         4.3f},
        {"unnormalised direction", origin, Vec3(3, 0, 0), 0.35f, balls, "Far", OnCloth(4.65f, 0), Vec3(-1, 0, 0), 4.3f},
        {"too short", origin, Vec3(1, 0, 0), 0.35f, balls, nullptr, {}, {}, 0},
        {"triggers are hit", origin, Vec3(0, 0, 1), 0.2f, Layers::MaskOf(HOLE_LAYER), "Hole", OnCloth(0, 4.5f),
         Vec3(0, 0, -1), 4.3f},
        {"the wall, outward normal", origin, Vec3(0, 0, -1), 0.35f, Layers::MaskOf(0), "WallNear",
         OnCloth(0, -HALF_WIDTH), Vec3(0, 0, 1), HALF_WIDTH - 0.35f},
        {"mask without the layer", origin, Vec3(1, 0, 0), 0.35f, Layers::MaskOf(HOLE_LAYER), nullptr, {}, {}, 0},
        {"zero direction", origin, Vec3(0), 0.35f, balls, nullptr, {}, {}, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The limit of 4.0 falls just short of the 4.3 needed to reach Far.
        const float maxDistance = std::string(c.name) == "too short" ? 4.0f : Physics::INFINITE_DISTANCE;
        const bool found = Physics::SphereCast(c.origin, c.radius, c.direction, hit, maxDistance, c.mask);
        // An assertion that stops the test, because the checks below dereference hit.collider,
        // which is meaningful only after a hit.
        ASSERT_EQ(found, c.hit != nullptr) << c.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f) << c.name;
        EXPECT_LT(glm::length(hit.point - c.point), 2e-3f) << c.name;
        EXPECT_LT(glm::length(hit.normal - c.normal), 1e-3f) << c.name;
        EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody()) << c.name;
    }
    // Near overlaps the start here too, so the body in the result must be Far's even with a finite
    // range.
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(origin, 0.35f, Vec3(1, 0, 0), hit, 20.0f, balls));
    EXPECT_EQ(hit.rigidbody, s.far);
}

// Near overlaps the sphere casts' start and the walls are not on the ball layer, so Far alone
// decides each result. Switching the collider and switching the whole object are tried separately,
// both without a step in between.
TEST(Queries, DisabledOrSwitchedOffCollidersAreNotHit) {
    QueryScene s;
    const uint32_t balls = Layers::MaskOf(BALL_LAYER);
    RaycastHit hit;
    s.far->GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::SphereCast(OnCloth(0, 0), 0.35f, Vec3(1, 0, 0), hit, 20.0f, balls));
    s.far->GetComponent<SphereCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::SphereCast(OnCloth(0, 0), 0.35f, Vec3(1, 0, 0), hit, 20.0f, balls));
    s.far->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(OnCloth(2, 0), Vec3(1, 0, 0), 20.0f, balls));
    s.far->gameObject().SetActive(true);
    EXPECT_TRUE(Physics::Raycast(OnCloth(2, 0), Vec3(1, 0, 0), 20.0f, balls));
    // A moved ball is found where it now is, before any step.
    s.far->transform().SetPosition(OnCloth(8, 0));
    ASSERT_TRUE(Physics::Raycast(OnCloth(2, 0), Vec3(1, 0, 0), hit, 20.0f, balls));
    // The ball's near side is at 8 - 0.35 = 7.65, and the ray starts at x = 2.
    EXPECT_NEAR(hit.distance, 5.65f, 1e-3f);
}

TEST(Queries, RaycastSkipsCollidersAroundItsOriginAndReportsTheSurface) {
    QueryScene s;
    struct Case {
        const char* name;
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        uint32_t mask;
        const char* hit;
        float distance;
        Vec3 normal;
    };
    const uint32_t balls = Layers::MaskOf(BALL_LAYER);
    const Case cases[] = {
        {"from inside a ball", OnCloth(0.3f, 0), Vec3(1, 0, 0), Physics::INFINITE_DISTANCE, balls, "Far", 4.35f,
         Vec3(-1, 0, 0)},
        {"down onto the cloth", Vec3(-3, 2, 0), Vec3(0, -1, 0), 10, Physics::ALL_LAYERS, "Cloth", 2.0f, Vec3(0, 1, 0)},
        {"short of it", OnCloth(0.3f, 0), Vec3(1, 0, 0), 3, balls, nullptr, 0, {}},
        {"into the trigger", OnCloth(0, 3), Vec3(0, 0, 1), 10, Physics::ALL_LAYERS, "Hole", 1.5f, Vec3(0, 0, -1)},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.hit != nullptr) << c.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_LT(glm::length(hit.normal - c.normal), 1e-3f) << c.name;
        // The point must agree with the distance, measured along the unit direction from the
        // origin.
        EXPECT_LT(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.distance)), 1e-3f) << c.name;
    }
}

// A capsule overlaps a ball when its segment passes closer to the centre than both radii together.
// At x = 5.6 the gap is 0.6, under 0.3 + 0.35 = 0.65, so it touches; at x = 6 the gap is 1.0, over
// 0.55, so it does not. Equal ends must work as a plain sphere.
TEST(Queries, CheckCapsuleFindsAnyOverlapOnTheMask) {
    QueryScene s;
    struct Case {
        const char* name;
        Vec3 start, end;
        float radius;
        uint32_t mask;
        bool overlaps;
    };
    const uint32_t balls = Layers::MaskOf(BALL_LAYER);
    const Case cases[] = {
        {"through a ball", OnCloth(4.8f, -2), OnCloth(5.2f, 2), 0.2f, balls, true},
        {"beside it", OnCloth(6, -2), OnCloth(6, 2), 0.2f, balls, false},
        {"grazing by its radius", OnCloth(5.6f, -2), OnCloth(5.6f, 2), 0.3f, balls, true},
        {"other layer only", OnCloth(4.8f, -2), OnCloth(5.2f, 2), 0.2f, Layers::MaskOf(HOLE_LAYER), false},
        {"a point", OnCloth(5.1f, 0), OnCloth(5.1f, 0), 0.1f, balls, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics::CheckCapsule(c.start, c.end, c.radius, c.mask), c.overlaps) << c.name;
}

TEST(Queries, AMeshColliderIsSolidForBallsAndRays) {
    testsupport::Harness h;
    Physics::SetGravity(TABLE_GRAVITY);
    GameObject* ramp = GameObject::Create("Floor");
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // Both triangles are wound so that their right-hand normals point up. They share the diagonal
    // x = z, and the ray at (1, 1) and the ball at (0, 0) both come down on that seam.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    mesh->SetFriction(0.34f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(1, 3, 1), Vec3(0, -1, 0), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    Rigidbody* ball = MakeBall("Ball", Vec3(0, 2, 0));
    Step(h, 60);
    EXPECT_NEAR(ball->position().y, BALL_RADIUS, 0.02f);
    // Broken index lists are refused, not read past the end.
    LogCapture capture;
    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(capture.Contains("[MeshCollider]"));
    // The refused mesh must not leave the old floor in force, so the resting ball drops below y =
    // 0.
    Step(h, 30);
    EXPECT_LT(ball->position().y, 0.0f);
}

// Other tests set the table's gravity, so reading -9.81 first also requires that a new harness
// starts from the default.
TEST(Queries, GravityIsSettable) {
    testsupport::Harness h;
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
    Physics::SetGravity(Vec3(0, -120.2f, 0));
    Rigidbody* ball = MakeBall("Ball", Vec3(0, 10, 0));
    // MakeBall gives a drag of 0.1, which would pull the speed below the plain product of gravity
    // and time.
    ball->SetDrag(0);
    Step(h, 10);
    // Ten steps of 0.02 s make 0.2 s, so the speed should be about -24.04.
    EXPECT_NEAR(ball->velocity().y, -120.2f * 0.2f, 0.05f);
    ball->SetUseGravity(false);
    const float vy = ball->velocity().y;
    Step(h, 5);
    EXPECT_NEAR(ball->velocity().y, vy, 1e-4f);
}

// Far is moved once through its body and once through its transform, and both must reach the
// queries without a step. Both cases share one scene, so the second move starts where the first
// ended.
TEST(Queries, AMovedColliderIsFoundWhereItNowIsBeforeAnyStep) {
    QueryScene s;
    const uint32_t balls = Layers::MaskOf(BALL_LAYER);
    struct Case {
        const char* name;
        bool byBody; // the body's own position, else the object's transform
    };
    for (const Case c : {Case{"body moved", true}, Case{"transform moved", false}}) {
        const Vec3 spot = OnCloth(c.byBody ? -4.0f : 4.0f, 3.0f);
        if (c.byBody)
            s.far->SetPosition(spot);
        else
            s.far->transform().SetPosition(spot);
        RaycastHit hit;
        const Vec3 from = OnCloth(spot.x, 0.0f);
        ASSERT_TRUE(Physics::SphereCast(from, 0.35f, Vec3(0, 0, 1), hit, 10.0f, balls)) << c.name;
        EXPECT_EQ(hit.collider, s.far->GetComponent<Collider>()) << c.name;
        // Ball and cast sphere touch when their centres are 0.7 apart, which leaves 2.3 of travel.
        EXPECT_NEAR(hit.distance, 3.0f - 0.7f, 1e-3f) << c.name;
        EXPECT_TRUE(Physics::Raycast(from, Vec3(0, 0, 1), 10.0f, balls)) << c.name;
        // This ray runs along x = 5 through Far's first place, clear of both new spots at x = -4
        // and 4.
        EXPECT_FALSE(Physics::Raycast(OnCloth(5.0f, -3.0f), Vec3(0, 0, 1), 6.0f, balls)) << c.name << ": old spot";
    }
}
