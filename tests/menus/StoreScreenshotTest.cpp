/*
 * Walks the store in each language and judges the drawn frames by colour: the overview with its
 * bundles, the gold list, then the chat packs. The tabs are tapped in turn within one open store,
 * and the shop object found on the overview is used again for the gold list. Labels are checked
 * for overflow as well as presence, because translated text differs in length. Object lookups are
 * asserted before they are followed, while a missing widget passed to a colour check simply fails
 * it.
 */
#include "MenuPictures.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/CoinsShopController.h"
#include "menus/IAPCard.h"
#include "menus/SettingsUI.h"
#include "menus/ShopController.h"
#include "menus/ShopDataBundle.h"
#include "services/ServiceUi.h"
#include "support/ScreenPixels.h"

#include <string>
#include <vector>

namespace {

using engine::Color;
using engine::Vec2;

constexpr Color GOLD_TEXT(0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f);
// The gem colour differs clearly from gold, so a price drawn in the wrong currency fails the
// colour check.
constexpr Color GEM_TEXT(0x5A / 255.0f, 0xC8 / 255.0f, 0xFA / 255.0f);

class StoreMenuScreens : public menustest::MenuPictures<menustest::MenuFlow>,
                         public ::testing::WithParamInterface<const char*> {
protected:
    bool OpenWindow() { return MenuPictures::OpenWindow("store"); }
    testsupport::ScreenPixels Capture(const std::string& screen) {
        // Builds names such as store_coins_fr, so each screen and language keeps its own picture.
        return MenuPictures::Capture(screen, "store_" + screen + "_" + GetParam());
    }
};

TEST_P(StoreMenuScreens, OverviewWithBundlesAndTheGoldList) {
    if (!OpenWindow()) GTEST_SKIP() << "no offscreen OpenGL here";
    MenuIn(GetParam());

    auto main = Capture("main");
    EXPECT_GT(ShareIn(main, Widget("Store"), ServiceUi::SECONDARY), 0.5f) << "the store's button on the main page";

    Tap(Widget("Store"));
    h.StepFrames(10);
    auto overview = Capture("overview");
    auto* shop = h.engine().FindObjectOfType<ShopController>();
    ASSERT_NE(shop, nullptr);
    ExpectTextInside(overview, shop->m_headerLabel.Get(), ServiceUi::BODY_TEXT);
    // All four tabs must be visible on the overview, each with its label inside the button, which
    // is where a long translation would show.
    for (const char* tab : {"TabCues", "TabChat", "TabCoins", "TabCash"}) {
        engine::GameObject* button = Widget(tab, Shown());
        ASSERT_NE(button, nullptr) << tab;
        EXPECT_GT(ShareIn(overview, button, ServiceUi::SECONDARY), 0.4f) << tab;
        ExpectTextInside(overview, button->GetComponentInChildren<engine::ui::Text>(), ServiceUi::BODY_TEXT);
    }
    // A bundle card: its panel, its gold in gold, its sale badge, its buy button.
    auto* bundle = Shown()->GetComponentInChildren<Korvane::UI::ShopDataBundle>();
    ASSERT_NE(bundle, nullptr);
    // The bundle component sits on the buy button, so the card around it is its parent. The panel
    // is measured on the parent and the button on the component's own object.
    engine::GameObject* card = &bundle->transform().parent()->gameObject();
    EXPECT_GT(ShareIn(overview, card, ServiceUi::PANEL, 0.9f), 0.3f) << "the card's panel";
    EXPECT_GT(ShareIn(overview, &bundle->gameObject(), ServiceUi::PRIMARY), 0.5f) << "the buy button";
    ExpectTextInside(overview, bundle->chipsQuantity.Get(), GOLD_TEXT);
    ExpectTextInside(overview, bundle->bundleName.Get(), ServiceUi::BODY_TEXT);
    ExpectTextInside(overview, bundle->cost.Get(), ServiceUi::PRIMARY_TEXT);
    // Not every bundle is on sale: hidden badges are passed over and visible ones must have the
    // right colour. The flag then proves that at least one was seen, as the loop alone would pass
    // with none.
    bool badge = false;
    std::vector<Korvane::UI::ShopDataBundle*> all;
    Shown()->GetComponentsInChildren(all);
    for (auto* b : all)
        if (b->saleRoot->activeInHierarchy()) {
            badge = true;
            EXPECT_GT(ShareIn(overview, b->saleRoot.Get(), ServiceUi::POSITIVE, 0.8f), 0.3f) << "the sale badge";
        }
    EXPECT_TRUE(badge) << "a popular or best value bundle shows its badge";
    engine::GameObject* pack = Widget("PackBuy", Shown());
    ASSERT_NE(pack, nullptr);
    EXPECT_GT(ShareIn(overview, pack, ServiceUi::PRIMARY), 0.5f) << "an item pack's buy button";

    Tap(Widget("TabCoins", Shown()));
    // Lets the list finish building and moving before it is drawn.
    h.StepFrames(30);
    auto coins = Capture("coins");
    ExpectTextInside(coins, shop->m_headerLabel.Get(), ServiceUi::BODY_TEXT);
    int cards = 0;
    for (auto& c : shop->m_currencyShop->m_cards) {
        // The list can hold empty slots and hidden cards; only cards on screen are checked and
        // counted.
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        ++cards;
        ExpectTextInside(coins, c->m_labels[IAPCard::AMOUNT_LABEL].Get(), ServiceUi::BODY_TEXT);
        EXPECT_GT(ShareIn(coins, c->m_coins.Get(), GOLD_TEXT), 0.5f) << "the gold coin of " << c->key();
        // An exchange card is bought with its convert button and the others with the plain one, so
        // the colour must be measured on the button that this card uses.
        engine::GameObject* button = c->conversor() ? &c->m_convertButton->gameObject() : &c->m_button->gameObject();
        EXPECT_GT(ShareIn(coins, button, ServiceUi::PRIMARY, 0.5f), 0.3f) << c->key();
        if (c->conversor()) {
            EXPECT_GT(ShareIn(coins, &c->m_conversorSprite->gameObject(), GEM_TEXT), 0.4f)
                << "an exchange for gold is paid in gems: " << c->key();
        }
    }
    // Guards the loop above, which would pass without a single card, and catches a card that is
    // missing or shown by mistake.
    EXPECT_EQ(cards, 7);

    Tap(Widget("TabChat", Shown()));
    h.StepFrames(30);
    auto chat = Capture("chat");
    // The first active chat pack in depth-first order stands for the rest.
    engine::GameObject* chatPack = Widget("ChatPack", Shown());
    ASSERT_NE(chatPack, nullptr);
    EXPECT_GT(ShareIn(chat, chatPack, ServiceUi::PANEL, 0.9f), 0.3f) << "a chat pack's card";
    ExpectTextInside(chat, chatPack->GetComponentInChildren<engine::ui::Text>(), ServiceUi::BODY_TEXT);
    // Searched from the whole screen and not from the pack above, so the price found may belong to
    // another pack.
    engine::GameObject* price = Widget("ChatBuy", Shown());
    ASSERT_NE(price, nullptr) << "a pack not owned yet shows its price";
    EXPECT_GT(ShareIn(chat, price, ServiceUi::PRIMARY), 0.5f);
}

// The language code becomes the end of the test's name, so a failure shows at once which language
// it concerns.
INSTANTIATE_TEST_SUITE_P(Languages, StoreMenuScreens, ::testing::Values("en", "fr"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
