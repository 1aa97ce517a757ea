/*
 * Drives the ad flow on simulated frames: a request goes through AdsManager to the local network,
 * whose screen counts down and closes, and the caller then gets its answer. Time passes only when
 * a test steps frames, so a test can look at the moments between countdown, close and answer.
 * Besides the answers, the tests read the shared state that an ad touches: time scale, sound,
 * gold, the notice text and the recorded events.
 */
#include "services/AdsManager.h"
#include "ServicesFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/UiSystem.h"
#include "services/AdPlaceholderScreen.h"
#include "services/LocalAdNetwork.h"
#include "services/NoticeBanner.h"

using servicestest::ServicesFixture;

namespace {

class AdsManagerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The manager keeps its state in statics, so it is reset here and again in TearDown; a
        // request or flag left by one test would otherwise reach the next.
        AdsManager::ResetForTests();
        // With a two second ad, the Seconds(3.5) used below covers the countdown, the automatic
        // close and the wait for the answer.
        engine::Settings::Get().Set("ad_seconds", "2");
        MakeCloudAvailable();
        AdsManager::SetupIronSource();
    }
    void TearDown() override {
        AdsManager::ResetForTests();
        ServicesFixture::TearDown();
    }

    AdPlaceholderScreen* Screen() { return LocalAdNetwork::Get().screen(); }
    // Adding 0.5 before the cast rounds to the nearest frame, so 2.1 s is 126 frames even if the
    // product comes out slightly below that.
    void Seconds(double seconds) { h.StepFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A rewarded request whose answers are counted.
    void Request(const std::string& name = "double_reward") {
        AdsManager::ShowRewarded([this](bool ok) { answers.push_back(ok); }, "", name);
    }
    // Gives an empty string when there is no banner, so a test that expects a text fails on the
    // comparison and not on a null pointer.
    std::string Message() {
        NoticeBanner* banner = NoticeBanner::Find();
        return banner ? banner->currentText() : std::string();
    }

    // Gets one entry per callback, so comparing it with a one-element vector checks the value and
    // also that it came just once.
    std::vector<bool> answers;
};

} // namespace

TEST_F(AdsManagerTest, AWatchedVideoPausesTheGameAndAnswersOnceAfterItsClose) {
    auto* music = engine::GameObject::Create("Music")->AddComponent<engine::AudioSource>();
    Request();
    ASSERT_NE(Screen(), nullptr);
    // The game stands still at scale 0, yet the countdown below still finishes, so the ad has to
    // count time that is not scaled.
    EXPECT_EQ(engine::Time::Get().timeScale, 0.0f);
    EXPECT_TRUE(music->mute);
    Seconds(2.1); // the countdown ends: granted, still on screen
    ASSERT_NE(Screen(), nullptr);
    EXPECT_TRUE(Screen()->completed());
    EXPECT_TRUE(answers.empty()) << "answered before the close";
    Seconds(1.0); // closes by itself a moment later
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
    EXPECT_FALSE(music->mute);
    // Another 1.5 s is longer than the grace second, so a repeated answer from a late timer would
    // show up as a second entry.
    Seconds(1.5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(AdStates(), std::vector<std::string>{"1"});
    // The request was made as double_reward; the event carries the name in upper case.
    EXPECT_EQ(Events()[0].parameters["ad_name"], "DOUBLE_REWARD");
}

TEST_F(AdsManagerTest, ThePlayersCloseButtonEndsTheVideoWithoutTheReward) {
    auto& ui = h.engine().Service<engine::ui::UiSystem>();
    ui.SetScreenSize(engine::Vec2(1280, 720));
    Request();
    // Two frames are far short of the two second countdown, so no grant has come when the button
    // is pressed and the answer must be false.
    h.StepFrames(2);
    // Under the ad the game gets no touch; the button sits in the top-right corner.
    EXPECT_NE(ui.Raycast(engine::Vec2(100, 100)), nullptr);
    // A click needs two frames, one with the pointer pressed and held and one with it released.
    // The point lies 60 in from the right and top edges, at (1220, 660).
    for (bool down : {true, false}) {
        engine::ui::PointerState p;
        p.position = engine::Vec2(1280 - 60, 720 - 60);
        p.present = true;
        p.held = down;
        p.pressed = down;
        p.released = !down;
        ui.SetPointer(p);
        h.StepFrames(1);
    }
    EXPECT_EQ(Screen(), nullptr);
    Seconds(1.1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
}

TEST_F(AdsManagerTest, TheCountdownWaitsWhileTheAppIsPaused) {
    Request();
    Seconds(1.0);
    h.engine().SetApplicationPaused(true);
    // These 3 s alone would finish the two second countdown if they counted. Only 1.0 s before the
    // pause and 2.5 s after it do, which is enough for the countdown, the close and the answer.
    Seconds(3.0);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->completed());
    h.engine().SetApplicationPaused(false);
    Seconds(2.5);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, AVideoClosedEarlyAnswersFalseAfterTheGraceSecond) {
    Request();
    Seconds(0.5);
    Screen()->Close();
    EXPECT_TRUE(answers.empty());
    Seconds(0.5);
    EXPECT_TRUE(answers.empty());
    // There is no answer 0.5 s after the close but there is one by 1.1 s, so the two checks
    // enclose the end of the grace second.
    Seconds(0.6);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The recorded state is -1 for a video closed without a grant, 1 for a granted one and 0 for a
    // show that failed.
    EXPECT_EQ(AdStates(), std::vector<std::string>{"-1"});
}

// The network's grant and close may come in either order, and a grant may come late.
TEST_F(AdsManagerTest, TheAnswerSaysWhetherTheGrantCameWithinTheGraceSecond) {
    struct Case {
        const char* name;
        bool grantFirst;
        double grantAfterClose; // seconds; ignored when the grant came first
        bool answer;
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {"grant then close", true, 0.0, true, {"1"}},
        {"close then a grant within the second", false, 0.5, true, {"1"}},
        {"close then a grant too late", false, 1.5, false, {"-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        // All cases run in one fixture, so the events of the previous case must go or AdStates
        // would list them too. The service is closed first so that it does not hold the database
        // file while that is removed.
        h.engine().Service<engine::LocalAnalyticsService>().Close();
        std::remove((h.dataDir() + "/analytics.db").c_str());
        Request();
        ASSERT_NE(Screen(), nullptr);
        // Calling the grant handler directly, without waiting for the countdown, lets a case put
        // the grant on either side of the close.
        if (c.grantFirst) AdsManager::RewardedVideoAdRewardedEvent("");
        Screen()->Close();
        if (!c.grantFirst) {
            Seconds(c.grantAfterClose);
            AdsManager::RewardedVideoAdRewardedEvent("");
        }
        // In the last case the answer false is due 1.0 s after the close and the grant comes at
        // 1.5 s; this extra wait shows that the late grant adds no second answer.
        Seconds(1.5);
        EXPECT_EQ(answers, std::vector<bool>{c.answer});
        EXPECT_EQ(AdStates(), c.states);
    }
}

TEST_F(AdsManagerTest, TheDefaultRewardIsPaidOncePerWatchedVideoOnly) {
    // An empty handler is what selects the default reward: 100 gold on top of the starting 500
    // gives the 600 checked below.
    AdsManager::ShowRewarded(AdsManager::EventWatched{}, "", "free_coins");
    Seconds(3.5);
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 600);
    EXPECT_EQ(Message(), "You got 100 free coins!");

    AdsManager::ShowRewarded(AdsManager::EventWatched{}, "", "free_coins");
    Seconds(0.5);
    Screen()->Close();
    Seconds(1.5);
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 600) << "closed early";

    Request();
    Seconds(3.5);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Profile::instance().GetCurrency(Currency::Gold), 600) << "a handler's video pays no default reward";
}

TEST_F(AdsManagerTest, AFailedShowDropsItsHandlerAndSaysNoVideo) {
    engine::Settings::Get().Set("ads_show_fails", "true");
    Request("first");
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(AdStates(), std::vector<std::string>{"0"});
    EXPECT_EQ(Message(), "No video is available right now. Please try again later.");
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);

    engine::Settings::Get().Set("ads_show_fails", "false");
    // The second request collects into its own vector, because in a shared one an answer to the
    // failed request could pass for an answer to this one.
    std::vector<bool> second;
    AdsManager::ShowRewarded([&](bool ok) { second.push_back(ok); }, "", "second");
    Seconds(3.5);
    EXPECT_TRUE(answers.empty()) << "the failed request's handler got the next video";
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AdsManagerTest, WithAdsOffNothingShowsAndTheGameRunsOn) {
    engine::Settings::Get().Set("ads", "off");
    // With ads off the player gets the notice, but the handler is not called, not even with false,
    // so a caller must not wait for an answer to go on.
    Request();
    EXPECT_EQ(Message(), "No video is available right now. Please try again later.");
    AdsManager::instance()->CacheInterstitial();
    EXPECT_FALSE(LocalAdNetwork::Get().isInterstitialReady());
    AdsManager::instance()->Show();
    Seconds(3.0);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
    EXPECT_TRUE(AdStates().empty());
}

TEST_F(AdsManagerTest, AnInterstitialCarriesTheLastRewardedName) {
    // The interstitial has no name of its own and reports that of the last rewarded request. That
    // video runs to its end first, so its event is entry 0 and the interstitial's is entry 1.
    Request("lower_case");
    Seconds(3.5);
    EXPECT_TRUE(AdsManager::instance()->CacheInterstitial());
    EXPECT_FALSE(AdsManager::instance()->CacheInterstitial()) << "one is ready already";
    AdsManager::instance()->Show();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_FALSE(Screen()->rewarded);
    // An interstitial leaves the time scale at 1, where a rewarded video sets it to 0.
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
    Screen()->Close();
    const auto events = Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].parameters["ad_type"], "INTERSTITIAL");
    EXPECT_EQ(events[1].parameters["ad_name"], "LOWER_CASE");
}

TEST_F(AdsManagerTest, ClosingAVideoRestoresNormalSpeedEvenAfterAnEarlierPause) {
    // The close sets the scale to 1 and does not put back the 0 it found, so a pause made before
    // the ad does not outlast it.
    engine::Time::Get().timeScale = 0.0f;
    Request();
    Seconds(3.5);
    EXPECT_EQ(engine::Time::Get().timeScale, 1.0f);
}

TEST_F(AdsManagerTest, TheForcedFlagIsClearedByTheCachedPreference) {
    EXPECT_TRUE(AdsManager::showForced());
    AdsManager::showForced(false);
    // The field is set past the setter, so the false read next can come only from the stored
    // preference. That read also uses the preference up: its key is gone afterwards.
    AdsManager::m_showForced = true;
    EXPECT_FALSE(AdsManager::showForced());
    EXPECT_FALSE(h.prefs().HasKey("showForcedCached"));
}
