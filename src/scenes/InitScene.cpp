/*
 * Builds the boot scene's objects and carries the start from the version check to the first
 * playable scene. Awake handles the version change, then Start runs StartUp, one long routine that
 * puts the game data, the player data and the remote values through RunStage, each with its own
 * time limit. A stage that runs out of time is logged and the boot goes on. The stages share the
 * pointers in DataEnvironment and the catalogue in Consts, so their order matters: tables first,
 * then the catalogue, then the counters built from its cards. The end is GoToMenu or InitTutorial,
 * chosen by the profile's tutorial step.
 */
#include "scenes/InitScene.h"

#include "boot/Consts.h"
#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/DataEnvironment.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "data/ProfileData.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/CrossInputHandler.h"
#include "foundation/framework/DateTimeServerU.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/GameAchievements.h"
#include "foundation/framework/GameValues.h"
#include "foundation/framework/SceneLoader.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "foundation/uikit/InternetChecker.h"
#include "ingame_ui/PopupStartUp.h"
#include "match/MasterServerGUI.h"
#include "match/MatchTracking.h"
#include "match/ServerController.h"
#include "menus/CurrencyFeedback.h"
#include "scenes/ControllerTemplates.h"
#include "scenes/TableLayers.h"
#include "services/AdsManager.h"
#include "services/AppReview.h"
#include "services/EventTracking.h"
#include "services/InitCloudStage.h"
#include "services/MobileNotification.h"
#include "services/ServiceHooks.h"
#include "table/InMatchInterface.h"

using Korvane::Core::InternetChecker;
using Plimber::Game::GameAchievements;
using Plimber::Game::GameValues;
using Plimber::Game::GVOperationType;

namespace {

double Now() {
    return engine::Engine::Current().time().realtimeSinceStartup;
}

// True once `done` holds or `seconds` of real time have passed.
std::function<bool()> Until(std::function<bool()> done, double seconds) {
    // The limit is fixed when the predicate is made, not when it is first polled: made at 12.0
    // with 10 seconds, it gives up at 22.0.
    const double deadline = Now() + seconds;
    // A true result does not say which of the two ended the wait, so callers check their own
    // condition again afterwards.
    return [done = std::move(done), deadline] { return done() || Now() >= deadline; };
}

// The result says whether the loader took the request, which GoToMenuRoutine uses to try again.
bool LoadMenuScene() {
    return SceneLoader::LoadScene(Consts::menuSceneName, &typeid(SceneLoaderTransitionFade));
}

} // namespace

void InitScene::Build(engine::Scene&) {
    // Bound before any object below is made. The lambdas assigned there look their objects up at
    // each call, so nothing has to exist yet.
    BindStartUp();
    // The popup view lives from the boot on, kept across every load.
    Korvane::UI::Popup::PopupStartUp::Install();
    // The review prompt keeps itself across loads; it is never made on demand.
    if (!Korvane::Mobile::Review::AppReview::hasInstance())
        engine::GameObject::Create("AppReview")->AddComponent<Korvane::Mobile::Review::AppReview>();
    // The keys, buttons and mouse as events, for whoever listens, kept across loads.
    if (!engine::Engine::Current().FindObjectOfType<Plimber::CrossInputHandler>(true)) {
        engine::GameObject* input = engine::GameObject::Create("CrossInputHandler");
        engine::DontDestroyOnLoad(input);
        input->AddComponent<Plimber::CrossInputHandler>();
    }
    // The engine set-up the boot checks: the table's named layers and the controller's templates.
    scenes::TableLayers::Setup();
    // Has to come before the object is activated: Awake runs the generator's Setup, and the
    // generator names one of these templates.
    scenes::ControllerTemplates::Register();
    engine::GameObject* object = engine::GameObject::Create("InitScene");
    // Kept inactive while it is put together, so that Awake does not run before
    // menuControllerGenerator is set.
    object->SetActive(false);
    auto* generator = object->AddComponent<MenuControllerGenerator>();
    generator->controllerPrefab = scenes::ControllerTemplates::CONTROLLER;
    auto* init = object->AddComponent<InitScene>();
    init->menuControllerGenerator = generator;
    object->SetActive(true);
}

void InitScene::BindStartUp() {
    auto& env = Korvane::Core::DataEnvironment::Get();
    env.justUpdated = [] { return Consts::justUpdated; };
    env.isInternetAvailable = [] { return InternetChecker::IsInternetAvailable(true); };
    Rackline::CustomMenu::MenuController::panelOnScreen = [] {
        const InMatchInterface* ui = InMatchInterface::Instance();
        return ui && ui->uiInScreen();
    };
    // Table 0 stands for no match holder.
    Rackline::CustomMenu::MenuController::heldMatchTable = [] {
        const ServerController* holder = ServerController::instance();
        return holder ? holder->table : 0;
    };
    Korvane::UI::CurrencyCore::CurrencyFeedback::BindHooks();
    EventTracking::BindEconomyHooks();
    MatchTracking::Get().levelStart = [](int levelNum) { EventTracking::LevelStart(levelNum); };
    // Unpacks the record into separate arguments, so the tracking code needs to know nothing of
    // EventTracking.
    MatchTracking::Get().levelEnd = [](const MatchTracking::LevelEnd& line) {
        EventTracking::LevelEnd(line.levelNum, line.success, line.levelHelp, line.levelCategory, line.levelInitials,
                                line.levelResults, line.levelCue);
    };
    ServiceHooks::Get().lastGameWon = [] {
        const ServerController* holder = ServerController::instance();
        // Details is tested before the winner flag, so without a match on the holder the answer is
        // false whatever the flag holds.
        return holder && holder->Details.has_value() && holder->LastGameWinner;
    };
}

void InitScene::ForgetRunForTests() {
    Korvane::Core::PlayerData::DestroyInstance();
    Korvane::Core::GameData::DestroyInstance();
    GameDataBase::UnloadAssetForTests();
    // Assigning an empty value drops the callbacks and the table pointers together. BindStartUp
    // has to run again before the next boot, which Build does first.
    Korvane::Core::DataEnvironment::Get() = {};
    GameValues::ClearForTests();
    GameAchievements::ClearForTests();
    Korvane::Cloud::InitCloudStage::ResetForTests();
    DateTimeServerU::Reset();
    ServiceHooks::Get() = {};
    MatchTracking::Get() = {};
    Rackline::CustomMenu::MenuController::panelOnScreen = nullptr;
    Rackline::CustomMenu::MenuController::heldMatchTable = nullptr;
    // InitAchievements and InitTutorial both test this pointer, so null is a state they can meet.
    Consts::gameDB = nullptr;
    Consts::justUpdated = false;
    Consts::tablesCount = 0;
}

void InitScene::Awake() {
    // InitTutorial later asks the generator for the controller and falls back to the menu when
    // there is none.
    if (menuControllerGenerator) menuControllerGenerator->Setup();
    Plimber::DebugU::SetEnabled(false);
    auto& prefs = engine::PreferenceStore::Current();
    const std::string version = engine::ApplicationInfo::Get().version;
    // Read before the key is written below; read after it, a first start would look like an update
    // in the log.
    const bool seenBefore = prefs.HasKey(PrefKeys::LASTVERSION);
    if (prefs.GetString(PrefKeys::LASTVERSION, "") != version) {
        prefs.SetString(PrefKeys::LASTVERSION, version);
        // With 1.4 stored and 1.5 running, the listed preferences are dropped once; the next start
        // of 1.5 finds its own version and keeps them. A first start takes this branch as well.
        for (const char* key : PrefKeys::resetOnUpdate)
            prefs.DeleteKey(key);
        Consts::justUpdated = true;
        engine::Log::Info("[InitScene] version " + version + (seenBefore ? " is new here" : ": first start here"));
    } else {
        engine::Log::Info("[InitScene] version " + version + " started here before");
    }
}

void InitScene::Start() {
    StartRoutine(StartUp());
}

engine::Routine InitScene::StartUp() {
    SelectLanguage();
    engine::Log::Info("[InitScene] loading the catalogue");
    GameDataBase* asset = GameDataBase::LoadAsset();
    // Gives the frame back after the catalogue is loaded, before the tables are started.
    co_await engine::NextFrame{};

    auto& env = Korvane::Core::DataEnvironment::Get();
    Consts::tablesCount = static_cast<int>(asset->Tables().size());
    // Both pointers are set before the stages start, because the player data load and the cloud
    // stage are given them from here.
    env.GameData = asset->GameData();
    env.PlayerData = asset->PlayerData();

    engine::Log::Info("[InitScene] loading the game data");
    m_loaded = false;
    // RunStage writes this through a reference while StartUp is suspended; that holds because the
    // local lives in StartUp's own routine frame.
    bool inTime = false;
    {
        engine::Routine stage = RunStage(
            Korvane::Core::GameData::Load([this] { m_loaded = true; }), [this] { return m_loaded; },
            kTableLoadTimeoutSeconds, inTime);
        co_await stage;
        if (!inTime) engine::Log::Error("[InitScene] the game data did not load in time; going on with what is there");
    }

    engine::Log::Info("[InitScene] loading the player data");
    // The flag is shared with the load before. Left true, it would let this stage pass without its
    // own callback.
    m_loaded = false;
    {
        engine::Routine stage = RunStage(
            Korvane::Core::PlayerData::Load(env.PlayerData, env.GameData, [this] { m_loaded = true; }),
            [this] { return m_loaded; }, kTableLoadTimeoutSeconds, inTime);
        co_await stage;
        if (!inTime)
            engine::Log::Error("[InitScene] the player data did not load in time; going on with what is there");
    }

    engine::Log::Info("[InitScene] remote configuration");
    {
        engine::Routine cloud = cloudStage ? cloudStage(env.GameData) : InitCloud(env.GameData, nullptr);
        // There is no condition to meet here: the end of the routine itself counts as the answer.
        engine::Routine stage = RunStage(std::move(cloud), nullptr, kCloudTimeoutSeconds, inTime);
        co_await stage;
        if (!inTime)
            engine::Log::Warning(
                "[InitScene] the cloud service did not answer in time; going on with the stored tables");
    }

    engine::Log::Info("[InitScene] ads, catalogue, achievements and profile");
    AdsManager::SetupIronSource();
    // Set before InitAchievements, which makes a counter for each single-player card, and before
    // InitTutorial, which takes its card from it.
    Consts::gameDB = GameDataBase::LoadDataBase();
    InitAchievements();
    Profile& profile = Profile::instance();
    profile.Init();
    // A fresh profile is written at once, so the key and the record match from the first run on.
    if (!engine::PreferenceStore::Current().HasKey(Pocketry::Old::ProfileData::PREF_KEY)) profile.SaveData();
    Consts::gameDB->Init();
    // Step 0 leads to the tutorial, step 1 or higher to the menu. The value is kept, so
    // tutorialStarted() still tells how the boot began after the step moves on.
    m_tutorialStarted = profile.tutorialStep() > 0;
    Korvane::Mobile::Notification::MobileNotification::ShowDueNotices();
    co_await engine::EndOfFrame{};

    m_finished = true;
    if (m_tutorialStarted) {
        engine::Log::Info("[InitScene] going to the menu");
        // Cleared so that GoToMenuRoutine shows no failed-match message on an ordinary start.
        ActiveMatchFailCode = ActiveJoinFailType::None;
        GoToMenu();
        // GoToMenu has stopped every routine of this component, this one included, so nothing from
        // here on may wait: a co_await would not be resumed.
        Korvane::Mobile::Notification::MobileNotification::DeleteNotifications();
        if (!DateTimeServerU::synced() && !DateTimeServerU::syncing() && InternetChecker::IsInternetAvailable(true))
            DateTimeServerU::SyncTime({});
        co_return;
    }
    engine::Log::Info("[InitScene] starting the tutorial");
    InitTutorial();
}

engine::Routine InitScene::RunStage(engine::Routine stage, std::function<bool()> done, double seconds, bool& inTime) {
    // The stage runs as a routine of its own, so it can be stopped on time-out while the caller
    // carries on.
    engine::RoutineHandle running = StartRoutine(std::move(stage));
    // Both parts have to hold. A load that ends without calling back is still waited for until the
    // limit, 30 seconds for the tables.
    auto ended = Until([running, done] { return !running.IsRunning() && (!done || done()); }, seconds);
    co_await engine::WaitUntil{ended};
    // Worked out again because the wait also ends on the deadline; a stage that finishes just as
    // time runs out still counts as in time.
    inTime = !running.IsRunning() && (!done || done());
    if (running.IsRunning()) StopRoutine(running);
}

void InitScene::GoToMenu() {
    engine::PreferenceStore::Current().DeleteKey(PrefKeys::ACTIVE_MATCH);
    // Stopping comes first, or it would end the routine started below. It also means a second call
    // replaces a pending trip to the menu instead of running beside it.
    StopAllRoutines();
    StartRoutine(GoToMenuRoutine());
}

engine::Routine InitScene::GoToMenuRoutine() {
    co_await engine::EndOfFrame{};
    // The disconnect has a frame end on either side, so it falls neither in the caller's frame nor
    // in the one that starts the load.
    MasterServerGUI::Disconnect();
    co_await engine::EndOfFrame{};
    auto& texts = engine::ui::Localization::Current();
    if (ActiveMatchFailCode != ActiveJoinFailType::None) {
        // The message is a notice of its own; the menu loads beneath it.
        const bool gone = ActiveMatchFailCode == ActiveJoinFailType::DontExist;
        // Any failure other than DontExist, which here means FullServer, gets the second text.
        ServiceHooks::ShowMessage("", texts.Get(gone ? "POP_MPRECONNECTFAIL01" : "POP_MPRECONNECTFAIL02"),
                                  texts.Get("GENERIC_OKAY"));
    }
    // A loader still busy with another change takes the menu once it is free.
    bool taken = false;
    // Each poll asks the loader again until it accepts. Once taken is true the call is skipped, so
    // the menu is not requested twice. The flag is captured by reference and read after the wait
    // to tell success from time-out.
    auto tried = Until([&taken] { return taken = taken || LoadMenuScene(); }, kTableLoadTimeoutSeconds);
    co_await engine::WaitUntil{tried};
    if (!taken) engine::Log::Error("[InitScene] the scene loader did not take the menu; the game stays here");
}

void InitScene::OnMatchRejoinTimeOut() {
    // A rejoin that timed out is reported to the player in the same words as a match that is gone.
    // The code is set before GoToMenu because the routine reads it a frame later.
    ActiveMatchFailCode = ActiveJoinFailType::DontExist;
    GoToMenu();
}

void InitScene::OnGameDontExist() {
    ActiveMatchFailCode = ActiveJoinFailType::DontExist;
    GoToMenu();
}

void InitScene::OnServerFullFail() {
    ActiveMatchFailCode = ActiveJoinFailType::FullServer;
    GoToMenu();
}

void InitScene::PlayOffline() {
    // Wipes a failure left by an earlier attempt, so the menu opens without its message.
    ActiveMatchFailCode = ActiveJoinFailType::None;
    GoToMenu();
}

void InitScene::SelectLanguage() {
    auto& texts = engine::ui::Localization::Current();
    texts.SetLanguage(engine::ui::Localization::PickLanguage(engine::ApplicationInfo::Get().systemLanguage));
}

void InitScene::InitGameServices() {
    // Neither platform's game services are on in this build.
    if constexpr (Consts::useGPGS || Consts::useGameCenter) engine::Log::Info("[InitScene] game services");
}

engine::Routine InitScene::InitCloud(engine::DataTableStore* gamedata, std::function<void()> callback) {
    return Korvane::Cloud::InitCloudStage::InitCloud(gamedata, std::move(callback));
}

int InitScene::UpdateFromRemoteConfig(engine::DataTableStore* gameData) {
    return Korvane::Cloud::InitCloudStage::UpdateFromRemoteConfig(gameData);
}

void InitScene::InitTutorial() {
    auto* controller = MenuControllerGenerator::controller();
    ServerController* holder = ServerController::instance();
    const std::shared_ptr<MatchCardData> card = Consts::gameDB ? Consts::gameDB->TutorialLevel() : nullptr;
    // All three are needed to set up the match. The check comes before anything is written, so a
    // failed start leaves the holder and controller untouched.
    if (!controller || !holder || !card) {
        engine::Log::Error("[InitScene] no controller, match holder or tutorial card; going to the menu");
        GoToMenu();
        return;
    }
    const Profile& profile = Profile::instance();
    holder->IsMyQueue = true;
    holder->myName = profile.name();
    holder->myLevel = profile.level();
    holder->otherName = "Tutorial";
    holder->otherLevel = 1;
    holder->careerLevel = 0;
    // The prize shown is the card's own gold reward, the same rewards handed to SetMatch below.
    holder->prize = card->rewards().GoldReward();
    controller->playWithAI = true;
    controller->AISkill = 1;
    controller->aiAvatar = card->IngameIcon();
    holder->SetMatch(card->details(), card->rewards());
    // The match scene builds the tutorial's steps when the controller says this is the tutorial.
    controller->tutorial = true;
    // Comes last, so that the players, the prize, the AI settings and the tutorial flag are in
    // place before the match scene loads.
    controller->LoadLevel(Consts::inGameSceneName);
}

// Builds three layers, each naming the one before: counters hold numbers, properties compare a
// counter with a target, and achievements hang on a property. A new achievement needs an entry in
// both tables below.
void InitScene::InitAchievements() {
    for (const char* id : {PrefKeys::c_totalWinnings, PrefKeys::c_winStreak, PrefKeys::c_matchesPlayed,
                           PrefKeys::c_onlineMatchsPlayed, PrefKeys::c_onlineMatchsVictory})
        GameValues::DefineCounter(id, 0, 0);
    // The counter's name is the prefix followed by the card's id, so a card with id 7 gets a name
    // ending in 7. Empty cards are skipped, and without a catalogue no such counters are made.
    if (Consts::gameDB)
        for (const auto& card : Consts::gameDB->SinglePlayerMatchData())
            if (card) GameValues::DefineCounter(PrefKeys::c_romVictory + std::to_string(card->details().id()), 0, 0);

    struct PropertyDef {
        const char* property;
        const char* counter;
        int32_t target;
    };
    // Several properties may watch one counter: at 6 victories the targets 1 and 5 are met, while
    // 10 and above are not.
    static constexpr PropertyDef kProperties[] = {
        {PrefKeys::p_pot100, PrefKeys::c_pottedBalls, 100},
        {PrefKeys::p_pot500, PrefKeys::c_pottedBalls, 500},
        {PrefKeys::p_1victory, PrefKeys::c_matchesVictory, 1},
        {PrefKeys::p_5victory, PrefKeys::c_matchesVictory, 5},
        {PrefKeys::p_10victory, PrefKeys::c_matchesVictory, 10},
        {PrefKeys::p_50victory, PrefKeys::c_matchesVictory, 50},
        {PrefKeys::p_100victory, PrefKeys::c_matchesVictory, 100},
        {PrefKeys::p_1000victory, PrefKeys::c_matchesVictory, 1000},
        {PrefKeys::p_1cuePurchased, PrefKeys::c_cuesPurchased, 1},
        {PrefKeys::p_tutorialComplete, PrefKeys::c_tutorialComplete, 1},
    };
    // The comparison includes the target itself, so the 100th potted ball is enough for the first
    // property.
    for (const PropertyDef& p : kProperties)
        GameValues::DefineProperty(p.property, p.counter, 0, GVOperationType::GreaterOrEqual, p.target, 0);

    static constexpr std::pair<const char*, const char*> kAchievements[] = {
        {PrefKeys::a_pot100, PrefKeys::p_pot100},
        {PrefKeys::a_pot500, PrefKeys::p_pot500},
        {PrefKeys::a_1victory, PrefKeys::p_1victory},
        {PrefKeys::a_5victory, PrefKeys::p_5victory},
        {PrefKeys::a_10victory, PrefKeys::p_10victory},
        {PrefKeys::a_50victory, PrefKeys::p_50victory},
        {PrefKeys::a_100victory, PrefKeys::p_100victory},
        {PrefKeys::a_1000victory, PrefKeys::p_1000victory},
        {PrefKeys::a_1cuePurchased, PrefKeys::p_1cuePurchased},
        {PrefKeys::a_tutorialComplete, PrefKeys::p_tutorialComplete},
    };
    for (const auto& [achievement, property] : kAchievements) {
        // This compares pointers, not text. It works because the table and the test use the same
        // PrefKeys constant; an id written out as its own literal might not match and would land
        // in the post-match group.
        const int16_t group = achievement == PrefKeys::a_1cuePurchased ? PrefKeys::agt_inShop : PrefKeys::agt_postMatch;
        GameAchievements::DefineAchievement(achievement, "", "", "", static_cast<uint16_t>(group), {property});
    }
}
