/*
 * Drives the start-up scene through simulated app runs and checks what it leaves behind: log
 * lines, preferences, the menu controller, counters and the active scene. Most tests boot, step
 * frames until the app settles and then look at the state; some attach InitScene to an object of
 * their own to call an outcome or the language choice directly. A second app run is imitated by
 * Shutdown, which forgets the process state while the harness keeps the preferences, followed by
 * another boot. A log capture has to exist before the stage it is meant to record.
 */
#include "scenes/InitScene.h"
#include "BootFixture.h"
#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/GameDataBase.h"
#include "data/Profile.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/GameAchievements.h"
#include "foundation/framework/GameValues.h"
#include "match/ServerController.h"
#include "services/MobileNotification.h"
#include "services/NoticeBanner.h"
#include "services/ServiceHooks.h"

#include <vector>

namespace {

using boottest::BootFixture;
using Rackline::CustomMenu::MenuController;

class InitSceneTest : public BootFixture {};

// The stage lines of the start-up routine, in the order it must run them.
const std::vector<std::string> kStages = {
    "[InitScene] version",
    "[InitScene] loading the catalogue",
    "[InitScene] loading the game data",
    "[InitScene] loading the player data",
    "[InitScene] remote configuration",
    "[InitScene] ads, catalogue, achievements and profile",
};

// Checks that the lines occur in this order, with other log text allowed between them. The fatal
// check leaves only this helper, so the calling test continues with the failure recorded.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const auto& line : lines) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "'" << line << "' missing or out of order in:\n" << log;
        // Continues behind the match, so one piece of text cannot serve two entries. For "A" then
        // "B" in the log "B A", A is found at 2, the search resumes at 3 and B is reported.
        at = found + line.size();
    }
}

TEST_F(InitSceneTest, AFirstStartRunsEveryStageInOrderAndPlaysTheTutorialMatch) {
    engine::LogCapture log;
    // Boot would leave the tutorial for the menu, so this test stops at the first settled scene
    // instead.
    ASSERT_TRUE(BootToFirstScene());
    ASSERT_TRUE(InTheTutorial()) << "a first start opens the tutorial match, not the menu";
    // The common stages are copied and the tutorial line is added last, because the two kinds of
    // start part only after the sixth stage.
    std::vector<std::string> stages = kStages;
    stages.push_back("[InitScene] starting the tutorial");
    ExpectInOrder(log.Text(), stages);
    EXPECT_FALSE(log.Contains("going to the menu"));
    EXPECT_FALSE(log.Contains("did not answer in time"));

    EXPECT_EQ(h.prefs().GetString(PrefKeys::LASTVERSION), engine::ApplicationInfo::Get().version);
    EXPECT_EQ(h.prefs().GetInt(PrefKeys::ISFIRSTTIMESTARTED), 1);
    EXPECT_TRUE(Consts::justUpdated);
    EXPECT_TRUE(h.prefs().HasKey(Pocketry::Old::ProfileData::PREF_KEY)) << "the fresh profile is written";

    MenuController* controller = MenuControllerGenerator::controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->gameObject().name(), "Controller");
    EXPECT_TRUE(controller->IsFirstTimeStarted);
    EXPECT_TRUE(controller->playWithAI);
    EXPECT_EQ(controller->AISkill, 1);
    ServerController* holder = ServerController::instance();
    ASSERT_NE(holder, nullptr) << "the controller's transport publishes the match state holder";
    EXPECT_EQ(holder->otherName, "Tutorial");
    EXPECT_EQ(holder->otherLevel, 1);
    // The prize is compared with the catalogue's tutorial level, so changing the reward in the
    // data does not break the test.
    EXPECT_EQ(holder->prize, Consts::gameDB->TutorialLevel()->rewards().GoldReward());
    EXPECT_TRUE(holder->Details.has_value());

    EXPECT_EQ(h.engine().scenes().GetSceneByName(Consts::initSceneName), nullptr) << "the boot scene is gone";
    EXPECT_EQ(Consts::tablesCount, static_cast<int>(Consts::gameDB->Tables().size()));
    EXPECT_NE(Korvane::Core::DataEnvironment::Get().PlayerData, nullptr);
    EXPECT_GT(Korvane::Core::DataEnvironment::Get().MaxStats.power, 0.0f) << "the catalogue set the cue-stat bounds";
    // Counters come before the profile, so their saved values have somewhere to go.
    for (const char* id : {"c_tw", "c_ws", "c_mp", "c_omp", "c_omv", "c_pb", "c_mv", "c_cp", "c_tc"})
        EXPECT_TRUE(Plimber::Game::GameValues::ContainsCounter(id)) << id;
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(Consts::gameDB->SinglePlayerMatchData().empty());
    // The counter name is the prefix followed by the card's id, so a card with id 3 needs "c_rv3".
    for (const auto& card : Consts::gameDB->SinglePlayerMatchData())
        EXPECT_TRUE(Plimber::Game::GameValues::ContainsCounter("c_rv" + std::to_string(card->details().id())));
    // Ten is also the number of a_ keys in PrefKeys: two for potted balls, six for victories, one
    // for the tutorial and one for a cue purchase.
    EXPECT_EQ(Plimber::Game::GameAchievements::GetAchievements().size(), 10u);
}

TEST_F(InitSceneTest, ALaterStartWithTheTutorialBegunGoesToTheMenuAndKeepsThePreferences) {
    ASSERT_TRUE(Boot());
    // Marks the tutorial as begun, which is what sends the second start to the menu. It has to be
    // saved before Shutdown, which forgets the profile in memory.
    Profile::instance().tutorialStep(1);
    ASSERT_TRUE(Profile::instance().SaveData());
    // This key is on the list deleted after a version change, so its survival shows that the
    // second start took the version as unchanged.
    h.prefs().SetInt(PrefKeys::VIEWEDTIMEDRULES, 1);
    h.prefs().SetString(PrefKeys::ACTIVE_MATCH, "room-7");
    Shutdown();

    // Starts after the first run has ended, so the lines of that run cannot satisfy the checks
    // below.
    engine::LogCapture log;
    ASSERT_TRUE(Boot()) << log.Text();
    ExpectInOrder(log.Text(), {"started here before", "[InitScene] going to the menu"});
    EXPECT_FALSE(log.Contains("starting the tutorial"));
    EXPECT_FALSE(Consts::justUpdated);
    EXPECT_FALSE(MenuControllerGenerator::controller()->IsFirstTimeStarted);
    EXPECT_FALSE(MenuControllerGenerator::controller()->playWithAI) << "no tutorial match was set up";
    EXPECT_EQ(h.prefs().GetInt(PrefKeys::VIEWEDTIMEDRULES), 1) << "the same version resets nothing";
    EXPECT_FALSE(h.prefs().HasKey(PrefKeys::ACTIVE_MATCH)) << "going to the menu forgets the match to rejoin";
    // Shutdown cleared the process state in between, so the 1 has to come from the saved record.
    EXPECT_EQ(Profile::instance().tutorialStep(), 1) << "the record of the first run was read back";
}

TEST_F(InitSceneTest, ANotificationThatCameDueWhileTheGameWasClosedShowsAtStart) {
    using Korvane::Mobile::Notification::MobileNotification;
    // A delay of 0 is due by the time the app boots; 3600 seconds lies far beyond the boot's 60
    // second limit.
    MobileNotification::ScheduleNotification("Free gold", "Your gift is ready", 0.0f);
    MobileNotification::ScheduleNotification("Later", "Not yet", 3600.0f);
    ASSERT_TRUE(BootToFirstScene());
    NoticeBanner* banner = NoticeBanner::Find();
    ASSERT_NE(banner, nullptr) << "the notice outlives the boot scene";
    EXPECT_EQ(banner->currentTitle(), "Free gold");
    // The notice on display is not counted as queued, so 0 means that nothing waits behind it.
    EXPECT_EQ(banner->queued(), 0u) << "the one not yet due stays scheduled";
}

TEST_F(InitSceneTest, TheResetListIsDeletedOnlyWhenTheVersionChanged) {
    const std::string version = engine::ApplicationInfo::Get().version;
    struct Case {
        const char* lastVersion; // null: never started
        bool reset;
    };
    // The third case borrows the characters of the local version string, which outlives the loop.
    for (const Case& c : {Case{nullptr, true}, Case{"0.0.0-old", true}, Case{version.c_str(), false}}) {
        SCOPED_TRACE(c.lastVersion ? c.lastVersion : "(none)");
        // Ends the run before this case, then clears the preferences it left, so that justUpdated
        // and the stored version come from this case alone.
        Shutdown();
        h.prefs().DeleteAll();
        // For null the key stays absent, as on a fresh install, and that counts as a changed
        // version.
        if (c.lastVersion) h.prefs().SetString(PrefKeys::LASTVERSION, c.lastVersion);
        h.prefs().SetInt(PrefKeys::VIEWEDTIMEDRULES, 1);
        h.prefs().SetInt(PrefKeys::VIEWEDTURNRULES, 1);
        h.prefs().SetFloat(PrefKeys::MASTERVOLUME, 0.25f);
        scenes::RegisterAll();
        h.engine().scenes().LoadScene(Consts::initSceneName); // the check runs as the scene is made
        EXPECT_EQ(h.prefs().HasKey(PrefKeys::VIEWEDTIMEDRULES), !c.reset);
        EXPECT_EQ(h.prefs().HasKey(PrefKeys::VIEWEDTURNRULES), !c.reset);
        EXPECT_FLOAT_EQ(h.prefs().GetFloat(PrefKeys::MASTERVOLUME), 0.25f) << "other preferences stay";
        // The current version is stored in all three cases, so a following start would find it
        // unchanged.
        EXPECT_EQ(h.prefs().GetString(PrefKeys::LASTVERSION), version);
        EXPECT_EQ(Consts::justUpdated, c.reset);
    }
}

TEST_F(InitSceneTest, ACloudStageThatNeverAnswersTimesOutAndTheStartGoesOn) {
    h.engine().scenes().LoadScene(Consts::initSceneName);
    // The stage must be swapped before a frame is stepped, while the start-up routine has not
    // reached it.
    auto* init = h.engine().FindObjectOfType<InitScene>();
    ASSERT_NE(init, nullptr);
    // The lambda captures nothing, since a coroutine frame does not keep its lambda's captures
    // alive. The awaited condition is a local, so it lives in the frame across suspensions.
    init->cloudStage = [](engine::DataTableStore*) -> engine::Routine {
        auto never = [] { return false; };
        co_await engine::WaitUntil{never};
    };
    engine::LogCapture log;
    const double start = h.engine().time().realtimeSinceStartup;
    ASSERT_TRUE(RunUntil([this] { return AtRestInTheMenu() || InTheTutorial(); }, 60.0));
    EXPECT_TRUE(log.Contains("[InitScene] the cloud service did not answer in time"));
    EXPECT_TRUE(log.Contains("[InitScene] starting the tutorial"));
    const double waited = h.engine().time().realtimeSinceStartup - start;
    // The lower bound shows that the full time-out was waited for; the upper one leaves ten
    // seconds for all the other stages.
    EXPECT_GE(waited, InitScene::kCloudTimeoutSeconds);
    EXPECT_LT(waited, InitScene::kCloudTimeoutSeconds + 10.0);
}

TEST_F(InitSceneTest, LoadingTheBootSceneAgainMakesNoSecondController) {
    ASSERT_TRUE(Boot());
    MenuController* first = MenuControllerGenerator::controller();
    h.engine().scenes().LoadScene(Consts::initSceneName);
    h.StepFrames(2);
    std::vector<MenuController*> all;
    h.engine().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 1u);
    // The count alone would also pass if the old controller had been destroyed and replaced; the
    // same address rules that out.
    EXPECT_EQ(MenuControllerGenerator::controller(), first);
}

TEST_F(InitSceneTest, ARejoinThatFailedSaysWhyBeforeTheMenu) {
    ASSERT_TRUE(Boot());
    struct Case {
        // A pointer to member lets one loop body run the three outcomes.
        void (InitScene::*outcome)();
        const char* text; // null: no message
    };
    for (const Case& c :
         {Case{&InitScene::OnGameDontExist, "POP_MPRECONNECTFAIL01"},
          Case{&InitScene::OnServerFullFail, "POP_MPRECONNECTFAIL02"}, Case{&InitScene::PlayOffline, nullptr}}) {
        SCOPED_TRACE(c.text ? c.text : "offline");
        // Declared inside the loop so that a message from an earlier case cannot count for this
        // one.
        std::vector<std::string> shown;
        ServiceHooks::Get().showMessage = [&](const std::string&, const std::string& text, const std::string&) {
            shown.push_back(text);
        };
        engine::GameObject* object = engine::GameObject::Create("Rejoin");
        auto* init = object->AddComponent<InitScene>();
        h.StepFrames(1); // its start-up routine is running; the outcome cancels it
        // Set again in each case, because the outcome before it removed the key.
        h.prefs().SetString(PrefKeys::ACTIVE_MATCH, "room-7");
        (init->*c.outcome)();
        EXPECT_FALSE(h.prefs().HasKey(PrefKeys::ACTIVE_MATCH));
        // The menu is already active here, so waiting for it directly would succeed before the
        // change began. The loader must first be seen busy.
        ASSERT_TRUE(RunUntil([] { return SceneLoader::loading(); }, 10.0)) << "the menu is loaded again";
        if (c.text)
            EXPECT_EQ(shown, std::vector<std::string>{engine::ui::Localization::Current().Get(c.text)});
        else
            EXPECT_TRUE(shown.empty());
        ASSERT_TRUE(RunUntil([this] { return AtRestInTheMenu(); }, 20.0));
    }
}

TEST_F(InitSceneTest, ALoaderBusyWithAnotherChangeTakesTheMenuOnceItIsFree) {
    ASSERT_TRUE(Boot());
    engine::GameObject* object = engine::GameObject::Create("Rejoin");
    // The object has to survive the change to the match scene, since its component still has to
    // ask for the menu afterwards.
    engine::DontDestroyOnLoad(object);
    auto* init = object->AddComponent<InitScene>();
    h.StepFrames(1);
    // Keeps the loader busy, so the request for the menu on the next line comes while another
    // change is under way.
    ASSERT_TRUE(SceneLoader::LoadScene(std::string(Consts::inGameSceneName)));
    init->PlayOffline();
    // The test starts in the menu, so being at rest there proves nothing until the match scene has
    // been seen. Once set, the flag stays set.
    bool matchSceneSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            matchSceneSeen |= ActiveScene() == Consts::inGameSceneName;
            return matchSceneSeen && AtRestInTheMenu();
        },
        30.0));
}

TEST_F(InitSceneTest, TheLanguageFollowsTheSystemAmongTheFourTheGameSpeaks) {
    auto& info = engine::ApplicationInfo::Get();
    const std::string saved = info.systemLanguage;
    engine::GameObject* object = engine::GameObject::Create("Init");
    auto* init = object->AddComponent<InitScene>();
    // French, Portuguese and Spanish map to themselves, and "de" stands for a system language
    // outside the four, which gives English.
    for (const auto& [system, chosen] : std::vector<std::pair<std::string, std::string>>{
             {"fr", "fr"}, {"pt", "pt"}, {"es", "es"}, {"de", "en"}, {"en", "en"}}) {
        info.systemLanguage = system;
        init->SelectLanguage();
        EXPECT_EQ(engine::ui::Localization::Current().language(), chosen) << system;
    }
    // The system language and the chosen one are both process-wide, so the choice is made once
    // more after the saved value is back.
    info.systemLanguage = saved;
    init->SelectLanguage();
}

} // namespace
