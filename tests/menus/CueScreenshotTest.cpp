/*
 * Renders the cue collection, the items sheet and the older cue shop offscreen, then judges each
 * captured screen by its pixels. One long test walks the screens in order, because a capture shows
 * whatever the taps before it left open. Two catalogue cues are changed before the collection
 * opens, so that its cards cover the different lock reasons, and the originals go back in
 * TearDown. The colour checks compare the share of matching pixels in an area with a loose
 * threshold, which leaves room for labels, borders and blended edges.
 */
#include "CueFixture.h"
#include "MenuPictures.h"
#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/CueInventoryCard.h"
#include "menus/CueShopController.h"
#include "scenes/CuePanels.h"
#include "scenes/MenuWidgets.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

#include <string>

namespace {

using engine::Color;
using engine::Vec2;
using Korvane::UI::Inventory::CueShopController;
using scenes::MenuWidgets::GEMS;
using scenes::MenuWidgets::GOLD;

class CueScreens : public menustest::MenuPictures<menustest::CueFlow> {
protected:
    void TearDown() override {
        // The catalogue outlives the test: put back the cues it changed.
        for (auto& [cue, saved] : m_saved)
            *cue = saved;
        CueFlow::TearDown();
    }
    bool OpenWindow() { return MenuPictures::OpenWindow("cues"); }
    // One name serves for both arguments of the base method, so a caller names its screen once.
    testsupport::ScreenPixels Capture(const std::string& screen) { return MenuPictures::Capture(screen, screen); }
    // Changes a catalogue cue for this test only.
    CueData& Change(const std::string& id) {
        // The id must be in the catalogue, since the pointer is dereferenced at once. The copy is
        // stored before the caller gets the live cue, so edits reach the catalogue while the
        // original stays in m_saved.
        CueData* cue = Consts::gameDB->FindCue(id);
        m_saved.emplace_back(cue, *cue);
        return *cue;
    }

private:
    // Live cue and its original value. TearDown restores from first to last, so a test should call
    // Change once per cue: a second entry would hold the already changed values and be written
    // back last.
    std::vector<std::pair<CueData*, CueData>> m_saved;
};

TEST_F(CueScreens, TheCollectionShowsEveryLockReasonAndTheOlderShopItsCards) {
    // Asked before the boot, so a machine that cannot render skips the test instead of failing it.
    if (!OpenWindow()) GTEST_SKIP() << "no offscreen OpenGL here";
    BootToMenu();
    // The second and fourth locked cues lose their career level: one has no way left, one a gem price.
    CueData& birch = Change("cue_birch");
    birch.LevelToUnlockCasino.clear();
    birch.LevelToUnlock = -1;
    CueData& cobalt = Change("cue_cobalt");
    cobalt.LevelToUnlockCasino.clear();
    cobalt.LevelToUnlock = -1;
    // With its level gone, this gem price is what is left to unlock cobalt, and its card is
    // expected to show the bills button.
    cobalt.CostBills = 600;

    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    h.StepFrames(10);
    // The collection checks below all read this one capture, even those written after other
    // lookups, so it is taken once the cards have had ten frames to settle.
    auto px = Capture("cue_collection");
    CueUI* starter = CardOf(*grid, "cue_starter");
    CueUI* oak = CardOf(*grid, "cue_oak");
    CueUI* birchCard = CardOf(*grid, "cue_birch");
    CueUI* maple = CardOf(*grid, "cue_maple");
    CueUI* cobaltCard = CardOf(*grid, "cue_cobalt");
    ASSERT_TRUE(starter && oak && birchCard && maple && cobaltCard);

    EXPECT_TRUE(Shows(oak->levelLockButton));
    EXPECT_GT(ShareIn(px, &oak->levelLockButton->gameObject(), ServiceUi::SECONDARY), 0.5f) << "win the level";
    EXPECT_TRUE(Shows(birchCard->lockedFallback));
    // The fallback label has to stand alone: a cue with no way to unlock must not offer a button
    // that leads nowhere.
    EXPECT_FALSE(Shows(birchCard->levelLockButton) || Shows(birchCard->billsLockButton) ||
                 Shows(birchCard->betLockButton));
    // Thin letters cover little of their box, so one percent is enough here, while a filled button
    // has to pass half.
    EXPECT_GT(ShareIn(px, birchCard->lockedFallback.Get(), ServiceUi::SECONDARY_TEXT, 0.6f, 0.12f), 0.01f)
        << "the locked word";
    EXPECT_TRUE(Shows(maple->betLockButton));
    EXPECT_GT(ShareIn(px, &maple->betLockButton->gameObject(), ServiceUi::PRIMARY), 0.5f) << "the gold price";
    EXPECT_TRUE(Shows(cobaltCard->billsLockButton));
    EXPECT_GT(ShareIn(px, &cobaltCard->billsLockButton->gameObject(), GEMS), 0.5f) << "the gem price";

    // The equipped starter: its halo rims the card, its equip button is spent.
    ASSERT_TRUE(Shows(starter->cueHalo));
    auto& halo = engine::ui::RectTransform::Of(*starter->cueHalo);
    // A point two units inside the halo's upper edge, with y growing upwards. For a halo 300 high
    // centred at y 400 this is 400 + 150 - 2 = 548, and the strip tested runs from 547 to 549, 80
    // units wide.
    const Vec2 top = halo.CanvasCenter() + Vec2(0.0f, halo.rect().height * 0.5f - 2.0f);
    EXPECT_GT(px.Share(top - Vec2(40.0f, 1.0f), top + Vec2(40.0f, 1.0f), testsupport::NearColor(ServiceUi::POSITIVE)),
              0.8f);
    // The strip takes its x from oak and its height from the starter's halo, so the check says
    // something only while both cards sit in the same row.
    EXPECT_LT(px.Share(Vec2(engine::ui::RectTransform::Of(*oak->cueHalo).CanvasCenter().x - 40.0f, top.y - 1.0f),
                       Vec2(engine::ui::RectTransform::Of(*oak->cueHalo).CanvasCenter().x + 40.0f, top.y + 1.0f),
                       testsupport::NearColor(ServiceUi::POSITIVE)),
              0.1f)
        << "no halo on a cue not equipped";
    // The cues in 3D: the owned one in its colours, the locked ones in greys.
    const auto inSlot = [&](const auto& card, const auto& test) {
        auto& rt = engine::ui::RectTransform::Of(*card.cueRenderer);
        const Vec2 c = rt.CanvasCenter(), half = rt.rect().size() * 0.5f;
        // The slot's whole rectangle is sampled, background included, so the shares expected of a
        // thin cue are small.
        return px.Share(c - half, c + half, test);
    };
    // Grey has equal red and blue and gives 0, whereas (0.6, 0.4, 0.2) gives 0.4 and counts as
    // warm.
    const auto warm = [](const Color& c) { return c.r - c.b > 0.15f; };
    // An average above 0.4 per channel: (0.5, 0.5, 0.5) sums to 1.5 and passes, a dark background
    // does not.
    const auto lit = [](const Color& c) { return c.r + c.g + c.b > 1.2f; };
    EXPECT_GT(inSlot(*starter, warm), 0.01f) << "a warm cue";
    EXPECT_GT(inSlot(*oak, lit), 0.01f) << "the locked cue is drawn";
    // Read together with the check above: an empty slot would also have no warm pixels.
    EXPECT_LT(inSlot(*oak, warm), 0.002f) << "in greys";

    // The boosters and the chalk.
    Tap(Widget("ItemsButton", Shown()));
    h.StepFrames(10);
    auto items = Capture("cue_items");
    // The sheet is now the shown screen, and searching inside it keeps same-named widgets of other
    // screens out.
    engine::GameObject* sheet = Shown();
    ASSERT_NE(sheet, nullptr);
    engine::GameObject* buy = Widget("Buy", sheet);
    ASSERT_NE(buy, nullptr);
    EXPECT_GT(ShareIn(items, buy, ServiceUi::PRIMARY), 0.5f) << "a booster's buy button";
    engine::GameObject* count = Widget("Count", sheet);
    ASSERT_NE(count, nullptr);
    EXPECT_GT(ShareIn(items, count, GOLD, 0.8f, 0.12f), 0.01f) << "its count";
    engine::GameObject* tab = Widget("ChalkTab", sheet);
    ASSERT_NE(tab, nullptr);
    EXPECT_GT(ShareIn(items, tab, ServiceUi::BORDER, 0.9f), 0.3f) << "a chalk tab, not equipped";
    Tap(Widget("Close", sheet));

    // The match's cue inventory, built by its own builder over the menu.
    Tap(Widget("Back", Shown()));
    auto* canvas = ServiceUi::MakeCanvas("ShopCanvas", 30);
    CueShopController* shop = scenes::CuePanels::BuildOlderCueShop(*canvas);
    shop->gameObject().SetActive(true);
    h.StepFrames(2);
    // The owned filter leaves the starter's card, which the checks below expect at the front of
    // m_cards.
    shop->ShowOwnedTab(0);
    h.StepFrames(20);
    auto older = Capture("cue_shop_owned");
    EXPECT_GT(ShareIn(older, &shop->m_tabButtons[CueShopController::Standard]->gameObject(), ServiceUi::SECONDARY),
              0.5f);
    // The current tab loses the fill that the other tabs keep, so a low share is the pass here.
    EXPECT_LT(ShareIn(older, &shop->m_tabButtons[CueShopController::Owned]->gameObject(), ServiceUi::SECONDARY), 0.2f)
        << "the current tab stands out";
    auto* starterCard = shop->m_cards.front().Get();
    ASSERT_TRUE(starterCard->owned());
    ASSERT_TRUE(starterCard->m_button);
    EXPECT_GT(ShareIn(older, &starterCard->m_button->gameObject(), ServiceUi::PRIMARY), 0.5f) << "its equip button";
    auto& panel = engine::ui::RectTransform::Of(shop->gameObject());
    EXPECT_GT(older.Share(Vec2(panel.CanvasCenter().x - 300.0f, 660.0f), Vec2(panel.CanvasCenter().x + 300.0f, 664.0f),
                          testsupport::NearColor(ServiceUi::PANEL, 0.08f)),
              0.3f)
        << "the shop's panel near its top";

    // Switching tabs does not lift the owned filter, so without this call the second card would
    // stay hidden.
    shop->SetActiveAll();
    shop->ShowStandardTab(0);
    h.StepFrames(20);
    auto standard = Capture("cue_shop_all");
    EXPECT_GT(ShareIn(standard, &shop->m_cards[1]->gameObject(), ServiceUi::BORDER, 0.9f), 0.3f)
        << "the second card is there";
}

} // namespace
