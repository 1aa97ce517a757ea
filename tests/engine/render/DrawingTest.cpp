/*
 * Renders small scenes through the whole engine and checks the outcome at chosen pixels. The
 * GlTest cases open a 160x120 window, build a scene from GameObjects, step a frame or two and read
 * the screen back; the plain TEST cases open no window and check counters, log text or built
 * vertices instead. RenderSystem::Get() hands the same object to the fixture and the tests, so
 * they act on one window. The sample positions depend on the shared camera placement and the
 * window size, and a change to either moves them.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

namespace {
using engine::Color;
using engine::Vec3;

// The camera stands 10 units in front of the z = 0 plane and looks along +Z. The sample points
// used below fit about 10.4 pixels per unit at that distance, so x = -3 lands near column 80 - 31
// = 49. The solid clear colour lets untouched pixels be compared exactly.
engine::Camera* MakeCamera(const char* name, Color background, float depth) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(Vec3(0, 0, -10));
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = background;
    cam->depth = depth;
    return cam;
}

// A box is 2 units along each edge, so it reaches 1 unit either side of its position. It gets a
// material of its own, so a test can change sharedMaterial on one box without touching the others.
engine::MeshRenderer* MakeBox(const char* name, Color color, const Vec3& at, int layer = 0) {
    auto* go = engine::GameObject::Create(name);
    go->transform().SetPosition(at);
    go->SetLayer(layer);
    return go->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(Vec3(2)),
                                                  std::make_shared<engine::Material>(engine::ShaderKind::Unlit, color));
}

// A copy of the screen with four bytes per pixel and row 0 at the bottom.
struct Pixels {
    int w, h;
    std::vector<uint8_t> rgba;
    std::array<int, 3> At(int x, int y) const {
        // With w = 160 the pixel (2, 2) starts at byte (2 * 160 + 2) * 4 = 1288. Both coordinates
        // must lie inside the image.
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// The harness is a member, so it exists before SetUp opens the window and lasts until the test
// body is over. If the ASSERT in SetUp fails, gtest skips the body.
struct GlTest : ::testing::Test {
    testsupport::Harness h;
    engine::RenderSystem* rs = nullptr;
    void SetUp() override {
        rs = &engine::RenderSystem::Get();
        ASSERT_TRUE(rs->OpenWindow("test", 160, 120, false)) << "no GL 3.3 context on the offscreen driver";
        rs->presentFrames = false;
    }
    Pixels Read() {
        Pixels p{rs->screenWidth(), rs->screenHeight(), {}};
        // The vector goes in empty; ReadPixels sizes and fills it.
        rs->ReadPixels(p.rgba);
        return p;
    }
};

TEST_F(GlTest, CamerasClearDrawInDepthOrderIntoTheirRectsAndCullByLayer) {
    auto* back = MakeCamera("Back", Color(0, 0, 1), 0.0f);
    // Inverting the mask of layer 5 leaves the other layers visible to this camera.
    back->cullingMask = ~engine::Layers::MaskOf(5);
    // Made first but deeper: if it drew first, the back camera's full clear would wipe it.
    auto* inset = MakeCamera("Inset", Color(0, 1, 0), 1.0f);
    // The rect is given in fractions of the window, so the inset covers columns 80 to 159 and rows
    // 60 to 119.
    inset->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    MakeBox("Red", Color(1, 0, 0), Vec3(-3, 0, 0));
    MakeBox("Culled", Color(1, 1, 0), Vec3(3, -2, 0), 5);
    h.StepFrames(1);
    const Pixels p = Read();
    EXPECT_EQ(p.At(2, 2), (std::array<int, 3>{0, 0, 255}));     // the back camera's clear
    EXPECT_EQ(p.At(49, 60), (std::array<int, 3>{255, 0, 0}));   // the red box, left of centre
    // The yellow box would be centred here if it were drawn: 80 + 3 * 10.4 is about 111 and 60 - 2
    // * 10.4 about 39. The point is outside the inset, so the second camera cannot cover it.
    EXPECT_EQ(p.At(111, 39), (std::array<int, 3>{0, 0, 255}));  // the box on a culled layer is not drawn
    EXPECT_EQ(p.At(150, 110), (std::array<int, 3>{0, 255, 0})); // the inset, drawn last into its corner
}

TEST_F(GlTest, BlendedMaterialsMixWithWhatIsBehind) {
    MakeCamera("Cam", Color(0, 0, 0), 0.0f);
    MakeBox("Opaque", Color(1, 0, 0), Vec3(0, 0, 2));
    auto* glass = engine::GameObject::Create("Glass");
    glass->transform().SetPosition(Vec3(0, 0, -2));
    glass->transform().SetRotation(engine::Rotation::Euler(-90, 0, 0)); // a pane facing the camera
    // Alpha 0.5 mixes half of the blue with half of the red behind it, so both channels end near
    // 0.5 * 255, about 128. The pane is nearer the camera than the box and has to be drawn after
    // it for the red to show through.
    glass->AddComponent<engine::MeshRenderer>(
        engine::Mesh::Plane(2, 2), std::make_shared<engine::Material>(engine::ShaderKind::Unlit, Color(0, 0, 1, 0.5f)));
    h.StepFrames(1);
    const auto c = Read().At(80, 60);
    EXPECT_NEAR(c[0], 128, 3);
    EXPECT_NEAR(c[2], 128, 3);
}

TEST_F(GlTest, LitSurfacesFaceTheLightBrighter) {
    MakeCamera("Cam", Color(0, 0, 0), 0.0f);
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform().SetForward(Vec3(0, 0, 1)); // shining away from the camera, onto the box's front
    sun->AddComponent<engine::Light>();
    rs->ambientLight = Color(0.1f, 0.1f, 0.1f);
    auto* box = MakeBox("Box", Color(1, 1, 1), Vec3(0, 0, 0));
    // MakeBox hands out an unlit material, so the shader is switched before the first frame; zero
    // glossiness keeps a highlight out of the measured brightness.
    box->sharedMaterial->shader = engine::ShaderKind::Lit;
    box->sharedMaterial->glossiness = 0.0f;
    h.StepFrames(1);
    const int lit = Read().At(80, 60)[0];
    // With the sun turned round, the front face has only the ambient light left, about 0.1 * 255 =
    // 26, which is under the limit of 40.
    sun->transform().SetForward(Vec3(0, 0, -1));
    h.StepFrames(1);
    const int unlit = Read().At(80, 60)[0];
    EXPECT_GT(lit, 200);
    EXPECT_LT(unlit, 40);
}

TEST_F(GlTest, LinesAndParticlesShowUp) {
    MakeCamera("Cam", Color(0, 0, 0), 0.0f);
    auto* lineGo = engine::GameObject::Create("Line");
    auto* line = lineGo->AddComponent<engine::LineRenderer>();
    // The line runs across the middle row. Columns 45 and 115 sit at about x = -3.4 and x = 3.4,
    // close enough to the ends for one colour to dominate the blend.
    line->SetPositions({Vec3(-4, 0, 0), Vec3(4, 0, 0)});
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    auto* sparks = engine::GameObject::Create("Sparks");
    sparks->transform().SetPosition(Vec3(0, 2, 0));
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    // Without speed the spark stays at y = 2, which is about row 60 + 21 = 81.
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->startColor = Color(0, 1, 0);
    ps->Emit(1);
    h.StepFrames(1);
    const Pixels p = Read();
    EXPECT_GT(p.At(45, 60)[0], 150);  // red end on the left
    EXPECT_GT(p.At(115, 60)[2], 150); // blue end on the right
    EXPECT_GT(p.At(80, 81)[1], 150);  // the spark above the middle
}

TEST_F(GlTest, ScreenshotsAreSavedTheRightWayUp) {
    MakeCamera("Cam", Color(0, 0, 0), 0.0f);
    MakeBox("Top", Color(1, 0, 0), Vec3(0, 3, 0));
    testsupport::TempDir dir;
    const std::string file = dir.File("shot.png");
    // The request goes in before the step, because the stepped frame supplies the picture.
    rs->CaptureScreenshot(file);
    h.StepFrames(1);
    int w = 0, hgt = 0, n = 0;
    unsigned char* img = stbi_load(file.c_str(), &w, &hgt, &n, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(w, 160);
    // Rows in the file count from the top, the reverse of ReadPixels. The box centre at y = 3 is
    // about 31 rows above the middle, so near row 29. The stride is 3 because stbi_load was asked
    // for three channels, whatever the file holds.
    EXPECT_GT(img[(30 * 160 + 80) * 3], 200); // the red box is near the top of the file
    EXPECT_LT(img[(110 * 160 + 80) * 3], 20); // and not at the bottom
    stbi_image_free(img);
}

// Without a window the system still works out what would be drawn. Of the three boxes one is on
// the masked layer and one is disabled, which leaves a single draw call.
TEST(HeadlessDrawing, KeepsTheBookkeepingButSavesNoPicture) {
    testsupport::Harness h;
    MakeCamera("Cam", Color(0, 0, 0), 0.0f)->cullingMask = ~engine::Layers::MaskOf(3);
    MakeBox("Seen", Color(1, 0, 0), Vec3(0, 0, 0));
    MakeBox("Culled", Color(1, 0, 0), Vec3(0, 0, 0), 3);
    MakeBox("Off", Color(1, 0, 0), Vec3(0, 0, 0))->SetEnabled(false);
    engine::LogCapture log;
    engine::RenderSystem::Get().CaptureScreenshot("/nonexistent/shot.png");
    h.StepFrames(1);
    EXPECT_EQ(engine::RenderSystem::Get().drawCallsLastFrame(), 1);
    EXPECT_TRUE(log.Contains("[RenderSystem] headless"));
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/shot.png"));
}

TEST(LineRendererGeometry, FacesTheCameraAndBlendsWidthAndColour) {
    testsupport::Harness h;
    auto* cam = MakeCamera("Cam", Color(0, 0, 0), 0.0f);
    auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({Vec3(0, 0, 0), Vec3(10, 0, 0)});
    line->startWidth = 1.0f;
    line->endWidth = 0.0f;
    line->startColor = Color(1, 0, 0);
    line->endColor = Color(0, 0, 1);
    h.StepFrames(1);
    const auto& v = line->lastVertices();
    // One segment makes two triangles, hence six vertices.
    ASSERT_EQ(v.size(), 6u);
    // The camera looks along +Z at the line, so the strip spreads along Y, narrowing to the end.
    (void)cam;
    for (const auto& p : v) {
        EXPECT_NEAR(p.position.z, 0.0f, 1e-5f);
        // Half the width shrinks evenly along the line: 0.5 at x = 0, 0.25 at x = 5 and 0 at x =
        // 10. The absolute value covers both edges of the strip.
        EXPECT_NEAR(std::abs(p.position.y), 0.5f * (1.0f - p.position.x / 10.0f), 1e-4f);
    }
    EXPECT_EQ(v[0].color, Color(1, 0, 0));
    EXPECT_EQ(v[2].color, Color(0, 0, 1));
}

TEST(Particles, AdvanceByHandWhileTheGameIsPausedAndDieAfterTheirLife) {
    testsupport::Harness h;
    auto* go = engine::GameObject::Create("Sparks");
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    auto* child = engine::GameObject::Create("Child", &go->transform())->AddComponent<engine::ParticleSystem>();
    ps->emissionRate = child->emissionRate = 10.0f;
    ps->startLifetime = child->startLifetime = 0.5f;
    ps->duration = child->duration = 0.3f;
    h.engine().time().timeScale = 0.0f;
    ps->Play();
    EXPECT_TRUE(child->isPlaying());
    h.StepFrames(10);
    EXPECT_EQ(ps->particleCount(), 0) << "scaled time is stopped";
    // Simulate advances by its argument even while timeScale is 0. A rate of 10 per second over
    // 0.2 s gives 2 particles, and the child system is carried along.
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(child->particleCount(), 2);
    // Passing false leaves the child out: the parent reaches 0.4 s, past its 0.3 s duration, while
    // the child stays at 0.2 s and keeps playing.
    ps->Simulate(0.2f, false);
    EXPECT_FALSE(ps->isPlaying()) << "past its duration";
    EXPECT_TRUE(child->isPlaying());
    // Another 0.6 s outlasts the 0.5 s lifetime of the particles that are left, and the stopped
    // system adds no new ones.
    ps->Simulate(0.6f, false);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), ps->maxParticles);
}

} // namespace

namespace {

TEST_F(GlTest, OverlaysDrawAfterTheCamerasInTheOrderAdded) {
    MakeCamera("Cam", Color(0, 0, 1), 0.0f);
    std::vector<int> calls;
    std::vector<uint8_t> seen;
    // Reading the screen from inside the overlay shows that the camera has drawn by then; seen[2]
    // is the blue byte of the bottom left pixel.
    const int first = rs->AddOverlay([&] {
        calls.push_back(1);
        rs->ReadPixels(seen); // the 3D pass is already there
    });
    rs->AddOverlay([&] { calls.push_back(2); });
    h.StepFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[2], 255);
    rs->RemoveOverlay(first);
    h.StepFrames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

} // namespace

#include <imgui.h>

namespace {

TEST_F(GlTest, AFinishedImGuiFrameIsDrawnOverTheScene) {
    MakeCamera("Cam", Color(0, 0, 1), 0.0f);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(160, 120);
    unsigned char* font = nullptr;
    int fw = 0, fh = 0;
    // Asking for the pixels makes ImGui build its font atlas before the first frame; the pixels
    // themselves are not used here.
    io.Fonts->GetTexDataAsRGBA32(&font, &fw, &fh);
    rs->NewImGuiFrame();
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(40, 40), IM_COL32(255, 0, 0, 255));
    // Render closes the ImGui frame and leaves its draw data ready, so it must come before the
    // step that draws it.
    ImGui::Render();
    h.StepFrames(1);
    const Pixels p = Read();
    EXPECT_EQ(p.At(10, 110), (std::array<int, 3>{255, 0, 0})); // ImGui's top left is the screen's top left
    EXPECT_EQ(p.At(100, 10), (std::array<int, 3>{0, 0, 255}));
    // The window closes while the ImGui context still exists, so closing cannot run into a context
    // that is already gone.
    rs->CloseWindow();
    ImGui::DestroyContext();
}

} // namespace
