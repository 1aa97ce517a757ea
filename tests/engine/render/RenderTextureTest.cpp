/*
 * Draws one fixed picture into a RenderTexture and checks the texture's pixels and the lifetime of
 * its GL objects. Picture supplies the mesh, material and camera matrices, DrawToTexture renders
 * them, and the helpers query GL directly instead of relying on what the RenderTexture reports.
 * The GL objects come into being at a draw, not at construction or Resize, so ids are only
 * meaningful after a successful draw. The tests cover running headless, resizing, destruction and
 * a window that closes first.
 */
#include "engine/render/RenderTexture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenPass.h"
#include "engine/render/RenderSystem.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

// This has to be defined before glcorearb.h is included; without it the header declares only
// function pointer types and the direct gl calls below would not compile.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <memory>
#include <vector>

namespace {

using engine::Color;
using engine::Vec3;

// A red square in front of an orthographic camera that sees [-2, 2] on both axes.
struct Picture {
    std::shared_ptr<engine::Mesh> box = engine::Mesh::Box(Vec3(2.0f));
    engine::Material red{engine::ShaderKind::Unlit, Color(1, 0, 0)};
    std::array<engine::OffscreenItem, 1> items{};
    engine::OffscreenPass pass;
    // The item is built from raw pointers to box and red, so the Picture must stay alive for as
    // long as its pass is drawn.
    Picture() {
        items[0] = {box.get(), engine::Mat4(1.0f), &red};
        pass.cameraPosition = Vec3(0, 0, 5);
        pass.view = glm::lookAt(pass.cameraPosition, Vec3(0.0f), Vec3(0, 1, 0));
        // On a 64x32 target 4 units span 64 columns and 32 rows, so the square from -1 to 1 fills
        // columns 16 to 47 and rows 8 to 23. That puts (32, 16) inside it and (1, 16) in the
        // background.
        pass.projection = glm::ortho(-2.0f, 2.0f, -2.0f, 2.0f, 0.1f, 10.0f);
        pass.items = items;
    }
};

// Needs a current GL context and leaves the texture bound. Pack alignment 1 means rows without
// padding, which matches the buffer size of width * height * 4.
std::vector<uint8_t> ReadTexture(const engine::RenderTexture& t) {
    std::vector<uint8_t> rgba(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4);
    glBindTexture(GL_TEXTURE_2D, t.textureId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// Alpha is kept here, unlike in a plain colour check, because alpha 0 is how the tests recognise
// the cleared background.
std::array<int, 4> At(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Asks GL for the width of level 0, so it shows the size really allocated.
int TextureWidth(unsigned id) {
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

// Resizing, stepping frames and destroying the target must also work when no GL object was ever
// made.
TEST(RenderTextureHeadless, DrawsNothingAndHoldsNoGlObjects) {
    testsupport::Harness h;
    Picture p;
    auto target = std::make_unique<engine::RenderTexture>(64, 32);
    EXPECT_FALSE(engine::RenderSystem::Get().DrawToTexture(*target, p.pass));
    EXPECT_EQ(target->textureId(), 0u);
    EXPECT_FALSE(target->ready());
    target->Resize(10, 10);
    h.StepFrames(2);
    target.reset();
}

// Sizes are clamped at construction, with no harness or window needed: 0 and -5 become 1, and
// 100000 becomes 4096.
TEST(RenderTextureSize, IsKeptWithinWhatADriverTakes) {
    const engine::RenderTexture tiny(0, -5);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
    const engine::RenderTexture huge(100000, 20);
    EXPECT_EQ(huge.width(), 4096);
}

// Members are built in order and destroyed in reverse, so the picture is made after the harness
// starts and freed before it stops.
struct RenderTextureGl : ::testing::Test {
    testsupport::Harness h;
    engine::RenderSystem* rs = nullptr;
    Picture p;
    void SetUp() override {
        rs = &engine::RenderSystem::Get();
        ASSERT_TRUE(rs->OpenWindow("test", 160, 120, false)) << "no GL 3.3 context on the offscreen driver";
        rs->presentFrames = false;
    }
};

TEST_F(RenderTextureGl, DrawsTheMeshOverAClearBackgroundAndLeavesTheWindowAlone) {
    engine::RenderTexture target(64, 32, 1);
    h.StepFrames(1);
    ASSERT_TRUE(rs->DrawToTexture(target, p.pass));
    ASSERT_TRUE(target.ready());
    // One sample per pixel means no multisampling, which is reported as 0.
    EXPECT_EQ(target.samples(), 0);
    const auto px = ReadTexture(target);
    EXPECT_EQ(At(px, 64, 32, 16), (std::array<int, 4>{255, 0, 0, 255})); // the square in the middle
    EXPECT_EQ(At(px, 64, 1, 16)[3], 0);                                  // see-through beside it
    // The window's own frame is still drawn into the window.
    h.StepFrames(1);
    std::vector<uint8_t> screen;
    ASSERT_TRUE(rs->ReadPixels(screen));
    EXPECT_EQ(screen.size(), 160u * 120u * 4u);
    // Starting at -1 keeps a query that writes nothing from passing as framebuffer 0, the window's
    // own.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(RenderTextureGl, SmoothedPictureResolvesIntoTheTexture) {
    engine::RenderTexture target(64, 32, 4);
    ASSERT_TRUE(rs->DrawToTexture(target, p.pass));
    // The driver may grant fewer samples than the 4 requested, so the test asks only for real
    // multisampling.
    EXPECT_GE(target.samples(), 2);
    const auto px = ReadTexture(target);
    EXPECT_EQ(At(px, 64, 32, 16), (std::array<int, 4>{255, 0, 0, 255}));
    EXPECT_EQ(At(px, 64, 1, 16)[3], 0);
}

TEST_F(RenderTextureGl, ANewSizeMakesANewTextureAtTheNextDraw) {
    engine::RenderTexture target(64, 32);
    ASSERT_TRUE(rs->DrawToTexture(target, p.pass));
    const unsigned first = target.textureId();
    ASSERT_NE(first, 0u);
    target.Resize(64, 32);
    EXPECT_EQ(target.textureId(), first) << "the same size keeps the texture";
    target.Resize(100, 50);
    EXPECT_FALSE(target.ready());
    // The old texture is freed by Resize itself, not at the next draw. The later check compares
    // widths, not ids, because GL may hand out a freed id again.
    EXPECT_FALSE(glIsTexture(first));
    ASSERT_TRUE(rs->DrawToTexture(target, p.pass));
    EXPECT_EQ(TextureWidth(target.textureId()), 100);
    const auto px = ReadTexture(target);
    EXPECT_EQ(At(px, 100, 50, 25), (std::array<int, 4>{255, 0, 0, 255}));
}

TEST_F(RenderTextureGl, DestroyingItFreesItsGlObjects) {
    auto target = std::make_unique<engine::RenderTexture>(64, 32);
    ASSERT_TRUE(rs->DrawToTexture(*target, p.pass));
    // The ids are copied first, since the object that knows them is about to go.
    const unsigned texture = target->textureId(), framebuffer = target->framebufferId();
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(glIsFramebuffer(framebuffer));
    target.reset();
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
}

TEST_F(RenderTextureGl, APictureOutlivingTheWindowForgetsItsObjects) {
    auto target = std::make_unique<engine::RenderTexture>(64, 32);
    ASSERT_TRUE(rs->DrawToTexture(*target, p.pass));
    rs->CloseWindow();
    EXPECT_FALSE(rs->DrawToTexture(*target, p.pass));
    EXPECT_FALSE(target->ready());
    target.reset(); // no GL call without a context
    // A window opened again makes the picture again.
    ASSERT_TRUE(rs->OpenWindow("again", 160, 120, false));
    engine::RenderTexture again(8, 8);
    EXPECT_TRUE(rs->DrawToTexture(again, p.pass));
}

} // namespace
