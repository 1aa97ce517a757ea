/*
 * Checks effects, camera helpers, colour and vector helpers and an alpha tween through their
 * public fields and calls. Tests that need the engine start a Harness first, build their objects
 * by hand and, where time matters, step frames so that the components get their updates. The
 * outcome is then read from transforms, cameras, labels or the log. Time scale and screen size
 * belong to engine-wide objects, and a test that stops time sets the scale back to 1 before it
 * goes on.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "foundation/framework/AbsFxInstance.h"
#include "foundation/framework/AnimationAxis.h"
#include "foundation/framework/CameraScaler.h"
#include "foundation/framework/ColorU.h"
#include "foundation/framework/FxController.h"
#include "foundation/framework/LetterBox.h"
#include "foundation/framework/OrientationManager.h"
#include "foundation/framework/RxtAlphaTween.h"
#include "foundation/framework/SmoothFollow.h"
#include "foundation/framework/SmoothFollow2D.h"
#include "foundation/framework/VectorExtensions.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

TEST(SimpleFx, RemovesItsObjectAfterItsDurationOfGameTime) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("Fx");
    // The duration counts scaled time. The first 50 frames of 0.02 s use 1 s of the 2, the 200
    // paused frames use nothing, and 52 more bring the total to 2.04 s, just past the end.
    go->AddComponent<SimpleFx>()->m_duration = 2.0f;
    // A Ref reads false once its object is destroyed, so the test can ask about the effect without
    // touching a dead pointer.
    engine::Ref<GameObject> ref(go);
    h.StepFrames(50, 0.02); // 1 s
    ASSERT_TRUE(ref);
    engine::Time::Get().timeScale = 0.0f;
    h.StepFrames(200, 0.02);
    EXPECT_TRUE(ref) << "a paused game holds the effect";
    engine::Time::Get().timeScale = 1.0f;
    h.StepFrames(52, 0.02);
    EXPECT_FALSE(ref);
}

TEST(FxController, MakesTheListedEffectAtThePlaceAndNothingOutsideTheList) {
    testsupport::Harness h;
    engine::Templates::Get().Register("Coins", [](engine::Transform* parent) {
        GameObject* fx = GameObject::Create("Coins", parent);
        // A template scale other than 1 makes the reset done by Create visible.
        fx->transform().SetLocalScale(Vec3(3.0f));
        return fx;
    });
    EXPECT_EQ(FxController::Create(0, nullptr, Vec3(0.0f), Vec3(0.0f)), nullptr) << "no controller";
    GameObject* root = GameObject::Create("Fx");
    root->AddComponent<FxController>()->m_fxs = {"Coins"};
    GameObject* parent = GameObject::Create("Stake");
    // The parent stands away from the origin so that world and local positions differ: the effect
    // must end at (1, 2, 3) in the world, which is x = -4 as seen from this parent.
    parent->transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    // The list holds one name, so 0 is the sole valid index; 1 and -1 lie just outside it on
    // either side and give null.
    EXPECT_EQ(FxController::Create(1, nullptr, Vec3(0.0f), Vec3(0.0f)), nullptr);
    EXPECT_EQ(FxController::Create(-1, nullptr, Vec3(0.0f), Vec3(0.0f)), nullptr);
    GameObject* made = FxController::Create(0, &parent->transform(), Vec3(1.0f, 2.0f, 3.0f), Vec3(0.0f, 90.0f, 0.0f));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &parent->transform());
    EXPECT_NEAR(glm::length(made->transform().position() - Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(made->transform().localScale().x, 1.0f, 1e-5f) << "reset before placing";
    EXPECT_NEAR(made->transform().localEulerAngles().y, 90.0f, 1e-3f);
}

TEST(AnimationAxis, DefaultCurvesAreOneEverywhere) {
    Korvane::Core::Animation::AnimationAxis axis;
    // The curves last 1, so -3 and 7 lie outside them and check that the value holds there as
    // well.
    for (float t : {-3.0f, 0.0f, 0.5f, 1.0f, 7.0f}) {
        const Vec3 v = axis.Vector3(t);
        EXPECT_FLOAT_EQ(v.x, 1.0f);
        EXPECT_FLOAT_EQ(v.y, 1.0f);
        EXPECT_FLOAT_EQ(v.z, 1.0f);
    }
    EXPECT_FLOAT_EQ(axis.MaxDuration(), 1.0f);
}

TEST(CameraScaler, FirstEntryTheScreenReachesWidestFirst) {
    testsupport::Harness h;
    GameObject* go = GameObject::Create("Cam");
    // The object stays inactive while its fields are filled in, so the scaler's hooks do not run
    // on an empty list.
    go->SetActive(false);
    auto* cam = go->AddComponent<engine::Camera>();
    auto* scaler = go->AddComponent<Korvane::Core::CameraScaler>();
    scaler->fallback.scale = 9.0f;
    // The narrower entry stands first, yet 1.78 must give 3: it reaches both 4:3 (1.333) and 16:9
    // (1.778), and the wider one wins. An aspect of 1.6 reaches just 4:3 and gives 2, while 1.2
    // reaches neither and gets the fallback 9.
    scaler->scales = {{{4.0f, 3.0f}, 2.0f}, {{16.0f, 9.0f}, 3.0f}};
    go->SetActive(true);
    struct Case {
        float aspect, scale;
    };
    for (const Case c : {Case{1.78f, 3.0f}, Case{1.6f, 2.0f}, Case{1.2f, 9.0f}})
        EXPECT_FLOAT_EQ(scaler->GetScale(c.aspect), c.scale) << c.aspect;
    const float size = cam->orthographicSize;
    scaler->ApplyScale();
    EXPECT_FLOAT_EQ(cam->orthographicSize, size) << "a perspective camera is left alone";

    auto* canvasScaler = GameObject::Create("Canvas")->AddComponent<Korvane::Core::AdvanceCanvasScaler>();
    for (float aspect : {0.5f, 1.78f, 3.0f}) {
        const Vec2 r = canvasScaler->GetScale(aspect);
        EXPECT_EQ(r, Vec2(1920.0f, 1080.0f));
    }
}

TEST(LetterBox, BarsAboveAndBelowForAWiderScreen) {
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(2000, 900);
    GameObject* go = GameObject::Create("Cam");
    go->SetActive(false);
    auto* cam = go->AddComponent<engine::Camera>();
    go->AddComponent<LetterBox>()->m_aspect = 2.5f;
    go->SetActive(true);
    h.StepFrames(1);
    // The wanted aspect 2.5 is wider than the screen's 2.222, so the view loses height: 2.222 /
    // 2.5 = 0.889. The remaining 0.111 is split evenly, which puts the lower edge at y = 0.056.
    const float s = (2000.0f / 900.0f) / 2.5f;
    EXPECT_NEAR(cam->rect.height, s, 1e-5f);
    EXPECT_NEAR(cam->rect.y, (1.0f - s) / 2.0f, 1e-5f);
    // Portrait turns the ratio over, so 3 by 2 becomes 2 / 3.
    EXPECT_NEAR(LetterBox::AspectOf(LetterBox::Orientation::Portrait, LetterBox::AspectRatio::Aspect3by2), 2.0f / 3.0f,
                1e-6f);
}

TEST(SmoothFollow, WithoutATargetItSwitchesItselfOff) {
    testsupport::Harness h;
    auto* follow = GameObject::Create("Cam")->AddComponent<Plimber::SmoothFollow>();
    h.StepFrames(1);
    EXPECT_FALSE(follow->enabled());
    GameObject* target = GameObject::Create("Car");
    target->transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    // Setting a target also switches the component back on; otherwise it would stay disabled from
    // the frame it spent without one.
    follow->SetTarget(&target->transform());
    EXPECT_TRUE(follow->enabled());
    // The camera eases towards its place, so it gets 300 frames to settle 8 above the target and 4
    // behind it, at z = 10 - 4 = 6.
    h.StepFrames(300);
    const Vec3 p = follow->transform().position();
    EXPECT_NEAR(p.y, 8.0f, 0.05f);
    EXPECT_NEAR(glm::length(Vec2(p.x, p.z) - Vec2(0.0f, 6.0f)), 0.0f, 0.05f) << "behind the target";
}

TEST(OrientationManager, ReportsOnlyChangesOfWatchedClasses) {
    testsupport::Harness h;
    Plimber::OrientationManager::SetEnabled(true);
    auto* m = Plimber::OrientationManager::instance();
    ASSERT_NE(m, nullptr);
    m->Setup(false, true, false);
    std::vector<engine::DeviceOrientation> seen;
    m->onOrientationChange.Add([&](engine::DeviceOrientation o) { seen.push_back(o); });
    auto& input = engine::Input::Get();
    using O = engine::DeviceOrientation;
    const O steps[] = {O::LandscapeLeft, O::FaceUp,  O::LandscapeLeft, O::LandscapeRight,
                       O::Portrait,      O::Unknown, O::LandscapeRight};
    h.StepFrames(2);
    // Each orientation is held for 25 x 0.02 = 0.5 s, which gives the manager time to notice it.
    for (O o : steps) {
        input.SetDeviceOrientation(o);
        h.StepFrames(25, 0.02);
    }
    // FaceUp, Portrait and Unknown are not watched and do not reset the last reported value. The
    // second LandscapeLeft and the final LandscapeRight therefore count as no change, and two
    // reports remain from seven steps.
    const std::vector<O> expected = {O::LandscapeLeft, O::LandscapeRight};
    EXPECT_EQ(seen, expected);
}

TEST(ColorU, HexBothWaysAndBadText) {
    // The alpha of 10 is dropped, and 0 is padded to two digits.
    EXPECT_EQ(ColorU::ColorToHex(Color32{255, 128, 0, 10}), "FF8000");
    EXPECT_EQ(ColorExtensions::ToHex(Color32{1, 2, 171, 255}), "0102AB");
    // Lower case is accepted, and the last two digits are ignored: alpha comes out as 1, not 170 /
    // 255.
    const engine::Color c = ColorU::HexToColor("ff8000AA");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    engine::LogCapture log;
    // Text that is too short, has a non-hex letter or starts with # gives white and a log line
    // instead of an exception.
    for (const char* bad : {"", "FF80", "GG0000", "#FF8000"}) {
        EXPECT_EQ(ColorU::HexToColor(bad), engine::Color::White()) << bad;
    }
    EXPECT_TRUE(log.Contains("is not an RRGGBB colour"));
}

TEST(VectorExtensions, NaNOfTheSum) {
    const float inf = std::numeric_limits<float>::infinity();
    // The check adds the components: inf + -inf is NaN although neither part is, while inf + inf
    // stays inf and passes as a number.
    EXPECT_TRUE(VectorExtensions::isNaN(Vec2(inf, -inf)));
    EXPECT_FALSE(VectorExtensions::isNaN(Vec2(inf, inf)));
    EXPECT_TRUE(VectorExtensions::isNaN(Vec3(1.0f, std::nanf(""), 0.0f)));
    EXPECT_FALSE(VectorExtensions::isNaN(engine::Vec4(1.0f, 2.0f, 3.0f, 4.0f)));
}

TEST(RxtAlphaTween, FollowsItsCurveInRealTimeAndStopsAtTheStartAlpha) {
    testsupport::Harness h;
    h.StepFrames(5); // a play that starts at time 0 would read as stopped
    GameObject* go = GameObject::Create("Label");
    go->AddComponent<engine::ui::Text>()->color.a = 0.3f;
    auto* tween = go->AddComponent<RxtAlphaTween>();
    // Alpha falls from 1 to 0 over one second, so the value read at any moment is 1 minus the time
    // played.
    tween->curve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    auto* label = go->GetComponent<engine::ui::Text>();
    h.StepFrames(3);
    EXPECT_FLOAT_EQ(label->color.a, 0.3f) << "not playing: untouched";
    tween->Play();
    engine::Time::Get().timeScale = 0.0f;
    h.StepFrames(25, 0.02); // half a second of real time while the game is paused
    EXPECT_NEAR(label->color.a, 0.5f, 0.03f);
    engine::Time::Get().timeScale = 1.0f;
    // Stop puts alpha at 1, where the curve begins, and not back at the 0.3 the label had before
    // Play.
    tween->Stop();
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    h.StepFrames(10);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f) << "stopped: no longer updated";
}

TEST(SmoothFollow2D, EachAxisWaitsForItsMarginAndTheAreaHoldsTheView) {
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(200, 100);
    GameObject* target = GameObject::Create("Hero");
    GameObject* go = GameObject::Create("Cam");
    go->SetActive(false);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->orthographic = true;
    // The orthographic size is half the view height. On a 200 x 100 screen the view therefore
    // reaches 2 up and down and 4 to each side.
    cam->orthographicSize = 2.0f;
    go->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    auto* follow = go->AddComponent<Plimber::SmoothFollow2D>();
    follow->m_target = &target->transform();
    follow->m_camera = cam;
    go->SetActive(true);
    target->transform().SetPosition(Vec3(0.5f, 3.0f, 0.0f)); // inside the x margin, beyond the y margin
    h.StepFrames(1, 0.05);
    Vec3 p = go->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f) << "within the margin: x stays";
    // One frame of 0.05 s covers 0.2 of the distance, which means a speed of 4 per second: y moves
    // from 0 to 0.6.
    EXPECT_NEAR(p.y, 3.0f * 0.2f, 1e-5f) << "beyond it: y eases by speed x frame time";
    EXPECT_FLOAT_EQ(p.z, -10.0f);

    follow->SetCameraLimit(Plimber::Bounds2D{Vec2(-5.0f, -3.0f), Vec2(5.0f, 3.0f)});
    // With smoothing off the camera jumps straight to its goal, so one frame is enough to show
    // where the limits stop it.
    follow->m_smooth = false;
    target->transform().SetPosition(Vec3(40.0f, -40.0f, 0.0f));
    h.StepFrames(1);
    p = go->transform().position();
    // The limits apply to the edges of the view, not to its centre. The right edge stops at 5,
    // which leaves the centre at 1, and the lower edge stops at -3, which leaves it at -1.
    EXPECT_FLOAT_EQ(p.x, 5.0f - 4.0f) << "half width 2 x 200/100";
    EXPECT_FLOAT_EQ(p.y, -3.0f + 2.0f);
}
