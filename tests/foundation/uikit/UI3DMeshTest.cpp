/*
 * Tests a UI widget that draws the 3D meshes below it into a render texture and shows that texture
 * as a UI image. The tests build a widget on a canvas, step frames through the harness, then look
 * at draw counts, texture sizes, screen pixels or raw GL names. The first two run without opening
 * a window; those on the fixture open an offscreen one and are skipped where that fails. Frames
 * have to be stepped before a texture or draw count is read, because the picture is made while
 * frames run.
 */
#include "foundation/uikit/UI3DMesh.h"
#include "../../engine/ui/UiTestKit.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/RawImage.h"
#include "support/ScreenPixels.h"

#include <gtest/gtest.h>
#include <imgui.h>

// Has to come before the GL header, which declares its functions only when this is defined; the
// tests call glIsTexture and others directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

using namespace uitest;
using engine::Color;
using engine::Vec3;

namespace {

// The colour of the full-screen background, and so the colour that the pixel checks count as
// "nothing drawn here".
constexpr Color PANEL = Color::FromBytes(0x17, 0x32, 0x4A);
constexpr Color SHAFT{0.86f, 0.72f, 0.50f};
constexpr Color BUTT{0.55f, 0.10f, 0.08f};

// Adds a child object with a lit cylinder, placed at `z` on the parent's Z axis. The parent's
// object tree holds the result; the returned pointer is only for later changes.
engine::MeshRenderer* Cylinder(engine::Transform& parent, const char* name, float radius, float length, float z,
                               Color colour) {
    GameObject* go = GameObject::Create(name, &parent);
    go->transform().SetLocalPosition(Vec3(0, 0, z));
    // A quarter turn about X lays the cylinder's length along Z, so `z` and `length` together give
    // the stretch it covers.
    go->transform().SetLocalRotation(engine::Rotation::Euler(90, 0, 0));
    return go->AddComponent<engine::MeshRenderer>(engine::Mesh::Cylinder(radius, length, 20),
                                                  std::make_shared<engine::Material>(engine::ShaderKind::Lit, colour));
}

// A cue-like stick along Z inside a widget of `size` at `pos`, turned to lie across the widget.
struct StickWidget {
    // These pointers own nothing: the objects belong to the canvas tree and dangle once the widget
    // is destroyed.
    ui::RectTransform* rect = nullptr;
    UI3DMesh* mesh = nullptr;
    engine::MeshRenderer *shaft = nullptr, *butt = nullptr;

    StickWidget(ui::Canvas* canvas, Vec2 pos, Vec2 size) {
        rect = MakeRect("CueModel", canvas, pos, size);
        mesh = rect->gameObject().AddComponent<UI3DMesh>();
        // The panel's own RGB with zero alpha, so the area around the stick lets the panel show
        // through.
        mesh->background = Color(PANEL.r, PANEL.g, PANEL.b, 0.0f);
        GameObject* stick = GameObject::Create("Stick", &rect->transform());
        // The two parts meet end to end: the shaft is 9 long around -4.5 and covers 0 to -9, the
        // butt is 6 long around -12 and covers -9 to -15.
        shaft = Cylinder(stick->transform(), "Shaft", 0.10f, 9.0f, -4.5f, SHAFT);
        butt = Cylinder(stick->transform(), "Butt", 0.15f, 6.0f, -12.0f, BUTT);
        // A quarter turn about Y swings the stick from the Z axis to the X axis, across the wide
        // side of the widget.
        mesh->modelRotation = Vec3(0, 90, 0);
        // Must follow the creation of both cylinders, since GetFilters collects the renderers that
        // exist at the time of the call.
        mesh->MeshFilters(mesh->GetFilters());
    }
};

// Size of the UI's first draw list in vertices. No draw data and no list both count as zero, so a
// headless run can be compared directly.
int UiVertices() {
    ImDrawData* data = engine::Engine::Current().Service<ui::UiSystem>().drawData();
    return data && data->CmdListsCount > 0 ? data->CmdLists[0]->VtxBuffer.Size : 0;
}

} // namespace

TEST(UI3DMesh, GathersItsRenderersAndKeepsThemOffTheWorldCameras) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(1280, 720));
    auto* rect = MakeRect("Model", canvas, Vec2(0), Vec2(100, 100));
    auto* mesh = rect->gameObject().AddComponent<UI3DMesh>();
    GameObject* a = GameObject::Create("A", &rect->transform());
    a->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(Vec3(1)), std::make_shared<engine::Material>());
    GameObject* b = GameObject::Create("B", &a->transform());
    // Switched off before it gets its renderer, and nested one level deeper than A, to show that
    // the search covers both inactive and indirect children.
    b->SetActive(false);
    b->AddComponent<engine::MeshRenderer>(engine::Mesh::Box(Vec3(1)), std::make_shared<engine::Material>());
    // Counts as one of the three filters but has no mesh to draw, so its enabled flag has to
    // survive the call to MeshFilters.
    GameObject* empty = GameObject::Create("NoMesh", &rect->transform());
    auto* noMesh = empty->AddComponent<engine::MeshRenderer>();

    const UI3DMesh::Filters filters = mesh->GetFilters();
    EXPECT_EQ(filters.size(), 3u) << "every renderer below, the inactive one too";
    // Handing the list over is what disables the renderers; from then on the world cameras skip
    // them and the widget draws them itself.
    mesh->MeshFilters(filters);
    EXPECT_EQ(mesh->MeshFilters().size(), 3u);
    EXPECT_FALSE(a->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_FALSE(b->GetComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(noMesh->enabled()) << "a renderer without a mesh is not taken";
    EXPECT_NE(mesh->image(), nullptr);
    EXPECT_EQ(rect->graphic, mesh->image());
}

// No GL: the widget keeps no picture and draws nothing, through changes, resizes and its end.
TEST(UI3DMesh, HeadlessDrawsNothingAndNeverFails) {
    testsupport::Harness h;
    auto* canvas = MakeCanvas(Vec2(1280, 720));
    StickWidget w(canvas, Vec2(100, 100), Vec2(400, 120));
    // A spinning model asks for a new picture every frame, so a draw count of zero here can't be
    // explained by a still model.
    w.mesh->spinSpeed = 45.0f;
    h.StepFrames(3);
    EXPECT_EQ(w.mesh->texture(), nullptr);
    EXPECT_EQ(w.mesh->drawCount(), 0);
    EXPECT_EQ(UiVertices(), 0);
    w.shaft->material().color = Color(0, 1, 0);
    w.rect->sizeDelta = Vec2(200, 60);
    // The widget was given this renderer in its filter list, so the frames and the RefreshData
    // call that follow run with one of its parts gone.
    engine::Destroy(&w.butt->gameObject());
    h.StepFrames(2);
    w.mesh->RefreshData();
    engine::Destroy(&w.rect->gameObject());
    // Frames after the widget's own end show that nothing still reaches for it.
    h.StepFrames(2);
}

namespace {

// Each test gets its own harness, window and canvas. SetUp fills the pointers, and they stay valid
// for as long as `h` lives.
struct UI3DMeshGl : ::testing::Test {
    testsupport::Harness h;
    engine::RenderSystem* rs = nullptr;
    ui::Canvas* canvas = nullptr;
    void SetUp() override {
        rs = &h.engine().Service<engine::RenderSystem>();
        // A skip inside SetUp also keeps the test body from running, so the bodies can use `rs`
        // and `canvas` without a check.
        if (!rs->OpenWindow("ui3dmesh", 1280, 720, false)) GTEST_SKIP() << "no offscreen OpenGL here";
        rs->presentFrames = false;
        canvas = MakeCanvas(Vec2(1280, 720));
        // Matching the window size makes one canvas unit one pixel, so a 600x120 widget should get
        // a 600x120 texture and its screen area can be sampled by the same numbers.
        canvas->referenceResolution = Vec2(1280, 720);
        auto* bg = MakeImage("Background", canvas, Vec2(0), Vec2(0));
        // Stretched over the canvas, so its zero size above doesn't matter and every pixel starts
        // out as PANEL.
        bg->rectTransform().Stretch();
        bg->color = PANEL;
    }
};

// The tolerance of 0.03 is about 8 steps of 255, enough for rounding on the way to the screen.
bool IsPanel(const Color& c) {
    return testsupport::NearColor(c, PANEL, 0.03f);
}

} // namespace

TEST_F(UI3DMeshGl, TheCueShowsInsideTheWidgetOnly) {
    // Covers x from 340 to 940 and y from 300 to 420; the sampled areas below are cut from these
    // numbers.
    StickWidget w(canvas, Vec2(340, 300), Vec2(600, 120));
    h.StepFrames(3);
    testsupport::ScreenPixels px;
    ASSERT_TRUE(rs->ReadPixels(px.rgba));
    engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/ui3dmesh_cue.png", px.width, px.height, px.rgba);
    ASSERT_NE(w.mesh->texture(), nullptr);
    EXPECT_EQ(w.mesh->texture()->width(), 600);
    EXPECT_EQ(w.mesh->texture()->height(), 120);

    const auto notPanel = [](const Color& c) { return !IsPanel(c); };
    // Fitted: the stick reaches from near the left end of the widget to near its right end.
    EXPECT_GT(px.Share(340, 300, 400, 420, notPanel), 0.02f) << "the butt end";
    EXPECT_GT(px.Share(880, 300, 940, 420, notPanel), 0.01f) << "the tip end";
    // A wide tolerance, because lighting shifts the shaft away from its plain material colour.
    EXPECT_GT(px.Share(340, 300, 940, 420, testsupport::NearColor(SHAFT, 0.25f)), 0.005f) << "the lit shaft";
    // Looks for red well above green instead of an exact shade. BUTT has 0.55 against 0.10 and
    // passes, while SHAFT has 0.86 against 0.72, a gap of 0.14 that stays under the 0.15 limit.
    EXPECT_GT(px.Share(340, 300, 940, 420, [](const Color& c) { return c.r > c.g + 0.15f && c.r > 0.2f; }), 0.005f)
        << "the red butt";
    // Around it the panel stays as it was.
    EXPECT_GT(px.Share(300, 260, 980, 296, IsPanel), 0.999f) << "below";
    // The strips keep 4 pixels clear of the widget, here 424 against its edge at 420, so an edge
    // pixel can't decide the result.
    EXPECT_GT(px.Share(300, 424, 980, 460, IsPanel), 0.999f) << "above";
    EXPECT_GT(px.Share(300, 300, 336, 420, IsPanel), 0.999f) << "left";
    EXPECT_GT(px.Share(944, 300, 980, 420, IsPanel), 0.999f) << "right";
}

TEST_F(UI3DMeshGl, DrawsAgainOnlyWhenSomethingChangedOrWhileSpinning) {
    StickWidget w(canvas, Vec2(100, 100), Vec2(300, 100));
    h.StepFrames(2);
    // The baseline is taken after two frames, because the first frames may draw while the widget
    // is being set up.
    const int settled = w.mesh->drawCount();
    EXPECT_GE(settled, 1);
    h.StepFrames(10);
    EXPECT_EQ(w.mesh->drawCount(), settled) << "a still picture is drawn once";

    // The cases run one after another on the same widget, so each change has to differ from the
    // state the earlier ones left.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new colour", [&] { w.shaft->material().color = Color(0, 1, 0); }},
        {"a part moved", [&] { w.butt->transform().SetLocalPosition(Vec3(0, 0.1f, -12.0f)); }},
        {"a new pose", [&] { w.mesh->modelRotation = Vec3(0, 90, 20); }},
        {"a new background",
         [&] {
             w.mesh->background = Color(0, 0, 0, 0);
             // The only case that announces its change; the other three rely on the widget
             // noticing by itself.
             w.mesh->MarkChanged();
         }},
    };
    for (const Case& c : cases) {
        const int before = w.mesh->drawCount();
        c.change();
        h.StepFrames(3);
        // Three frames but one draw: the change must be picked up, and must not keep the widget
        // drawing afterwards.
        EXPECT_EQ(w.mesh->drawCount(), before + 1) << c.what;
    }
    w.mesh->spinSpeed = 90.0f;
    // Read before any spinning frame has run, so the five steps below must add exactly five draws.
    const int before = w.mesh->drawCount();
    h.StepFrames(5);
    EXPECT_EQ(w.mesh->drawCount(), before + 5) << "a spinning model is drawn every frame";
}

TEST_F(UI3DMeshGl, ResizingTheWidgetMakesThePictureAgainAtItsSize) {
    StickWidget w(canvas, Vec2(100, 100), Vec2(300, 100));
    h.StepFrames(2);
    const unsigned first = w.mesh->texture()->textureId();
    ASSERT_NE(first, 0u);
    w.rect->sizeDelta = Vec2(420, 140);
    h.StepFrames(2);
    // Fetched again after the resize, since the texture from before may have been replaced.
    const engine::RenderTexture& t = *w.mesh->texture();
    EXPECT_EQ(t.width(), 420);
    EXPECT_EQ(t.height(), 140);
    ASSERT_TRUE(t.ready());
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, t.textureId());
    // Asks GL for the real width of level 0, which needs the texture bound first. The wrapper's
    // own width could be right while the storage kept its old size.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 420);
    // The image on the canvas must show this same texture, not one left from before the resize.
    EXPECT_EQ(w.mesh->image()->texture.get(), &t);
}

TEST_F(UI3DMeshGl, DestroyingTheWidgetFreesItsPicture) {
    StickWidget w(canvas, Vec2(100, 100), Vec2(300, 100));
    h.StepFrames(2);
    // The names are copied out now because the texture object can't be asked once the widget is
    // gone.
    const unsigned texture = w.mesh->texture()->textureId(), framebuffer = w.mesh->texture()->framebufferId();
    ASSERT_TRUE(glIsTexture(texture));
    engine::Destroy(&w.rect->gameObject());
    h.StepFrames(1);
    // GL answers false for a deleted name, so this shows that the GPU objects were released and
    // not just the C++ side.
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    h.StepFrames(1);
}

// Turning like a clock hand, the stick is framed for its whole turn: it never reaches the ends of
// a wide widget, where the still stick did.
TEST_F(UI3DMeshGl, ASpinningModelIsFramedForItsWholeTurn) {
    StickWidget w(canvas, Vec2(340, 300), Vec2(600, 120));
    h.StepFrames(2);
    const auto notPanel = [](const Color& c) { return !IsPanel(c); };
    // Share of the widget's leftmost 120 pixels that isn't panel. Each call reads the screen
    // afresh, so it reflects the last stepped frame.
    const auto leftEnd = [&] {
        testsupport::ScreenPixels px;
        EXPECT_TRUE(rs->ReadPixels(px.rgba));
        return px.Share(340, 300, 460, 420, notPanel);
    };
    // The axis alone, with the speed still zero, must leave the still framing in place: the stick
    // reaches the left end.
    w.mesh->spinAxis = Vec3(1, 0, 0);
    h.StepFrames(2);
    EXPECT_GT(leftEnd(), 0.01f);
    w.mesh->spinSpeed = 40.0f;
    // Samples six moments of the turn, five frames apart, so the check doesn't rest on a single
    // lucky angle.
    for (int i = 0; i < 6; ++i) {
        h.StepFrames(5);
        // Exactly zero is wanted: one stick pixel in that area would mean the framing fits the
        // current pose and not the whole turn.
        EXPECT_EQ(leftEnd(), 0.0f) << "frame " << i;
    }
}
