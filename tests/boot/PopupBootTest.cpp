#include "BootFixture.h"

#include "engine/ui/Localization.h"
#include "foundation/framework/DateTimeServerU.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/TimedButton.h"
#include "data/Profile.h"
#include "engine/services/LocalAnalyticsService.h"
#include "services/AdsManager.h"
#include "services/AppReview.h"

using Korvane::UI::TimedButton;
using Korvane::UI::Popup::PopupSystem;

namespace {
class PopupBootTest : public boottest::BootFixture {};
} // namespace

// The boot makes the one popup view the menus and matches open, and ties the services to it.
TEST_F(PopupBootTest, TheBootMakesThePopupViewAndTiesItToTheServices) {
    ASSERT_TRUE(Boot());
    PopupSystem* view = PopupSystem::Instance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject().scene()->name(), engine::SceneManager::kPersistentSceneName);

    // A service's message shows in it while the menu has no older popup.
    AdsManager::Failed();
    h.StepFrames(30);
    EXPECT_TRUE(PopupSystem::IsVisible());
    EXPECT_EQ(view->description->text, engine::ui::Localization::Current().Get("POP_NOVIDEOTEXT"));

    // Timed buttons hear of the clock's sync.
    int synced = 0;
    TimedButton::OnDateSync().Add([&] { ++synced; });
    DateTimeServerU::onSyncTime().Fire(false);
    DateTimeServerU::onSyncTime().Fire(true);
    EXPECT_EQ(synced, 1);
    TimedButton::OnDateSync().Clear();

    // Booting again makes no second view.
    h.engine().scenes().LoadScene(Consts::initSceneName);
    h.StepFrames(2);
    std::vector<PopupSystem*> all;
    h.engine().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(PopupSystem::Instance(), view);
}

// The boot ties the review prompt and the economy's event reports into the running game, not only
// into the services' own tests.
TEST_F(PopupBootTest, TheBootKeepsTheReviewPromptAndReportsTheWalletsChanges) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Korvane::Mobile::Review::AppReview::hasInstance());
    EXPECT_EQ(Korvane::Mobile::Review::AppReview::instance()->gameObject().scene()->name(),
              engine::SceneManager::kPersistentSceneName);

    const size_t before = h.engine().Service<engine::LocalAnalyticsService>().Rows().size();
    Profile::instance().AddCurrency(Currency::Gold, 25, false, true, "test", false);
    EXPECT_GT(h.engine().Service<engine::LocalAnalyticsService>().Rows().size(), before)
        << "a credit is reported once the boot bound the hooks";
}
