/*
 * Drives the touch menu from scripted pointer input and checks what reaches its listeners, the
 * round pad and the buttons. The fixture builds a small scene under a downward camera; a test
 * turns world points into screen points, queues the input and then steps frames, with one scripted
 * stage used up per frame. Expected values therefore depend on how many frames have run, at 1/60 s
 * each by default. A fake host supplies the paused flag and records what the widgets tell it. The
 * button tests extend the fixture, and the last test covers the layout and camera components.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "foundation/uikit/Button3D.h"
#include "foundation/uikit/CircularSlider.h"
#include "foundation/uikit/MenuHost.h"
#include "foundation/uikit/MenuTouch.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/Harness.h"
#include "engine/ui/UiTestKit.h"

#include <gtest/gtest.h>

namespace {
using engine::Vec2;
using engine::Vec3;
using namespace Rackline::CustomMenu;

// It is also a Behaviour so that it can live on an object in the scene. The setters just record,
// which lets tests read back what the widgets asked for.
class FakeHost final : public engine::Behaviour, public MenuHost {
public:
    bool paused = false;
    bool canRotateCue = true;
    engine::Camera* guiCamera = nullptr;
    bool isPaused() const override { return paused; }
    void SetCanRotateCue(bool v) override { canRotateCue = v; }
    bool IsFirstTimeStarted() const override { return false; }
    void SetGuiCamera(engine::Camera* c) override { guiCamera = c; }
};

// The position is set in world space, so it means the same with or without a parent.
engine::BoxCollider* Box(const char* name, const Vec3& at, const Vec3& size, engine::Transform* parent = nullptr) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

// A camera looking straight down on a touch plane, with a pad, a wall and two buttons on it.
struct TouchMenuTest : ::testing::Test {
    testsupport::Harness h;
    FakeHost* host = nullptr;
    engine::Camera* cam = nullptr;
    MenuTouch* menu = nullptr;
    CircularSlider* pad = nullptr;
    engine::Transform* knob = nullptr;
    engine::BoxCollider* plane = nullptr;
    engine::BoxCollider* wall = nullptr;

    // The screen size comes first, since world points are later turned into pixels for this 800 by
    // 600 screen.
    void SetUp() override {
        engine::RenderSystem::Get().SetScreenSize(800, 600);
        host = engine::GameObject::Create("Controller")->AddComponent<FakeHost>();
        // The component is passed twice: once as the host and once as the object whose life the
        // registration is tied to.
        MenuHost::SetCurrent(host, host);
        auto* camGo = engine::GameObject::Create("GUI Camera");
        camGo->transform().SetPosition(Vec3(0, 20, 0));
        // Turned 90 degrees about x, the camera looks down the y axis, so the table lies in x and
        // z.
        camGo->transform().SetRotation(engine::Rotation::Euler(90, 0, 0));
        cam = camGo->AddComponent<engine::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 10.0f;

        // The plane covers x -10..10 and z -6..6. The other boxes sit at y 0.5, nearer the camera,
        // so a ray from above meets them before the plane.
        plane = Box("Touch plane", Vec3(0), Vec3(20, 0.2f, 12));
        wall = Box("Wall", Vec3(-8, 0.5f, 0), Vec3(2, 0.2f, 2));
        auto* padCollider = Box("Pad", Vec3(6, 0.5f, 0), Vec3(2, 0.2f, 2));
        auto* knobGo = engine::GameObject::Create("Knob", &padCollider->transform());
        knobGo->transform().SetPosition(Vec3(6, 0.6f, 0));
        // The knob needs a renderer because the pad shows and hides it through that.
        knobGo->AddComponent<engine::MeshRenderer>(engine::Mesh::Sphere(0.2f), std::make_shared<engine::Material>());
        knob = &knobGo->transform();
        pad = padCollider->gameObject().AddComponent<CircularSlider>();
        pad->touch = knob;
        pad->radius = 1.0f;
        pad->cueCamera = cam;

        menu = engine::GameObject::Create("Menu")->AddComponent<MenuTouch>();
        menu->guiCamera = cam;
        menu->wall = wall;
        menu->circularSliders = {pad};
        h.StepFrames(1);
    }
    // Runs before the harness member is destroyed, so the registration is gone before the scene
    // that holds the host.
    void TearDown() override { MenuHost::SetCurrent(nullptr, nullptr); }

    // The camera is orthographic and looks straight down, so height does not shift the screen
    // point: y 0 also serves for widgets at y 0.5.
    Vec2 Screen(float x, float z) const {
        const Vec3 s = cam->WorldToScreenPoint(Vec3(x, 0, z));
        return Vec2(s.x, s.y);
    }
    engine::ScriptedInput& input() { return engine::Input::Get().script(); }
};

TEST_F(TouchMenuTest, ADragAcrossTheTableReachesListenersAsTouchDragAndRelease) {
    int touches = 0, releases = 0;
    std::vector<Vec3> drags;
    menu->OnTouch().AddListener([&] { ++touches; });
    menu->OnRelease().AddListener([&] { ++releases; });
    menu->OnDrag().AddListener([&](Vec3 p) { drags.push_back(p); });

    // Three moves from (-4, 0) to (2, 3) advance 2 in x and 1 in z per frame. With the down and
    // the release the drag takes five frames.
    input().Drag(Screen(-4, 0), Screen(2, 3), 3);
    h.StepFrames(1); // down
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(menu->MouseIsMove()) << "the down frame has no movement";
    EXPECT_EQ(menu->curentCollider, plane);
    h.StepFrames(1); // first move
    EXPECT_TRUE(menu->MouseIsMove());
    // Speeds are per frame, not per second: a third of the whole distance on the screen, and 2 and
    // 1 in the world.
    EXPECT_NEAR(menu->MouseScreenSpeed().x, (Screen(2, 3).x - Screen(-4, 0).x) / 3.0f, 1e-3f);
    EXPECT_NEAR(menu->MouseWorldSpeed().x, 2.0f, 1e-3f);
    EXPECT_NEAR(menu->MouseWorldSpeed().z, 1.0f, 1e-3f);
    EXPECT_NEAR(menu->TimePressing, 2.0f / 60.0f, 1e-4f) << "the down frame counts";
    h.StepFrames(2);
    EXPECT_NEAR(menu->MouseWorldPosition().x, 2.0f, 1e-3f);
    EXPECT_NEAR(menu->TimePressing, 4.0f / 60.0f, 1e-4f);
    EXPECT_EQ(releases, 0);
    h.StepFrames(1); // release
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(menu->MouseIsMove());
    EXPECT_EQ(menu->TimePressing, 0.0f);
    // The positions are x -4, -2, 0 and 2; the release frame adds no drag.
    ASSERT_EQ(drags.size(), 4u) << "one drag per held frame, the down frame included";
    EXPECT_NEAR(drags.front().x, -4.0f, 1e-3f);
    EXPECT_NEAR(drags.back().z, 3.0f, 1e-3f);
}

TEST_F(TouchMenuTest, APressOnTheScreenUiNeverReachesTheTableButAReleaseOverItStillEndsATableDrag) {
    // The UI system keeps a screen size of its own; it has to match the render size for the image
    // to cover the intended pixels.
    engine::Engine::Current().Service<engine::ui::UiSystem>().SetScreenSize(Vec2(800, 600));
    auto* canvas = uitest::MakeCanvas(Vec2(800, 600));
    uitest::MakeImage("Power slider", canvas, Vec2(0, 0), Vec2(300, 600)); // the left of the table
    h.StepFrames(1);
    // Guards the setup: the two points must lie on either side of the image's right edge at 300,
    // or the test would prove nothing.
    ASSERT_LT(Screen(-4, 0).x, 300.0f);
    ASSERT_GT(Screen(2, 0).x, 300.0f);
    int touches = 0, releases = 0, drags = 0;
    menu->OnTouch().AddListener([&] { ++touches; });
    menu->OnRelease().AddListener([&] { ++releases; });
    menu->OnDrag().AddListener([&](Vec3) { ++drags; });

    // The down decides who owns the pointer, so reaching the table later in the same drag must not
    // start a touch.
    input().Drag(Screen(-4, 0), Screen(2, 0), 3); // starts on the UI, ends over the table
    h.StepFrames(5);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(drags, 0);
    EXPECT_EQ(releases, 0);

    // The other way round, the table keeps a drag it has started, and the release over the UI
    // still has to arrive.
    input().Drag(Screen(2, 0), Screen(-4, 0), 3); // starts on the table, ends over the UI
    h.StepFrames(5);
    EXPECT_EQ(touches, 1);
    EXPECT_GT(drags, 0);
    EXPECT_EQ(releases, 1);
}

TEST_F(TouchMenuTest, ThePadReportsItsKnobOffsetWithinMinusOneToOne) {
    int presses = 0;
    pad->CircularSliderPress.Add([&](CircularSlider*) { ++presses; });
    // Down at the pad's centre, then to an offset of (0.5, 0.25), then far outside it.
    input().Press(Screen(6, 0)).NextFrame().MoveTo(Screen(6.5f, 0.25f)).NextFrame().MoveTo(Screen(9, 4));
    h.StepFrames(1);
    EXPECT_TRUE(pad->isSelected);
    // While the pad is held, the host is told to stop cue rotation; the release must give it back.
    EXPECT_FALSE(host->canRotateCue);
    EXPECT_TRUE(knob->gameObject().GetComponent<engine::Renderer>()->enabled());
    h.StepFrames(1);
    EXPECT_NEAR(pad->displacementX, 0.5f, 1e-3f);
    EXPECT_NEAR(pad->displacementZ, 0.25f, 1e-3f);
    h.StepFrames(1); // far outside the pad: the knob stays on the rim, towards the pointer
    // The offset (3, 4) has length 5 and is scaled back to the radius of 1, which gives (0.6,
    // 0.8).
    EXPECT_NEAR(glm::length(Vec3(knob->position().x - 6, 0, knob->position().z)), 1.0f, 1e-3f);
    EXPECT_NEAR(pad->displacementX, 0.6f, 1e-3f);
    EXPECT_NEAR(pad->displacementZ, 0.8f, 1e-3f);
    EXPECT_GE(presses, 3);
    // The release has to undo the whole press: selection, offsets, knob position, knob visibility
    // and the host's cue rotation.
    input().Release();
    h.StepFrames(1);
    EXPECT_FALSE(pad->isSelected);
    EXPECT_EQ(pad->displacementX, 0.0f);
    EXPECT_EQ(pad->displacementZ, 0.0f);
    EXPECT_NEAR(knob->position().x, 6.0f, 1e-5f);
    EXPECT_FALSE(knob->gameObject().GetComponent<engine::Renderer>()->enabled());
    EXPECT_TRUE(host->canRotateCue);
}

TEST_F(TouchMenuTest, AReleaseOverTheWallOrOverNothingStillEndsThePadDrag) {
    struct Case {
        const char* where;
        Vec2 point;
    };
    // The corner pixel (5, 5) lies outside the touch plane, so the ray there hits no collider at
    // all.
    const Case cases[] = {{"wall", Screen(-8, 0)}, {"nothing", Vec2(5, 5)}};
    for (const auto& c : cases) {
        input()
            .Press(Screen(6, 0))
            .NextFrame()
            .MoveTo(Screen(6.5f, 0))
            .NextFrame()
            .MoveTo(c.point)
            .NextFrame()
            .Release();
        // Three frames use up the down and both moves, so the pad must still be selected away from
        // its own collider; the fourth brings the release.
        h.StepFrames(3);
        EXPECT_TRUE(pad->isSelected) << c.where;
        h.StepFrames(1);
        EXPECT_FALSE(pad->isSelected) << c.where;
        EXPECT_EQ(pad->displacementX, 0.0f) << c.where;
        EXPECT_TRUE(host->canRotateCue) << c.where;
    }
}

// Adds two buttons in front of the pad and wall layout. A is added to the menu's list before B,
// and the tests rely on that order.
struct TouchButtonTest : TouchMenuTest {
    Button3D* a = nullptr;
    Button3D* b = nullptr;
    Button3D* MakeButton(const char* name, float x) {
        auto* col = Box(name, Vec3(x, 0.5f, -4), Vec3(2, 0.2f, 2));
        auto* btn = col->gameObject().AddComponent<Button3D>();
        btn->ButtonName = name;
        menu->buttons.push_back(btn);
        return btn;
    }
    void SetUp() override {
        TouchMenuTest::SetUp();
        a = MakeButton("A", -2);
        b = MakeButton("B", 2);
        // The buttons were made after the base fixture's frame, so they get one of their own
        // before input is scripted.
        h.StepFrames(1);
    }
};

TEST_F(TouchButtonTest, AClickNeedsTheDownAndTheReleaseOnTheSameButtonAndArrivesAfterTheDelay) {
    int clicksA = 0, clicksB = 0;
    a->ButtonClick.Add([&](Button*) { ++clicksA; });
    b->ButtonClick.Add([&](Button*) { ++clicksB; });
    input().Press(Screen(-2, -4)).NextFrame().Release();
    h.StepFrames(2);
    EXPECT_EQ(clicksA, 0) << "not before the send delay";
    // 20 frames are about 0.33 s, just over the default send time of 0.3 s.
    h.StepFrames(20);
    EXPECT_EQ(clicksA, 1);
    // Down on A and release on B: neither may click, and neither may keep isDown for the next
    // press.
    input().Press(Screen(-2, -4)).NextFrame().MoveTo(Screen(2, -4)).NextFrame().Release();
    h.StepFrames(30);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(a->isDown);
    EXPECT_FALSE(b->isDown) << "the end-of-frame reset clears a half click";
}

TEST_F(TouchButtonTest, HoldingSetsTheStateUntilALaterButtonTakesItAndTheReleaseClearsIt) {
    int downsB = 0;
    b->ButtonDown.Add([&](Button*) { ++downsB; });
    input().Press(Screen(2, -4));
    h.StepFrames(1);
    EXPECT_TRUE(b->state);
    // The pointer is on A, the first in the list, so the walk ends there and never gets to clear
    // B.
    input().MoveTo(Screen(-2, -4));
    h.StepFrames(1);
    EXPECT_TRUE(a->state);
    EXPECT_TRUE(b->state) << "the walk stops at the earlier button";
    input().MoveTo(Vec2(5, 5));
    h.StepFrames(1);
    EXPECT_TRUE(b->state) << "over nothing the walk does not run";
    // Over the plane there is a hit that matches no button, so the walk runs to its end and clears
    // both.
    input().MoveTo(Screen(0, 0));
    h.StepFrames(1);
    EXPECT_FALSE(a->state) << "the touch plane belongs to no widget";
    EXPECT_FALSE(b->state);
    input().Release();
    h.StepFrames(30);
    // Holding does not repeat the down event, although B kept its state for several frames.
    EXPECT_EQ(downsB, 1);
    EXPECT_FALSE(b->state);
}

TEST_F(TouchButtonTest, WhilePausedWidgetsGetNothingButTheMenuEventsStillFire) {
    host->paused = true;
    int touches = 0, clicks = 0;
    menu->OnTouch().AddListener([&] { ++touches; });
    a->ButtonClick.Add([&](Button*) { ++clicks; });
    // Two held frames and a release on the third, so TimePressing can be read while the press is
    // still on.
    input().Press(Screen(-2, -4)).NextFrame().NextFrame().Release();
    h.StepFrames(2);
    EXPECT_GT(menu->TimePressing, 0.0f);
    h.StepFrames(30);
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchButtonTest, ADisabledButtonTakesTheDownOnlyWhenItHasClickListeners) {
    a->SetEnabled(false);
    int downs = 0;
    a->ButtonDown.Add([&](Button*) { ++downs; });
    // No click listener yet, so the disabled button ignores the press entirely.
    input().Press(Screen(-2, -4)).NextFrame().Release();
    h.StepFrames(30);
    EXPECT_EQ(downs, 0);
    // An empty listener is enough: what counts is that one is registered, not what it does.
    a->ButtonClick.Add([](Button*) {});
    input().Press(Screen(-2, -4));
    h.StepFrames(1);
    EXPECT_TRUE(a->isDown);
}

TEST_F(TouchButtonTest, LookupByName) {
    EXPECT_EQ(menu->button("B"), b);
    engine::LogCapture log;
    // An unknown name gives null and a log message, so callers must check the result.
    EXPECT_EQ(menu->button("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("there is no button named Nope"));
}

TEST_F(TouchButtonTest, ToggleStateIsKeptUnderTheButtonsPathAndTheDelayHasAFloor) {
    // A flip-flop button keeps its state after the release, where a plain one has it cleared, and
    // stores it as 1 under its KestleId.
    a->isFlipFlop = true;
    a->ButtonClick.Add([](Button*) {});
    input().Press(Screen(-2, -4)).NextFrame().Release();
    h.StepFrames(30);
    EXPECT_TRUE(a->state);
    EXPECT_EQ(a->KestleId, "Kestle(A)");
    EXPECT_EQ(h.prefs().GetInt("Kestle(A)", 0), 1);
    auto* late = engine::GameObject::Create("Late");
    auto* btn = late->AddComponent<Button3D>();
    EXPECT_EQ(btn->SendTime, 0.3f);
    // Awake is called by hand to apply the lower limit to a value set after creation: 0.05 is
    // raised to 0.1.
    btn->SendTime = 0.05f;
    btn->Awake();
    EXPECT_EQ(btn->SendTime, 0.1f);
}

} // namespace

#include "engine/core/Layers.h"
#include "foundation/uikit/GuiCamera.h"
#include "foundation/uikit/GuiObjects.h"

namespace {

TEST_F(TouchMenuTest, GuiObjectsSpreadTheMenuForTheScreenAndGuiCameraRegistersItself) {
    engine::RenderSystem::Get().SetScreenSize(1920, 1080);
    // The layer must have its name before the root is activated, because the child is expected to
    // end up on it.
    engine::Layers::Get().SetName(13, "GUI");
    auto* root = engine::GameObject::Create("Menu layout");
    auto* child = engine::GameObject::Create("Button", &root->transform());
    child->transform().SetLocalPosition(Vec3(2, 1, 3));
    root->SetActive(false); // Awake waits for activation, after the children exist
    root->AddComponent<GuiObjects>();
    root->SetActive(true);
    // Widths are spread by the screen's aspect relative to 960 by 640: 1.778 / 1.5 = 1.185, so x
    // goes from 2 to about 2.37 while y stays at 1.
    EXPECT_NEAR(child->transform().localPosition().x, 2.0f * (1920.0f / 1080.0f) / (960.0f / 640.0f), 1e-4f);
    EXPECT_EQ(child->transform().localPosition().y, 1.0f);
    EXPECT_EQ(child->layer(), 13);
    // The camera reaches the fake host through the registration made in SetUp.
    cam->gameObject().AddComponent<GuiCamera>();
    EXPECT_EQ(host->guiCamera, cam);
}

} // namespace
