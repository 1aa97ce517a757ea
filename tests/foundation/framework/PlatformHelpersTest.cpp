/*
 * Checks small scene components and helpers that depend on the platform, the screen size or the
 * camera. Each test builds its objects in a new harness, sets the screen size where it matters,
 * and reads the result from transforms, cameras, materials or the log. Components whose fields
 * must be set first are added to an inactive object, which is then activated. The tiling test also
 * relies on the pixel-perfect camera, whose scale it uses.
 */
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "foundation/framework/CanvasExtensions.h"
#include "foundation/framework/FPSDisplay.h"
#include "foundation/framework/Monetary.h"
#include "foundation/framework/PixelPerfectCamera2D.h"
#include "foundation/framework/TargetEnabled.h"
#include "foundation/framework/TiledBg2D.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

TEST(TargetEnabled, WithoutAFlagTheDesktopPlayerLosesTheObjectAndTheEditorKeepsIt) {
    testsupport::Harness h;
    struct Case {
        bool editor, standalone;
        TargetEnabledHandle handle;
        bool kept;
    };
    // With no flag set the desktop player loses the object, whichever way it is handled. Setting
    // m_Standalone keeps it there, and the editor keeps it even without a flag.
    const Case cases[] = {{false, false, TargetEnabledHandle::Disable, false},
                          {false, false, TargetEnabledHandle::Destroy, false},
                          {false, true, TargetEnabledHandle::Disable, true},
                          {true, false, TargetEnabledHandle::Disable, true}};
    for (const Case& c : cases) {
        engine::ApplicationInfo::Get().isEditor = c.editor;
        GameObject* go = GameObject::Create("Debug panel");
        // Inactive while it is put together, so the component first wakes with m_handle and
        // m_Standalone already set.
        go->SetActive(false);
        auto* t = go->AddComponent<TargetEnabled>();
        t->m_handle = c.handle;
        t->m_Standalone = c.standalone;
        // The reference tells whether the object still exists, so the check below covers both
        // outcomes: a destroyed object fails the first half, a disabled one the second.
        engine::Ref<GameObject> ref(go);
        go->SetActive(true);
        h.StepFrames(1);
        EXPECT_EQ(ref && ref->activeSelf(), c.kept) << c.editor << c.standalone << static_cast<int>(c.handle);
    }
    // The application info is reached through a global getter, so the editor flag is put back for
    // the tests that follow.
    engine::ApplicationInfo::Get().isEditor = false;
}

TEST(PixelPerfectCamera2D, SizesAnOrthographicCameraAndLeavesAPerspectiveOne) {
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(960, 640);
    for (bool ortho : {true, false}) {
        GameObject* go = GameObject::Create("Cam");
        // Activated only after the camera and m_pixelsToUnits are set, because the size is worked
        // out from both.
        go->SetActive(false);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 5.0f;
        auto* px = go->AddComponent<Plimber::PixelPerfectCamera2D>();
        px->m_pixelsToUnits = 16.0f;
        go->SetActive(true);
        if (ortho) {
            EXPECT_FLOAT_EQ(px->scale(), 4.0f);
            // Half the screen height in pixels over the pixels per world unit: 640 / 2 = 320, and
            // 4 * 16 = 64, which gives 5 units.
            EXPECT_FLOAT_EQ(cam->orthographicSize, 320.0f / (4.0f * 16.0f));
            EXPECT_EQ(Plimber::PixelPerfectCamera2D::main(), px);
        } else {
            EXPECT_FLOAT_EQ(cam->orthographicSize, 5.0f);
        }
    }
}

TEST(CanvasExtensions, WorldPointsRelativeToTheCanvasCentre) {
    testsupport::Harness h;
    engine::Engine::Current().Service<engine::ui::UiSystem>().SetScreenSize(engine::Vec2(800, 600));
    GameObject* camGo = GameObject::Create("Cam");
    // WorldToCanvas is given no camera, so the tag is what marks this one as the main camera. It
    // stands on the z axis, which puts the world origin at the centre of the view and so at (0, 0)
    // on the canvas.
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition(Vec3(0.0f, 0.0f, -10.0f));
    camGo->AddComponent<engine::Camera>();
    auto* canvas = GameObject::Create("Canvas")->AddComponent<engine::ui::Canvas>();
    canvas->referenceResolution = engine::Vec2(800, 600);
    h.StepFrames(1);
    const engine::Vec2 centre = CanvasExtensions::WorldToCanvas(*canvas, Vec3(0.0f));
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-3f);
    EXPECT_GT(CanvasExtensions::WorldToCanvas(*canvas, Vec3(1.0f, 0.0f, 0.0f)).x, 0.0f);
    // The price comes first and the money held second: an equal amount is enough, 5 doesn't pay
    // for 5.5, and 100 paid for a price of 30 leaves 70.
    EXPECT_TRUE(Monetary::SuficientAmount(5, 5));
    EXPECT_FALSE(Monetary::SuficientAmount(5.5f, 5.0f));
    EXPECT_EQ(Monetary::CalcChange(30, 100), 70);
}

TEST(FPSDisplay, ABandAlongTheTopSizedByTheScreenHeight) {
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(1920, 1080);
    EXPECT_FALSE(FPSDisplay::enabled());
    FPSDisplay::SetEnabled(false);
    EXPECT_EQ(FPSDisplay::current(), nullptr) << "switching off before any display makes none";
    EXPECT_FLOAT_EQ(FPSDisplay::updateInterval(), 0.0f);
    FPSDisplay::SetEnable(true, 0.5f);
    ASSERT_TRUE(FPSDisplay::active());
    EXPECT_EQ(FPSDisplay::current()->bandHeight(), 28);
    EXPECT_FLOAT_EQ(FPSDisplay::updateInterval(), 0.5f);
    // 120 frames of 20 ms are 2.4 seconds, several times the 0.5 second interval, so the text has
    // been refreshed and shows 20.0 ms.
    h.StepFrames(120, 1.0 / 50.0);
    EXPECT_EQ(FPSDisplay::current()->m_fps.rfind("[fps: ", 0), 0u) << FPSDisplay::current()->m_fps;
    EXPECT_NE(FPSDisplay::current()->m_fps.find(" ms:20.0"), std::string::npos) << FPSDisplay::current()->m_fps;
    FPSDisplay::SetEnabled(false);
    EXPECT_FALSE(FPSDisplay::active());
}

TEST(TiledBg2D, TilesAcrossTheScreenAtThePixelScaleOrWarnsWithoutACamera) {
    testsupport::Harness h;
    engine::RenderSystem::Get().SetScreenSize(960, 640);
    GameObject* bg = GameObject::Create("Bg");
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Unlit);
    bg->AddComponent<engine::MeshRenderer>(nullptr, material);
    auto* tiles = bg->AddComponent<Plimber::TiledBg2D>();
    tiles->m_scaleHor = true;
    {
        engine::LogCapture log;
        // With no pixel-perfect camera there is no scale to work from: Resize warns and leaves the
        // transform as it was.
        tiles->Resize(960, 640);
        EXPECT_TRUE(log.Contains("[TiledBg2D] No PixelPerfectCamera2D instantiated;"));
        EXPECT_EQ(bg->transform().localScale(), Vec3(1.0f));
    }
    GameObject* camGo = GameObject::Create("Cam");
    // Held inactive until the camera is orthographic and both components are present, so the scale
    // is ready before the next Resize.
    camGo->SetActive(false);
    camGo->AddComponent<engine::Camera>()->orthographic = true;
    camGo->AddComponent<Plimber::PixelPerfectCamera2D>(); // 240x160 native: scale 4
    camGo->SetActive(true);
    tiles->Resize(1000, 640);
    // A tile of 32 units at scale 4 covers 128 pixels, and 1000 / 128 = 7.8 is rounded up to 8 so
    // that no strip stays bare. The object becomes 8 * 32 wide and one tile high.
    EXPECT_EQ(bg->transform().localScale(), Vec3(8.0f * 32.0f, 32.0f, 1.0f)); // ceil(1000 / 128)
    // The texture repeats as often as the object is widened, which keeps each tile at its own
    // size.
    EXPECT_EQ(material->mainTextureScale, Vec2(8.0f, 1.0f));
}
