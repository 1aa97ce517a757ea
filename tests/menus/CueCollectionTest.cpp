/*
 * Plays through the cue collection as a player would: buying with gold, equipping, comparing two
 * cards, upgrading with cards, and watching the loading display. Each test boots the menu, sets
 * its balance or cards where it needs them, opens the collection and taps the cards' own buttons.
 * Results are then checked on the card as well as in the cue data, the profile or the player data
 * behind it. The first test also restarts, to show that the purchase and the equipped cue are
 * saved.
 */
#include "CueFixture.h"
#include "data/Currency.h"
#include "data/DataEnvironment.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "ingame_ui/PopupSystem.h"

#include <algorithm>

namespace {

using Korvane::Core::PlayerData;
using Korvane::UI::MainMenu;
using menustest::CueFlow;

// Counts the toggles that are on, wherever they stand in the row.
int LitStars(const Korvane::UI::Inventory::CueUI& card) {
    return static_cast<int>(
        std::count_if(card.stars.begin(), card.stars.end(), [](const auto& s) { return s->isOn(); }));
}

TEST_F(CueFlow, ACueBoughtWithGoldIsEquippedShowsItsStatsAndStaysEquippedAfterARestart) {
    BootToMenu();
    // The maple costs 900, so 1000 is enough for it and leaves the 100 expected after the
    // purchase.
    Profile::instance().SetCurrency(Currency::Gold, 1000);
    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Menu()->GetPanel(Shown()), MainMenu::Panel::Inventory);
    ASSERT_FALSE(grid->Listed().empty());
    EXPECT_EQ(grid->Listed().front()->ID, "cue_starter") << "the one owned cue leads";

    CueUI* maple = CardOf(*grid, "cue_maple");
    ASSERT_NE(maple, nullptr);
    EXPECT_TRUE(Shows(maple->betLockButton));
    EXPECT_FALSE(Shows(maple->levelLockButton));
    EXPECT_FALSE(Shows(maple->billsLockButton));
    EXPECT_FALSE(Shows(maple->equip)) << "a locked cue can't be equipped";
    EXPECT_NE(maple->betLockText->text.find("900"), std::string::npos) << maple->betLockText->text;

    // One tap has to do three things: take the gold, unlock the cue and equip it. The halo then
    // moves from the starter to the maple, as only one cue is equipped at a time.
    TapButton(maple->betLockButton);
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 100);
    EXPECT_TRUE(maple->Data()->IsUnlocked());
    EXPECT_TRUE(maple->Data()->IsEquiped()) << "bought on the card, equipped at once";
    EXPECT_TRUE(Shows(maple->cueHalo));
    CueUI* starter = CardOf(*grid, "cue_starter");
    ASSERT_NE(starter, nullptr);
    EXPECT_FALSE(Shows(starter->cueHalo));
    EXPECT_FALSE(Shows(maple->lockedRoot));
    // The equipped cue's button stays on the card but can't be pressed, since there is nothing
    // left to equip.
    EXPECT_FALSE(maple->equip->interactable);

    // The common curve at level 1: 6 + 0.3 power, 4 + 0.3 aim, 1 + 0.5 time, 0 + 0.2 moves.
    EXPECT_FLOAT_EQ(maple->forceBar->value(), 6.3f);
    EXPECT_FLOAT_EQ(maple->aimBar->value(), 4.3f);
    EXPECT_FLOAT_EQ(maple->timeBar->value(), 1.5f);
    EXPECT_FLOAT_EQ(maple->movesBar->value(), 0.2f);
    const auto& env = Korvane::Core::DataEnvironment::Get();
    // The bar ends at the greatest power in the shared stats, not at this cue's own, so that bars
    // of different cues can be compared.
    EXPECT_FLOAT_EQ(maple->forceBar->maxValue, env.MaxStats.power);
    EXPECT_EQ(maple->cueLevel->text, "1");
    EXPECT_EQ(LitStars(*maple), 4) << "power 6.3 halves to 3.15: stars 0 to 3";

    // Equip the starter back through its card, then the maple again.
    TapButton(starter->equip);
    EXPECT_TRUE(starter->Data()->IsEquiped());
    EXPECT_TRUE(Shows(starter->cueHalo));
    EXPECT_FALSE(Shows(maple->cueHalo));
    TapButton(maple->equip);
    EXPECT_TRUE(maple->Data()->IsEquiped());

    // The restart ends the session in which the grid and cards were found, so both are looked up
    // again below; the old pointers must not be used past this point.
    Shutdown();
    BootToMenu();
    EXPECT_EQ(PlayerData::Instance().EquippedCue, "cue_maple");
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 100);
    grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Listed().front()->ID, "cue_maple") << "owned first, the equipped one leading";
    maple = CardOf(*grid, "cue_maple");
    ASSERT_NE(maple, nullptr);
    EXPECT_TRUE(Shows(maple->cueHalo));
    EXPECT_TRUE(Shows(maple->unlockedRoot));
    EXPECT_FALSE(Shows(CardOf(*grid, "cue_starter")->cueHalo));
}

TEST_F(CueFlow, AShortBalanceBuysNothingAndOffersTheStore) {
    BootToMenu();
    // One gold short of the price of 900, the closest balance that must still be refused.
    Profile::instance().SetCurrency(Currency::Gold, 899);
    // The gems are cleared too, so the result doesn't depend on how many a new player starts with.
    Profile::instance().SetCurrency(Currency::Gem, 0);
    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    CueUI* maple = CardOf(*grid, "cue_maple");
    ASSERT_NE(maple, nullptr);
    TapButton(maple->betLockButton);
    // Gives the prompt time to come up before it is looked for.
    h.StepFrames(30);
    EXPECT_FALSE(maple->Data()->IsUnlocked());
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 899);
    EXPECT_TRUE(Shows(maple->betLockButton)) << "the card still offers the purchase";
    EXPECT_EQ(PlayerData::Instance().EquippedCue, "cue_starter");
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Korvane::UI::Popup::PopupSystem::IsVisible()) << "the not-enough prompt leads to the store";
}

TEST_F(CueFlow, TwoCardsComparedHideTheOthersUntilOneIsPressedAgain) {
    BootToMenu();
    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    CueUI* starter = CardOf(*grid, "cue_starter");
    CueUI* oak = CardOf(*grid, "cue_oak");
    ASSERT_TRUE(starter && oak);
    ASSERT_EQ(grid->CompareSelected.size(), 1u) << "the equipped cue leads every comparison";
    EXPECT_EQ(grid->CompareSelected.front(), starter);
    EXPECT_FALSE(starter->compare->interactable);

    TapButton(oak->compare);
    ASSERT_EQ(grid->CompareSelected.size(), 2u);
    // Checks the whole grid, so it fails if a third card stays visible as well as if one of the
    // compared two is hidden.
    for (auto& slot : grid->cuesDisplay)
        EXPECT_EQ(slot->gameObject().activeSelf(), slot.Get() == starter || slot.Get() == oak) << slot->Data()->ID;

    // A second press on the same button takes the oak out again. The starter stays as the only
    // selected card, and with nothing to compare it to every card returns.
    TapButton(oak->compare);
    EXPECT_EQ(grid->CompareSelected.size(), 1u);
    for (auto& slot : grid->cuesDisplay)
        EXPECT_TRUE(slot->gameObject().activeSelf()) << slot->Data()->ID;
}

TEST_F(CueFlow, CardsUpgradeAndUnlockWithCardsUpToTheMaximumLevel) {
    BootToMenu();
    PlayerData& player = PlayerData::Instance();
    // Exactly what the first upgrade costs: the label reads 3/3 and the bar is full.
    ASSERT_TRUE(player.ChangeCardCueValue("cue_starter", 3, false));
    ASSERT_TRUE(player.ChangeCardCueValue("cue_oak", 6, false));
    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    CueUI* starter = CardOf(*grid, "cue_starter");
    ASSERT_NE(starter, nullptr);
    EXPECT_EQ(starter->cueCount->text, "3/3");
    EXPECT_FLOAT_EQ(starter->cueLevelBar->value(), 1.0f);

    // The upgrade spends the three cards and the next level asks for four, so the label goes from
    // 3/3 to 0/4.
    TapButton(starter->upgrade);
    EXPECT_EQ(starter->Data()->Level(), 2);
    EXPECT_EQ(starter->Data()->Cards(), 0);
    EXPECT_EQ(starter->cueLevel->text, "2");
    EXPECT_EQ(starter->cueCount->text, "0/4");
    TapButton(starter->upgrade);
    EXPECT_EQ(starter->Data()->Level(), 2) << "too few cards change nothing";

    // A locked cue unlocks with its cards, at level 1.
    CueUI* oak = CardOf(*grid, "cue_oak");
    ASSERT_NE(oak, nullptr);
    // The upgrade button also serves a locked cue: its six cards are spent on the unlock itself,
    // so it starts at level 1 and not 2.
    TapButton(oak->upgrade);
    EXPECT_TRUE(oak->Data()->IsUnlocked());
    EXPECT_EQ(oak->Data()->Level(), 1);
    EXPECT_EQ(oak->Data()->Cards(), 0);
    EXPECT_TRUE(Shows(oak->equip));

    // At the maximum the cards label goes and the upgrade does nothing.
    ASSERT_TRUE(player.SetLevel("cue_starter", starter->Data()->MaxLevel));
    ASSERT_TRUE(player.ChangeCardCueValue("cue_starter", 100, true));
    // The level and cards were changed in the player data and not through the card, so the card is
    // refreshed by hand before its label is checked.
    starter->RefreshUI();
    EXPECT_FALSE(starter->cueCount->gameObject().activeSelf());
    // Called directly because TapButton insists on a visible button. With 100 cards in hand only
    // the maximum level can stop the upgrade, and the cards must not be spent.
    starter->UpgradeOrBuy();
    EXPECT_EQ(starter->Data()->Level(), starter->Data()->MaxLevel);
    EXPECT_EQ(starter->Data()->Cards(), 100);
}

TEST_F(CueFlow, TheCollectionLoadsBehindItsPercentage) {
    BootToMenu();
    // Taps the page open without OpenCues, which would wait until the loading display under test
    // is gone.
    Tap(Widget("Cues"));
    auto* grid = h.engine().FindObjectOfType<CueUIController>();
    ASSERT_NE(grid, nullptr);
    auto& texts = engine::ui::Localization::Current();
    EXPECT_TRUE(grid->loadingWarper->activeSelf());
    // Compares with the finished text, so any lower percentage passes and the test doesn't rely on
    // the loading speed.
    EXPECT_NE(grid->loadingText->text, texts.Format("GENERIC_LOADING", {"100"}));
    h.StepFrames(20);
    EXPECT_FALSE(grid->loadingWarper->activeSelf());
    EXPECT_EQ(grid->loadingText->text, texts.Format("GENERIC_LOADING", {"100"}));
    EXPECT_TRUE(grid->cueWarper->activeSelf());

    // Back to the main page and in again: the cards are laid out afresh.
    Tap(Widget("Back", Shown()));
    EXPECT_EQ(Menu()->GetPanel(Shown()), MainMenu::Panel::Main);
    Tap(Widget("Cues"));
    // The same grid object is kept between visits, so its loading display has to come back on.
    EXPECT_TRUE(grid->loadingWarper->activeSelf());
}

} // namespace
