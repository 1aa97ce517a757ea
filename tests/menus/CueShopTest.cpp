/*
 * Checks the older cue shop's tabs, table scrolling and equipping, first built by hand over the
 * menu and then as the match's own cue inventory. The tabs both mark a button and move the table,
 * while the owned filter is separate state that stays on until SetActiveAll. The scroll tests work
 * out the spring's end from a start offset plus a fixed height per position, and that offset
 * differs between menu and match.
 */
#include "CueFixture.h"
#include "data/Currency.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "menus/CueInventoryCard.h"
#include "menus/CueShopController.h"
#include "scenes/CuePanels.h"
#include "services/ServiceUi.h"

namespace {

using Korvane::Core::PlayerData;
using Korvane::UI::Inventory::CueInventoryCard;
using Korvane::UI::Inventory::CueShopController;

class CueShop : public menustest::CueFlow {
protected:
    // The match's shop, built by its own builder over the menu.
    CueShopController* BuildShop() {
        // The shop gets a canvas of its own and is switched on by hand. The two frames let its
        // components start before a test presses a tab.
        auto* canvas = ServiceUi::MakeCanvas("ShopCanvas", 30);
        CueShopController* shop = scenes::CuePanels::BuildOlderCueShop(*canvas);
        shop->gameObject().SetActive(true);
        h.StepFrames(2);
        return shop;
    }
    static CueInventoryCard* CardOf(CueShopController& shop, const std::string& id) {
        // Cards without a cue are passed over, and an id that no card carries gives null, which
        // callers assert on.
        for (auto& card : shop.m_cards)
            if (card && card->m_cueReference && card->m_cueReference->ID == id) return card.Get();
        return nullptr;
    }
    static int ActiveCards(CueShopController& shop) {
        int n = 0;
        // Counts each card's own flag, the one the owned filter changes, whatever the state of its
        // parents.
        for (auto& card : shop.m_cards)
            n += card->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    // Steps until the table's spring ends, and gives where it ended.
    float SpringEnd(CueShopController& shop) {
        engine::ui::ScrollRect* scroll = shop.scrollView();
        EXPECT_TRUE(scroll->springing());
        float y = 0.0f;
        // The position is read after each frame, so the last value kept is the one from the frame
        // that ended the spring. The 600 frame limit turns a spring that never rests into a
        // failure instead of a hang.
        for (int i = 0; i < 600 && scroll->springing(); ++i) {
            h.StepFrames(1);
            y = scroll->content->anchoredPosition.y;
        }
        EXPECT_FALSE(scroll->springing());
        return y;
    }
};

TEST_F(CueShop, TabsMarkTheCurrentOneAndTheOwnedTabKeepsOnlyOwnedCards) {
    BootToMenu();
    CueShopController* shop = BuildShop();
    ASSERT_EQ(shop->m_tabButtons.size(), 4u);
    // Taken before any filter, as the number that SetActiveAll must bring back.
    const int all = ActiveCards(*shop);
    ASSERT_GT(all, 1);

    shop->ShowOwnedTab(0);
    EXPECT_FALSE(shop->m_tabButtons[CueShopController::Owned]->interactable);
    EXPECT_EQ(ActiveCards(*shop), 1) << "only the starter is owned";
    // The tab works as a toggle when called directly; a real tap could not do this, since the
    // marked button is not interactable.
    shop->ShowOwnedTab(0);
    EXPECT_TRUE(shop->m_tabButtons[CueShopController::Owned]->interactable) << "a second press lifts the mark";

    shop->ShowStandardTab(0);
    EXPECT_FALSE(shop->m_tabButtons[CueShopController::Standard]->interactable);
    EXPECT_TRUE(shop->m_tabButtons[CueShopController::Owned]->interactable);
    EXPECT_EQ(ActiveCards(*shop), 1) << "the other tabs leave the owned filter on";
    shop->SetActiveAll();
    EXPECT_EQ(ActiveCards(*shop), all);

    // Through the tab buttons themselves.
    TapButton(shop->m_tabButtons[CueShopController::Premium]);
    EXPECT_FALSE(shop->m_tabButtons[CueShopController::Premium]->interactable);
    EXPECT_TRUE(shop->m_tabButtons[CueShopController::Standard]->interactable);
}

TEST_F(CueShop, APositionSpringsTheTableAndNoPositionResetsIt) {
    BootToMenu();
    ASSERT_FALSE(CueShopController::InMatch());
    CueShopController* shop = BuildShop();
    shop->ShowPremiumTab(3);
    // Position 3 in the menu: 337 + 3 * 284.2 = 337 + 852.6 = 1189.6.
    EXPECT_NEAR(SpringEnd(*shop), 337.0f + 3 * 284.2f, 0.01f);
    // The requested position is used up by the spring, so a later opening does not jump there
    // again.
    EXPECT_EQ(shop->m_cueIndexToShow, 0);
    // The same position with the match's offset: -1793 + 852.6 = -940.4.
    EXPECT_FLOAT_EQ(CueShopController::SpringY(3, true), -940.4f);

    // Position 0 means no position: the table goes straight to its start without a spring to wait
    // for.
    shop->ShowOwnedTab(0);
    h.StepFrames(2);
    EXPECT_FLOAT_EQ(shop->scrollView()->content->anchoredPosition.y, 0.0f) << "back at the start";
}

TEST_F(CueShop, OnlyAnOwnedCardEquipsItsCue) {
    BootToMenu();
    // Bought before the shop is built, so that oak's card finds its cue owned when it is set up.
    ASSERT_TRUE(PlayerData::Instance().PurchaseCue("cue_oak", 0, Currency::Gold, 1, false));
    CueShopController* shop = BuildShop();
    CueInventoryCard* oak = CardOf(*shop, "cue_oak");
    CueInventoryCard* birch = CardOf(*shop, "cue_birch");
    ASSERT_TRUE(oak && birch);
    EXPECT_TRUE(oak->owned());
    EXPECT_FALSE(birch->owned());
    // Called directly rather than through a button, to show that the card itself refuses a cue
    // that is not owned.
    birch->EquipCue();
    EXPECT_EQ(PlayerData::Instance().EquippedCue, "cue_starter");
    ASSERT_TRUE(oak->m_button);
    TapButton(oak->m_button);
    EXPECT_EQ(PlayerData::Instance().EquippedCue, "cue_oak");
}

TEST_F(CueShop, TheMatchOpensTheShopAsItsCueInventory) {
    // A first start plays the tutorial match.
    ASSERT_TRUE(BootToFirstScene());
    ASSERT_TRUE(InTheTutorial());
    auto* gui = h.engine().FindObjectOfType<InGameGuiController>();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(gui->m_cueInventoryUI, nullptr);
    auto* shop = gui->m_cueInventoryUI->GetComponent<CueShopController>();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(gui->m_cueInventoryUI->activeSelf());
    gui->ToggleCueInventoryUI();
    EXPECT_TRUE(gui->m_cueInventoryUI->activeInHierarchy());
    // The shop has just been switched on for the first time, so it gets two frames before a tab is
    // used.
    h.StepFrames(2);
    shop->ShowPremiumTab(3);
    // -1793 + 852.6 = -940.4, the value SpringY gives for position 3 in a match.
    EXPECT_NEAR(SpringEnd(*shop), -1793.0f + 3 * 284.2f, 0.01f) << "the match's table sits elsewhere";
    gui->ToggleCueInventoryUI();
    EXPECT_FALSE(gui->m_cueInventoryUI->activeSelf());
}

} // namespace
