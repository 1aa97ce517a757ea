#include "BootFixture.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/render/Camera.h"
#include "scenes/TableLook.h"

namespace {
class MatchThroughLoaderTest : public boottest::BootFixture {};
} // namespace

// The match scene comes in while the loader's scene is the active one; its look and controls used
// to be made there and went with it, leaving a black screen.
TEST_F(MatchThroughLoaderTest, AMatchOpenedFromTheMenuShowsItsTableAndControls) {
    ASSERT_TRUE(Boot());
    MenuControllerGenerator::controller()->LoadLevel(Consts::inGameSceneName);
    ASSERT_TRUE(RunUntil([&] { return h.engine().scenes().GetActiveScene()->name() == Consts::inGameSceneName; }, 30.0));
    h.StepFrames(120);
    auto* look = h.engine().FindObjectOfType<scenes::TableLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->gameObject().scene()->name(), Consts::inGameSceneName);
    ASSERT_NE(look->camera(), nullptr);
    EXPECT_TRUE(look->camera()->isActiveAndEnabled());
    for (const char* name : {"Menu", "GuiCamera", "Camera3D"}) {
        engine::GameObject* part = h.engine().Find(name);
        ASSERT_NE(part, nullptr) << name;
        EXPECT_EQ(part->scene()->name(), Consts::inGameSceneName) << name;
    }
}
