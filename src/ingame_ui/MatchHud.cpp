/*
 * Builds the whole match screen in code and hands back its controller. Build makes an inactive
 * root, adds the controller and panel, lets BuildBar make the two player bars and MenuButton the
 * menu entries, and stores pointers to the parts in the controller as it goes. Caption and Picture
 * wrap the PopupFrame helpers for parts that should not catch taps. The root is activated last, so
 * enable hooks such as InGameUI::OnEnable, which reads gameManager, run with the fields set here
 * in place.
 */
#include "ingame_ui/MatchHud.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/BallTypeMessageGUI.h"
#include "ingame_ui/BallUI.h"
#include "ingame_ui/InGameGuiController.h"
#include "ingame_ui/InGameUI.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PostMatchFlow.h"
#include "ingame_ui/ProfileUI.h"
#include "ingame_ui/StarSliderUI.h"
#include "match/GameManager.h"
#include "match/ServerController.h"
#include "table/CueController.h"

#include <string>

namespace {

using engine::Color;
using engine::Vec2;
using F = Korvane::UI::Popup::PopupFrame;
namespace ui = engine::ui;
namespace hud = Korvane::UI::InGame;

constexpr int SORT_ORDER = 20; // over the aiming controls, under the popups
// The tray and the score bar take their width from this, less 8 on each side: 272 - 16 = 256.
constexpr Vec2 BAR_SIZE{272.0f, 126.0f};
// The bars' inner edges: the player's from the left, the opponent's (left of the spin selector) from the right.
constexpr float PLAYER_BAR_X = 24.0f, ENEMY_BAR_X = -160.0f;
// (24 - 160) / 2 = -68 from the screen's middle. On the 1280-wide reference the bars leave a gap
// from 296 to 848, whose middle is 572 = 640 - 68.
constexpr float BANNER_X = (PLAYER_BAR_X + ENEMY_BAR_X) / 2.0f;
constexpr int BAR_ICONS = 15;
const Color DIM_PANEL = Color(0.05f, 0.12f, 0.18f, 0.85f);

// Takes the label out of hit testing, so that a tap on the words reaches the button or sheet
// behind them. The reference is returned so callers can keep it or adjust it further.
ui::Text& Caption(ui::RectTransform& rect, const std::string& text, float size, Color color,
                  ui::TextAnchor anchor = ui::TextAnchor::MiddleLeft, bool bold = false) {
    ui::Text& label = F::Label(rect, text, size, color, anchor, bold);
    label.raycastTarget = false;
    return label;
}

// Starts every picture as a plain sprite that ignores taps. Callers override this afterwards: the
// ring becomes Filled, the score bar parts Sliced, and the full-screen overlays turn raycastTarget
// back on.
ui::Image& Picture(ui::RectTransform& rect, Color color, const char* sprite) {
    ui::Image& image = F::Fill(rect, color, sprite);
    image.type = ui::Image::Type::Simple;
    image.raycastTarget = false;
    return image;
}

// One bar: picture with the shot-clock ring, the name, shots left, match clock, ball counter and the
// ball tray along the bottom. `right` mirrors it for the top right corner.
hud::ProfileUI* BuildBar(engine::Transform& root, bool player, const MatchHud::Setup& setup, const std::string& name) {
    // Picks the screen corner, 0 for top left and 1 for top right. Only the bar's own anchor and
    // offset depend on it; the parts inside are laid out the same way in both bars.
    const float side = player ? 0.0f : 1.0f;
    auto& barRect = F::Place(root, player ? "PlayerBar" : "EnemyBar", Vec2(side, 1.0f),
                             Vec2(player ? PLAYER_BAR_X : ENEMY_BAR_X, -24.0f), BAR_SIZE);
    engine::GameObject& barObject = barRect.gameObject();
    // Off until all fields are filled, whatever the state of root, so the ProfileUI added next
    // does not wake half built.
    barObject.SetActive(false);
    auto* bar = barObject.AddComponent<hud::ProfileUI>();
    engine::Transform& t = barObject.transform();
    bar->gameManager = setup.referee;
    bar->ball2DColors = setup.ballColors;
    bar->IsPlayerBar = player;

    auto& panel = F::Fill(barRect, DIM_PANEL);
    panel.raycastTarget = false;
    bar->darkImages.push_back(&panel);

    auto& ringRect = F::Place(t, "TurnTimer", Vec2(0.0f, 1.0f), Vec2(6.0f, -6.0f), Vec2(64.0f));
    bar->turnTimerRoot = &ringRect.gameObject();
    Picture(F::Stretch(ringRect.gameObject().transform(), "Track"), Color(1.0f, 1.0f, 1.0f, 0.2f), "UI/Ring");
    auto& fill = Picture(F::Stretch(ringRect.gameObject().transform(), "Fill"), F::GOLD, "UI/Ring");
    // Replaces the Simple type set by Picture, since fillAmount works on a Filled image. The ring
    // starts full at 1.0; 0.25 would leave a quarter of it.
    fill.type = ui::Image::Type::Filled;
    fill.fillMethod = ui::Image::FillMethod::Radial360;
    fill.fillOrigin = 2;
    fill.fillAmount = 1.0f;
    bar->turnTimerFill = &fill;
    // Centred in the ring: the 64-wide ring starts at 6 and the 52-wide avatar leaves (64 - 52) /
    // 2 = 6 around it, hence 12. Resizing one means moving the other.
    auto& avatarRect = F::Place(t, "Avatar", Vec2(0.0f, 1.0f), Vec2(12.0f, -12.0f), Vec2(52.0f));
    auto& avatar = Picture(avatarRect, player ? F::PRIMARY : F::SECONDARY, "UI/Circle");
    bar->darkImages.push_back(&avatar);
    bar->turnTimerCount = &Caption(F::Stretch(avatarRect.gameObject().transform(), "Seconds"), "", 15,
                                   player ? F::PRIMARY_TEXT : Color::White(), ui::TextAnchor::MiddleCenter, true);

    auto& nameRect = F::Place(t, "Name", Vec2(0.0f, 1.0f), Vec2(76.0f, -8.0f), Vec2(120.0f, 26.0f));
    auto& nameLabel = Caption(nameRect, name, 20, Color::White(), ui::TextAnchor::MiddleLeft, true);
    bar->darkImages.push_back(&nameLabel);

    auto& turnRect = F::Place(t, "Shots", Vec2(1.0f, 1.0f), Vec2(-8.0f, -8.0f), Vec2(66.0f, 26.0f));
    bar->turnRoot = &turnRect.gameObject();
    auto& iconRect = F::Place(turnRect.gameObject().transform(), "Icon", Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(22.0f));
    bar->turnIcon = &Picture(iconRect, F::NEGATIVE, "UI/Circle");
    // The left inset of 28 clears the 22-wide icon and leaves a gap of 6.
    bar->turnCount = &Caption(F::Stretch(turnRect.gameObject().transform(), "Count", 28, 0, 0, 0), "0", 22,
                              Color::White(), ui::TextAnchor::MiddleLeft, true);

    auto& clockRect = F::Place(t, "Clock", Vec2(0.0f, 1.0f), Vec2(76.0f, -38.0f), Vec2(90.0f, 24.0f));
    bar->timerRoot = &clockRect.gameObject();
    bar->timerCount = &Caption(clockRect, "00:00", 20, F::SECONDARY_TEXT);

    auto& countRect = F::Place(t, "Balls", Vec2(1.0f, 1.0f), Vec2(-8.0f, -38.0f), Vec2(80.0f, 24.0f));
    bar->ballsRoot = &countRect.gameObject();
    bar->ballsCount = &Caption(countRect, "0/0", 20, F::SECONDARY_TEXT, ui::TextAnchor::MiddleRight, true);

    // Covers 76 to 92 units from the top of the 126-high bar. The score bar that Build puts at the
    // foot of the player's bar covers 94 to 122, so there are 2 units between them.
    auto& tray = F::Place(t, "Tray", Vec2(0.0f, 1.0f), Vec2(8.0f, -76.0f), Vec2(BAR_SIZE.x - 16.0f, 16.0f));
    // Slots are 16 wide at a step of 17, so the last one ends at 14 * 17 + 16 = 254, just inside
    // the 256-wide tray. More icons or a wider step would run over its edge.
    for (int k = 0; k < BAR_ICONS; ++k) {
        auto& slot = F::Place(tray.gameObject().transform(), "Ball_" + std::to_string(k + 1), Vec2(0.0f, 0.5f),
                              Vec2(k * 17.0f, 0.0f), Vec2(16.0f));
        auto* icon = slot.gameObject().AddComponent<hud::BallUI>();
        // An extra level between slot and ball: hiding ballRoot hides the picture while the slot,
        // which carries the BallUI component, stays active.
        auto& rootRect = F::Stretch(slot.gameObject().transform(), "Root");
        icon->ballRoot = &rootRect.gameObject();
        auto& ballRect = F::Stretch(rootRect.gameObject().transform(), "Ball");
        icon->ball = &Picture(ballRect, Color::White(), "UI/Circle");
        auto& stripeRect = F::Place(ballRect.gameObject().transform(), "Stripe", Vec2(0.5f), Vec2(0.0f), Vec2(7.0f));
        Picture(stripeRect, Color::White(), "UI/Circle");
        icon->stripe = &stripeRect.gameObject();
        icon->stripe->SetActive(false);
        icon->ballRoot->SetActive(false);
        // Pushed from left to right, so index 0 is the slot named Ball_1.
        bar->ballsUI.push_back(icon);
    }
    // Sets just the bar's own flag. Under Build's inactive root the bar still sleeps until that
    // root is switched on.
    barObject.SetActive(true);
    return bar;
}

// Adds one entry to the menu column at height y. MakeButton has to fill caption, which is used
// without a test. The button is returned so that Build can recolour it or keep its object.
ui::Button& MenuButton(engine::Transform& column, const std::string& name, const std::string& text, float y,
                       F::ButtonStyle style, std::function<void()> onClick) {
    ui::Text* caption = nullptr;
    ui::Button& button = F::MakeButton(column, name, style, &caption, 320.0f);
    ui::RectTransform::Of(button.gameObject()).anchoredPosition = Vec2(0.0f, y);
    caption->text = text;
    button.onClick.Add(std::move(onClick));
    return button;
}

} // namespace

// Without a referee or a ServerController the bars, the score slider and the stars are not made,
// so users of those controller fields must allow for them being unset. In Solo the opponent's bar
// does exist but is inactive. Everything else is built in each case.
InGameGuiController* MatchHud::Build(const Setup& setup) {
    auto& texts = ui::Localization::Current();
    const ServerController* holder = ServerController::instance();
    engine::GameObject* go = engine::GameObject::Create("InGameGui");
    go->SetActive(false);
    auto* canvas = go->AddComponent<ui::Canvas>();
    // The offsets and sizes in this function are in units of this reference size, not in screen
    // pixels.
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = SORT_ORDER;
    auto* gui = go->AddComponent<InGameGuiController>();
    gui->m_cueController = setup.cue;
    auto* flow = go->AddComponent<PostMatchFlow>();
    // Captures flow as a raw pointer, which is sound because flow and gui are components of the
    // same object.
    gui->postMatch = [flow](GameManager& referee, bool winner) { flow->ShowPostMatch(referee, winner); };
    engine::Transform& root = go->transform();

    // The panel.
    auto& panelRect = F::Stretch(root, "InGameUI");
    auto* panel = panelRect.gameObject().AddComponent<hud::InGameUI>();
    panel->gameManager = setup.referee;
    panel->findPowerControl = setup.findPowerControl;
    // Replaces the default of two widths to the left. A control 80 wide at scale 1 moves 160 to
    // the right when hidden, and 160 back when shown.
    panel->hideDirection = Vec2(2.0f, 0.0f);
    gui->hud = panel;

    // The bars, and the score bar under the player's.
    if (setup.referee && holder) {
        // Names are read once, here. An empty one falls back on a localized generic word, so
        // neither bar is left nameless.
        const std::string me = holder->myName.empty() ? texts.Get("GENERIC_YOU") : holder->myName;
        const std::string them = holder->otherName.empty() ? texts.Get("GENERIC_PLAYER") : holder->otherName;
        gui->playerBar = BuildBar(root, true, setup, me);
        gui->enemyBar = BuildBar(root, false, setup, them);
        // Solo has nobody on the other side.
        if (holder->gameRule() == GameRule::Solo) gui->enemyBar->gameObject().SetActive(false);

        // Inside the player's bar, along its foot.
        auto& scoreRect = F::Place(gui->playerBar->transform(), "Score", Vec2(0.0f, 0.0f), Vec2(8.0f, 4.0f),
                                   Vec2(BAR_SIZE.x - 16.0f, 28.0f));
        auto& track =
            Picture(F::Stretch(scoreRect.gameObject().transform(), "Track", 0, 6, 0, 6), DIM_PANEL, "UI/Rounded");
        track.type = ui::Image::Type::Sliced;
        // Two units further in than the track on every side, which leaves a rim. Of the 28 units
        // of height the track keeps 28 - 12 = 16 and the fill 28 - 16 = 12.
        auto& fillArea = F::Stretch(scoreRect.gameObject().transform(), "FillArea", 2, 8, 2, 8);
        auto& fillRect = F::Stretch(fillArea.gameObject().transform(), "Fill");
        auto& fill = Picture(fillRect, F::POSITIVE, "UI/Rounded");
        fill.type = ui::Image::Type::Sliced;
        auto* slider = scoreRect.gameObject().AddComponent<ui::Slider>();
        slider->fillRect = &fillRect;
        // The slider serves as a display: the score moves it, and the player cannot drag it.
        slider->interactable = false;
        // A referee without a positive MaxScore gets a range of 0 to 1, so the slider's range
        // never shrinks to nothing.
        slider->maxValue = setup.referee->MaxScore > 0.0f ? setup.referee->MaxScore : 1.0f;
        slider->SetValue(0.0f, false);
        gui->scoreSlider = slider;
        // Stars at a third, two thirds and the end of the bar.
        for (float at : {0.3f, 0.6f, 0.9f}) {
            // On the 256-wide bar the stars are centred at 76.8, 153.6 and 230.4. The last one, 26
            // wide, ends at 243.4 and so stays within the bar.
            auto& markRect =
                F::Place(scoreRect.gameObject().transform(), "Star", Vec2(at, 0.5f), Vec2(0.0f), Vec2(26.0f));
            // Trades the point anchor for one that spans the bar's full height. With such anchors
            // sizeDelta.y is an addition to that height, so 0 means exactly as tall as the bar,
            // while x stays a plain width of 26.
            markRect.anchorMin = Vec2(at, 0.0f);
            markRect.anchorMax = Vec2(at, 1.0f);
            markRect.sizeDelta = Vec2(26.0f, 0.0f);
            Picture(markRect, Color(1.0f, 1.0f, 1.0f, 0.35f), "UI/Star");
            // The gold star lies over the faint one and starts hidden; the star's two events
            // switch it on and off, and the faint one stays as the mark.
            auto& lit = F::Stretch(markRect.gameObject().transform(), "Lit");
            Picture(lit, F::GOLD, "UI/Star");
            lit.gameObject().SetActive(false);
            auto* star = markRect.gameObject().AddComponent<hud::StarSliderUI>();
            star->slider = slider;
            // The handlers copy this pointer because they outlive the loop pass in which lit is
            // declared.
            engine::GameObject* litObject = &lit.gameObject();
            star->onActivate.Add([litObject] { litObject->SetActive(true); });
            star->onDesactivate.Add([litObject] { litObject->SetActive(false); });
            gui->stars.push_back(star);
        }
        gui->playerBar->sliderIconTarget = &scoreRect;
    }

    // The goal and time line under the score bar, and the level.
    auto& levelRect = F::Place(root, "Level", Vec2(0.0f, 1.0f), Vec2(130.0f, -156.0f), Vec2(170.0f, 22.0f));
    // The rows below the player's bar are placed by hand. The bar ends at 24 + 126 = 150, the
    // level covers 156 to 178, the sub text 180 to 228 and the point limit 230 to 260. A taller
    // row pushes into the next.
    panel->levelCount = &Caption(levelRect, "", 18, F::SECONDARY_TEXT);
    auto& subRect = F::Place(root, "SubText", Vec2(0.0f, 1.0f), Vec2(130.0f, -180.0f), Vec2(190.0f, 48.0f));
    panel->subText = &Caption(subRect, "", 18, Color::White(), ui::TextAnchor::UpperLeft);

    // The point-limit widget.
    auto& pointRect = F::Place(root, "PointLimit", Vec2(0.0f, 1.0f), Vec2(130.0f, -230.0f), Vec2(170.0f, 30.0f));
    gui->m_pointLimit = &pointRect.gameObject();
    // The sprite tag draws from the atlas set on the next line. The {0} is a placeholder that is
    // still in the text at this point.
    gui->m_pointLimitLabel = &Caption(pointRect, "<sprite=0> {0}", 22, F::GOLD, ui::TextAnchor::MiddleLeft, true);
    gui->m_pointLimitLabel->spriteAtlas = F::ICON_ATLAS;

    // Shots lost, over the player's shots.
    auto& lostRect = F::Place(root, "ShotsLost", Vec2(0.0f, 1.0f), Vec2(300.0f, -28.0f), Vec2(70.0f, 30.0f));
    // At x = 300 it stands 4 units beyond the player's bar, which ends at 24 + 272 = 296, level
    // with the shots counter.
    gui->m_shotsIndicatorTween = &lostRect.gameObject();
    gui->m_shotsIndicatorTweenLabel = &Caption(lostRect, "", 26, F::NEGATIVE, ui::TextAnchor::MiddleCenter, true);
    lostRect.gameObject().SetActive(false);

    // Limit announcements, over the table's near rail for a few seconds.
    const auto flag = [&](const char* name, float y, engine::GameObject*& object, ui::Text*& label) {
        auto& rect = F::Place(root, name, Vec2(0.5f, 0.0f), Vec2(0.0f, y), Vec2(360.0f, 44.0f));
        F::Fill(rect, F::PANEL).raycastTarget = false;
        label = &Caption(F::Stretch(rect.gameObject().transform(), "Text", 12, 0, 12, 0), "", 24, Color::White(),
                         ui::TextAnchor::MiddleCenter, true);
        // object and label are references to the controller's own pointer fields, so these
        // assignments fill in gui directly.
        object = &rect.gameObject();
        object->SetActive(false);
    };
    // Both can show at once: each is 44 high, so the time flag covers 24 to 68 from the bottom and
    // this one 80 to 124.
    flag("ShotsLimit", 80.0f, gui->m_shotsCounterIndicator, gui->m_shotsAnnounceText);
    flag("TimeLimit", 24.0f, gui->m_timeLimitIndicator, gui->m_timeAnnounceText);

    // The banner, sliding down from the top.
    auto& bannerRect = F::Place(root, "Banner", Vec2(0.5f, 1.0f), Vec2(0.0f), Vec2(520.0f, 88.0f));
    // Centred in the gap between the two bars, so it never covers the opponent's clock.
    bannerRect.anchoredPosition = Vec2(BANNER_X, 128.0f);
    auto& bannerPanel = F::Fill(bannerRect, F::PANEL);
    bannerPanel.raycastTarget = false;
    auto& bannerEdge =
        F::Place(bannerRect.gameObject().transform(), "Edge", Vec2(0.5f, 0.0f), Vec2(0.0f), Vec2(520.0f, 4.0f));
    Picture(bannerEdge, F::PRIMARY, "UI/White");
    // The 88-high banner waits at y = 128, wholly above the top edge, and is inactive as well.
    // Showing it takes both switching it on and moving it down.
    gui->m_messageObject = &bannerRect.gameObject();
    gui->m_messageLabel = &Caption(F::Stretch(bannerRect.gameObject().transform(), "Text", 16, 8, 16, 8), "", 26,
                                   Color::White(), ui::TextAnchor::MiddleCenter, true);
    gui->m_messageObject->SetActive(false);

    // The menu button, bottom right under the power control's reach.
    ui::Text* menuCaption = nullptr;
    ui::Button& menuButton = F::MakeButton(root, "MenuButton", F::ButtonStyle::Secondary, &menuCaption, 64.0f);
    auto& menuButtonRect = ui::RectTransform::Of(menuButton.gameObject());
    // Anchors and pivot share the bottom right corner, so the offset of (-24, 24) is the margin
    // between the button's corner and the screen's.
    menuButtonRect.anchorMin = menuButtonRect.anchorMax = menuButtonRect.pivot = Vec2(1.0f, 0.0f);
    menuButtonRect.anchoredPosition = Vec2(-24.0f, 24.0f);
    menuButtonRect.sizeDelta = Vec2(64.0f);
    menuCaption->text = "II";
    menuButton.onClick.Add([gui] { gui->ToggleMenu(); });

    // The in-match menu.
    auto& menuRect = F::Stretch(root, "Menu");
    // Undoes Picture's setting: the dimmed sheet has to catch taps, or they would reach the
    // controls beneath the open menu.
    Picture(menuRect, Color(0.0f, 0.0f, 0.0f, 0.55f), "UI/White").raycastTarget = true;
    F::Parts menuFrame = F::Build(menuRect.gameObject().transform(), Vec2(420.0f, 560.0f));
    menuFrame.title->text = texts.Get("GAME_MENU");
    menuFrame.closeButton->onClick.Add([gui] { gui->ToggleMenu(); });
    // The frame's own button row is not needed, as the entries go into the body as a column.
    menuFrame.buttonsRow->SetActive(false);
    engine::Transform& column = menuFrame.body->gameObject().transform();
    // The five entries stand 90 apart, from 128 down to -232. A new one needs its own step, with
    // the others moved to make room.
    MenuButton(column, "Resume", texts.Get("GAME_RESUME"), 128.0f, F::ButtonStyle::Primary,
               [gui] { gui->ToggleMenu(); });
    ui::Button& rules = MenuButton(column, "Rules", texts.Get("GAME_RULES"), 38.0f, F::ButtonStyle::Secondary, [gui] {
        // This entry can be tapped only while the menu is open, so the toggle closes it before the
        // rules appear. Options does the same.
        gui->ToggleMenu();
        gui->ShowRules();
    });
    MenuButton(column, "Options", texts.Get("GAME_OPTIONS"), -52.0f, F::ButtonStyle::Secondary, [gui] {
        gui->ToggleMenu();
        gui->ToggleOptions();
    });
    // The colour is set straight on the button's Image, which relies on MakeButton having put one
    // on the same object.
    MenuButton(column, "Forfeit", texts.Get("GAME_FORFEIT"), -142.0f, F::ButtonStyle::Secondary,
               [gui] { gui->Forfeit(); })
        .gameObject()
        .GetComponent<ui::Image>()
        ->color = F::NEGATIVE;
    MenuButton(column, "GoToMenu", texts.Get("GAME_GOTOMENU"), -232.0f, F::ButtonStyle::Secondary,
               [gui] { gui->GoToMenu(); });
    gui->m_menu = &menuRect.gameObject();
    gui->m_rulesButton = &rules.gameObject();

    // Options: vibration.
    auto& optionsRect = F::Stretch(root, "Options");
    Picture(optionsRect, Color(0.0f, 0.0f, 0.0f, 0.55f), "UI/White").raycastTarget = true;
    F::Parts optionsFrame = F::Build(optionsRect.gameObject().transform(), Vec2(520.0f, 300.0f));
    optionsFrame.title->text = texts.Get("GAME_OPTIONS");
    optionsFrame.closeButton->onClick.Add([gui] { gui->ToggleOptions(); });
    optionsFrame.buttonsRow->SetActive(false);
    ui::Text* vibrationCaption = nullptr;
    ui::Button& vibration = F::MakeButton(optionsFrame.body->gameObject().transform(), "Vibration",
                                          F::ButtonStyle::Secondary, &vibrationCaption, 360.0f);
    // Captures by value because it runs on clicks long after Build has returned. The words are
    // looked up anew each time, so the caption follows the current language.
    const auto vibrationText = [gui, vibrationCaption] {
        auto& loc = ui::Localization::Current();
        vibrationCaption->SetText(loc.Get("GAME_VIBRATION") + ": " + loc.Get(gui->vibrate ? "GAME_ON" : "GAME_OFF"));
    };
    vibration.onClick.Add([gui, vibrationText] {
        gui->vibrate = !gui->vibrate;
        vibrationText();
    });
    // Writes the first caption; later ones come from the click handler.
    vibrationText();
    gui->m_optionsUI = &optionsRect.gameObject();

    // Tap to resume: the whole screen, dimmed, pausing the game.
    auto& tapRect = F::Stretch(root, "TapToResume");
    Picture(tapRect, Color(0.0f, 0.0f, 0.0f, 0.6f), "UI/White").raycastTarget = true;
    // The button is hit through the sheet picture added just before, which is why that one catches
    // taps. The text on top ignores them, so tapping the words works too.
    tapRect.gameObject().AddComponent<ui::Button>()->onClick.Add([gui] { gui->ToggleTapToResume(); });
    Caption(F::Place(tapRect.gameObject().transform(), "Text", Vec2(0.5f), Vec2(0.0f), Vec2(800.0f, 90.0f)),
            texts.Get("GAME_TAPTORESUME"), 44, Color::White(), ui::TextAnchor::MiddleCenter, true);
    gui->m_tapToResume = &tapRect.gameObject();

    // The older group message, kept quiet.
    engine::GameObject* groupMessage = engine::GameObject::Create("BallTypeMessage", &root);
    gui->m_ballTypeMessage = groupMessage->AddComponent<BallTypeMessageGUI>();

    // The overlays had no reason to be hidden while they were being filled under the inactive
    // root. They are switched off before the root goes on, so none of them shows in the first
    // frame.
    for (engine::GameObject* panelObject : {gui->m_menu, gui->m_optionsUI, gui->m_tapToResume})
        panelObject->SetActive(false);
    go->SetActive(true);
    return gui;
}
