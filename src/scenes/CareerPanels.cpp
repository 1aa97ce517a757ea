/*
 * Builds the three career screens in code: the casinos, the levels of one casino, and the
 * confirmation before a match. Cards and level nodes are registered as templates, which the list
 * components refer to by name, while the panels around them are created directly. Choosing a
 * casino goes to the level list, and pressing a level node selects it there and asks the menu for
 * the confirmation screen. The screens are therefore linked backwards: the casino list holds the
 * level list, which holds the confirmation.
 */
#include "scenes/CareerPanels.h"

#include "scenes/MenuWidgets.h"

#include "boot/Consts.h"
#include "data/CasinoData.h"
#include "data/GameDataBase.h"
#include "data/MatchCardData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiResources.h"
#include "menus/CasinoEntry.h"
#include "menus/CasinoUI.h"
#include "menus/LevelConfirmUI.h"
#include "menus/LevelEntry.h"
#include "menus/LevelUI.h"
#include "menus/MainMenu.h"
#include "menus/MenuMatchController.h"
#include "menus/PagedScroll.h"
#include "services/ServiceUi.h"

#include <algorithm>
#include <cctype>
#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Korvane::UI::LevelConfirmUI;
using Korvane::UI::MainMenu;
using Korvane::UI::Casino::CasinoEntry;
using Korvane::UI::Casino::CasinoUI;
using Korvane::UI::Casino::LevelEntry;
using Korvane::UI::Casino::LevelUI;
using Korvane::UI::Casino::PagedScroll;
namespace ui = engine::ui;

namespace scenes {

namespace {

using namespace MenuWidgets;

// Full size of a level disc. At rest it is drawn at NODE_SCALE, so 170 becomes 136.
constexpr float NODE_SIZE = 170.0f;
constexpr float NODE_SCALE = 0.8f;
// One page is one node's share of the path: a resting disc of 136 leaves 94 between neighbours,
// and the view of 1232 shows a little over five pages.
constexpr float PAGE_WIDTH = 230.0f;

ui::Localization& Texts() {
    return ui::Localization::Current();
}

// The colour of a casino: that of its first level's card.
Color CasinoColour(const CasinoData& casino) {
    // Needs the game database to be loaded already, since the career cards are read from it.
    const auto& career = Consts::gameDB->CarreerMatchData();
    // A negative first level is raised to 0 before the cast, because it would otherwise turn into
    // a huge index. An index beyond the list, or an empty card, gives the plain border colour.
    const auto first = static_cast<size_t>(std::max(0, casino.MinLevel()));
    return first < career.size() && career[first] ? career[first]->Color() : ServiceUi::BORDER;
}

ui::Image* Picture(const std::string& name, engine::Component& parent, Vec2 anchor, Vec2 position, Vec2 size,
                   const std::string& sprite) {
    auto* image = ServiceUi::MakeImage(name, parent, anchor, position, size, Color::White());
    // Pictures are decoration and must not take the touch meant for a button or a scroll area
    // beneath them.
    image->raycastTarget = false;
    // An empty or unknown sprite name leaves the image without a picture from here. The
    // full-screen backgrounds rely on that, as they start with an empty name.
    if (const auto* found = engine::Engine::Current().Service<ui::UiResources>().FindSprite(sprite))
        image->sprite = found;
    return image;
}

void Stretch(ui::RectTransform& rt) {
    // With the anchors on the parent's corners and no size of its own, the rectangle follows the
    // parent's size.
    rt.anchorMin = Vec2(0.0f);
    rt.anchorMax = Vec2(1.0f);
    rt.sizeDelta = Vec2(0.0f);
    rt.anchoredPosition = Vec2(0.0f);
}

std::string CasinoNameKey(const std::string& id) {
    std::string key = "CASINO_" + id;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold. An id of "abc" gives "CASINO_ABC".
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
    return key;
}

// One casino card: its picture, emblem, name, prize, stake and done levels with a bar.
GameObject* BuildCasinoCard(engine::Transform* parent) {
    auto* root = GameObject::Create("CasinoCard", parent);
    // The card is switched off before its parts are added, so it is not in view while half built.
    root->SetActive(false);
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->sizeDelta = Vec2(224.0f, 440.0f);
    // The frame is 224 by 440 and the background on it 220 by 436, so 2 units of the border colour
    // show all round as an outline.
    auto* frame = ServiceUi::MakeImage("Frame", *rt, Vec2(0.5f), Vec2(0.0f), Vec2(224.0f, 440.0f), ServiceUi::BORDER,
                                       "UI/Rounded");
    // The casino's own pictures when the UI holds them, else its colour on the shapes drawn here.
    auto* background = Picture("Background", *frame, Vec2(0.5f), Vec2(0.0f), Vec2(220.0f, 436.0f), "UI/Rounded");
    // Sliced, so the rounded corners keep their shape when the small sprite is stretched over the
    // tall card.
    background->type = ui::Image::Type::Sliced;
    auto* logo = Picture("Logo", *frame, Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f), Vec2(112.0f, 112.0f), "UI/Circle");
    Picture("Ring", *logo, Vec2(0.5f), Vec2(0.0f), Vec2(112.0f, 112.0f), "UI/Ring")->color = GOLD;
    Picture("Star", *logo, Vec2(0.5f), Vec2(0.0f), Vec2(56.0f, 56.0f), "UI/Star")->color = GOLD;
    // Left empty here: BuildCasinoList fills it after looking it up by the path "Frame/Name/Text".
    // Renaming the frame or this caption would leave the cards without names.
    Caption("Name", *frame, Vec2(0.5f, 1.0f), Vec2(0.0f, -160.0f), Vec2(200.0f, 64.0f), "", 28.0f, ServiceUi::BODY_TEXT,
            true);
    auto* entry = root->AddComponent<CasinoEntry>();
    entry->background = background;
    entry->logo = logo;
    entry->prizeText = Caption("Prize", *frame, Vec2(0.5f, 1.0f), Vec2(0.0f, -240.0f), Vec2(200.0f, 36.0f),
                               Texts().Get("CASINO_PRIZE"), 28.0f, GOLD, true);
    entry->betText = Caption("Stake", *frame, Vec2(0.5f, 1.0f), Vec2(0.0f, -284.0f), Vec2(200.0f, 30.0f),
                             Texts().Get("CASINO_STAKE"), 18.0f, ServiceUi::SECONDARY_TEXT);
    entry->countText = Caption("Count", *frame, Vec2(0.5f, 0.0f), Vec2(0.0f, 70.0f), Vec2(200.0f, 30.0f),
                               Texts().Get("CASINO_LEVELS_DONE"), 18.0f, ServiceUi::BODY_TEXT);
    auto* bar = ServiceUi::MakeImage("Bar", *frame, Vec2(0.5f, 0.0f), Vec2(0.0f, 40.0f), Vec2(180.0f, 16.0f),
                                     ServiceUi::BACKGROUND, "UI/White");
    bar->raycastTarget = false;
    auto* fill = ServiceUi::MakeImage("Fill", *bar, Vec2(0.5f), Vec2(0.0f), Vec2(180.0f, 16.0f), ServiceUi::POSITIVE,
                                      "UI/White");
    // The bar grows by revealing more of a full-width image, so the entry only has to set
    // fillAmount between 0 and 1. It starts empty.
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    fill->raycastTarget = false;
    entry->countFill = fill;
    // The button sits on the frame, which covers the whole card, so a press anywhere on it counts.
    auto* button = frame->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = frame;
    return root;
}

// One level node: a disc with its number that grows when focused, its open ring, done and aced
// marks, the precision mark and three stars.
GameObject* BuildLevelNode(engine::Transform* parent) {
    auto* root = GameObject::Create("LevelNode", parent);
    root->SetActive(false);
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->sizeDelta = Vec2(NODE_SIZE, NODE_SIZE + 50.0f);
    // All that is drawn hangs under this inner rectangle. Growing the focused node scales it
    // alone, so the root keeps its size and its place in the path.
    auto* scaled = ServiceUi::MakeRect("Scaled", *rt, Vec2(0.5f), Vec2(0.0f), Vec2(NODE_SIZE, NODE_SIZE + 50.0f));
    scaled->transform().SetLocalScale(engine::Vec3(NODE_SCALE, NODE_SCALE, 1.0f));
    // A full disc of 170 lies behind the 150 disc added next, so 10 units of it show as a ring.
    // Raised by 25, its top meets the upper edge of the 220 high node and the room below is left
    // for the stars.
    auto* available = ServiceUi::MakeImage("Available", *scaled, Vec2(0.5f), Vec2(0.0f, 25.0f),
                                           Vec2(NODE_SIZE, NODE_SIZE), ServiceUi::PRIMARY, "UI/Circle");
    available->raycastTarget = false;
    auto* disc = ServiceUi::MakeImage("Disc", *scaled, Vec2(0.5f), Vec2(0.0f, 25.0f),
                                      Vec2(NODE_SIZE - 20.0f, NODE_SIZE - 20.0f), ServiceUi::BORDER, "UI/Circle");
    auto* number =
        Caption("Number", *disc, Vec2(0.5f), Vec2(0.0f), Vec2(110.0f, 64.0f), "", 44.0f, ServiceUi::BODY_TEXT, true);
    // The done and aced marks are centred on the same spot at the disc's upper right, and the
    // precision mark likewise shares its place with the star row. The later one is drawn on top if
    // both are shown.
    auto* complete = ServiceUi::MakeImage("Complete", *scaled, Vec2(0.5f), Vec2(52.0f, 77.0f), Vec2(44.0f, 44.0f),
                                          ServiceUi::POSITIVE, "UI/Circle");
    complete->raycastTarget = false;
    ServiceUi::MakeImage("Check", *complete, Vec2(0.5f), Vec2(0.0f), Vec2(30.0f, 30.0f), ServiceUi::BODY_TEXT,
                         "UI/Check")
        ->raycastTarget = false;
    auto* aced =
        ServiceUi::MakeImage("Aced", *scaled, Vec2(0.5f), Vec2(52.0f, 77.0f), Vec2(48.0f, 48.0f), GOLD, "UI/Star");
    aced->raycastTarget = false;
    auto* precision =
        ServiceUi::MakeImage("Precision", *scaled, Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(44.0f, 44.0f), GEMS, "UI/Ring");
    precision->raycastTarget = false;
    // Set up by the node from the player's progress; none shows before.
    for (ui::Image* mark : {complete, aced, precision})
        mark->gameObject().SetActive(false);
    auto* starRow = ServiceUi::MakeRect("Stars", *scaled, Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(150.0f, 44.0f));
    auto* node = root->AddComponent<LevelEntry>();
    for (int i = 0; i < 3; ++i) {
        // The three stars are centred at -48, 0 and 48, in a row that is 150 wide.
        auto* back = ServiceUi::MakeImage("Star", *starRow, Vec2(0.5f), Vec2(-48.0f + 48.0f * i, 0.0f),
                                          Vec2(42.0f, 42.0f), ServiceUi::BORDER, "UI/Star");
        auto* on = ServiceUi::MakeImage("On", *back, Vec2(0.5f), Vec2(0.0f), Vec2(42.0f, 42.0f), GOLD, "UI/Star");
        back->raycastTarget = on->raycastTarget = false;
        auto* toggle = back->gameObject().AddComponent<ui::Toggle>();
        // The toggle shows or hides the gold star lying over the grey one. It is a display only,
        // which is why it cannot be pressed.
        toggle->graphic = on;
        toggle->interactable = false;
        toggle->SetIsOn(false, false);
        // Added from left to right, so index 0 is the leftmost star.
        node->stars.emplace_back(toggle);
    }
    // The button is on the disc rather than the root, so the star row below is not part of its own
    // graphic.
    auto* button = disc->gameObject().AddComponent<ui::Button>();
    button->targetGraphic = disc;
    node->button = button;
    node->avaliableDetail = &available->gameObject();
    node->completeDetail = &complete->gameObject();
    node->acedDetail = &aced->gameObject();
    node->precisionDetail = &precision->gameObject();
    node->starDetail = &starRow->gameObject();
    node->scaledObject = &scaled->gameObject();
    node->scaleAnimationTime = 0.3f;
    node->levelNumber = number;
    // The list is looked up when the node is pressed, because a node made from the template has no
    // list yet at this point. A node without one ignores the press.
    node->OnConfirm([](LevelEntry* entry) {
        LevelUI* list = entry->levelUI.Get();
        if (!list) return;
        // The level is selected before the panel changes, so the confirmation screen opens on the
        // level just pressed.
        list->SelectLevel(entry);
        if (MainMenu* menu = list->mainMenu.Get()) menu->ShowPanel(MainMenu::Panel::ConfirmLevel);
    });
    return root;
}

GameObject* BuildCasinoList(ui::Canvas& canvas, MainMenu& menu, LevelUI& levels) {
    auto* panel = SubPanel("Casinos", canvas, Texts().Get("MENU_CASINOS"));
    auto* row = ServiceUi::MakeRect("Cards", *panel, Vec2(0.5f), Vec2(0.0f, -30.0f), Vec2(1200.0f, 440.0f));
    auto* list = panel->gameObject().AddComponent<CasinoUI>();
    list->mainMenu = &menu;
    list->levelUI = &levels;
    // The card is named by its template, so the template must be registered before this list is
    // built.
    list->casinoPrefab = CareerPanels::CASINO_TEMPLATE;
    list->createPoint = &row->transform();
    // The links above are set first because this call creates the cards, and the loop below goes
    // straight through the resulting Entries.
    list->GenerateEntries();
    const float step = 240.0f;
    // Centres the row on its parent: four cards start at -360 and continue at -120, 120 and 360.
    // With no entries the loop does not run and this value goes unused.
    const float first = -step * 0.5f * static_cast<float>(list->Entries.size() - 1);
    for (size_t i = 0; i < list->Entries.size(); ++i) {
        CasinoEntry* entry = list->Entries[i].Get();
        auto& card = ui::RectTransform::Of(entry->gameObject());
        card.anchoredPosition = Vec2(first + step * static_cast<float>(i), 0.0f);
        if (auto* name = entry->gameObject().transform().Find("Frame/Name/Text"))
            if (auto* text = name->gameObject().GetComponent<ui::Text>())
                text->text = Texts().Get(CasinoNameKey(entry->CasinoData->ID()));
        const Color colour = CasinoColour(*entry->CasinoData);
        // The background is mixed 35 percent towards the panel colour, so the emblem in the full
        // colour stands out against it.
        if (entry->background) entry->background->color = Color::Lerp(colour, ServiceUi::PANEL, 0.35f);
        if (entry->logo) entry->logo->color = colour;
        auto* button = entry->gameObject().GetComponentInChildren<ui::Button>();
        // The listener keeps plain pointers. The button is part of the entry's own card, and the
        // card stands under the list's panel.
        button->onClick.AddListener([list, entry] { list->SelectCasino(entry); });
    }
    // Hidden only after the cards have been generated and wired, unlike the other two panels,
    // which are switched off before their parts are added.
    panel->gameObject().SetActive(false);
    return &panel->gameObject();
}

// Gives back two things: the list component as the result, for linking the screens, and the
// panel's object through root, for showing and ordering it.
LevelUI* BuildLevelPath(ui::Canvas& canvas, MainMenu& menu, GameObject*& root) {
    auto* panel = SubPanel("CasinosLevels", canvas, Texts().Get("MENU_CAREER"));
    panel->gameObject().SetActive(false);
    auto* background = Picture("Background", *panel, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f), "");
    Stretch(ui::RectTransform::Of(background->gameObject()));
    // The panel already has its heading when this picture is added, so it is moved to the front of
    // the child order to be drawn behind everything else.
    background->transform().SetAsFirstSibling();
    // Fully transparent for now, so the missing picture does not show as a white sheet over the
    // panel.
    background->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    auto* view = ServiceUi::MakeRect("Path", *panel, Vec2(0.5f), Vec2(0.0f, 10.0f), Vec2(1232.0f, 400.0f));
    // The view's own rectangle catches the drags and clips the nodes.
    auto* hit = view->gameObject().AddComponent<ui::Image>();
    hit->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    view->gameObject().AddComponent<ui::Mask>()->showMaskGraphic = false;
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    auto* content = ServiceUi::MakeRect("Content", *view, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f, 400.0f));
    // Anchored at the view's centre with the pivot on its left edge, the content begins in the
    // middle of the view and its nodes run to the right from there.
    content->pivot = Vec2(0.0f, 0.5f);
    scroll->content = content;
    auto* pager = view->gameObject().AddComponent<PagedScroll>();
    pager->scroll = scroll;
    pager->pageWidth = PAGE_WIDTH;
    pager->waveHeight = 60.0f;
    // Created before the real caption so that it is drawn under it, and offset by 2 to the right
    // and 2 down. The list gets both texts, which need the same wording to look like one.
    auto* shadow = Caption("ModeShadow", *panel, Vec2(0.5f, 0.0f), Vec2(2.0f, 88.0f), Vec2(900.0f, 48.0f), "", 28.0f,
                           Color(0.0f, 0.0f, 0.0f, 0.6f), true);
    auto* mode = Caption("Mode", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 90.0f), Vec2(900.0f, 48.0f), "", 28.0f,
                         ServiceUi::BODY_TEXT, true);
    auto* list = panel->gameObject().AddComponent<LevelUI>();
    list->mainMenu = &menu;
    list->scrollSnap = pager;
    list->background = background;
    list->gameModeText = mode;
    list->gameModeTextShadow = shadow;
    list->levelPrefab = CareerPanels::LEVEL_TEMPLATE;
    // Nodes go into the scrolled content rather than the view, so that they move with it and are
    // clipped by the mask.
    list->createPoint = &content->transform();
    root = &panel->gameObject();
    return list;
}

// The rules' display names, and the opponent's side hidden for the solo rules.
void FillEffects(LevelConfirmUI& screen, GameObject& opponent) {
    const auto effect = [](const char* key, bool enable, GameObject* target) {
        LevelConfirmUI::Effect e;
        e.displayName = key;
        e.enable = enable;
        // A null target is skipped, leaving an effect that only renames the rule.
        if (target) e.targets.emplace_back(target);
        return e;
    };
    // All four rules name the same opponent object, so going from a solo rule back to one with an
    // opponent also brings it back into view.
    screen.gamemodeRename[GameRule::Standard] = effect("CONFIRM_MODE_STANDARD", true, &opponent);
    screen.gamemodeRename[GameRule::Simple] = effect("CONFIRM_MODE_SIMPLE", true, &opponent);
    screen.gamemodeRename[GameRule::Solo] = effect("CONFIRM_MODE_SOLO", false, &opponent);
    screen.gamemodeRename[GameRule::NoGuideLine] = effect("CONFIRM_MODE_NOGUIDE", false, &opponent);
}

GameObject* BuildLevelConfirm(ui::Canvas& canvas, MainMenu& menu, MenuMatchController& starter) {
    // The panel's own heading is empty because the level caption on the sheet takes that role.
    auto* panel = SubPanel("ConfirmLevel", canvas, "");
    panel->gameObject().SetActive(false);
    auto* background = Picture("Background", *panel, Vec2(0.5f), Vec2(0.0f), Vec2(0.0f), "");
    Stretch(ui::RectTransform::Of(background->gameObject()));
    background->transform().SetAsFirstSibling();
    background->color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    auto* sheet = ServiceUi::MakePanel("Sheet", *panel, Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(960.0f, 520.0f));
    auto* screen = panel->gameObject().AddComponent<LevelConfirmUI>();
    screen->menuMatch = &starter;
    screen->background = background;
    screen->logo = Picture("Logo", *sheet, Vec2(0.0f, 1.0f), Vec2(40.0f, -30.0f), Vec2(120.0f, 120.0f), "UI/Circle");
    screen->logo->color = ServiceUi::BORDER;
    Picture("Ring", *screen->logo, Vec2(0.5f), Vec2(0.0f), Vec2(120.0f, 120.0f), "UI/Ring")->color = GOLD;
    Picture("Star", *screen->logo, Vec2(0.5f), Vec2(0.0f), Vec2(60.0f, 60.0f), "UI/Star")->color = GOLD;
    screen->level = Caption("Level", *sheet, Vec2(0.5f, 1.0f), Vec2(0.0f, -40.0f), Vec2(560.0f, 60.0f), "", 44.0f,
                            ServiceUi::BODY_TEXT, true);
    screen->gamemode = Caption("Mode", *sheet, Vec2(0.5f, 1.0f), Vec2(0.0f, -104.0f), Vec2(560.0f, 40.0f), "", 28.0f,
                               ServiceUi::SECONDARY_TEXT);
    // The two sides stand 250 left and right of the sheet's centre and are separate objects, so
    // the opponent's can be hidden without touching the player's.
    auto* player = ServiceUi::MakeRect("Player", *sheet, Vec2(0.5f), Vec2(-250.0f, 20.0f), Vec2(340.0f, 120.0f));
    screen->playerName =
        Caption("Name", *player, Vec2(0.5f), Vec2(0.0f), Vec2(320.0f, 48.0f), "", 28.0f, ServiceUi::BODY_TEXT, true);
    auto* opponent = ServiceUi::MakeRect("Opponent", *sheet, Vec2(0.5f), Vec2(250.0f, 20.0f), Vec2(340.0f, 120.0f));
    // A child of the opponent's side, so it disappears together with it. Its offset of -250
    // cancels the parent's 250 and puts it in the middle of the sheet.
    Caption("VS", *opponent, Vec2(0.5f), Vec2(-250.0f, 0.0f), Vec2(120.0f, 64.0f), Texts().Get("MENU_VERSUS"), 44.0f,
            ServiceUi::PRIMARY, true);
    screen->enemyName =
        Caption("Name", *opponent, Vec2(0.5f), Vec2(0.0f), Vec2(320.0f, 48.0f), "", 28.0f, ServiceUi::BODY_TEXT, true);
    ServiceUi::MakeImage("Coin", *sheet, Vec2(0.0f, 0.0f), Vec2(70.0f, 70.0f), Vec2(40.0f, 40.0f), GOLD, "UI/Circle")
        ->raycastTarget = false;
    screen->betCost =
        Caption("Stake", *sheet, Vec2(0.0f, 0.0f), Vec2(170.0f, 70.0f), Vec2(140.0f, 48.0f), "", 44.0f, GOLD, true);
    Caption("RewardCaption", *sheet, Vec2(0.5f, 0.0f), Vec2(-120.0f, 70.0f), Vec2(140.0f, 40.0f),
            Texts().Get("CONFIRM_REWARD"), 18.0f, ServiceUi::SECONDARY_TEXT);
    screen->boosterRandomIcon = ServiceUi::MakeImage("Booster", *sheet, Vec2(0.5f, 0.0f), Vec2(-20.0f, 70.0f),
                                                     Vec2(56.0f, 56.0f), GEMS, "UI/Circle");
    // Made without an action of its own; the button is handed to the screen, which holds the match
    // starter as well.
    screen->betButton = MakeButton("Play", *sheet, Vec2(1.0f, 0.0f), Vec2(-170.0f, 70.0f), Vec2(280.0f, 88.0f),
                                   Texts().Get("GENERIC_PLAY"), true, {});
    FillEffects(*screen, opponent->gameObject());
    // The menu is captured by reference, so it has to outlive this screen.
    screen->popupShop.AddListener([&menu] { menu.OpenStore(); });
    return &panel->gameObject();
}

} // namespace

// The templates are registered first, and only if absent, so building again reuses them. The level
// list comes before the casino list, which needs it, and gets its confirmation screen in between.
// At the end each panel is moved to the position of `above`, pushing that one place further on:
// with it at index 3, the panels land at 3, 4 and 5 and it ends at 6, still drawn over them. This
// relies on `above` being a sibling that was created before the panels.
CareerPanels CareerPanels::Build(ui::Canvas& canvas, MainMenu& menu, MenuMatchController& starter, GameObject& above) {
    auto& templates = engine::Templates::Get();
    if (!templates.Has(CASINO_TEMPLATE)) templates.Register(CASINO_TEMPLATE, BuildCasinoCard);
    if (!templates.Has(LEVEL_TEMPLATE)) templates.Register(LEVEL_TEMPLATE, BuildLevelNode);

    CareerPanels made;
    LevelUI* levels = BuildLevelPath(canvas, menu, made.levels);
    made.confirm = BuildLevelConfirm(canvas, menu, starter);
    // Fills in the link that BuildLevelPath could not set, as the confirmation screen did not
    // exist then.
    levels->levelConfirmUI = made.confirm->GetComponent<LevelConfirmUI>();
    made.casinos = BuildCasinoList(canvas, menu, *levels);
    // Under the currency bar, which stays in view on every career screen.
    for (GameObject* panel : {made.casinos, made.levels, made.confirm})
        panel->transform().SetSiblingIndex(above.transform().GetSiblingIndex());
    return made;
}

} // namespace scenes
