/*
 * Checks small menu components one by one: sound playback, the profile's ratios, the loading
 * splash, the free coin reward, timer buttons and the currency flight. Tests that need only the
 * engine make their own harness, while those that need the profile, the catalogue or ads run on
 * the popup fixture. Several build their object inactive, fill in its components and fields, and
 * only then activate it, so that start-up code finds everything set. Some checks read the result
 * straight after activation, with no frame between, and would fail if that work moved to a later
 * frame.
 */
#include "../ingame_ui/PopupTestKit.h"

#include "data/EconomyHooks.h"
#include "data/MatchCardData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/services/LocalNotificationService.h"
#include "foundation/framework/GameTimerManager.h"
#include "menus/CurrencyFeedback.h"
#include "menus/FreeCoin.h"
#include "menus/FreeGoldButton.h"
#include "menus/GameTimerLabelUpdate.h"
#include "menus/PlayServicesButton.h"
#include "menus/PlaySounds.h"
#include "menus/PlayerProfileGUI.h"
#include "menus/Preloader.h"

#include <gtest/gtest.h>

using namespace popuptest;
using Korvane::UI::FreeCoin;
using Korvane::UI::CurrencyCore::CurrencyFeedback;

TEST(PlaySounds, PlaysOnlyASetSourceInRange) {
    testsupport::Harness h;
    auto* sounds = engine::GameObject::Create("Sounds")->AddComponent<PlaySounds>();
    // One second of silence (22050 samples at 22050 Hz), long enough that a started source is
    // still playing when it is checked.
    const auto clip = engine::AudioClip::FromSamples("tick", std::vector<int16_t>(22050, 0), 22050);
    std::vector<engine::AudioSource*> sources;
    for (const char* name : {"A", "B"}) {
        auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
        // With this off, a source found playing can only have been started by Play.
        source->playOnAwake = false;
        source->clip = clip;
        sources.push_back(source);
    }
    // The empty slot comes first, so the valid indices are 1 for A and 2 for B, and index 3 equals
    // the length.
    sounds->audios = {nullptr, sources[0], sources[1]};
    for (int index : {-1, 0, 3}) // before, unset, at the length
        sounds->Play(index);
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_FALSE(sources[1]->isPlaying());
    sounds->Play(2);
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying());
}

// Ratios are fractions of one shown with two decimals: 1/3 becomes 33.33. The NaN case stands for
// zero wins divided by zero games, which must read as zero and not as "nan".
TEST(PlayerProfileGUI, RatiosInPercentForm) {
    struct Case {
        float ratio;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{{0.0f, "0.00 %"},
                                           {0.5f, "50.00 %"},
                                           {1.0f / 3.0f, "33.33 %"},
                                           {1.0f, "100.00 %"},
                                           {std::nanf(""), "0.00 %"}})
        EXPECT_EQ(PlayerProfileGUI::Percent(c.ratio), c.text) << c.ratio;
}

TEST_F(PopupTest, ProfileScreenWithNoGamesShowsZeroRatios) {
    engine::GameObject* go = engine::GameObject::Create("Profile");
    // The label and the id area are assigned while the object is inactive, because the status text
    // is read right after activation without stepping a frame.
    go->SetActive(false);
    auto* screen = go->AddComponent<PlayerProfileGUI>();
    screen->m_statusLabel = go->AddComponent<engine::ui::Text>();
    screen->m_idArea = engine::GameObject::Create("Id", &go->transform());
    go->SetActive(true);
    const std::string& status = screen->m_statusLabel->text;
    EXPECT_NE(status.find("0 won of 0 (0.00 %)"), std::string::npos) << status;
    EXPECT_EQ(status.find("{"), std::string::npos) << "every placeholder filled";
    EXPECT_FALSE(screen->m_idArea->activeSelf()) << "no platform id in this build";
}

TEST(Preloader, LoadingStateAndTheSplash) {
    testsupport::Harness h;
    auto* preloader = engine::GameObject::Create("Preloader")->AddComponent<Preloader>();
    // Held through a Ref because the object is destroyed during the test: the Ref then tests
    // false, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> splash = engine::GameObject::Create("Splash");
    preloader->splash = splash;
    // Called before the first frame, so the loading state must work before the loader has started.
    preloader->SetState(true);
    EXPECT_FALSE(preloader->isDone);
    h.StepFrames(1);
    EXPECT_FALSE(splash) << "the splash goes when the loader starts";
    preloader->SetState(false);
    EXPECT_TRUE(preloader->isDone);
}

TEST(PlayServicesButton, WithoutGameServicesTheButtonsGo) {
    testsupport::Harness h;
    engine::GameObject* go = engine::GameObject::Create("Services");
    go->AddComponent<PlayServicesButton>();
    // No frame is stepped, so the object has to be switched off while the component is being
    // added.
    EXPECT_FALSE(go->activeSelf());
}

class FreeChipsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // Career cards paying 100, 200, ... gold.
        for (int i = 0; i < 10; ++i) {
            MatchReward reward;
            // Card i pays 100 * (i + 1), so index 0 holds 100 and index 9 holds 1000. The distinct
            // amounts show which card a reward was taken from.
            reward.goldReward = 100 * (i + 1);
            catalogue.m_carreerMatchData.push_back(
                std::make_shared<MatchCardData>("Level", MatchCardData::MatchCardDetails{}, MatchDetails{}, reward));
        }
    }
    // Builds the coin inactive because its image, button and id must be in place when it wakes.
    // The id selects the "free_chips" entry that supplies the multiplier.
    FreeCoin* MakeFreeCoin() {
        engine::GameObject* go = engine::GameObject::Create("FreeCoin");
        go->SetActive(false);
        go->AddComponent<engine::ui::Image>();
        go->AddComponent<engine::ui::Button>();
        auto* coin = go->AddComponent<FreeCoin>();
        coin->id = "free_chips";
        go->SetActive(true);
        return coin;
    }
};

// Level n pays card n - 1, held to the ends of the list: 7 reads index 6 for 700, 0 falls back to
// the first card for 100, and 99 stops at the tenth for 1000. RewardValue then multiplies, so
// level 7 gives 2800.
TEST_F(FreeChipsTest, RewardFollowsTheLastCareerLevelDone) {
    struct Case {
        int done;
        int gold;
    };
    // The shipped "free_chips" entry multiplies the prize by 4.
    for (const Case& c : std::vector<Case>{{0, 100}, {1, 100}, {7, 700}, {99, 1000}}) {
        // The level is stored before the coin is made, since MatchValue is read as soon as the
        // coin is active.
        profile().careerLevelsComplete(c.done);
        FreeCoin* coin = MakeFreeCoin();
        EXPECT_EQ(coin->MatchValue, c.gold) << c.done;
        EXPECT_EQ(coin->RewardValue(), 4 * c.gold) << c.done;
    }
}

TEST_F(FreeChipsTest, EveryTapSchedulesTheReminderEvenWithoutAVideo) {
    FreeCoin* coin = MakeFreeCoin();
    coin->showAD = true;
    Step(1);
    // Set after the coin has started, so the tap itself meets an ad that is not ready.
    ads.ready = false;
    auto& notifications = h.engine().Service<engine::LocalNotificationService>();
    // Compared as a difference, so reminders already pending do not matter. The assertion on the
    // size also guards the back() call, which is undefined on an empty list.
    const size_t before = notifications.Pending().size();
    coin->Button()->onClick.Invoke();
    ASSERT_EQ(notifications.Pending().size(), before + 1);
    EXPECT_EQ(notifications.Pending().back().title, "Free chips are ready!");
    EXPECT_EQ(ads.shown, 0);
}

TEST_F(PopupTest, FreeCoinsTimerButtonsStayHidden) {
    engine::GameObject::Create("Timers")->AddComponent<GameTimerManager>();
    engine::GameObject* button = engine::GameObject::Create("FreeGold");
    button->SetActive(false);
    button->AddComponent<engine::ui::Button>();
    button->AddComponent<FreeGoldButton>();
    engine::GameObject* label = engine::GameObject::Create("FreeGoldLabel");
    label->SetActive(false);
    label->AddComponent<engine::ui::Text>()->text = "authored";
    label->AddComponent<GameTimerLabelUpdate>();
    const int gold = profile().GetCurrency(::Currency::Gold);
    button->SetActive(true);
    label->SetActive(true);
    Step(2);
    EXPECT_FALSE(button->activeSelf()) << "no \"freeCoins\" timer exists";
    EXPECT_FALSE(label->activeSelf());
    // Calls the handler directly, because a hidden button cannot be tapped. The grant must be
    // refused in the handler too, not just by hiding the button.
    button->GetComponent<FreeGoldButton>()->GetFreeCoins();
    EXPECT_EQ(profile().GetCurrency(::Currency::Gold), gold) << "and a tap grants nothing";
}

TEST_F(PopupTest, OneFlightAtATime) {
    engine::GameObject* go = engine::GameObject::Create("Feedback");
    auto* feedback = go->AddComponent<CurrencyFeedback>();
    feedback->defaultCurrencyEnd = engine::GameObject::Create("End");
    feedback->lerpTarget = engine::GameObject::Create("Icon");
    feedback->defaultCurrencyEnd->transform().SetPosition(engine::Vec3(5, 0, 0));
    // Connects the economy's feedback hook, through which AddCurrency starts a flight; it must
    // come before the first gold is added.
    CurrencyFeedback::BindHooks();
    int started = 0;
    feedback->OnStart.Add([&] { ++started; });
    profile().AddCurrency(::Currency::Gold, 10, false, false, "", true);
    profile().AddCurrency(::Currency::Gold, 10, false, false, "", true);
    // The first addition starts the flight inside the call, and the second finds it running and
    // starts none.
    EXPECT_EQ(started, 1) << "gold added twice in a frame: one flight";
    EXPECT_TRUE(CurrencyFeedback::IsLerping());
    // Long enough for the flight to end. The icon must then rest on the end point at x = 5 and be
    // hidden.
    Step(80);
    EXPECT_FALSE(CurrencyFeedback::IsLerping());
    EXPECT_FALSE(feedback->lerpTarget->activeSelf());
    const engine::Vec3 at = feedback->lerpTarget->transform().position();
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    // The hook is global and would outlive this test's objects, so it is cleared for the tests
    // that follow.
    EconomyHooks::Get().currencyFeedback = nullptr;
}
