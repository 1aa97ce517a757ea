// The older in-match cards: the tray that shrinks from its end and turns into the black, the chat
// bubble's timing, the button that holds the cue still, and the reward cards' backgrounds.
#include "HudMatch.h"

#include "boot/MenuController.h"
#include "data/CueData.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerListener.h"
#include "engine/ui/Text.h"
#include "ingame_ui/GuiBall.h"
#include "ingame_ui/GuiBallWkit.h"
#include "ingame_ui/ProfileCard.h"
#include "ingame_ui/ProfileCardWkit.h"
#include "ingame_ui/ProfileMessenger.h"
#include "ingame_ui/RewardFeedback.h"
#include "ingame_ui/WkitInGameButton.h"

#include <gtest/gtest.h>

using namespace hudtest;

namespace {

// A card with `slots` tray places, filled with the given ids in their own colours.
ProfileCard& MakeCard(HudMatch& t, int slots, const std::vector<int>& ids) {
    engine::GameObject* object = engine::GameObject::Create("Card");
    auto* card = object->AddComponent<ProfileCard>();
    card->gameManager = t.referee;
    card->isMain = true;
    engine::GameObject* tray = engine::GameObject::Create("Balls", &object->transform());
    // The names count from 1, Ball_1 to Ball_n, as do the slots the widget card test builds.
    for (int k = 1; k <= slots; ++k)
        engine::GameObject::Create("Ball_" + std::to_string(k), &tray->transform())->AddComponent<engine::ui::Image>();
    // Called by hand after the manager, the side and the tray are in place, so the card wakes up
    // on a finished hierarchy, and before the balls are added.
    card->OnAwakeGameManager();
    // Red is a tenth of the id, so a colour tells which ball an icon took its look from: 0.4 means
    // ball 4.
    for (int id : ids)
        card->AddGuiBall(id, engine::Color(0.1f * static_cast<float>(id), 0.0f, 0.0f, 1.0f));
    return *card;
}

// Lists the ids in tray order, so a test can check which icon moved as well as how many are left.
std::vector<int> Ids(const ProfileCard& card) {
    std::vector<int> out;
    for (const GuiBall* b : card.guiBalls)
        out.push_back(b->id);
    return out;
}

TEST(OlderCards, TheTrayShrinksFromItsEndAndEndsOnTheBlack) {
    HudMatch t;
    ProfileCard& card = MakeCard(t, 7, {1, 2, 3, 4});
    // From the middle: the last icon's look moves into the slot.
    card.RemoveGuiBall(2);
    // Ball 2 sat in the second place. Ball 4, the last icon, takes that place and the list loses
    // its end, so {1, 2, 3, 4} becomes {1, 4, 3} and not {1, 3, 4}.
    EXPECT_EQ(Ids(card), (std::vector<int>{1, 4, 3}));
    // The colour has to move together with the id: 0.4 is ball 4's red.
    EXPECT_FLOAT_EQ(card.guiBalls[1]->gameObject().GetComponent<engine::ui::Image>()->color.r, 0.4f);
    // A ball no icon shows changes nothing.
    card.RemoveGuiBall(9);
    EXPECT_EQ(Ids(card), (std::vector<int>{1, 4, 3}));
    // Ball 3 is now the last icon, so it simply drops off and leaves {1, 4}. Removing 1 then moves
    // 4 into the first place.
    card.RemoveGuiBall(3);
    card.RemoveGuiBall(1);
    EXPECT_EQ(Ids(card), (std::vector<int>{4}));
    // The group's last ball down: the icon becomes the black and the side is on the black.
    ASSERT_FALSE(t.referee->RemainedBlackBall);
    // Removing the last group ball does not empty the tray. The same icon stays as id 8, and the
    // referee's flag is raised by this call.
    card.RemoveGuiBall(4);
    EXPECT_EQ(Ids(card), (std::vector<int>{8}));
    EXPECT_TRUE(t.referee->RemainedBlackBall);
    // Only removing the black itself empties the tray. The second removal works on an empty list
    // and must do nothing.
    card.RemoveGuiBall(8);
    EXPECT_TRUE(card.guiBalls.empty());
    card.RemoveGuiBall(8);
    EXPECT_TRUE(card.guiBalls.empty());
}

// The card was made with isMain set, so a queue event carrying true means its own turn and gives
// the active background, while false gives the inactive one.
TEST(OlderCards, TheCardFollowsTheTurnAndKeepsItsPreferences) {
    HudMatch t;
    ProfileCard& card = MakeCard(t, 2, {});
    EXPECT_EQ(card.guiBalls.size(), 0u);
    card.back = card.gameObject().AddComponent<engine::ui::Image>();
    t.holder->OnChangeQueueEvent.Fire(false);
    EXPECT_EQ(card.back->color, card.inactiveBack);
    t.holder->OnChangeQueueEvent.Fire(true);
    EXPECT_EQ(card.back->color, card.activeBack);
    // The entry reads 0 before it is written. The name and value then go through the static pair
    // of calls, with no card involved.
    EXPECT_EQ(ProfileCard::GetUserDate("Computer_High_Score"), 0);
    ProfileCard::SetUserDate("Computer_High_Score", 120);
    EXPECT_EQ(ProfileCard::GetUserDate("Computer_High_Score"), 120);
}

TEST(OlderCards, TheBubbleShowsForItsTimeOnlyOnceActive) {
    HudMatch t;
    engine::GameObject* object = engine::GameObject::Create("Messenger");
    auto* messenger = object->AddComponent<ProfileMessenger>();
    // Adding the component switches its own object off, so the bubble starts hidden.
    EXPECT_FALSE(object->activeSelf());
    auto* mine = engine::GameObject::Create("Mine", &object->transform())->AddComponent<engine::ui::Text>();
    messenger->myMessage = mine;
    // While the object is inactive the message is dropped, not kept for later: the text is still
    // empty afterwards, and the same call has to be made again once the object is active.
    messenger->ShowAndSendMessage("Nice shot");
    EXPECT_TRUE(mine->text.empty());
    object->SetActive(true);
    messenger->ShowAndSendMessage("Nice shot");
    EXPECT_EQ(mine->text, "Nice shot");
    EXPECT_TRUE(mine->enabled());
    // 70 frames of 0.02 s are 1.4 s, and the text is still up. The next 10 bring the total to 1.6
    // s and it is gone, so the display time has to end between those two moments.
    t.h.StepFrames(70, 0.02);
    EXPECT_TRUE(mine->enabled());
    t.h.StepFrames(10, 0.02);
    EXPECT_FALSE(mine->enabled());
}

// Pressing the button takes cue control away through the menu controller, and releasing gives it
// back, so a touch on the button does not also move the cue.
TEST(OlderCards, AHeldButtonKeepsTheCueStill) {
    HudMatch t;
    engine::GameObject* object = engine::GameObject::Create("Button");
    object->AddComponent<WkitInGameButton>();
    // Only the button component was added above; the listener it receives pointer events through
    // has to come with it.
    auto* listener = object->GetComponent<engine::ui::PointerListener>();
    ASSERT_NE(listener, nullptr);
    engine::ui::PointerEventData press;
    listener->OnPointerDown(press);
    EXPECT_FALSE(t.menu->canControlCue());
    listener->OnPointerUp(press);
    EXPECT_TRUE(t.menu->canControlCue());
}

TEST(OlderCards, RewardCardsTakeTheirBackgroundByRarity) {
    HudMatch t;
    auto* card = engine::GameObject::Create("Card")->AddComponent<Korvane::UI::InGame::RewardFeedback>();
    card->rarityBackgroundRare = "UI/Star";
    card->rarityBackgroundCommon = "UI/Circle";
    card->cardBackground = card->gameObject().AddComponent<engine::ui::Image>();
    card->quantity = engine::GameObject::Create("Qty", &card->transform())->AddComponent<engine::ui::Text>();
    card->QuantityFormat = "x{0}";
    CueData cue;
    cue.ID = "cue_7";
    const std::vector<std::pair<std::string, bool>> cases = {
        {"rare", true}, {"common", true}, {"mythic", false}, {"", false}};
    // The same card is set up again for each rarity. The unknown ones come after two that set a
    // sprite, so a background left over from the previous cue would fail the check.
    for (const auto& [rarity, hasBackground] : cases) {
        cue.Rarity = rarity;
        ASSERT_TRUE(card->Setup(&cue));
        EXPECT_EQ(card->cardBackground->sprite != nullptr, hasBackground) << rarity;
        // A cue is a single item, so the format "x{0}" becomes "x1" whatever its rarity.
        EXPECT_EQ(card->quantity->text, "x1");
    }
    // A null cue is refused through the return value. The cast gives the null the cue's pointer
    // type.
    EXPECT_FALSE(card->Setup(static_cast<const CueData*>(nullptr)));
}

// The widget card's tray: the same shrinking from the end, the moved icon keeping the stripe of
// the ball it now shows.
TEST(OlderCards, TheWidgetCardsTrayAndClock) {
    HudMatch t;
    engine::GameObject* object = engine::GameObject::Create("WkitCard");
    auto* card = object->AddComponent<ProfileCardWkit>();
    card->IsMain = true;
    engine::GameObject* tray = engine::GameObject::Create("Balls", &object->transform());
    for (int k = 1; k <= 3; ++k) {
        engine::GameObject* slot = engine::GameObject::Create("Ball_" + std::to_string(k), &tray->transform());
        slot->AddComponent<engine::ui::Image>();
        // A widget slot keeps the ball's picture and its stripe on separate children, so the
        // stripe can be switched without touching the picture.
        auto* ball = slot->AddComponent<GuiBallWkit>();
        ball->m_ballSprite = engine::GameObject::Create("Ball", &slot->transform())->AddComponent<engine::ui::Image>();
        ball->m_stripe = engine::GameObject::Create("Stripe", &slot->transform());
    }
    card->coins = engine::GameObject::Create("Coins", &object->transform())->AddComponent<engine::ui::Text>();
    card->m_timeSlider = object->AddComponent<engine::ui::Image>();
    card->m_timeSliderTween = engine::GameObject::Create("Pulse", &object->transform());
    card->OnAwakeGameManager(t.referee, "Ana", 3);
    EXPECT_TRUE(card->coins->text.empty());
    // The clock starts full and its pulse is off until the time runs low.
    EXPECT_FLOAT_EQ(card->timeSliderValue(), 1.0f);
    EXPECT_FALSE(card->m_timeSliderTween->activeSelf());

    // Three balls: a solid, a stripe, a solid.
    const std::vector<std::tuple<int, bool>> looks = {{2, false}, {11, true}, {5, false}};
    // The tray is filled by hand. The number of balls already listed picks the next slot: with
    // none listed it is Ball_1, and each push_back moves the search on by one.
    for (const auto& [id, striped] : looks) {
        auto* ball = tray->transform()
                         .Find("Ball_" + std::to_string(card->guiBalls.size() + 1))
                         ->gameObject()
                         .GetComponent<GuiBallWkit>();
        ball->id(id);
        ball->ShowBall(engine::Color(0.1f * static_cast<float>(id), 0.2f, 0.3f, 1.0f), striped);
        card->guiBalls.push_back(ball);
    }
    // The stripe 11 goes: the solid 5 moves into its place, without a stripe.
    card->RemoveGuiBall(11);
    // From {2, 11, 5} the removal leaves {2, 5}. The second slot had shown a stripe, so its stripe
    // object must be switched off again, and its red becomes 0.1 * 5 = 0.5.
    ASSERT_EQ(card->guiBalls.size(), 2u);
    EXPECT_EQ(card->guiBalls[1]->id(), 5);
    EXPECT_FALSE(card->guiBalls[1]->m_stripe->activeSelf());
    EXPECT_FLOAT_EQ(card->guiBalls[1]->color().r, 0.5f);

    // The pulse follows the value set: on at 0.32, off again at 0.5. The point where it switches
    // lies between these two, and going back up has to stop it.
    card->timeSliderValue(0.32f);
    EXPECT_TRUE(card->m_timeSliderTween->activeSelf());
    card->timeSliderValue(0.5f);
    EXPECT_FALSE(card->m_timeSliderTween->activeSelf());
    EXPECT_EQ(card->m_timeSlider->color, card->colors[0]);
}

} // namespace
