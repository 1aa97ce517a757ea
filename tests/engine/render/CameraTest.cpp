/*
 * Checks the camera's conversions between world points, screen pixels and rays, and how the main
 * camera is found. The fixture sets an 800 by 600 screen and puts an unrotated camera at (1, 2,
 * -10), looking along +z, so the expected pixels are easy to derive. Most tests run with both
 * perspective and orthographic projection, because the two must follow the same conventions.
 */
#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

#include "support/VectorExpect.h"

#include <gtest/gtest.h>

namespace {
using engine::Vec3;

struct CameraTest : ::testing::Test {
    testsupport::Harness h;
    // The engine's object holds the component; the fixture keeps just a pointer to it.
    engine::Camera* cam = nullptr;
    void SetUp() override {
        engine::RenderSystem::Get().SetScreenSize(800, 600);
        auto* go = engine::GameObject::Create("Cam");
        go->transform().SetPosition(Vec3(1, 2, -10));
        cam = go->AddComponent<engine::Camera>();
    }
};

// Screen points are in pixels: a thousandth is exact enough.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) { testsupport::ExpectNear(a, b, eps); }

TEST_F(CameraTest, ScreenPointsCountFromTheBottomLeftWithXRightAndYUp) {
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vec3 centre = cam->WorldToScreenPoint(Vec3(1, 2, 0));
        // The point straight ahead lands on the middle pixel, and z carries its depth in world
        // units: from -10 to 0 is 10.
        ExpectNear(centre, Vec3(400, 300, 10));
        const Vec3 right = cam->WorldToScreenPoint(Vec3(2, 2, 0));
        const Vec3 up = cam->WorldToScreenPoint(Vec3(1, 3, 0));
        EXPECT_GT(right.x, 400.0f);
        EXPECT_GT(up.y, 300.0f);
    }
}

// The z from WorldToScreenPoint must be passed back unchanged, since a pixel alone does not fix a
// depth. Two of the rects cover part of the screen, so an offset or scale applied in one direction
// only would break the round trip.
TEST_F(CameraTest, ScreenToWorldUndoesWorldToScreenForEitherProjectionAndViewRect) {
    struct Case {
        bool ortho;
        engine::ViewRect rect;
        Vec3 world;
    };
    const Case cases[] = {
        {false, {0, 0, 1, 1}, Vec3(3, -1, 5)},
        {true, {0, 0, 1, 1}, Vec3(-2, 4, 20)},
        {false, {0.5f, 0.25f, 0.5f, 0.5f}, Vec3(0, 2.5f, 3)},
        {true, {0.1f, 0.0f, 0.3f, 1.0f}, Vec3(1.5f, 1, 1)},
    };
    // Tilting about two axes keeps the camera's axes off the world's, so mixing them up would
    // show.
    cam->transform().SetRotation(engine::Rotation::Euler(10, 20, 0));
    for (const auto& c : cases) {
        cam->orthographic = c.ortho;
        cam->rect = c.rect;
        const Vec3 s = cam->WorldToScreenPoint(c.world);
        ExpectNear(cam->ScreenToWorldPoint(s), c.world);
    }
}

TEST_F(CameraTest, RaysLeaveFromTheNearPlaneThroughThePoint) {
    const Vec3 target(4, -1, 12);
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const engine::Ray ray = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The target lies on the ray.
        const float along = glm::dot(target - ray.origin, ray.direction);
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        // Measured along the view direction, the origin must lie at the near plane, although the
        // screen point passed in carries the target's depth of 22.
        EXPECT_NEAR(glm::dot(ray.origin - cam->transform().position(), cam->transform().forward()), cam->nearClipPlane,
                    1e-4f);
    }
    // The loop leaves the camera orthographic, so this checks the middle ray in that mode.
    const engine::Ray middle = cam->ScreenPointToRay(Vec3(400, 300, 0));
    ExpectNear(middle.direction, cam->transform().forward());
}

// The lookup must follow the current state: tagging an existing camera makes it main, and
// disabling it leaves none.
TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    cam->gameObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

} // namespace
