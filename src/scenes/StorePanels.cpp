/*
 * Builds the store panel of the menu as a tree of widgets and wires each part to the component
 * that runs it. BuildStore() is the entry: it makes the hidden panel and its ShopController, then
 * the tabs, their content areas, the bundles and item packs of the overview, and last the ways in
 * from outside. The helpers each build one card, fill in the fields of its component and, where
 * the component has a call to start it, make that call last. Currency cards are not built here but
 * registered as a template, which the currency list names. Handlers look up the menu when they
 * run, since it may not exist.
 */
#include "scenes/StorePanels.h"

#include "scenes/MenuWidgets.h"

#include "boot/Consts.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/TabulaExtension.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/TweenScaleU.h"
#include "ingame_ui/CurrencyGUI.h"
#include "match/ChatPackCard.h"
#include "menus/CoinsShopController.h"
#include "menus/IAPCard.h"
#include "menus/MainMenu.h"
#include "menus/MainMenuGUI2.h"
#include "menus/PackUI.h"
#include "menus/ShopController.h"
#include "menus/ShopDataBundle.h"
#include "services/ServiceUi.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Korvane::Core::TabulaExtension;
namespace ui = engine::ui;

namespace scenes {

namespace {

using namespace MenuWidgets;
using Tab = ShopController::ShopTabTypes;

// Ties two places together: the card builder is registered under this name, and the currency list
// gets the same name as its card prefab.
constexpr const char* CARD_TEMPLATE = "StoreCurrencyCard";
constexpr int LEVEL_IMAGES = 3;

ui::Localization& Texts() {
    return ui::Localization::Current();
}

// The first component T on an object of that name below root.
template <class T> T* Widget(GameObject& root, const std::string& name) {
    // The search goes depth first and never tests root itself. A child with the right name but
    // without a T does not end it: the search goes on below that child and then through its
    // siblings. The result is null when nothing fits, so callers have to check it.
    for (engine::Transform* child : root.transform().children()) {
        GameObject& object = child->gameObject();
        if (object.name() == name)
            if (T* found = object.GetComponentInChildren<T>(true)) return found;
        if (T* found = Widget<T>(object, name)) return found;
    }
    return nullptr;
}

// Plain pictures and labels of a card let the press through to the card's own buttons.
void Quiet(ui::Image* image) {
    image->raycastTarget = false;
}

// Builds one card that can show either currency. Icons and stars for both are made on the same
// spots and start hidden, so whoever fills the card switches on one set. The same goes for the two
// buttons, which share position and size and would overlap if both were shown.
GameObject* BuildCurrencyCard(engine::Transform* parent) {
    auto* root = GameObject::Create("CurrencyCard", parent);
    auto* rt = root->AddComponent<ui::RectTransform>();
    rt->sizeDelta = Vec2(270.0f, 200.0f);
    auto* body = ServiceUi::MakePanel("Body", *rt, Vec2(0.5f), Vec2(0.0f), Vec2(270.0f, 200.0f));
    auto* card = root->AddComponent<IAPCard>();
    card->coinTint = GOLD;
    card->cashTint = GEMS;
    // Returns the object rather than the image, because the card switches the whole object on and
    // off.
    const auto icon = [&](const char* name, Color color) {
        auto* image = ServiceUi::MakeImage(name, *body, Vec2(0.0f, 1.0f), Vec2(20.0f, -16.0f), Vec2(48.0f, 48.0f),
                                           color, "UI/Circle");
        Quiet(image);
        image->gameObject().SetActive(false);
        return &image->gameObject();
    };
    card->m_coins = icon("Coin", GOLD);
    card->m_cash = icon("Gem", GEMS);
    for (int i = 0; i < LEVEL_IMAGES; ++i) {
        // The stars stand in a row to the right of the icon, at x 76, 106 and 136. Each spot gets
        // a gold star and a gem star, one for each list, so index i means the same place in both.
        const Vec2 at(76.0f + 30.0f * static_cast<float>(i), -27.0f);
        for (auto [list, color] : {std::pair{&card->m_coinsLevel, GOLD}, std::pair{&card->m_cashLevel, GEMS}}) {
            auto* star =
                ServiceUi::MakeImage("Level", *body, Vec2(0.0f, 1.0f), at, Vec2(26.0f, 26.0f), color, "UI/Star");
            Quiet(star);
            star->gameObject().SetActive(false);
            list->emplace_back(&star->gameObject());
        }
    }
    // The list needs its size before the labels are assigned by index below. Only the amount and
    // price entries are filled here.
    card->m_labels.resize(3);
    card->m_labels[IAPCard::AMOUNT_LABEL] = Caption("Amount", *body, Vec2(0.5f), Vec2(0.0f, 4.0f), Vec2(250.0f, 36.0f),
                                                    "", 28.0f, ServiceUi::BODY_TEXT, true);
    auto* take = MakeButton("Take", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(200.0f, 64.0f),
                            Texts().Get("GENERIC_PURCHASE"), true, [card] { card->Purchase(); });
    card->m_button = take;
    // This button starts without a caption of its own: the price icon and price label made below
    // are its face. It calls the same Purchase() as the other button, so the card itself must know
    // which kind of offer it holds.
    auto* convert = MakeButton("Exchange", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 20.0f), Vec2(200.0f, 64.0f), "", true,
                               [card] { card->Purchase(); });
    card->m_convertButton = convert;
    auto* price = ServiceUi::MakeImage("PriceIcon", *convert, Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(32.0f, 32.0f),
                                       Color::White(), "UI/Circle");
    Quiet(price);
    price->gameObject().SetActive(false);
    card->m_conversorSprite = price;
    auto* priceText = ServiceUi::MakeRect("Price", *convert, Vec2(0.5f), Vec2(20.0f, 0.0f), Vec2(130.0f, 48.0f));
    card->m_labels[IAPCard::PRICE_LABEL] =
        ServiceUi::MakeLabel("Text", *priceText, "", 28.0f, true, ServiceUi::PRIMARY_TEXT);
    return root;
}

// The store's bundles in their order: every row of "bundles" that is not a timed offer.
std::vector<std::string> StoreBundles() {
    using B = Korvane::Core::GameData_KEYS::bundles;
    // Without a store or without the table the loop below does not run, and the result is an empty
    // list rather than an error.
    engine::DataTableStore* store = Korvane::Core::DataEnvironment::Get().GameData;
    const auto* table = store ? store->Table(B::TableName) : nullptr;
    std::vector<std::pair<int32_t, std::string>> rows;
    for (size_t i = 0; table && i < table->Count(); ++i) {
        const std::string id = table->KeyAt(i);
        if (TabulaExtension::Get<std::string>(store, B::TableName, id, B::collumns::offerType, false) ==
            B::saleTypes::offer)
            continue;
        // The order number goes first in the pair because the sort compares only that. 999 is
        // passed as the default, so a row without an order lands behind those with smaller
        // numbers.
        rows.emplace_back(TabulaExtension::Get<int32_t>(store, B::TableName, id, B::collumns::order, 999, false), id);
    }
    // A stable sort keeps table order among equal numbers: rows a, b, c with orders 2, 1, 2 come
    // out as b, a, c.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> ids;
    for (auto& row : rows)
        ids.push_back(std::move(row.second));
    return ids;
}

// x is the offset of the card's centre from the middle of the row. Captions with "{0}" are format
// strings: the bundle component gets the labels and puts the values in, so the placeholder has to
// stay in the text.
void BuildBundleCard(ui::RectTransform& row, const std::string& id, float x) {
    auto* body = ServiceUi::MakePanel("Bundle", row, Vec2(0.5f), Vec2(x, 0.0f), Vec2(340.0f, 290.0f));
    body->gameObject().SetName("Bundle_" + id);
    auto* name = Caption("Name", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -30.0f), Vec2(300.0f, 40.0f), "{0}", 28.0f,
                         ServiceUi::BODY_TEXT, true);
    auto* badge = ServiceUi::MakeImage("Sale", *body, Vec2(1.0f, 1.0f), Vec2(-10.0f, 14.0f), Vec2(150.0f, 34.0f),
                                       ServiceUi::POSITIVE, "UI/Rounded");
    Quiet(badge);
    // With the pivot in its top right corner, the badge's offset of (-10, 14) applies to that
    // corner: the badge ends 10 units short of the card's right edge and sticks out 14 above its
    // top.
    ui::RectTransform::Of(badge->gameObject()).pivot = Vec2(1.0f, 1.0f);
    auto* badgeText = ServiceUi::MakeLabel("Text", *badge, "", 18.0f, true, ServiceUi::BODY_TEXT);
    auto* picture = ServiceUi::MakeImage("Picture", *body, Vec2(0.0f, 1.0f), Vec2(30.0f, -74.0f), Vec2(96.0f, 96.0f),
                                         GOLD, "UI/Star");
    Quiet(picture);
    auto* gold =
        Caption("Gold", *body, Vec2(0.0f, 1.0f), Vec2(146.0f, -66.0f), Vec2(176.0f, 36.0f), "{0}", 28.0f, GOLD, true);
    // nameKey selects the translated item name, while text only names the object. The lines follow
    // each other 24 units apart, 22 for the line and 2 for the gap.
    const auto line = [&](const char* nameKey, const char* text, float y) {
        return Caption(text, *body, Vec2(0.0f, 1.0f), Vec2(146.0f, y), Vec2(176.0f, 22.0f),
                       Texts().Get(nameKey) + " x{0}", 18.0f, ServiceUi::SECONDARY_TEXT);
    };
    auto* chalk = line("CHALK-BLUE", "Chalk", -106.0f);
    auto* glove = line("POWERUP-GLOVE", "Glove", -130.0f);
    auto* ghost = line("POWERUP-GHOST", "Ghost", -154.0f);
    auto* undo = line("POWERUP-UNDO", "Undo", -178.0f);
    // No click action is given here. The bundle component is added to this button's own object,
    // not to the card body.
    auto* buy =
        MakeButton("BundleBuy", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 18.0f), Vec2(240.0f, 64.0f), "{0}", true, {});
    auto* card = buy->gameObject().AddComponent<Korvane::UI::ShopDataBundle>();
    card->packID = id;
    // The price is written into the button's own caption, so the label is looked up below the
    // button instead of being made separately.
    card->cost = buy->gameObject().GetComponentInChildren<ui::Text>(true);
    card->bundleName = name;
    card->chipsQuantity = gold;
    card->chalkQuantity = chalk;
    card->gloveQuantity = glove;
    card->ghostQuantity = ghost;
    card->redoQuantity = undo;
    card->packSprite = picture;
    card->saleRoot = &badge->gameObject();
    card->salesText = badgeText;
    // The menu can be missing when a purchase completes, so the gold counter is refreshed only if
    // there is one.
    card->onBuy.Add([](const Korvane::UI::ShopDataBundle::Record&) {
        if (MainMenuGUI2::hasInstance()) MainMenuGUI2::instance()->UpdateGoldGUI(0, 0.42f);
    });
}

// Builds the small card for one item of the catalogue. The item is only read while building: its
// name and texts are handed on, and no pointer to it is stored in the widgets here.
void BuildItemPack(ui::RectTransform& row, Item& item, float x) {
    auto* body = ServiceUi::MakePanel("ItemPack", row, Vec2(0.5f), Vec2(x, 0.0f), Vec2(290.0f, 104.0f));
    body->gameObject().SetName("Pack_" + item.ID());
    Caption("Name", *body, Vec2(0.0f, 1.0f), Vec2(14.0f, -12.0f), Vec2(140.0f, 26.0f), item.LocalizedName(), 18.0f,
            ServiceUi::BODY_TEXT, true);
    auto* owned = Caption("Count", *body, Vec2(0.0f, 1.0f), Vec2(14.0f, -42.0f), Vec2(140.0f, 24.0f),
                          Texts().Get("SHOP_OWNED") + " {COUNT}", 18.0f, ServiceUi::SECONDARY_TEXT);
    auto* quantity = Caption("Quantity", *body, Vec2(0.0f, 1.0f), Vec2(14.0f, -68.0f), Vec2(140.0f, 24.0f), "", 18.0f,
                             ServiceUi::BODY_TEXT);
    auto* buy =
        MakeButton("PackBuy", *body, Vec2(1.0f, 0.5f), Vec2(-16.0f, 0.0f), Vec2(112.0f, 64.0f), "{COST}", true, {});
    // All fields have to be set before the Select() call at the end, since that call works on the
    // component as it is wired up to then. The words in braces, such as {COUNT} and {COST}, are
    // placeholders in the label texts and must keep their spelling.
    auto* icon = body->gameObject().AddComponent<Korvane::UI::Inventory::PackUI>();
    icon->m_itemName = item.Name();
    icon->packName = "pack1";
    icon->buyButton = buy;
    icon->count = owned;
    icon->packQuantity = quantity;
    icon->quantityTextFormat = "x{QUANTITY}";
    icon->packCost = buy->gameObject().GetComponentInChildren<ui::Text>(true);
    // Every pack of the store is for sale: its icon is selected from the start.
    icon->Select();
}

// One card per chat pack of the catalogue: its lines, and its price or that it is owned.
void BuildChatPacks(ui::RectTransform& area, ShopController& shop) {
    // Without a catalogue the chat area stays empty, but the tab for it still exists.
    if (!Consts::gameDB) return;
    const auto& packs = Consts::gameDB->ChatPacks();
    const size_t shown = std::min<size_t>(packs.size(), 3);
    const engine::Ref<ShopController> store(&shop);
    for (size_t i = 0; i < shown; ++i) {
        const ChatPackData& data = packs[i];
        // Centres the cards whatever their number: three stand at -390, 0 and 390, two at -195 and
        // 195, and a single one at 0. With no packs the loop does not run, so the unsigned shown -
        // 1 is never evaluated at zero.
        const float x = 390.0f * (static_cast<float>(i) - 0.5f * static_cast<float>(shown - 1));
        auto* body = ServiceUi::MakePanel("ChatPack", area, Vec2(0.5f), Vec2(x, 0.0f), Vec2(360.0f, 380.0f));
        Caption("Title", *body, Vec2(0.5f, 1.0f), Vec2(0.0f, -24.0f), Vec2(320.0f, 40.0f), Texts().Get(data.title),
                28.0f, ServiceUi::BODY_TEXT, true);
        auto* card = body->gameObject().AddComponent<Korvane::Core::ChatPackCard>();
        // At most five lines fit between the title and the button, at y -84 down to -236. They
        // start empty and hidden: the texts are not set here, and the card receives the data
        // through Init() below.
        for (size_t line = 0; line < data.chats.size() && line < 5; ++line) {
            auto* row = ServiceUi::MakeRect("Line", *body, Vec2(0.5f, 1.0f),
                                            Vec2(0.0f, -84.0f - 38.0f * static_cast<float>(line)), Vec2(320.0f, 32.0f));
            card->m_packLabels.push_back(
                ServiceUi::MakeLabel("Text", *row, "", 18.0f, false, ServiceUi::SECONDARY_TEXT));
            row->gameObject().SetActive(false);
        }
        // A price of zero or less shows the word for free instead of a number.
        const std::string price = data.price > 0 ? std::to_string(data.price) : Texts().Get("GENERIC_FREE");
        auto* buy = MakeButton("ChatBuy", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 24.0f), Vec2(240.0f, 64.0f), price, true,
                               [card] { card->Purchase(); });
        card->m_purchaseArea = &buy->gameObject();
        auto* owned = Caption("Owned", *body, Vec2(0.5f, 0.0f), Vec2(0.0f, 36.0f), Vec2(240.0f, 40.0f),
                              Texts().Get("SHOP_PACKOWNED"), 28.0f, ServiceUi::POSITIVE, true);
        // Caption() returns the text, which sits inside the placed box. The parent is taken so
        // that the whole box is switched, not just the text in it.
        card->m_ownedArea = &owned->transform().parent()->gameObject();
        // With no menu there is nothing that could be busy, so the action is allowed.
        card->canPerformUIAction = [] {
            return !MainMenuGUI2::hasInstance() || MainMenuGUI2::instance()->canPerformUIAction();
        };
        card->onBalanceChanged = [](int) {
            if (MainMenuGUI2::hasInstance()) MainMenuGUI2::instance()->UpdateGoldGUI(0, 0.84f);
        };
        // Short of gold: the gold list, whose back leads to the chat packs again.
        card->showNotEnoughCoins = [store] {
            // The handlers hold a reference to the shop and check it each time they run, the inner
            // one again for itself, because it runs later, when the player goes back.
            if (ShopController* s = store.Get())
                s->ChangeType(Tab::NotEnoughCoins, [store] {
                    if (ShopController* again = store.Get()) again->ShowChatShop();
                });
        };
        // Comes last because the card needs its labels, areas and callbacks in place first. The
        // index is the pack's position in the catalogue, which equals the loop index because packs
        // are taken from the front without gaps.
        card->Init(static_cast<int>(i), data);
    }
}

} // namespace

GameObject* BuildStore(ui::Canvas& canvas, ui::RectTransform& main, CurrencyGUI& counters) {
    auto& templates = engine::Templates::Get();
    // The check lets the store be built more than once without registering the template again.
    if (!templates.Has(CARD_TEMPLATE)) templates.Register(CARD_TEMPLATE, BuildCurrencyCard);

    auto* panel = SubPanel("Shop", canvas, Texts().Get("MENU_SHOP"));
    GameObject* root = &panel->gameObject();
    // Under the counters, which stay in view and open the lists.
    root->transform().SetSiblingIndex(counters.transform().GetSiblingIndex());
    // The panel is switched off before the controller is added, so all the wiring below happens
    // while it is hidden. The caller gets it back in that state.
    root->SetActive(false);
    auto* shop = root->AddComponent<ShopController>();
    shop->m_headerLabel = Widget<ui::Text>(*root, "Header");
    if (shop->m_headerLabel) {
        // Between the back button and the counters, which stay on this panel.
        auto& box = ui::RectTransform::Of(shop->m_headerLabel->transform().parent()->gameObject());
        box.anchoredPosition = Vec2(-130.0f, box.anchoredPosition.y);
        box.sizeDelta = Vec2(560.0f, box.sizeDelta.y);
    }
    if (auto* back = Widget<ui::Button>(*root, "Back")) {
        // Whatever SubPanel() attached to the back button is removed first. Otherwise one press
        // would run both that action and the shop's own BackButton().
        back->onClick.RemoveAllListeners();
        back->onClick.AddListener([shop] { shop->BackButton(); });
    }

    const char* tabNames[] = {"TabCues", "TabChat", "TabCoins", "TabCash"};
    for (int i = 0; i < 4; ++i) {
        // The loop index is cast straight to a tab type, so the names above must stay in the order
        // of the first four enum values. The buttons stand at x -435, -145, 145 and 435. Their
        // captions are empty here, and the labels are handed to the controller.
        const Tab tab = static_cast<Tab>(i);
        auto* button = MakeButton(tabNames[i], *panel, Vec2(0.5f, 1.0f), Vec2(-435.0f + 290.0f * i, -124.0f),
                                  Vec2(250.0f, 72.0f), "", false, [shop, tab] { shop->ChangeType(tab); });
        shop->m_optionsLabels[static_cast<size_t>(i)] = button->gameObject().GetComponentInChildren<ui::Text>(true);
    }

    // The areas share one rectangle and start hidden, so only one should be shown at a time.
    const auto area = [&](const char* name) {
        auto* rt = ServiceUi::MakeRect(name, *panel, Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(1180.0f, 440.0f));
        rt->gameObject().SetActive(false);
        return rt;
    };
    // The cues are sold on their own cards in the cue collection.
    auto* cues = area("CueArea");
    MakeButton("OpenCues", *cues, Vec2(0.5f), Vec2(0.0f), Vec2(420.0f, 96.0f), Texts().Get("MENU_CUES"), true, [] {
        if (Korvane::UI::MainMenu* menu = Menu()) menu->ShowPanel(Korvane::UI::MainMenu::Panel::Inventory);
    });
    auto* chat = area("ChatArea");
    BuildChatPacks(*chat, *shop);
    // The gold and gem tabs, and their not-enough variants, are one list that shows one currency.
    auto* currency = area("CurrencyArea");
    auto* grid = currency->gameObject().AddComponent<ui::GridLayoutGroup>();
    // Four columns of 270 with three gaps of 20 make 1140, which fits the area's width of 1180.
    // Two rows make 420 of the 440 in height, so a ninth card would run out of the area.
    grid->cellSize = Vec2(270.0f, 200.0f);
    grid->spacing = Vec2(20.0f, 20.0f);
    grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    auto* list = currency->gameObject().AddComponent<CoinsShopController>();
    list->m_grid = grid;
    list->m_iapCardPrefab = CARD_TEMPLATE;
    shop->m_currencyShop = list;
    // One entry per tab type, in enum order. The last four are the same object, so code that walks
    // this list must not switch an entry off after it has switched the same object on for the
    // chosen tab.
    shop->m_shopContainers = {&cues->gameObject(),     &chat->gameObject(),     &currency->gameObject(),
                              &currency->gameObject(), &currency->gameObject(), &currency->gameObject()};

    // The pulse grows the header by 8 percent and back. It is added disabled and left to the
    // controller to start.
    if (ui::Text* header = shop->m_headerLabel.Get()) {
        auto* pulse = header->gameObject().AddComponent<Plimber::TweenScaleU>();
        pulse->from = engine::Vec3(1.0f);
        pulse->to = engine::Vec3(1.08f);
        pulse->duration = 0.4f;
        pulse->style = Plimber::AbsTweener::Style::PingPong;
        pulse->SetEnabled(false);
        shop->m_headerTween = pulse;
    }

    // Lies on the same rectangle as the tab areas but, unlike them, is left active inside the
    // hidden panel.
    auto* overview = ServiceUi::MakeRect("Overview", *panel, Vec2(0.5f), Vec2(0.0f, -70.0f), Vec2(1180.0f, 440.0f));
    shop->m_overview = &overview->gameObject();
    auto* bundles =
        ServiceUi::MakeRect("Bundles", *overview, Vec2(0.5f, 1.0f), Vec2(0.0f, -6.0f), Vec2(1180.0f, 300.0f));
    const std::vector<std::string> ids = StoreBundles();
    const float step = 370.0f;
    // Only the first three bundles in store order get a card, centred as a group: three at -370, 0
    // and 370, two at -185 and 185. An empty list skips the loop, and with it the subtraction from
    // zero.
    for (size_t i = 0; i < ids.size() && i < 3; ++i)
        BuildBundleCard(*bundles, ids[i],
                        step *
                            (static_cast<float>(i) - 0.5f * static_cast<float>(std::min<size_t>(ids.size(), 3) - 1)));
    auto* packs =
        ServiceUi::MakeRect("ItemPacks", *overview, Vec2(0.5f, 0.0f), Vec2(0.0f, 0.0f), Vec2(1180.0f, 104.0f));
    if (Consts::gameDB) {
        // Borrowed pointers: the catalogue keeps ownership, and the list is gone after this block.
        // Of the chalks only the one with the id "chalk" is offered, ahead of the boosters.
        std::vector<Item*> items;
        for (const auto& chalk : Consts::gameDB->Chalks())
            if (chalk && chalk->id == "chalk") items.push_back(chalk.get());
        for (const auto& booster : Consts::gameDB->Boosters())
            if (booster) items.push_back(booster.get());
        // The four places are fixed at x -450, -150, 150 and 450. With fewer items the row fills
        // from the left and is not centred again.
        for (size_t i = 0; i < items.size() && i < 4; ++i)
            BuildItemPack(*packs, *items[i], 300.0f * (static_cast<float>(i) - 1.5f));
    }

    if (Plimber::DebugU::enabled()) {
        // Pairs each button name with the controller method it runs, so name and action cannot
        // drift apart.
        const std::pair<const char*, void (ShopController::*)()> tools[] = {
            {"DebugMoney", &ShopController::DebugMoney},
            {"DebugMoney1", &ShopController::DebugMoney1},
            {"DebugMoney2", &ShopController::DebugMoney2},
            {"DebugAddTicket", &ShopController::DebugAddTicket}};
        for (int i = 0; i < 4; ++i) {
            auto [name, tool] = tools[i];
            MakeButton(name, *panel, Vec2(1.0f, 0.0f), Vec2(-90.0f, 24.0f + 70.0f * i), Vec2(150.0f, 64.0f), name,
                       false, [shop, tool] { (shop->*tool)(); });
        }
    }

    // The ways in: a button on the main page and the two counters.
    MakeButton("Store", main, Vec2(0.0f, 0.0f), Vec2(24.0f, 112.0f), Vec2(240.0f, 72.0f), Texts().Get("MENU_SHOP"),
               false, [] {
                   if (Korvane::UI::MainMenu* menu = Menu()) menu->OpenStore();
               });
    // The list is replaced, not extended, so buttons from an earlier build do not stay in it.
    counters.m_currencyButtons.clear();
    int index = 0;
    for (engine::Transform* pill : counters.transform().children()) {
        // Only the first two children become buttons, and their order decides the meaning: the
        // first opens the gold list, the second the gems. A change in the order of the counters
        // would swap the two.
        if (index >= 2) break;
        auto* button = pill->gameObject().AddComponent<ui::Button>();
        const bool gems = index == 1;
        const engine::Ref<ShopController> store(shop);
        // The counters are not part of the panel and may outlive it, so the handler goes through a
        // reference that it checks instead of a bare pointer.
        button->onClick.AddListener([gems, store] {
            if (ShopController* s = store.Get()) gems ? s->ShowCashShop() : s->ShowCoinsShop();
        });
        counters.m_currencyButtons.emplace_back(button);
        ++index;
    }
    return root;
}

} // namespace scenes
