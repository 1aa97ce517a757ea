// The older results screen's widgets: two player panels, the prize and experience in the middle,
// the level bar, the balances and a row of buttons, each piece faded by its own tween.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/TweenAlpha.h"
#include "foundation/framework/TweenScaleU.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PostMatchGUI.h"

namespace {

using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;
using F = Korvane::UI::Popup::PopupFrame;

constexpr int SORT_ORDER = 60;

// A faded piece: its group starts hidden and its tween brings it to full.
Plimber::TweenAlpha* Fade(engine::GameObject& go, float from = 0.0f) {
    // A group already on the object is reused, so a piece never carries two. Its alpha is set to
    // `from` at once, because the tween below is left disabled and can't hide the piece itself.
    auto* group = go.GetComponent<ui::CanvasGroup>();
    if (!group) group = go.AddComponent<ui::CanvasGroup>();
    group->alpha = from;
    auto* tween = go.AddComponent<Plimber::TweenAlpha>();
    tween->from = from;
    tween->to = 1.0f;
    // The fade waits until the holder of the returned tween enables it.
    tween->SetEnabled(false);
    return tween;
}

// Prepares a badge that grows from nothing. It ends up inactive with its tween disabled, so
// showing it takes both switches: the object on and the tween enabled. Only x and y start at zero;
// z stays 1 throughout.
Plimber::TweenScaleU* Pop(engine::GameObject& go) {
    auto* tween = go.AddComponent<Plimber::TweenScaleU>();
    tween->from = engine::Vec3(0.0f, 0.0f, 1.0f);
    tween->to = engine::Vec3(1.0f);
    tween->SetEnabled(false);
    go.transform().SetLocalScale(tween->from);
    go.SetActive(false);
    return tween;
}

// Text hung from the top centre of its parent, so a negative y in `pos` moves it down. The text
// starts empty unless the caller fills it.
ui::Text& Line(engine::Transform& parent, const std::string& name, Vec2 pos, Vec2 size, float font, Color color,
               bool bold = false) {
    return F::Label(F::Place(parent, name, Vec2(0.5f, 1.0f), pos, size), "", font, color, ui::TextAnchor::MiddleCenter,
                    bold);
}

ui::Button& Button(engine::Transform& row, const std::string& name, F::ButtonStyle style, const std::string& caption,
                   ui::Text** label = nullptr, float width = 220.0f) {
    // MakeButton hands back its caption text through this pointer, which is written to straight
    // away, so it must be set for every style used here. Callers that need to change the caption
    // later pass `label`.
    ui::Text* text = nullptr;
    ui::Button& b = F::MakeButton(row, name, style, &text, width);
    text->text = caption;
    if (label) *label = text;
    return b;
}

} // namespace

// Creates every widget in code and stores each one in the component's fields as it goes, so the
// component is added before the first widget. Parents come before children, and siblings that
// overlap are created back to front.
PostMatchGUI* PostMatchGUI::Build(engine::Transform* parent) {
    auto& loc = ui::Localization::Current();
    engine::GameObject* root = engine::GameObject::Create("PostMatchGUI", parent);
    // Switched off before any component is added, so the half-built screen is never active while
    // its fields are still empty.
    root->SetActive(false);
    auto* canvas = root->AddComponent<ui::Canvas>();
    // Positions and sizes below are in units of this 1280 by 720 space, whose centre is 640 from
    // either side.
    canvas->referenceResolution = Vec2(1280.0f, 720.0f);
    canvas->sortOrder = SORT_ORDER;
    auto* gui = root->AddComponent<PostMatchGUI>();
    engine::Transform& top = root->transform();

    auto& container = F::Stretch(top, "Container");
    F::Fill(container, Color::FromBytes(0x0B, 0x1E, 0x2D, 235), "UI/White");
    // All the widgets hang under this container, so this one tween brings in the whole screen,
    // while the tweens further down handle single pieces.
    gui->m_containerTween = Fade(container.gameObject());
    engine::Transform& c = container.gameObject().transform();

    auto& title = F::Place(c, "Title", Vec2(0.5f, 1.0f), Vec2(0.0f, -28.0f), Vec2(560, 72));
    gui->m_title = &F::Fill(title, F::SECONDARY);
    gui->m_levelName =
        &Line(title.gameObject().transform(), "Name", Vec2(0.0f, 0.0f), Vec2(520, 72), 44, Color::White(), true);

    // Builds one side's panel and writes its widgets through the reference parameters, so both
    // sides share one layout and differ only in name, x and target fields.
    const auto panel = [&](const char* name, float x, engine::Ref<ui::Text>& who, engine::Ref<ui::Text>& rank,
                           engine::Ref<ui::Text>& bet, engine::Ref<Plimber::TweenAlpha>& fade,
                           engine::Ref<Plimber::TweenAlpha>& betFade) {
        auto& p = F::Place(c, name, Vec2(0.5f), Vec2(x, 40.0f), Vec2(340, 300));
        F::Fill(F::Stretch(p.gameObject().transform(), "Border"), F::BORDER);
        // Inset by one unit on each side, which leaves the border behind it showing as a thin
        // frame.
        F::Fill(F::Stretch(p.gameObject().transform(), "Face", 1, 1, 1, 1), F::PANEL);
        engine::Transform& t = p.gameObject().transform();
        who = &Line(t, "Name", Vec2(0.0f, -30.0f), Vec2(300, 48), 28, Color::White(), true);
        rank = &Line(t, "Rank", Vec2(0.0f, -84.0f), Vec2(300, 30), 18, F::SECONDARY_TEXT);
        auto& betRow = F::Place(t, "Bet", Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(300, 56));
        bet = &F::Label(F::Stretch(betRow.gameObject().transform(), "Text"), "0", 44, F::GOLD,
                        ui::TextAnchor::MiddleCenter, true);
        // The bet has to be visible from the start, so its group is set to full alpha first and
        // only then is the tween's start lowered. Running the tween makes the bet dip to 0.4 and
        // return to 1. Passing 0.4 to Fade would leave it dim until then.
        betFade = Fade(betRow.gameObject(), 1.0f);
        betFade->from = 0.4f;
        fade = Fade(p.gameObject());
    };
    // Index 0 is the player on the left and index 1 the opponent on the right, in both tween
    // arrays. At 420 from the centre a 340 wide panel covers 250 to 590, which stays inside the
    // 640 half width and clear of the middle block, which ends at 180.
    panel("Player", -static_cast<float>(gui->m_xFrom), gui->m_playerName, gui->m_playerRank, gui->m_playerBet,
          gui->m_positionsTween[0], gui->m_rematchTween[0]);
    panel("Opponent", static_cast<float>(gui->m_xFrom), gui->m_opponentName, gui->m_opponentRank, gui->m_opponentBet,
          gui->m_positionsTween[1], gui->m_rematchTween[1]);

    // Rematch requests: the player's, the opponent's, and an opponent who can't play.
    const char* requests[] = {"PlayAgainMe", "PlayAgainOther", "OtherCantPlay"};
    const float x = static_cast<float>(gui->m_xFrom);
    // Entries 1 and 2 both belong to the opponent and share one spot, so they are meant to be
    // shown one at a time. At y 210 a 40 high badge has its lower edge at 190, exactly the top of
    // a panel centred at 40 and 300 high.
    const float requestX[] = {-x, x, x};
    for (size_t i = 0; i < 3; ++i) {
        auto& badge = F::Place(c, requests[i], Vec2(0.5f), Vec2(requestX[i], 210.0f), Vec2(220, 40));
        F::Fill(badge, i == 2 ? F::NEGATIVE : F::POSITIVE);
        F::Label(F::Stretch(badge.gameObject().transform(), "Text"),
                 i == 2 ? loc.Get("RESULTS_LOST") : loc.Get("GENERIC_REMATCH"), 18, Color::White(),
                 ui::TextAnchor::MiddleCenter, true);
        gui->m_playAgainTween[i] = Pop(badge.gameObject());
    }

    auto& middle = F::Place(c, "Middle", Vec2(0.5f), Vec2(0.0f, 90.0f), Vec2(360, 200));
    engine::Transform& m = middle.gameObject().transform();
    // The prize has no tween of its own and appears with the container; the experience line below
    // it fades separately.
    gui->m_prize = &Line(m, "Prize", Vec2(0.0f, -10.0f), Vec2(340, 72), 72, F::GOLD, true);
    auto& xp = F::Place(m, "Exp", Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(340, 44));
    gui->m_xp = &F::Label(F::Stretch(xp.gameObject().transform(), "Text"), "", 28, F::POSITIVE,
                          ui::TextAnchor::MiddleCenter, true);
    gui->m_expTween = Fade(xp.gameObject());

    auto& level = F::Place(c, "Level", Vec2(0.5f), Vec2(0.0f, -150.0f), Vec2(560, 48));
    engine::Transform& l = level.gameObject().transform();
    // The badge is taller than its 48 high row and stands out 8 above and below. It takes the
    // first 64 units, then a gap of 16, then the bar from 80 to 560, the full row width.
    auto& badge = F::Place(l, "Badge", Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(64, 64));
    F::Fill(badge, F::GOLD, "UI/Circle").type = ui::Image::Type::Simple;
    gui->m_levelNumber = &F::Label(F::Stretch(badge.gameObject().transform(), "Number"), "1", 28, F::PRIMARY_TEXT,
                                   ui::TextAnchor::MiddleCenter, true);
    auto& bar = F::Place(l, "Bar", Vec2(0.0f, 0.5f), Vec2(80.0f, 0.0f), Vec2(480, 24));
    F::Fill(bar, F::SECONDARY, "UI/White");
    auto& fill = F::Fill(F::Stretch(bar.gameObject().transform(), "Fill"), F::POSITIVE, "UI/White");
    // Progress is drawn through fillAmount, from 0 for empty to 1 for full, so the bar's rectangle
    // never needs resizing.
    fill.type = ui::Image::Type::Filled;
    fill.fillAmount = 0.0f;
    gui->m_levelFill = &fill;
    gui->m_levelTween = Fade(level.gameObject());

    auto& money = F::Place(c, "Currency", Vec2(1.0f, 1.0f), Vec2(-24.0f, -28.0f), Vec2(300, 56));
    for (size_t i = 0; i < 2; ++i) {
        // Two pills of 144 with a gap of 12 fill the 300 wide block: the second starts at 156 and
        // ends at 300. Inside a pill the icon ends at 40, where the value's box begins.
        auto& pill = F::Place(money.gameObject().transform(), i == 0 ? "Gold" : "Gems", Vec2(0.0f, 0.5f),
                              Vec2(i == 0 ? 0.0f : 156.0f, 0.0f), Vec2(144, 52));
        F::Fill(pill, F::PANEL);
        auto& icon = F::Place(pill.gameObject().transform(), "Icon", Vec2(0.0f, 0.5f), Vec2(8.0f, 0.0f), Vec2(32, 32));
        auto& image = F::Fill(icon, Color::White(), nullptr);
        // The atlas order is the reverse of the label order: index 0, gold, takes entry 2 and
        // index 1, gems, takes entry 1.
        image.SetSprite(std::string(F::ICON_ATLAS) + (i == 0 ? "/2" : "/1"));
        gui->m_currencyLabels[i] = &F::Label(
            F::Place(pill.gameObject().transform(), "Value", Vec2(1.0f, 0.5f), Vec2(-8.0f, 0.0f), Vec2(96, 44)), "0",
            28, i == 0 ? F::GOLD : F::GEMS, ui::TextAnchor::MiddleRight, true);
    }

    auto& row = F::Place(c, "Buttons", Vec2(0.5f, 0.0f), Vec2(0.0f, 32.0f), Vec2(1200, F::BUTTON_HEIGHT));
    // The group places the buttons in the order they are created below, so moving a Button call
    // moves the button on screen.
    auto* layout = row.gameObject().AddComponent<ui::HorizontalLayoutGroup>();
    layout->spacing = 16.0f;
    layout->childAlignment = ui::TextAnchor::MiddleCenter;
    gui->m_buttonsGrid = &row.gameObject();
    gui->m_buttonsTween = Fade(row.gameObject());
    engine::Transform& r = row.gameObject().transform();
    // The click handlers keep this Ref instead of a raw pointer and test Get() on each click, so a
    // click that arrives after the screen is gone does nothing.
    engine::Ref<PostMatchGUI> self(gui);
    gui->m_menuButton = &Button(r, "Menu", F::ButtonStyle::Secondary, loc.Get("GENERIC_MAINMENU"));
    gui->m_gotoMPButton = &Button(r, "GoToMP", F::ButtonStyle::Secondary, loc.Get("GENERIC_GOTOMP"));
    gui->m_gotoMPButton->gameObject().SetActive(false);
    ui::Text* videoLabel = nullptr;
    ui::Button& video = Button(r, "Video", F::ButtonStyle::Primary, "", &videoLabel, 300.0f);
    // Recolours the primary style for this one button. The Image is used without a check, so
    // MakeButton must put it on the button's own object.
    video.gameObject().GetComponent<ui::Image>()->color = F::POSITIVE;
    videoLabel->color = Color::White();
    gui->m_rewardVideoLabel = videoLabel;
    video.onClick.AddListener([self] {
        if (PostMatchGUI* g = self.Get()) g->ShowRewardedVideo();
    });
    gui->m_rematchButton = &Button(r, "Rematch", F::ButtonStyle::Primary, loc.Get("GENERIC_REMATCH"));
    gui->m_rematchButton->onClick.AddListener([self] {
        // PlayAgainRoutine is a routine and has to be started on the component; calling it alone
        // would not run it through.
        if (PostMatchGUI* g = self.Get()) g->StartRoutine(g->PlayAgainRoutine());
    });
    gui->m_nextLevelButton = &Button(r, "NextLevel", F::ButtonStyle::Primary, loc.Get("GENERIC_NEXT"));
    return gui;
}
