/*
 * Builds the main menu in code: a camera, one canvas with its panels, and an inactive host object
 * carrying the menu's components. Builder functions each make one part and hand back the pointers
 * that the last section stores in those components' fields. Button handlers don't hold the menu;
 * they look it up when clicked, because it is added after most buttons exist. The order matters:
 * the card template is registered before the club list is set up, the panels are made before they
 * are entered in the menu's table, and the host is woken last.
 */
#include "scenes/GameStartScene.h"

#include "scenes/CareerPanels.h"
#include "scenes/CuePanels.h"
#include "scenes/MenuWidgets.h"
#include "scenes/StorePanels.h"

#include "boot/Consts.h"
#include "data/GameDataBase.h"
#include "data/MatchCardController.h"
#include "data/MatchCardData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "foundation/uikit/BackManager.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/PopupStartUp.h"
#include "menus/ClubCard.h"
#include "menus/GameSounds.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuGUI2.h"
#include "menus/MenuMatchController.h"
#include "menus/MenuPreMatchGUI.h"
#include "menus/SettingsListener.h"
#include "menus/SettingsUI.h"
#include "services/ServiceUi.h"

#include <functional>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Korvane::UI::MainMenu;
namespace ui = engine::ui;

namespace scenes {

namespace {

using namespace MenuWidgets;

// Fetches the current localization on every call and keeps no copy, so a card set up later reads
// its region name from whatever is current then, while captions made in Build receive the string
// found at that moment.
ui::Localization& Texts() {
    return ui::Localization::Current();
}

// Builder for the club card template. It makes the layout with empty texts and fills the card's
// slots; the club's own data arrives later through SetUpCard. All visible parts hang under the
// body image, which is 4 units smaller than the frame each way, leaving a rim of 2 units.
GameObject* BuildCard(engine::Transform* parent) {
    auto* root = GameObject::Create("ClubCard", parent);
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->sizeDelta = Vec2(360.0f, 440.0f);
    auto* border = ServiceUi::MakeImage("Frame", *rt, Vec2(0.5f), Vec2(0.0f), Vec2(360.0f, 440.0f), ServiceUi::BORDER,
                                        "UI/Rounded");
    auto* body = ServiceUi::MakeImage("Body", *border, Vec2(0.5f), Vec2(0.0f), Vec2(356.0f, 436.0f), ServiceUi::PANEL,
                                      "UI/Rounded");
    // White until a club's colour is applied, and the one image placed in m_color.
    auto* stripe = ServiceUi::MakeImage("Stripe", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -8.0f), Vec2(320.0f, 10.0f),
                                        Color::White(), "UI/Rounded");
    auto* card = root->AddComponent<ClubCard>();
    card->centerX = 0.0f;
    card->m_color.push_back(stripe);
    // Sized to the full label count first, because the lines below write by index and don't
    // append.
    card->m_labels.resize(ClubCard::LABELS);
    // Positions are measured from the middle of the body's top edge, so a more negative y is
    // further down. In the two money rows the caption is centred at -80 and the value at 80, both
    // 150 wide: they cover -155 to -5 and 5 to 155, leaving a gap of 10.
    const auto label = [&](ClubCard::Label i, Vec2 pos, Vec2 size, float font, Color color, bool bold) {
        card->m_labels[i] = Caption("Label", *body, Vec2(0.5f, 1.0f), pos, size, "", font, color, bold);
    };
    label(ClubCard::Title, Vec2(0.0f, -50.0f), Vec2(320.0f, 44.0f), 28.0f, ServiceUi::BODY_TEXT, true);
    label(ClubCard::Location, Vec2(0.0f, -88.0f), Vec2(320.0f, 26.0f), 18.0f, ServiceUi::SECONDARY_TEXT, false);
    label(ClubCard::PrizeCaption, Vec2(-80.0f, -140.0f), Vec2(150.0f, 30.0f), 18.0f, ServiceUi::SECONDARY_TEXT, false);
    label(ClubCard::Prize, Vec2(80.0f, -140.0f), Vec2(150.0f, 36.0f), 28.0f, GOLD, true);
    label(ClubCard::StakeCaption, Vec2(-80.0f, -190.0f), Vec2(150.0f, 30.0f), 18.0f, ServiceUi::SECONDARY_TEXT, false);
    label(ClubCard::Stake, Vec2(80.0f, -190.0f), Vec2(150.0f, 36.0f), 28.0f, GOLD, true);
    label(ClubCard::Rules, Vec2(0.0f, -226.0f), Vec2(320.0f, 36.0f), 18.0f, ServiceUi::BODY_TEXT, false);
    // This line gets a rect of its own so that the card can show or hide it as one object through
    // m_notEnough, while its text is still reached through m_labels like the others.
    auto* notEnough =
        ServiceUi::MakeRect("NotEnough", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 142.0f), Vec2(320.0f, 24.0f));
    card->m_labels[ClubCard::NotEnough] = ServiceUi::MakeLabel("Text", *notEnough, "", 18.0f, true, NEGATIVE);
    card->m_notEnough = &notEnough->gameObject();
    // This layout has no free-coins line. The slot stays in the list to keep the other indices in
    // place, so code that reads it has to expect null.
    card->m_labels[ClubCard::FreeCoins] = nullptr;
    auto* play = MakeButton("Play", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 64.0f), Vec2(280.0f, 72.0f),
                            Texts().Get("GENERIC_PLAY"), true, {});
    // The raw card pointer is sound here because the button sits below the card's own object and
    // goes when the card does.
    play->onClick.AddListener([card] { card->StartMatch(); });
    // Made after the other children and at the body's full size, so it lies over everything on the
    // card, the play button included. The lock caption is its child, so switching this one object
    // shows or hides both; it starts hidden.
    auto* locked = ServiceUi::MakeImage("Locked", *body, Vec2(0.5f), Vec2(0.0f), Vec2(356.0f, 436.0f),
                                        Color(0.0f, 0.0f, 0.0f, 0.6f), "UI/Rounded");
    Caption("Lock", *locked, Vec2(0.5f), Vec2(0.0f), Vec2(200.0f, 60.0f), "🔒", 44.0f, ServiceUi::SECONDARY_TEXT);
    locked->gameObject().SetActive(false);
    card->m_locked = &locked->gameObject();
    return root;
}

// Given to the carousel controller as its cardSetup hook, which keeps the controller free of the
// card's concrete type. An object without a ClubCard is left as it is, with no error.
void SetUpCard(GameObject& made, const MatchCardData& data, int levelNumber) {
    if (auto* card = made.GetComponent<ClubCard>())
        card->Setup(Texts().Get(data.RegionName()), data.RegionFlag(), levelNumber, data.ColorIcon(), data.Color(),
                    data.IngameIcon(), data.details(), data.rewards());
}

// Makes the scrolling strip of club cards and its controller, but no cards: those appear only
// after Build calls Setup. The caller also has to fill in the previous and next buttons.
MatchCardController* BuildCarousel(engine::Component& panel) {
    // The viewport is the centred card's own place; the lists start at its left edge.
    auto* view = ServiceUi::MakeRect("Cards", panel, Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(360.0f, 460.0f));
    auto* scroll = view->gameObject().AddComponent<ui::ScrollRect>();
    scroll->vertical = false;
    // The content is given a width of 0, so its size can't serve as a limit for scrolling; this
    // mode leaves the position unbounded.
    scroll->movementType = ui::ScrollRect::MovementType::Unrestricted;
    auto* content = ServiceUi::MakeRect("Content", *view, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f, 440.0f));
    content->pivot = Vec2(0.0f, 0.5f);
    scroll->content = content;
    auto* controller = view->gameObject().AddComponent<MatchCardController>();
    controller->m_scrollView = scroll;
    // The step from one card to the next: 360 of card plus the row's spacing of 40. The card at
    // index 3 therefore starts at 3 * 400 = 1200. Changing the card's width or the spacing means
    // changing this number too.
    controller->m_cardWidth = 400;
    controller->m_cardPrefab = GameStartScene::CARD_TEMPLATE;
    controller->cardSetup = SetUpCard;
    // One row per match type, all starting at the same left edge of the content, with the type's
    // value as index into m_grid. A row of 4000 has room for ten cards: 10 * 360 + 9 * 40 = 3960.
    for (size_t t = 0; t < MatchCardController::TYPES; ++t) {
        auto* list = ServiceUi::MakeRect("List", *content, Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(4000.0f, 440.0f));
        list->pivot = Vec2(0.0f, 0.5f);
        auto* row = list->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
        row->spacing = 40.0f;
        controller->m_grid[t] = row;
    }
    return controller;
}

// Builds the settings sheet and returns it hidden. It is not one of the menu's panels: the
// settings button in Build activates it and puts it on the menu's history, which is what the Close
// button's Back relies on.
GameObject* BuildSettings(ui::Canvas& canvas) {
    auto* sheet = FullScreen("Settings", canvas);
    ServiceUi::MakeImage("Dim", *sheet, Vec2(0.5f), Vec2(0.0f), Vec2(1280.0f, 720.0f), Color(0.0f, 0.0f, 0.0f, 0.5f));
    auto* panel = ServiceUi::MakePanel("Panel", *sheet, Vec2(0.5f), Vec2(0.0f), Vec2(1120.0f, 620.0f));
    Caption("Title", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -44.0f), Vec2(700.0f, 56.0f), Texts().Get("MENU_SETTINGS"),
            44.0f, ServiceUi::BODY_TEXT, true);
    GameObject* object = &sheet->gameObject();
    auto* settings = object->AddComponent<Korvane::UI::SettingsUI>();
    // Centres of the two columns, measured from the panel's middle. Each control adds its own drop
    // from the top edge, so the first slider sits at (-270, -150) and the one below it at (-270,
    // -240).
    const Vec2 left(-270.0f, 0.0f), right(270.0f, 0.0f);
    settings->masterVolume = MakeSlider(*panel, left + Vec2(0.0f, -150.0f), Texts().Get("OPTIONS_MASTER"));
    settings->uiVolume = MakeSlider(*panel, left + Vec2(0.0f, -240.0f), Texts().Get("OPTIONS_UI"));
    settings->effectVolume = MakeSlider(*panel, left + Vec2(0.0f, -330.0f), Texts().Get("OPTIONS_EFFECTS"));
    settings->musicVolume = MakeSlider(*panel, left + Vec2(0.0f, -420.0f), Texts().Get("OPTIONS_MUSIC"));
    settings->sensibility = MakeSlider(*panel, right + Vec2(0.0f, -150.0f), Texts().Get("OPTIONS_SENSITIVITY"));
    settings->vibration = MakeToggle(*panel, right + Vec2(0.0f, -230.0f), Texts().Get("OPTIONS_VIBRATION"));
    settings->camera3D = MakeToggle(*panel, right + Vec2(0.0f, -310.0f), Texts().Get("OPTIONS_CAMERA3D"));
    Caption("Language", *panel, Vec2(0.5f, 1.0f), right + Vec2(-120.0f, -390.0f), Vec2(200.0f, 40.0f),
            Texts().Get("OPTIONS_LANGUAGE"), 18.0f, ServiceUi::BODY_TEXT);
    ui::Text* languageText = nullptr;
    auto* language = MakeButton("LanguageButton", *panel, Vec2(0.5f, 1.0f), right + Vec2(110.0f, -390.0f),
                                Vec2(240.0f, 64.0f), Texts().Get("OPTIONS_LANGUAGE_NAME"), false, {});
    // The button's caption doubles as the display of the chosen language, so its text component is
    // fetched from the finished button and passed to SettingsUI. The argument true extends the
    // search to inactive children.
    languageText = language->gameObject().GetComponentInChildren<ui::Text>(true);
    settings->languageLabel = languageText;
    language->onClick.AddListener([settings] { settings->NextLanguage(); });
    MakeButton("About", *panel, Vec2(0.5f, 0.0f), Vec2(-150.0f, 60.0f), Vec2(260.0f, 72.0f),
               Texts().Get("OPTIONS_ABOUT"), false, [settings] { settings->DisplayAbout(); });
    // Goes through the menu's history and does not hide the sheet directly, so the history entry
    // and the visible state stay in step.
    MakeButton("Close", *panel, Vec2(0.5f, 0.0f), Vec2(150.0f, 60.0f), Vec2(260.0f, 72.0f), Texts().Get("MENU_BACK"),
               true, [] {
                   if (MainMenu* menu = Menu()) menu->Back();
               });
    object->SetActive(false);
    return object;
}

// Builds the versus screen on a canvas of its own and gives back two things: the screen's
// component as the result, and the canvas object through container, which Build stores as the
// PreMatch widget.
MenuPreMatchGUI* BuildVersus(GameObject& host, GameObject*& container) {
    auto* canvas = ServiceUi::MakeCanvas("VersusCanvas", 40);
    // Moved under the inactive host before MenuPreMatchGUI is added, so that component also stays
    // asleep until the host is woken at the end of Build.
    canvas->gameObject().transform().SetParent(&host.transform());
    auto* screen = FullScreen("Versus", *canvas);
    ServiceUi::MakeImage("Dim", *screen, Vec2(0.5f), Vec2(0.0f), Vec2(1280.0f, 720.0f),
                         Color(0.02f, 0.06f, 0.1f, 0.96f));
    auto* versus = screen->gameObject().AddComponent<MenuPreMatchGUI>();
    versus->m_title = Caption("Title", *screen, Vec2(0.5f, 1.0f), Vec2(0.0f, -90.0f), Vec2(900.0f, 72.0f), "", 44.0f,
                              ServiceUi::BODY_TEXT, true);
    Caption("VS", *screen, Vec2(0.5f), Vec2(0.0f, 20.0f), Vec2(200.0f, 100.0f), Texts().Get("MENU_VERSUS"), 72.0f,
            ServiceUi::PRIMARY, true);
    // Makes one player's panel and returns its three texts through the reference parameters. With
    // x at -380 and 380 and a width of 380, the panels cover -570 to -190 and 190 to 570, which
    // leaves the middle free for the 200 wide caption.
    const auto side = [&](float x, ui::Text*& name, ui::Text*& rank, ui::Text*& bet) {
        auto* panel = ServiceUi::MakePanel("Player", *screen, Vec2(0.5f), Vec2(x, 20.0f), Vec2(380.0f, 300.0f));
        name = Caption("Name", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f), Vec2(340.0f, 48.0f), "", 28.0f,
                       ServiceUi::BODY_TEXT, true);
        rank = Caption("Rank", *panel, Vec2(0.5f, 1.0f), Vec2(0.0f, -100.0f), Vec2(340.0f, 32.0f), "", 18.0f,
                       ServiceUi::SECONDARY_TEXT);
        bet = Caption("Bet", *panel, Vec2(0.5f, 0.0f), Vec2(0.0f, 70.0f), Vec2(340.0f, 60.0f), "0", 44.0f, GOLD, true);
    };
    ui::Text *pn = nullptr, *pr = nullptr, *pb = nullptr, *on = nullptr, *orank = nullptr, *ob = nullptr;
    side(-380.0f, pn, pr, pb);
    side(380.0f, on, orank, ob);
    versus->m_playerName = pn;
    versus->m_playerRank = pr;
    versus->m_playerBet = pb;
    versus->m_opponentName = on;
    versus->m_opponentRank = orank;
    versus->m_opponentBet = ob;
    container = &canvas->gameObject();
    return versus;
}

CurrencyGUI* BuildCurrencyBar(ui::Canvas& canvas) {
    auto* bar = ServiceUi::MakeRect("CurrencyBar", canvas, Vec2(1.0f, 1.0f), Vec2(-24.0f, -24.0f), Vec2(440.0f, 64.0f));
    // Enabled once its labels exist, so it shows the balances at once.
    bar->gameObject().SetActive(false);
    auto* gui = bar->gameObject().AddComponent<CurrencyGUI>();
    // Each call appends one label to m_currencyLabels, so the order of the calls decides which
    // currency an index means.
    const auto pill = [&](float x, Color color) {
        auto* back = ServiceUi::MakeImage("Pill", *bar, Vec2(0.5f), Vec2(x, 0.0f), Vec2(200.0f, 56.0f),
                                          ServiceUi::PANEL, "UI/Rounded");
        ServiceUi::MakeImage("Icon", *back, Vec2(0.0f, 0.5f), Vec2(34.0f, 0.0f), Vec2(36.0f, 36.0f), color,
                             "UI/Rounded");
        auto* value = ServiceUi::MakeRect("Value", *back, Vec2(0.5f), Vec2(22.0f, 0.0f), Vec2(130.0f, 48.0f));
        gui->m_currencyLabels.push_back(ServiceUi::MakeLabel("Text", *value, "0", 28.0f, true, color));
    };
    // Gold takes index 0 and gems index 1; swapping these lines would swap the balances' slots as
    // well as their places.
    pill(-110.0f, GOLD);
    pill(110.0f, GEMS);
    bar->gameObject().SetActive(true);
    return gui;
}

} // namespace

void GameStartScene::Build(engine::Scene&) {
    // A camera of its own clears what the last scene drew.
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = ServiceUi::BACKGROUND;

    // The back key and the popups live across scenes; a menu opened without the start-up makes them.
    if (!Korvane::Core::BackManager::Instance())
        GameObject::Create("BackManager")->AddComponent<Korvane::Core::BackManager>();
    Korvane::UI::Popup::PopupStartUp::Install();
    if (!Korvane::Core::SettingsListener::hasInstance())
        GameObject::Create("SettingsListener")->AddComponent<Korvane::Core::SettingsListener>();

    auto& templates = engine::Templates::Get();
    // The registry is shared and not owned by this scene, so the check keeps a second visit to the
    // menu from registering the card again. It has to be in place before cards->Setup, since the
    // carousel knows its card only by this name.
    if (!templates.Has(CARD_TEMPLATE)) templates.Register(CARD_TEMPLATE, BuildCard);

    auto* canvas = ServiceUi::MakeCanvas("GameStartCanvas", 0);
    Gradient(*canvas);

    // The menu's components are added to an inactive object and woken once their fields are set.
    auto* host = GameObject::Create("Menu");
    host->SetActive(false);

    auto* main = FullScreen("Main", *canvas);
    Caption("Title", *main, Vec2(0.5f, 1.0f), Vec2(0.0f, -140.0f), Vec2(900.0f, 110.0f), Texts().Get("GAMESTART_TITLE"),
            72.0f, ServiceUi::BODY_TEXT, true);
    MakeButton("Career", *main, Vec2(0.5f, 0.0f), Vec2(0.0f, 300.0f), Vec2(480.0f, 110.0f), Texts().Get("MENU_CAREER"),
               true, [] {
                   if (MainMenu* menu = Menu()) menu->ShowPanel(MainMenu::Panel::Casinos);
               });
    MakeButton("Clubs", *main, Vec2(0.5f, 0.0f), Vec2(0.0f, 180.0f), Vec2(420.0f, 96.0f), Texts().Get("MENU_CLUBS"),
               true, [] {
                   if (MainMenu* menu = Menu()) menu->ShowPanel(MainMenu::Panel::Classic);
               });
    MakeButton("Practice", *main, Vec2(0.5f, 0.0f), Vec2(0.0f, 76.0f), Vec2(420.0f, 80.0f),
               Texts().Get("MENU_PRACTICE"), false, [] {
                   if (MainMenu* menu = Menu()) menu->ShowPanel(MainMenu::Panel::Pratice);
               });

    auto* classic = SubPanel("Classic", *canvas, Texts().Get("MENU_CLUBS"));
    MatchCardController* cards = BuildCarousel(*classic);
    cards->m_prevButton = MakeButton("Previous", *classic, Vec2(0.0f, 0.5f), Vec2(70.0f, -20.0f), Vec2(88.0f, 88.0f),
                                     "<", false, [cards] { cards->PreviousCard(); });
    cards->m_nextButton = MakeButton("Next", *classic, Vec2(1.0f, 0.5f), Vec2(-70.0f, -20.0f), Vec2(88.0f, 88.0f), ">",
                                     false, [cards] { cards->NextCard(); });

    auto* practice = SubPanel("Practice", *canvas, Texts().Get("MENU_PRACTICE_TITLE"));
    auto* sheet = ServiceUi::MakePanel("Sheet", *practice, Vec2(0.5f), Vec2(0.0f, -20.0f), Vec2(640.0f, 360.0f));
    // The description and the button below take the price from the same constant, so the two can't
    // disagree.
    Caption("Description", *sheet, Vec2(0.5f, 1.0f), Vec2(0.0f, -110.0f), Vec2(560.0f, 140.0f),
            Texts().Format("MENU_PRACTICEDESC", {std::to_string(Consts::PRACTICE_COST)}), 28.0f, ServiceUi::BODY_TEXT);
    MakeButton("Play", *sheet, Vec2(0.5f, 0.0f), Vec2(0.0f, 70.0f), Vec2(360.0f, 88.0f),
               Texts().Get("GENERIC_PLAY") + "  " + std::to_string(Consts::PRACTICE_COST), true, [] {
                   if (MenuMatchController::hasInstance()) MenuMatchController::instance()->StartPractice();
               });

    GameObject* cues = CuePanels::BuildCollection(*canvas);
    MakeButton("Cues", *main, Vec2(0.0f, 0.0f), Vec2(24.0f, 24.0f), Vec2(240.0f, 72.0f), Texts().Get("MENU_CUES"),
               false, [] {
                   if (MainMenu* menu = Menu()) menu->ShowPanel(MainMenu::Panel::Inventory);
               });

    // The bar first: the settings sheet covers it.
    CurrencyGUI* currency = BuildCurrencyBar(*canvas);
    GameObject* store = BuildStore(*canvas, *main, *currency);
    GameObject* settings = BuildSettings(*canvas);
    MakeButton("SettingsButton", *main, Vec2(1.0f, 0.0f), Vec2(-24.0f, 24.0f), Vec2(240.0f, 72.0f),
               Texts().Get("MENU_SETTINGS"), false, [settings] {
                   // Checked before the sheet is shown: Close works through the menu, so without
                   // one the sheet would open with no way back.
                   MainMenu* menu = Menu();
                   if (!menu) return;
                   settings->SetActive(true);
                   menu->RegisterOnHistory(settings);
               });

    GameObject* versusContainer = nullptr;
    MenuPreMatchGUI* versus = BuildVersus(*host, versusContainer);

    GameSounds::AddMenuList(*host);
    auto* older = host->AddComponent<MainMenuGUI2>();
    older->m_currencyGUI = currency;
    older->m_matchCardController = cards;
    // Indexed by state; PreMatch is the one slot filled here.
    older->m_menuWidgets[static_cast<size_t>(MenuStates::PreMatch)] = versusContainer;
    auto* starter = host->AddComponent<MenuMatchController>();
    starter->m_preMatchRef = versus;
    auto* menu = host->AddComponent<MainMenu>();
    // Ties each panel value to the object that shows it. The buttons above pass these same values
    // to ShowPanel, so a new panel needs both an entry here and something that asks for it.
    menu->panelRelation.emplace_back(MainMenu::Panel::Main, &main->gameObject());
    menu->panelRelation.emplace_back(MainMenu::Panel::Classic, &classic->gameObject());
    menu->panelRelation.emplace_back(MainMenu::Panel::Pratice, &practice->gameObject());
    menu->panelRelation.emplace_back(MainMenu::Panel::Inventory, cues);
    menu->panelRelation.emplace_back(MainMenu::Panel::Shop, store);
    // Needs the menu and the match starter, so it can't be built with the other panels further up.
    const CareerPanels career = CareerPanels::Build(*canvas, *menu, *starter, currency->gameObject());
    menu->panelRelation.emplace_back(MainMenu::Panel::Casinos, career.casinos);
    menu->panelRelation.emplace_back(MainMenu::Panel::CasinosLevels, career.levels);
    menu->panelRelation.emplace_back(MainMenu::Panel::ConfirmLevel, career.confirm);
    // The club list is laid out once, before any panel shows.
    cards->Setup(MatchCardController::MatchType::Classic);
    // Runs once the last panel has been built under this canvas. The versus canvas hangs under the
    // host and is not part of what is passed.
    GameSounds::AddClicks(canvas->gameObject());
    host->SetActive(true);
}

} // namespace scenes
