// Every screen and popup of the game in one run, in a fixed state, each picture kept under the
// build's artifacts as gallery_NN_<screen>.png with a contact sheet of them all, and each checked
// by regions where a player looks.
#include "menus/CareerFlowFixture.h"
#include "menus/MenuPictures.h"

#include "boot/MenuControllerGenerator.h"
#include "boot/PrefKeys.h"
#include "data/Currency.h"
#include "data/GameDataBase.h"
#include "data/PlayerData.h"
#include "data/Profile.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/SceneLoader.h"
#include "foundation/framework/SceneLoaderTransitionFade.h"
#include "ingame_ui/ChalkPickerView.h"
#include "ingame_ui/FeedbackPopup.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupMan.h"
#include "ingame_ui/PopupOffer.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/PostMatchFlow.h"
#include "ingame_ui/PostMatchGUI.h"
#include "ingame_ui/ProfileUI.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "menus/ClubCard.h"
#include "menus/CoinsShopController.h"
#include "menus/CueInventoryCard.h"
#include "menus/CueShopController.h"
#include "menus/CueUIController.h"
#include "menus/IAPCard.h"
#include "menus/MenuPreMatchGUI.h"
#include "menus/SettingsUI.h"
#include "menus/ShopController.h"
#include "scenes/CuePanels.h"
#include "scenes/SceneLoaderScene.h"
#include "services/AdsManager.h"
#include "services/LocalAdNetwork.h"
#include "services/NoticeBanner.h"
#include "services/ServiceUi.h"
#include "support/ContactSheet.h"
#include "support/ScreenPixels.h"

#include <filesystem>
#include <set>
#include <string>
#include <utility>

namespace {

using engine::Color;
using engine::Vec2;
using Korvane::UI::Popup::PopupFrame;
using Korvane::UI::Popup::PopupSystem;

// Drawn text is compared with this under a tolerance, as blended glyph edges rarely match the
// exact value. Its blue channel, 0x4C / 255 or about 0.3, also keeps gold text from passing
// Bright.
constexpr Color GOLD_TEXT(0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f);
// The size of each picture. The pixel rectangles in the checks below are written for 1280 by 720
// with y growing upwards, so a strip from y 630 to 710 lies near the top; another size would need
// them all measured again.
constexpr int W = 1280, H = 720;

// Matches white and near-white text: each channel must pass 0.85, which for 8-bit colour means 217
// or more. One low channel is enough to fail.
bool Bright(const Color& p) {
    return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f;
}

// Holds what the pictures share: the running count that names the files, the contact sheet and the
// window flag. Drawing stays off between pictures, and only Shot turns it on, for a single frame.
class ScreenGallery : public menustest::MenuPictures<menustest::CareerFlow> {
protected:
    void SetUp() override {
        CareerFlow::SetUp();
        // A fixed seed makes whatever draws on the shared generator come out the same in each run,
        // so that the pictures can be compared. It comes after the base SetUp, so its sequence
        // starts from the finished fixture.
        engine::Random::Shared().InitState(20261227);
        // Pictures of an earlier run would read as this one's.
        std::error_code ec;
        // The prefix test also catches gallery_contact_sheet.png. The error code makes opening a
        // folder that does not exist give an empty range instead of an exception.
        for (const auto& f : std::filesystem::directory_iterator(testsupport::ArtifactsDir(), ec))
            if (f.path().filename().string().rfind("gallery_", 0) == 0) std::filesystem::remove(f.path(), ec);
        // Without a window the drawing switch is left alone and the test skips itself on m_window.
        m_window = OpenWindow("gallery");
        if (!m_window) return;
        // The run steps thousands of frames and keeps a few dozen, so the frames between pictures
        // are simulated without being drawn.
        h.engine().Service<engine::RenderSystem>().drawFrames = false;
    }
    void TearDown() override {
        // Both hooks are static and would outlive this test, so they are cleared before the base
        // class takes the game down. TearDown also runs when an ASSERT has cut the test short.
        PopupOffer::Online = nullptr;
        PostMatchFlow::Interstitial = nullptr;
        CareerFlow::TearDown();
    }

    // Draws one frame, keeps it as the next picture of the gallery and checks it is not blank.
    testsupport::ScreenPixels Shot(const std::string& name) {
        auto& render = h.engine().Service<engine::RenderSystem>();
        // Drawing is on for exactly one step, so a picture shows the state one frame after the
        // caller's last one. Callers must have let animations settle first.
        render.drawFrames = true;
        h.StepFrames(1);
        render.drawFrames = false;
        testsupport::ScreenPixels px;
        EXPECT_TRUE(render.ReadPixels(px.rgba)) << name;
        // A failed read may leave the buffer short. Filling it up with zeroes keeps the index
        // arithmetic in Colours within bounds, and a wholly empty read then counts as one colour
        // and fails as blank.
        px.rgba.resize(static_cast<size_t>(W) * H * 4);
        // Counted before the name is built, so the first picture is 01. Numbers below 10 get a
        // leading zero, 9 giving 09 and 10 staying 10, which keeps the files in order when sorted
        // by name.
        ++m_count;
        Keep(px, name, std::string("gallery_") + (m_count < 10 ? "0" : "") + std::to_string(m_count) + "_" + name);
        m_sheet.Add(px.rgba);
        EXPECT_GE(Colours(px), 4u) << name << ": a blank or flat picture";
        return px;
    }
    // Distinct colours on a coarse grid: a black or one-colour frame has one or two.
    static size_t Colours(const testsupport::ScreenPixels& px) {
        // Samples every 16th pixel from offset 4, which is 80 columns by 45 rows or 3600 pixels,
        // instead of all 921600.
        std::set<uint32_t> seen;
        for (int y = 4; y < H; y += 16)
            for (int x = 4; x < W; x += 16) {
                const size_t i = (static_cast<size_t>(y) * W + x) * 4;
                // Packs the top five bits of red, green and blue into a 15-bit key, so (255, 128,
                // 7) becomes 31, 16, 0 and the key 32256. Small shade differences mostly fall
                // together, and alpha is left out.
                seen.insert(uint32_t(px.rgba[i] >> 3) << 10 | uint32_t(px.rgba[i + 1] >> 3) << 5 | px.rgba[i + 2] >> 3);
            }
        return seen.size();
    }
    // Popups and labels are matched more loosely than the menu's flat panels.
    template <class Widget>
    static float ShareIn(const testsupport::ScreenPixels& px, const Widget* widget, Color want, float part = 0.6f,
                         float tolerance = 0.1f) {
        // The class name in front is needed: this template hides the base one, and an unqualified
        // call would find itself again and never end.
        return MenuPictures::ShareIn(px, widget, want, part, tolerance);
    }

    // The menu scene again, through the loader; the loader's cover is pictured once, mid-load.
    void ReopenThroughTheLoader(bool pictureTheLoader) {
        // The load runs over the coming frames, so everything after this call waits on conditions
        // instead of reading the scene straight away.
        MenuControllerGenerator::controller()->LoadLevel(std::string(Consts::menuSceneName));
        if (pictureTheLoader) {
            // True only while the cover is fully opaque and at least half the load is done. The
            // instance and transition checks come first because the later lines use what they
            // vouch for.
            const auto midLoad = [] {
                if (!SceneLoader::hasInstance() || !SceneLoader::loading()) return false;
                if (!SceneLoader::instance()->hasTransition()) return false;
                auto* group =
                    SceneLoader::instance()->transition()->gameObject().GetComponent<engine::ui::CanvasGroup>();
                return SceneLoader::instance()->progress() >= 0.5f && group && group->alpha >= 1.0f && LoaderShown();
            };
            // The wait is limited to ten seconds, and a loader that is never caught in this state
            // is recorded as a failure instead of passing with a picture fewer.
            if (h.RunUntil(midLoad, 10.0)) {
                auto px = Shot("loader");
                EXPECT_GT(px.Share(0, 300, W, H, testsupport::NearColor(ServiceUi::BACKGROUND)), 0.95f)
                    << "the cover hides the old scene";
                // The region ends at x 600, short of the screen's middle at 640, since the loader
                // is caught with its progress at a half or a little more.
                EXPECT_GT(px.Share(330, 108, 600, 120, testsupport::NearColor(ServiceUi::PRIMARY)), 0.9f)
                    << "the bar's filled half is gold";
                EXPECT_GT(px.Share(570, 158, 710, 190, Bright), 0.04f) << "the loading label";
            } else {
                ADD_FAILURE() << "the loader never showed its cover half way";
            }
        }
        h.StepFrames(2);
        // A failed ASSERT here leaves this helper only. The test is marked as failed, but the
        // caller carries on with its next line.
        ASSERT_TRUE(RunUntil([this] { return AtRestInTheMenu(); }, 30.0));
        ASSERT_TRUE(RunUntil(
            [] {
                // Being at rest is not enough for the taps that follow: the menu must also accept
                // actions and stand on its main panel. hasInstance is asked first, as the other
                // two go through the instance.
                return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->canPerformUIAction() &&
                       MainMenuGUI2::instance()->state() == MenuStates::MainMenu;
            },
            10.0));
    }
    static bool LoaderShown() { return engine::Engine::Current().FindObjectOfType<SceneLoaderScene>() != nullptr; }

    // The fixed player: past the first casino with stars on its path, gold, gems and a second cue.
    static void SetThePlayer() {
        Profile& profile = Profile::instance();
        // Levels 1 to 14 are done, which makes 15 the next one to play. The level confirm and the
        // popups after a match use that number.
        SetProgress(14);
        // Gives each done level one to three stars in turn: level 1 gets 2, level 2 gets 3, level
        // 3 gets 1, and level 14 ends on 3.
        for (int level = 1; level <= 14; ++level)
            profile.SetLevelStars(level, 1 + level % 3);
        profile.SetCurrency(Currency::Gold, 12500);
        profile.SetCurrency(Currency::Gem, 35);
        // The cue shop picture depends on this purchase, as it checks that cue_oak is owned.
        Korvane::Core::PlayerData::Instance().PurchaseCue("cue_oak", 0, Currency::Gold, 1, false);
    }

    // Closes both kinds of popup, those of PopupSystem and those of PopupMan, and gives them 20
    // frames to go. Each is looked up anew and may be absent, so this can be called in either
    // scene and with nothing open.
    void HidePopups() {
        if (PopupSystem* view = PopupSystem::Instance()) view->ChangeScreen(false, true, false);
        if (auto* man = h.engine().FindObjectOfType<PopupMan>()) man->Hide();
        h.StepFrames(20);
    }

    // Stays false when no offscreen window could be opened, and the test then skips.
    bool m_window = false;
    // Numbers the files and is compared at the end with the contact sheet's own count.
    int m_count = 0;
    testsupport::ContactSheet m_sheet{W, H, 4, 5, 8};
};

// One long walk in which each step starts from the panel or scene the step before left open, so
// steps can't be reordered or dropped freely. An EXPECT lets the walk go on after a wrong picture,
// while an ASSERT in this body ends it, and the contact sheet is then not written.
TEST_F(ScreenGallery, EveryScreenAndPopupInAFixedState) {
    if (!m_window) GTEST_SKIP() << "no offscreen OpenGL here";
    using Panel = Korvane::UI::MainMenu::Panel;

    // A first start: the tutorial match with its prompt.
    ASSERT_TRUE(BootToFirstScene());
    ASSERT_TRUE(InTheTutorial());
    h.StepFrames(30);
    {
        auto px = Shot("tutorial");
        EXPECT_GT(px.Share(330, 630, 950, 710, testsupport::NearColor(ServiceUi::PANEL, 0.06f)), 0.5f)
            << "the prompt's panel along the top";
        EXPECT_GT(px.Share(330, 630, 950, 710, Bright), 0.03f) << "its words";
    }

    // Left for the menu, the fixed player set, the menu opened again through the loader.
    MenuControllerGenerator::controller()->tutorial = false;
    // The first pass only leaves the tutorial. The menu is loaded a second time after
    // SetThePlayer, so that it is built from the changed profile, and that pass pictures the
    // loader.
    ReopenThroughTheLoader(false);
    SetThePlayer();
    ReopenThroughTheLoader(true);
    h.StepFrames(400); // the menu's opening fade
    {
        auto px = Shot("main_menu");
        EXPECT_GT(ShareIn(px, Widget("Career"), ServiceUi::PRIMARY), 0.5f) << "the career button is gold";
        EXPECT_GT(ShareIn(px, Widget("Clubs"), ServiceUi::PRIMARY), 0.5f) << "the club tables button is gold";
        EXPECT_GT(ShareIn(px, Widget("Practice"), ServiceUi::SECONDARY), 0.5f);
        // Any matching pixel is enough, because the digits cover very little of this wide strip.
        EXPECT_GT(px.Share(Vec2(830, 650), Vec2(1250, 690), testsupport::NearColor(GOLD_TEXT, 0.12f)), 0.0f)
            << "the gold counter";
    }

    Tap(Widget("Clubs"));
    h.StepFrames(60);
    {
        auto px = Shot("club_cards");
        // Shown() limits the search to the open panel, which matters for a name like Play that the
        // practice and confirm panels use too.
        EXPECT_GT(ShareIn(px, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f) << "the centred card's Play";
        EXPECT_GT(px.Share(Vec2(500, 420), Vec2(780, 440), testsupport::NearColor(ServiceUi::PANEL, 0.08f)), 0.3f)
            << "the card's panel";
    }
    Menu()->ShowPanel(Panel::Main);
    h.StepFrames(10);

    Tap(Widget("Practice"));
    h.StepFrames(10);
    {
        auto px = Shot("practice");
        EXPECT_GT(ShareIn(px, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f);
        EXPECT_GT(ShareIn(px, Widget("Back", Shown()), ServiceUi::SECONDARY), 0.5f);
    }
    Tap(Widget("Back", Shown()));

    Tap(Widget("SettingsButton"));
    h.StepFrames(10);
    {
        auto px = Shot("settings");
        auto* ui = h.engine().FindObjectOfType<Korvane::UI::SettingsUI>();
        ASSERT_NE(ui, nullptr);
        EXPECT_GT(Ink(px, ui->languageLabel.Get(), ServiceUi::BODY_TEXT), 0.01f);
    }
    Tap(Widget("About"));
    h.StepFrames(40);
    {
        auto px = Shot("settings_about");
        ASSERT_TRUE(PopupSystem::IsVisible());
        EXPECT_GT(Ink(px, PopupSystem::Instance()->title.Get(), Bright), 0.02f) << "the About title";
    }
    HidePopups();
    // The close button may be missing, so it is tapped only when found. ShowPanel then brings back
    // the main panel in either case.
    if (engine::GameObject* close = Widget("Close", Shown())) Tap(close);
    Menu()->ShowPanel(Panel::Main);
    h.StepFrames(10);

    // The career: the casino list, the second casino's path, a level's confirm.
    OpenCareer();
    h.StepFrames(10);
    {
        auto px = Shot("casinos");
        for (auto& card : Casinos()->Entries)
            EXPECT_GT(Ink(px, card->prizeText.Get(), GOLD_TEXT), 0.01f) << card->prizeText->text;
    }
    OpenCasino(1);
    h.StepFrames(30);
    // A first visit to the career's path offers the welcome bundle over it.
    if (PopupSystem::IsVisible()) {
        auto px = Shot("welcome_offer");
        PopupOffer* offer = PopupOffer::Current();
        ASSERT_TRUE(offer && offer->chipsValue);
        EXPECT_GT(Ink(px, offer->chipsValue, PopupFrame::GOLD), 0.03f) << "the gold";
        EXPECT_GT(Ink(px, PopupSystem::Instance()->title.Get(), Bright), 0.02f) << "the title";
        HidePopups();
    }
    {
        auto px = Shot("level_path");
        ASSERT_NE(Node(1), nullptr);
        EXPECT_GT(ShareIn(px, Widget("Stars", &Node(1)->gameObject()), GOLD_TEXT, 0.9f, 0.15f), 0.05f)
            << "a done level's stars";
    }
    {
        const auto& career = Consts::gameDB->CarreerMatchData();
        // Guards the index 14 used next. The list counts from zero, so career[14] is level 15, the
        // first one the fixed player has not done.
        ASSERT_GT(career.size(), 14u);
        Confirm()->Setup(Consts::gameDB->Casinos()[1], career[14], 15);
        // Opens the panel only when the confirm is not already showing.
        if (Shown()->name() != "ConfirmLevel") Menu()->ShowPanel(Panel::ConfirmLevel);
        h.StepFrames(10);
        auto px = Shot("level_confirm");
        EXPECT_GT(ShareIn(px, Widget("Play", Shown()), ServiceUi::PRIMARY), 0.5f);
        EXPECT_GT(Ink(px, Confirm()->betCost.Get(), GOLD_TEXT), 0.01f) << Confirm()->betCost->text;
    }
    Menu()->ShowPanel(Panel::Main);
    h.StepFrames(10);

    // The store's overview and its gold list.
    Tap(Widget("Store"));
    h.StepFrames(10);
    auto* shop = h.engine().FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    {
        auto px = Shot("store");
        EXPECT_GT(Ink(px, shop->m_headerLabel.Get(), ServiceUi::BODY_TEXT), 0.01f);
        EXPECT_GT(ShareIn(px, Widget("PackBuy", Shown()), ServiceUi::PRIMARY), 0.5f) << "an item pack's buy button";
    }
    Tap(Widget("TabCoins", Shown()));
    h.StepFrames(30);
    {
        auto px = Shot("store_coins");
        int cards = 0;
        for (auto& c : shop->m_currencyShop->m_cards)
            if (c && c->gameObject().activeInHierarchy()) {
                ++cards;
                EXPECT_GT(ShareIn(px, c->m_coins.Get(), GOLD_TEXT), 0.3f) << c->key();
            }
        // Null and inactive cards are passed over in the loop, so without this count a list with
        // no cards at all would pass unchecked.
        EXPECT_GT(cards, 0);
    }
    Menu()->ShowPanel(Panel::Main);
    h.StepFrames(10);

    // The cue collection, then the match's older cue shop over the menu.
    Tap(Widget("Cues"));
    auto* grid = h.engine().FindObjectOfType<Korvane::UI::Inventory::CueUIController>();
    ASSERT_NE(grid, nullptr);
    // The grid shows a loading state first. The picture waits until the cues are up and the
    // loading part is gone, or it could show the wrong one of the two.
    ASSERT_TRUE(RunUntil([grid] { return grid->cueWarper->activeSelf() && !grid->loadingWarper->activeSelf(); }, 5.0));
    h.StepFrames(10);
    {
        auto px = Shot("cue_collection");
        EXPECT_GT(px.Share(0, 0, W, H, testsupport::NearColor(ServiceUi::PANEL, 0.06f)), 0.05f) << "the cards";
    }
    Tap(Widget("Back", Shown()));
    {
        auto* canvas = ServiceUi::MakeCanvas("ShopCanvas", 30);
        auto* older = scenes::CuePanels::BuildOlderCueShop(*canvas);
        older->gameObject().SetActive(true);
        // The shop has only just been built and switched on, so it gets two frames before a tab is
        // chosen.
        h.StepFrames(2);
        older->ShowOwnedTab(0);
        h.StepFrames(20);
        auto px = Shot("cue_shop");
        EXPECT_TRUE(Korvane::Core::PlayerData::Instance().HavePurchaseCue("cue_oak")) << "the second cue is owned";
        auto* first = older->m_cards.front().Get();
        ASSERT_TRUE(first && first->m_button);
        EXPECT_GT(ShareIn(px, &first->m_button->gameObject(), ServiceUi::PRIMARY), 0.5f) << "its equip button";
        // The shop sits on a canvas of its own over the menu and would cover the next pictures if
        // left active.
        canvas->gameObject().SetActive(false);
        h.StepFrames(2);
    }

    // Popups over the menu: the rating prompt, a short purse, a notice.
    Tap(Widget("Clubs"));
    h.StepFrames(60);
    if (auto* card = h.engine().FindObjectOfType<ClubCard>()) {
        // Called directly, so the message appears without emptying the fixed player's purse.
        card->NotEnoughtCurrency();
        h.StepFrames(20);
        auto px = Shot("insufficient_currency");
        EXPECT_GT(px.Share(Vec2(440, 260), Vec2(840, 460), testsupport::NearColor(PopupFrame::PANEL, 0.08f)), 0.2f)
            << "the message's panel";
        EXPECT_GT(px.Share(Vec2(440, 260), Vec2(840, 460), Bright), 0.005f) << "its text";
        HidePopups();
    }
    NoticeBanner::Post("Free gold", "Your free gold is ready to collect.");
    h.StepFrames(30);
    {
        auto px = Shot("notice_banner");
        // The two limits differ by what the region holds: this plain piece of the panel must be
        // almost wholly one colour, while thin title letters need to fill only 3% of theirs.
        EXPECT_GT(px.Share(300, 610, 340, 680, testsupport::NearColor(ServiceUi::PANEL)), 0.9f);
        EXPECT_GT(px.Share(540, 650, 740, 685, testsupport::NearColor(ServiceUi::PRIMARY)), 0.03f) << "gold title";
    }
    h.StepFrames(600); // the notice slides away

    // A club match: the versus screen, then the match screen in its states.
    Menu()->ShowPanel(Panel::Main);
    h.StepFrames(2);
    Tap(Widget("Clubs"));
    h.StepFrames(60);
    Tap(Widget("Play", Shown()));
    h.StepFrames(60);
    {
        auto px = Shot("versus");
        auto* screen = h.engine().FindObjectOfType<MenuPreMatchGUI>();
        ASSERT_NE(screen, nullptr);
        EXPECT_GT(Ink(px, screen->m_playerBet.Get(), GOLD_TEXT), 0.01f);
        EXPECT_GT(Ink(px, screen->m_opponentName.Get(), ServiceUi::BODY_TEXT), 0.01f);
    }
    // The scene's name alone is not enough, since the loader may still be at work when the match
    // scene becomes active.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::inGameSceneName && !SceneLoader::loading(); }, 30.0));
    auto* referee = h.engine().FindObjectOfType<GameManager>();
    auto* gui = InGameGuiController::instance();
    ServerController* holder = ServerController::instance();
    ASSERT_TRUE(referee && gui && holder);
    // The first match picture expects the player's bar to be lit, so it waits for the player's
    // turn.
    ASSERT_TRUE(RunUntil([&] { return holder->IsMyQueue; }, 20.0));
    // Keeps the turn banner out of the first picture. It is switched on again for the computer's
    // turn, where the banner is expected.
    gui->announceTurns = false;
    h.StepFrames(60);
    // Tells a lit bar from a dim one by how much of its name is bright. The share is multiplied by
    // ten, so the limits of 0.5 and 0.2 stand for 5% and 2% of the name's box. A missing or hidden
    // name gives 0 and so can't pass as lit.
    const auto lit = [](const testsupport::ScreenPixels& px, const Korvane::UI::InGame::ProfileUI& bar) {
        const engine::Transform* name = bar.transform().Find("Name");
        if (!name || !name->gameObject().activeInHierarchy()) return 0.0f;
        const auto [lo, hi] = Inner(&name->gameObject(), 1.0f);
        return px.Share(lo, hi, Bright) * 10.0f;
    };
    {
        auto px = Shot("hud_player_turn");
        EXPECT_GT(lit(px, *gui->playerBar), 0.5f) << "the player's bar is lit";
        EXPECT_LT(lit(px, *gui->enemyBar), 0.2f);
    }
    gui->announceTurns = true;
    // The turn is handed over by calling the referee directly, so the picture does not depend on a
    // shot being played.
    referee->TurnChanged(false);
    h.StepFrames(40);
    {
        auto px = Shot("hud_computer_turn");
        EXPECT_LT(lit(px, *gui->playerBar), 0.2f);
        EXPECT_GT(lit(px, *gui->enemyBar), 0.5f) << "the computer's bar is lit";
        EXPECT_TRUE(gui->BannerShown());
    }
    referee->TurnChanged(true);
    gui->announceTurns = false;
    // Leaves time for the turn's own banner to go before the foul message is put up.
    h.StepFrames(200);
    gui->ShowGameInfo("Cue ball potted\nBall in hand: place the cue ball", true, 5.0f);
    h.StepFrames(50);
    {
        auto px = Shot("hud_foul_banner");
        ASSERT_NE(gui->m_messageObject, nullptr);
        EXPECT_GT(ShareIn(px, gui->m_messageObject, PopupFrame::PANEL, 0.9f, 0.06f), 0.5f) << "the banner's panel";
        EXPECT_GT(ShareIn(px, gui->m_messageObject, Color(1, 1, 1), 0.9f, 0.15f), 0.02f) << "its words";
    }
    h.StepFrames(300);
    gui->Back();
    h.StepFrames(5);
    {
        auto px = Shot("hud_menu");
        ASSERT_TRUE(gui->m_menu && gui->m_menu->activeInHierarchy());
        // Find follows the names of the children, so renaming or moving any object along this path
        // makes it return null and ends the test at the ASSERT below.
        const engine::Transform* resume = gui->m_menu->transform().Find("Frame/Panel/Body/Resume");
        ASSERT_NE(resume, nullptr);
        EXPECT_GT(ShareIn(px, &resume->gameObject(), PopupFrame::PRIMARY, 0.8f), 0.5f) << "the resume button";
    }
    gui->Back();
    h.StepFrames(5);
    if (auto* chalks = h.engine().FindObjectOfType<ChalkPickerView>(true)) {
        chalks->Open(true);
        h.StepFrames(5);
        auto px = Shot("chalk_picker");
        ASSERT_FALSE(chalks->rows.empty());
        EXPECT_GT(ShareIn(px, chalks->rows[0].button.Get(), PopupFrame::POSITIVE, 0.7f), 0.4f) << "the equipped chalk";
        EXPECT_GT(Ink(px, chalks->rows[0].name.Get(), Bright), 0.02f);
        chalks->Open(false);
        h.StepFrames(5);
    } else {
        ADD_FAILURE() << "the match screen has no chalk picker";
    }

    // The popups that end a match, over the table, as a career level of the second casino.
    auto* flow = h.engine().FindObjectOfType<PostMatchFlow>(true);
    ASSERT_NE(flow, nullptr);
    // An empty function takes the place of the interstitial step, so that nothing of it comes
    // between the match's end and its popups. TearDown clears it.
    PostMatchFlow::Interstitial = [] {};
    // This pointer serves all the match's popups up to the tap on the close button. It is not used
    // once the menu scene is back, where HidePopups asks for the instance again.
    auto* view = PopupSystem::Instance();
    ASSERT_NE(view, nullptr);
    const auto expectButton = [&](const testsupport::ScreenPixels& px, const engine::Component* b, Color colour,
                                  const char* what) {
        // A null or hidden button stops the check before its pixels are read. The ASSERT leaves
        // the lambda only, and the test goes on to its next picture.
        ASSERT_TRUE(b && b->gameObject().activeInHierarchy()) << what;
        EXPECT_GT(ShareIn(px, b, colour, 0.7f), 0.35f) << what;
    };
    holder->careerLevel = 15;
    referee->MaxScore = 100.0f;
    referee->SetScore(100.0f);
    // The result is not checked: if the score were still counting after five seconds, the popup
    // would be shown all the same.
    h.RunUntil([&] { return !referee->ScoreAnimating(); }, 5.0);
    flow->ShowPostMatch(*referee, true);
    h.StepFrames(40);
    {
        auto px = Shot("level_complete");
        ASSERT_TRUE(PopupSystem::IsVisible());
        EXPECT_GT(Ink(px, view->title.Get(), Bright), 0.02f);
        // Next is priced when it leads to the following level, plain when it leads to the menu.
        const engine::Component* next = view->betButton && view->betButton->gameObject().activeInHierarchy()
                                            ? static_cast<const engine::Component*>(view->betButton.Get())
                                            : view->confirmButton.Get();
        // If neither button is there, next is null and expectButton reports it.
        expectButton(px, next, PopupFrame::PRIMARY, "next");
    }
    HidePopups();
    // The same lost match is shown twice and only the level differs: level 3 gives the free retry
    // and level 15 the paid one. Both are read from betButton, and the popup is hidden at the end
    // of each round so the second starts afresh.
    for (auto [level, name] : {std::pair{3, "level_failed_free"}, std::pair{15, "level_failed_paid"}}) {
        holder->careerLevel = level;
        flow->ShowPostMatch(*referee, false);
        h.StepFrames(40);
        auto px = Shot(name);
        ASSERT_TRUE(PopupSystem::IsVisible());
        EXPECT_GT(Ink(px, view->title.Get(), Bright), 0.02f);
        expectButton(px, static_cast<engine::Component*>(view->betButton.Get()), PopupFrame::PRIMARY, name);
        HidePopups();
    }
    {
        auto& loc = engine::ui::Localization::Current();
        const auto& cues = Consts::gameDB->Cues;
        // Both the first and the second cue are indexed below. The two button callbacks are empty,
        // since the popup is only looked at and hidden again.
        ASSERT_GE(cues.size(), 2u);
        PopupSystem::Cue(loc.Get("CUE_UNLOCK"), "", cues[1].get(), cues[0].get(),
                         std::make_shared<Korvane::UI::Popup::ButtonData>(loc.Get("GENERIC_CLOSE"), [] {}),
                         std::make_shared<Korvane::UI::Popup::ButtonData>(loc.Get("GENERIC_EQUIP"), [] {}));
        h.StepFrames(40);
        auto px = Shot("cue_unlock");
        EXPECT_TRUE(view->cueWarper && view->cueWarper->activeInHierarchy());
        expectButton(px, view->confirmButton.Get(), PopupFrame::PRIMARY, "equip");
        HidePopups();
    }
    PopupOffer::Online = [] { return true; };
    // CheckOfferShow both opens the offer and tells whether it did, so the condition itself puts
    // the popup on screen. Online is set just before it so that the offer sees a connection.
    if (PopupOffer* offer = PopupOffer::Current(); offer && offer->CheckOfferShow("offer_rising_star", true)) {
        h.StepFrames(40);
        auto px = Shot("bundle_offer");
        ASSERT_NE(offer->chipsValue, nullptr);
        EXPECT_GT(Ink(px, offer->chipsValue, PopupFrame::GOLD), 0.03f) << "the gold";
        HidePopups();
    } else {
        ADD_FAILURE() << "the bundle offer did not show";
    }
    if (auto* results = h.engine().FindObjectOfType<PostMatchGUI>(true)) {
        results->Show(true);
        results->StartRoutine(results->PostMatchRoutine(true));
        // The limit of 1000 frames keeps a routine that never finishes from hanging the run. The
        // picture is then taken in whatever state it reached.
        for (int i = 0; i < 1000 && !results->finished(); ++i)
            h.StepFrames(1);
        h.StepFrames(30);
        auto px = Shot("older_results");
        expectButton(px, results->m_menuButton.Get(), ServiceUi::SECONDARY, "menu");
        results->gameObject().SetActive(false);
        h.StepFrames(2);
    } else {
        ADD_FAILURE() << "the match scene has no older results screen";
    }

    // Back from a lost club match the club list asks for a rating.
    engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOREVIEW, 0);
    // The popups above left a career level here. With -1 the match counts as a club match, whose
    // end leads back to the club list.
    holder->careerLevel = -1;
    referee->ForceLose = true;
    referee->ActivateMenuButtons(true, true);
    ASSERT_TRUE(
        RunUntil([&] { return view->closeButton && view->closeButton->gameObject().activeInHierarchy(); }, 5.0));
    h.StepFrames(30);
    Tap(&view->closeButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == Consts::menuSceneName && !SceneLoader::loading(); }, 30.0));
    // The menu may come back on its club list, so any state but None will do here, unlike in
    // ReopenThroughTheLoader. The wait's result is dropped, as the ASSERT on the rating prompt
    // shows whether the menu got there.
    RunUntil([] { return MainMenuGUI2::hasInstance() && MainMenuGUI2::instance()->state() != MenuStates::None; }, 5.0);
    RunUntil([] { return MainMenuGUI2::instance()->canPerformUIAction(); }, 5.0);
    h.StepFrames(60);
    {
        PopupMan* man = PopupMan::hasInstance() ? PopupMan::instance() : nullptr;
        auto* rating = h.engine().FindObjectOfType<FeedbackPopup>();
        ASSERT_TRUE(man && rating) << "the club list asks for a rating";
        EXPECT_EQ(man->type(), PopupType::Feedback);
        EXPECT_TRUE(rating->gameObject().activeInHierarchy());
        auto px = Shot("rating_prompt");
        const engine::Transform* send = rating->gameObject().transform().Find("Frame/Panel/Buttons/Send");
        ASSERT_NE(send, nullptr);
        EXPECT_GT(ShareIn(px, &send->gameObject(), PopupFrame::PRIMARY, 0.7f), 0.4f) << "the send button";
        EXPECT_GT(Ink(px, rating->m_messageLabel.Get(), Bright), 0.02f) << "the request is written";
        HidePopups();
    }
    engine::PreferenceStore::Current().SetInt(PrefKeys::TIMESTOREVIEW, -1);
    // The rewarded video's placeholder, a second into its countdown.
    AdsManager::ShowRewarded([](bool) {}, "", "gallery");
    // No frame has been stepped since ShowRewarded, so the placeholder must exist as soon as that
    // call returns.
    ASSERT_NE(LocalAdNetwork::Get().screen(), nullptr);
    h.StepFrames(60);
    {
        auto px = Shot("ad_placeholder");
        EXPECT_GT(px.Share(300, 300, 360, 420, testsupport::NearColor(ServiceUi::PANEL, 0.04f)), 0.9f);
        EXPECT_GT(px.Share(715, 365, 730, 385, testsupport::NearColor(ServiceUi::PRIMARY, 0.08f)), 0.5f) << "ring";
    }

    // One sheet of them all.
    const std::string sheet = testsupport::ArtifactsDir() + "/gallery_contact_sheet.png";
    const auto pixels = m_sheet.Compose();
    EXPECT_TRUE(engine::ScreenCapture::SavePng(sheet, m_sheet.Width(), m_sheet.Height(), pixels));
    RecordProperty("contact_sheet", sheet);
    // Shot adds to both counts together, so a difference means the sheet did not take one of the
    // pictures.
    EXPECT_EQ(m_sheet.count(), static_cast<size_t>(m_count));
}

} // namespace
