#include "match/SearchPlayer.h"
#include "menus/CueFixture.h"
#include "menus/CueUI.h"
#include "menus/CueUIController.h"
#include "data/CueData.h"
#include "engine/ui/Toggle.h"

#include "boot/MenuControllerGenerator.h"
#include "data/Currency.h"
#include "data/Profile.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/CurrencyGUI.h"
#include "menus/IAPCard.h"
#include "menus/SettingsUI.h"
#include "menus/CoinsShopController.h"
#include "menus/ShopController.h"
#include "data/PlayerData.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "support/ScreenPixels.h"
#include "table/CueController.h"

#include <memory>
#include <string>

namespace {

using Korvane::UI::Popup::PopupSystem;

// A player's whole road from a fresh data folder, through the real pointer path on the window of
// the offscreen driver, on the harness's manual clock and a seeded shared source.
class CareerEndToEnd : public menustest::CueFlow {
protected:
protected:
    void SetUp() override {
        CueFlow::SetUp();
        engine::Random::Shared().InitState(20261227);
        auto& render = h.engine().Service<engine::RenderSystem>();
        m_window = render.OpenWindow("e2e", 1280, 720, false);
        if (!m_window) return;
        render.presentFrames = false;
        render.drawFrames = false;
    }

    // What the window shows now, kept under the build's artifacts for a look.
    void Snap(const std::string& name) {
        if (!m_window) return;
        auto& render = h.engine().Service<engine::RenderSystem>();
        render.drawFrames = true;
        h.StepFrames(1);
        render.drawFrames = false;
        testsupport::ScreenPixels px;
        if (!render.ReadPixels(px.rgba)) return;
        engine::ScreenCapture::SavePng(testsupport::ArtifactsDir() + "/e2e_" + std::to_string(++m_snaps) + "_" + name +
                                           ".png",
                                       1280, 720, px.rgba);
    }

    // Plays the match on the table to its end: the computer's search plays the player's side, and
    // an offer to take a foul back is taken when it is free.
    bool PlayToTheEnd(int seed, double maxSeconds = 1500.0) {
        auto* referee = h.engine().FindObjectOfType<GameManager>();
        auto* cue = h.engine().FindObjectOfType<CueController>();
        ServerController* holder = ServerController::instance();
        if (!referee || !cue || !holder) return false;
        matchtest::SearchPlayer player(h.engine(), *cue, *referee, seed);
        const double until = engine::Time::Get().time + maxSeconds;
        while (engine::Time::Get().time < until) {
            bool offer = false;
            const bool stopped = h.RunUntil(
                [&] {
                    if (referee->IsGameFinished || holder->menuButtonsIsActive) return true;
                    if (PopupSystem::IsVisible()) return offer = true;
                    auto* controller = MenuControllerGenerator::controller();
                    if (!holder->IsMyQueue || !cue->enabled() || !cue->allIsSleeping || cue->EndOfShotRunning() ||
                        referee->GamePaused || !controller || !controller->canControlCue())
                        return false;
                    if (player.Step()) ++m_strokes;
                    return false;
                },
                until - engine::Time::Get().time, 0.02);
            if (!stopped) return false;
            if (!offer) return true;
            h.StepFrames(30);
            Snap("offer");
            auto* popup = PopupSystem::Instance();
            if (!popup || !popup->betButton || !popup->betButton->gameObject().activeInHierarchy()) return false;
            Tap(&popup->betButton->gameObject());
            if (!RunUntil([] { return !PopupSystem::IsVisible(); }, 10.0)) return false;
        }
        return false;
    }

    static bool MenuReady() {
        return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
               MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
    }
    std::string GoldShown() {
        auto* bar = h.engine().FindObjectOfType<CurrencyGUI>();
        return bar && !bar->m_currencyLabels.empty() ? bar->m_currencyLabels[0]->text : std::string("no counter");
    }
    // A tap at a share of a widget's width, on its middle line.
    void TapAt(engine::GameObject& widget, float share) {
        auto& rt = engine::ui::RectTransform::Of(widget);
        const engine::Vec2 size = rt.rect().size();
        const engine::Vec2 at =
            (rt.CanvasCenter() + engine::Vec2((share - 0.5f) * size.x, 0.0f)) * rt.canvas()->scaleFactor();
        script().Press(at).NextFrame().Release().NextFrame();
        while (!script().empty())
            h.StepFrames(1);
        h.StepFrames(1);
    }

    // Until the store's fades and the counters' count-ups are over.
    void SettleStore() {
        auto* shop = h.engine().FindObjectOfType<ShopController>(true);
        ASSERT_TRUE(RunUntil(
            [shop] {
                auto* bar = MainMenuGUI2::instance()->currencyGUI();
                return !(shop && shop->inTween()) && !(bar && bar->inAnimamtion());
            },
            5.0));
        h.StepFrames(2);
    }

    // A popup's button, tapped when it is on screen.
    bool TapShown(engine::GameObject* button) {
        if (!button || !button->activeInHierarchy() || !engine::ui::RectTransform::Of(*button).canvas()) return false;
        Tap(button);
        return true;
    }

    int m_strokes = 0;
    bool m_window = false;
    int m_snaps = 0;
};

TEST_F(CareerEndToEnd, AFreshPlayerFromTheTutorialThroughTheCareerToARestartKeepsEverything) {
    // First start: the tutorial match, won.
    ASSERT_TRUE(BootToFirstScene());
    ASSERT_TRUE(InTheTutorial());
    Profile& profile = Profile::instance();
    const int startGold = profile.GetCurrency(Currency::Gold);
    h.StepFrames(30);
    Snap("tutorial");
    ASSERT_TRUE(PlayToTheEnd(1)) << m_strokes << " strokes";
    auto* referee = h.engine().FindObjectOfType<GameManager>();
    ASSERT_NE(referee, nullptr);
    EXPECT_TRUE(referee->IsWinner);
    const int tutorialReward = ServerController::instance()->goldReward;
    EXPECT_GT(tutorialReward, 0);
    EXPECT_EQ(profile.GetCurrency(Currency::Gold), startGold + tutorialReward);

    // Its result: Menu goes to the menu, where the counter shows the reward.
    h.StepFrames(60);
    Snap("tutorial_end");
    auto* popup = PopupSystem::Instance();
    ASSERT_TRUE(popup && popup->closeButton && popup->closeButton->gameObject().activeInHierarchy());
    Tap(&popup->closeButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return AtRestInTheMenu() && MenuReady(); }, 30.0));
    h.StepFrames(90);
    Snap("menu");
    EXPECT_EQ(GoldShown(), std::to_string(profile.GetCurrency(Currency::Gold)));

    // The career: the first casino's path, its first level in focus, confirmed and played.
    const int beforeCareer = profile.GetCurrency(Currency::Gold);
    OpenCareer();
    Snap("casinos");
    OpenCasino(0);
    Snap("path");
    ASSERT_EQ(Focused(), Node(0));
    Tap(Widget("Disc", &Node(0)->gameObject()));
    ASSERT_EQ(Shown()->name(), "ConfirmLevel");
    Snap("level_confirm");
    Tap(Widget("Play", Shown()));
    h.StepFrames(60);
    Snap("versus");
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    ServerController* holder = ServerController::instance();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->careerLevel, 1);
    const int stake = beforeCareer - profile.GetCurrency(Currency::Gold);
    EXPECT_GT(stake, 0) << "the level's stake was charged";
    h.StepFrames(30);
    Snap("career_match");
    ASSERT_TRUE(PlayToTheEnd(7)) << m_strokes << " strokes";
    referee = h.engine().FindObjectOfType<GameManager>();
    ASSERT_TRUE(referee && referee->IsWinner) << "the scripted player lost level 1 (" << m_strokes << " strokes)";
    const int reward = holder->goldReward;
    EXPECT_GT(reward, 0);
    h.StepFrames(60);
    Snap("level_complete");
    EXPECT_EQ(profile.careerLevelsComplete(), 1);
    const int stars = profile.GetLevelStars(1);
    EXPECT_GT(stars, 0);

    // Menu: back on the path with level 1 done with its stars and level 2 open and in focus; the
    // counter shows the reward. Popups on the way (a cue unlocked) are closed.
    popup = PopupSystem::Instance();
    ASSERT_TRUE(popup && popup->closeButton);
    ASSERT_TRUE(popup && TapShown(popup->closeButton ? &popup->closeButton->gameObject() : nullptr));
    const auto onThePath = [&] {
        return AtRestInTheMenu() && Levels() && Levels()->EndInitPhase && Shown() &&
               (Shown()->name() == "CasinosLevels" || Shown()->name() == "ConfirmLevel");
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            if (onThePath()) return true;
            auto* p = PopupSystem::Instance();
            if (p && PopupSystem::IsVisible() && ActiveScene() == Consts::inGameSceneName)
                if (TapShown(p->closeButton ? &p->closeButton->gameObject() : nullptr)) h.StepFrames(5);
            return false;
        },
        60.0))
        << "scene " << ActiveScene() << ", panel " << (Shown() ? Shown()->name() : "none");
    EXPECT_EQ(Levels()->Casino, Consts::gameDB->Casinos()[0]);
    // The next level's confirm opens over the path on its own: back to the path.
    h.StepFrames(30);
    if (Shown()->name() == "ConfirmLevel") {
        EXPECT_EQ(Confirm()->LevelNumber, 2);
        Snap("next_level_confirm");
        Tap(Widget("Back", Shown()));
    }
    ASSERT_EQ(Shown()->name(), "CasinosLevels");
    h.StepFrames(60);
    Snap("path_after_win");
    LevelEntry* done = Node(0);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(done->completeDetail->activeSelf() || done->acedDetail->activeSelf());
    if (!profile.GetLevelPrecision(1)) {
        int lit = 0;
        for (auto& star : done->stars)
            lit += star->isOn() ? 1 : 0;
        EXPECT_EQ(lit, stars);
    }
    EXPECT_TRUE(Node(1)->button->interactable);
    EXPECT_EQ(Focused(), Node(1));
    EXPECT_EQ(profile.GetCurrency(Currency::Gold), beforeCareer - stake + reward);
    EXPECT_EQ(GoldShown(), std::to_string(profile.GetCurrency(Currency::Gold)));
    // Back to the main page (the next level's confirm may have opened on its own).
    while (Shown() && Shown()->name() != "Main") {
        Menu()->Back();
        h.StepFrames(10);
    }

    // The store: the first gold pack of its coins tab taken, shown on the counter.
    const int beforeStore = profile.GetCurrency(Currency::Gold);
    Tap(Widget("Store"));
    ASSERT_EQ(Shown()->name(), "Shop");
    Tap(Widget("TabCoins", Shown()));
    SettleStore();
    Snap("store_coins");
    auto* shop = h.engine().FindObjectOfType<ShopController>(true);
    ASSERT_TRUE(shop && shop->m_currencyShop);
    IAPCard* pack = nullptr;
    for (auto& card : shop->m_currencyShop->m_cards)
        if (card && card->gameObject().activeInHierarchy()) {
            pack = card.Get();
            break;
        }
    ASSERT_NE(pack, nullptr);
    Tap(Widget("Take", &pack->gameObject()));
    SettleStore();
    const int packGold = profile.GetCurrency(Currency::Gold) - beforeStore;
    EXPECT_GT(packGold, 0);
    EXPECT_EQ(GoldShown(), std::to_string(profile.GetCurrency(Currency::Gold)));
    Tap(Widget("Back", Shown()));
    SettleStore();
    Tap(Widget("Back", Shown()));
    ASSERT_EQ(Shown()->name(), "Main");

    // The collection: a cue bought on its card with that gold, equipped at once, its stats shown.
    CueUIController* grid = OpenCues();
    ASSERT_NE(grid, nullptr);
    CueUI* bought = CardOf(*grid, "cue_maple");
    ASSERT_NE(bought, nullptr);
    const int goldBeforeCue = profile.GetCurrency(Currency::Gold);
    ASSERT_TRUE(bought->betLockButton && bought->betLockButton->gameObject().activeInHierarchy());
    Tap(&bought->betLockButton->gameObject());
    EXPECT_LT(profile.GetCurrency(Currency::Gold), goldBeforeCue) << "the cue was charged";
    EXPECT_TRUE(bought->Data()->IsEquiped());
    EXPECT_GT(bought->forceBar->value(), 0.0f);
    EXPECT_GT(bought->aimBar->value(), 0.0f);
    h.StepFrames(30);
    Snap("collection");
    Tap(Widget("Back", Shown()));
    ASSERT_EQ(Shown()->name(), "Main");

    // Settings: the effects volume set by a tap on its slider's first quarter.
    Tap(Widget("SettingsButton"));
    auto* settings = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
    ASSERT_NE(settings, nullptr);
    TapAt(settings->effectVolume->gameObject(), 0.25f);
    const float effects = settings->effectVolume->value();
    EXPECT_NEAR(effects, 0.25f, 0.06f);
    Snap("settings");
    Tap(Widget("Close", Shown()));
    const int gold = profile.GetCurrency(Currency::Gold);

    // Quit, and start again on the same data folder: the menu at once, everything as it was.
    Shutdown();
    // A new process: nothing handed over between the menus, the volumes not yet read.
    Korvane::UI::MainMenu::ForgetForTests();
    MainMenuGUI2::ForgetForTests();
    Consts::EffectVolume = 1.0f;
    ASSERT_TRUE(BootToFirstScene());
    EXPECT_FALSE(InTheTutorial()) << "the tutorial plays once";
    ASSERT_TRUE(RunUntil([&] { return AtRestInTheMenu() && MenuReady(); }, 30.0));
    h.StepFrames(90);
    Snap("menu_after_restart");
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->name(), "Main");
    Profile& again = Profile::instance();
    EXPECT_EQ(again.GetCurrency(Currency::Gold), gold);
    EXPECT_EQ(GoldShown(), std::to_string(gold));
    EXPECT_NEAR(Consts::EffectVolume, effects, 1e-4f);
    EXPECT_EQ(Korvane::Core::PlayerData::Instance().EquippedCue, "cue_maple");
    EXPECT_EQ(again.careerLevelsComplete(), 1);
    EXPECT_EQ(again.GetLevelStars(1), stars);
}

} // namespace
