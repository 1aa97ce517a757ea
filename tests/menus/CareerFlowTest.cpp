#include "CareerFlowFixture.h"

#include "data/Currency.h"
#include "data/MatchCardData.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ingame_ui/PopupSystem.h"

#include <string>

namespace {

using Korvane::UI::Popup::PopupSystem;
using menustest::CareerFlow;

struct MapCase {
    int done;
    size_t casino;
    const char* count; // the first card's count
    float fill;        // the first card's fill
    int focus;         // the page in focus, -1 for none
};

// The casino cards count the levels done inside each casino; a casino's path focuses the first
// level not done, its first level once it is finished, and nothing before the player got there.
TEST_F(CareerFlow, CasinoCardsCountProgressAndThePathFocusesTheLevelToPlay) {
    BootToMenu();
    const MapCase cases[] = {
        {0, 0, "0/12 levels", 0.0f, 0}, // fresh: the first level
        {5, 0, "5/12 levels", 5.0f / 12.0f, 5},
        {12, 0, "12/12 levels", 1.0f, 0},        // the casino finished: its first level
        {5, 1, "5/12 levels", 5.0f / 12.0f, -1}, // the next casino not reached: no focus
        {60, 4, "12/12 levels", 1.0f, 11},       // the whole career done: its last level
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.done) + " done, casino " + std::to_string(c.casino + 1));
        SetProgress(c.done);
        OpenCareer();
        CasinoUI* list = Casinos();
        ASSERT_EQ(list->Entries.size(), Consts::gameDB->Casinos().size());
        EXPECT_EQ(list->Entries[0]->countText->text, c.count);
        EXPECT_FLOAT_EQ(list->Entries[0]->countFill->fillAmount, c.fill);
        EXPECT_EQ(list->Entries[0]->prizeText->text, "Prize: 38");
        EXPECT_EQ(list->Entries[0]->betText->text, "Stake: 25");
        OpenCasino(c.casino, c.focus >= 0);
        LevelUI* levels = Levels();
        EXPECT_EQ(levels->Entries.size(), 12u);
        EXPECT_EQ(levels->Casino, Consts::gameDB->Casinos()[c.casino]);
        if (c.focus < 0) {
            EXPECT_FALSE(levels->EndInitPhase);
            EXPECT_EQ(Focused(), nullptr);
            continue;
        }
        ASSERT_NE(Focused(), nullptr);
        EXPECT_EQ(Focused(), Node(static_cast<size_t>(c.focus)));
        EXPECT_EQ(levels->CurrentPage(), c.focus);
        EXPECT_FALSE(levels->gameModeText->text.empty());
    }
}

// With four levels done, level five is open and six is not; stars make a level done or aced.
TEST_F(CareerFlow, NodesShowOpenDoneAcedAndStars) {
    BootToMenu();
    SetProgress(4);
    Profile& profile = Profile::instance();
    profile.SetLevelStars(1, 3);
    profile.SetLevelStars(2, 2);
    profile.SetLevelStars(3, 1);
    profile.SetLevelPrecision(4, true);
    OpenCareer();
    OpenCasino(0);
    const struct {
        size_t page;
        bool open, complete, aced, stars;
        int starsOn;
    } cases[] = {
        {0, true, false, true, true, 3},   {1, true, true, false, true, 2},
        {2, true, true, false, true, 1},   {3, true, true, false, false, 0}, // precision: its mark instead of the stars
        {4, true, false, false, false, 0}, {5, false, false, false, false, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.page + 1));
        LevelEntry* node = Node(c.page);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->levelNumber->text, std::to_string(c.page + 1));
        EXPECT_EQ(node->button->interactable, c.open);
        EXPECT_EQ(node->avaliableDetail->activeSelf(), c.open);
        if (c.open) {
            EXPECT_EQ(node->completeDetail->activeSelf(), c.complete);
            EXPECT_EQ(node->acedDetail->activeSelf(), c.aced);
        }
        EXPECT_EQ(node->precisionDetail->activeSelf(), c.page == 3);
        EXPECT_EQ(node->starDetail->activeSelf(), c.stars);
        int on = 0;
        for (auto& star : node->stars)
            on += star->isOn() ? 1 : 0;
        EXPECT_EQ(on, c.starsOn);
    }
}

// A tap on another node moves the focus there and the first one shrinks back; a tap on the
// focused node confirms it into the level confirm screen.
TEST_F(CareerFlow, ATapFocusesANodeAndASecondTapConfirmsIt) {
    BootToMenu();
    SetProgress(3);
    OpenCareer();
    OpenCasino(0);
    LevelEntry* current = Focused();
    ASSERT_EQ(current, Node(3));
    h.StepFrames(40);
    EXPECT_FLOAT_EQ(current->scaledObject->transform().localScale().x, 1.0f) << "the focused node is grown";

    Tap(Widget("Disc", &Node(1)->gameObject()));
    EXPECT_EQ(Focused(), Node(1));
    ASSERT_TRUE(RunUntil([&] { return Levels()->CurrentPage() == 1 && !Levels()->scrollSnap->Moving(); }, 5.0));
    h.StepFrames(40);
    EXPECT_FALSE(current->IsSelected);
    EXPECT_NEAR(current->scaledObject->transform().localScale().x, current->OriginalScale.x, 1e-4f);
    EXPECT_FLOAT_EQ(Node(1)->scaledObject->transform().localScale().x, 1.0f);
    EXPECT_EQ(Shown()->name(), "CasinosLevels");

    Tap(Widget("Disc", &Node(1)->gameObject()));
    ASSERT_EQ(Shown()->name(), "ConfirmLevel");
    LevelConfirmUI* confirm = Confirm();
    EXPECT_EQ(confirm->LevelNumber, 2);
    EXPECT_EQ(confirm->level->text, "Level 2");
    EXPECT_EQ(Korvane::UI::MainMenu::LevelSelected, Consts::gameDB->CarreerMatchData()[1]);
    EXPECT_EQ(confirm->betCost->text, "x" + std::to_string(confirm->Stake()));

    // A locked node can't be focused.
    Tap(Widget("Back", Shown()));
    ASSERT_EQ(Shown()->name(), "CasinosLevels");
    Tap(Widget("Disc", &Node(6)->gameObject()));
    EXPECT_NE(Focused(), Node(6));
}

// The stake falls back to the casino's when the card has none; the rule's effects switch the
// opponent's side off for the solo rules and back on for the others.
TEST_F(CareerFlow, TheLevelConfirmShowsTheStakeAndTheRulesEffects) {
    BootToMenu();
    LevelConfirmUI* confirm = Confirm();
    ASSERT_NE(confirm, nullptr);
    const auto casino = Consts::gameDB->Casinos()[1];
    auto card = std::make_shared<MatchCardData>(*Consts::gameDB->CarreerMatchData()[12]);
    engine::GameObject* opponent = FindUnder(confirm->gameObject(), "Opponent");
    ASSERT_NE(opponent, nullptr);
    ASSERT_NE(opponent, nullptr);
    auto& texts = engine::ui::Localization::Current();
    const struct {
        int cost;
        GameRule rule;
        const char* stake;
        bool opponentShown;
        const char* mode;
    } cases[] = {
        {0, GameRule::Standard, "x50", true, "CONFIRM_MODE_STANDARD"},
        {-3, GameRule::Simple, "x50", true, "CONFIRM_MODE_SIMPLE"},
        {70, GameRule::Solo, "x70", false, "CONFIRM_MODE_SOLO"},
        {70, GameRule::NoGuideLine, "x70", false, "CONFIRM_MODE_NOGUIDE"},
        {70, GameRule::Standard, "x70", true, "CONFIRM_MODE_STANDARD"}, // back on after a solo rule
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(MatchDetails::RuleName(c.rule)) + " at " + std::to_string(c.cost));
        card->details().Cost(c.cost);
        card->details().rule(c.rule);
        confirm->Setup(casino, card, 13);
        EXPECT_EQ(confirm->betCost->text, c.stake);
        EXPECT_EQ(confirm->ticketCost ? confirm->ticketCost->text : std::string(c.stake), c.stake);
        EXPECT_EQ(opponent->activeSelf(), c.opponentShown);
        EXPECT_EQ(confirm->gamemode->text, texts.Get(c.mode));
        EXPECT_EQ(confirm->level->text, "Level 13");
        ASSERT_NE(confirm->BoosterReward, nullptr) << "a booster is drawn for each showing";
    }
}

// Short of the stake, Play stays usable and the screen's own popup offers the store.
TEST_F(CareerFlow, PlayWithoutTheStakeOffersTheStore) {
    BootToMenu();
    Profile& profile = Profile::instance();
    SetProgress(0);
    profile.SetCurrency(Currency::Gold, 0);
    OpenCareer();
    OpenCasino(0);
    Tap(Widget("Disc", &Focused()->gameObject()));
    ASSERT_EQ(Shown()->name(), "ConfirmLevel");
    PopupSystem* popups = PopupSystem::Instance();
    ASSERT_NE(popups, nullptr);
    Tap(Widget("Play", Shown()));
    h.StepFrames(30);
    EXPECT_TRUE(PopupSystem::IsVisible());
    EXPECT_EQ(popups->title->text, engine::ui::Localization::Current().Get("MENU_INSUFICIENT_CHIPS_TITLE"));
    EXPECT_TRUE(Confirm()->betButton->interactable);
    EXPECT_EQ(ActiveScene(), Consts::menuSceneName);
    EXPECT_EQ(profile.GetCurrency(Currency::Gold), 0);
}

} // namespace
