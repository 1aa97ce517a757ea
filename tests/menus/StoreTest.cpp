/*
 * Runs the store's pages against a booted menu: opening and leaving the shop, switching tabs,
 * paying on currency, chat, bundle and item cards, and the popups that follow a refused charge.
 * The tests press real widgets or call the controllers directly, step frames, and then compare
 * three views of the same state: the balance in Profile, the texts on the cards and counters, and
 * the panel or tab now shown. Balances change at once while fades and counters run on over later
 * frames, so a check on a counter or a finished fade must come after Settle.
 */
#include "MenuFlowFixture.h"
#include "boot/Consts.h"
#include "data/Currency.h"
#include "data/DataEnvironment.h"
#include "data/GameDataBase.h"
#include "data/GameMath.h"
#include "data/Item.h"
#include "data/Profile.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/framework/TweenScaleU.h"
#include "ingame_ui/CurrencyGUI.h"
#include "ingame_ui/PopupButton.h"
#include "ingame_ui/PopupButtonCurrency.h"
#include "ingame_ui/PopupSystem.h"
#include "match/ChatPackCard.h"
#include "menus/CoinsShopController.h"
#include "menus/IAPCard.h"
#include "menus/PackUI.h"
#include "menus/ShopController.h"
#include "menus/ShopDataBundle.h"
#include "services/ServiceHooks.h"

#include <string>
#include <vector>

namespace {

using menustest::MenuFlow;
using Tab = ShopController::ShopTabTypes;
using Type = IAPData::Type;

// The helpers look their objects up again on each call and store nothing, so they still work after
// a test shuts the menu down and boots it a second time.
class Store : public MenuFlow {
protected:
    // This is also called while the main page is showing, to read the tab that the closed store
    // was left on.
    ShopController* Shop() { return h.engine().FindObjectOfType<ShopController>(true); }
    int Gold() { return Profile::instance().GetCurrency(Currency::Gold); }
    int Gems() { return Profile::instance().GetCurrency(Currency::Gem); }
    std::string Header() { return Shop()->m_headerLabel->text; }
    // Steps until the store's fades and the counters' count-ups are over.
    void Settle() {
        // A fatal assertion leaves just the function it stands in. If the wait runs out after five
        // seconds, the failure is recorded but the calling test carries on with its next line.
        ASSERT_TRUE(RunUntil(
            [this] {
                auto* bar = MainMenuGUI2::instance()->currencyGUI();
                // A missing currency bar counts as settled, so the wait then depends on the shop's
                // fade alone.
                return !Shop()->inTween() && !(bar && bar->inAnimamtion());
            },
            5.0));
        // Two more frames pass so that the checks do not run on the very frame in which the
        // condition first held.
        h.StepFrames(2);
    }
    // Gives the text on the counter, which can lag behind the balance while it counts up. Index 0
    // is gold. The bar must exist here, as it is not tested for null.
    std::string Counter(int index) { return MainMenuGUI2::instance()->currencyGUI()->m_currencyLabels[index]->text; }
    // The same card list serves both currency tabs, so being active in the hierarchy is what tells
    // the cards of the current tab from the rest. The order of m_cards is kept, and the tests rely
    // on it when they take cards[0].
    std::vector<IAPCard*> ShownCards() {
        std::vector<IAPCard*> shown;
        for (auto& card : Shop()->m_currencyShop->m_cards)
            if (card && card->gameObject().activeInHierarchy()) shown.push_back(card.Get());
        return shown;
    }
};

TEST_F(Store, OpenedFromTheMainPageAPackBoughtShowsOnTheCounterAndSurvivesARestart) {
    BootToMenu();
    // The starting balance is read rather than assumed, so the test holds whatever gold a new
    // profile begins with.
    const int gold = Gold();
    Tap(Widget("Store"));
    ASSERT_EQ(Shown()->name(), "Shop");
    EXPECT_EQ(Header(), "Store");
    EXPECT_TRUE(Widget("Overview", Shown())) << "the overview with the bundles shows first";

    Tap(Widget("TabCoins", Shown()));
    Settle();
    EXPECT_EQ(Header(), "gold");
    EXPECT_FALSE(Widget("Overview", Shown()));
    const std::vector<IAPCard*> cards = ShownCards();
    // This stops the test before cards[0] is used, which would be out of range on an empty list.
    ASSERT_EQ(cards.size(), 7u) << "four gold packs and three exchange cards";
    EXPECT_EQ(cards[0]->key(), "chips_pack_1");
    EXPECT_EQ(cards[0]->m_labels[IAPCard::AMOUNT_LABEL]->text, "1500 gold");

    // The search starts at the first card's own object, so the button pressed is the one that
    // belongs to that card.
    Tap(Widget("Take", &cards[0]->gameObject()));
    // The balance is checked before Settle because the purchase must reach the profile at once.
    // The counter is checked after it, since its number is still running up towards the new total.
    EXPECT_EQ(Gold(), gold + 1500);
    Settle();
    EXPECT_EQ(Counter(0), std::to_string(gold + 1500));

    // Back leads to the overview, and from there, once its fade is over, to the main page.
    Tap(Widget("Back", Shown()));
    // The header has to change on the press itself, while the fade to the overview is still
    // running.
    EXPECT_EQ(Header(), "Store");
    Settle();
    Tap(Widget("Back", Shown()));
    EXPECT_EQ(Shown()->name(), "Main");

    // After the second boot the balance can only match if the purchase outlived the shutdown. The
    // cards found earlier belong to the first run and must not be used past this point.
    Shutdown();
    BootToMenu();
    EXPECT_EQ(Gold(), gold + 1500);
    EXPECT_EQ(Counter(0), std::to_string(gold + 1500));
}

TEST_F(Store, TheGemCounterOpensTheGemListAndTheBackKeyLeavesTheStore) {
    BootToMenu();
    auto* bar = MainMenuGUI2::instance()->currencyGUI();
    // Guards the index below: button 1 is the gem counter, button 0 the gold one.
    ASSERT_EQ(bar->m_currencyButtons.size(), 2u);
    Tap(&bar->m_currencyButtons[1]->gameObject());
    ASSERT_EQ(Shown()->name(), "Shop");
    Settle();
    EXPECT_EQ(Shop()->lastType(), Tab::Cash);
    EXPECT_EQ(MainMenuGUI2::instance()->state(), MenuStates::Shop);
    const std::vector<IAPCard*> cards = ShownCards();
    ASSERT_EQ(cards.size(), 6u) << "three gem packs and three exchange cards";
    // The count alone would not show that the right list opened, so the kind of each visible card
    // is checked too.
    for (IAPCard* card : cards)
        EXPECT_EQ(card->type(), Type::CASH);

    // The key goes down in one frame and up in the next, giving the menu a complete press. The
    // script plays out during the five frames stepped afterwards.
    script().KeyDown(engine::KeyCode::Escape).NextFrame().KeyUp(engine::KeyCode::Escape).NextFrame();
    h.StepFrames(5);
    EXPECT_EQ(Shown()->name(), "Main");
    EXPECT_EQ(Shop()->lastType(), Tab::None) << "the store opens on its overview next time";
    // The panel and the tab are already back before this wait, but the menu's state is compared
    // only once the animations are over.
    Settle();
    EXPECT_EQ(MainMenuGUI2::instance()->state(), MenuStates::MainMenu);
}

TEST_F(Store, TabsSwitchWithFadesAndTheNotEnoughTabsShareTheCurrencyList) {
    BootToMenu();
    Tap(Widget("Store"));
    ShopController* shop = Shop();
    // The first switch starts a fade, and the second arrives while it runs. The tab must therefore
    // stay on Coins, and the request for Cash is not kept for later either.
    shop->ChangeType(Tab::Coins);
    EXPECT_TRUE(shop->inTween());
    shop->ChangeType(Tab::Cash);
    EXPECT_EQ(shop->lastType(), Tab::Coins) << "a switch during a fade is dropped";
    Settle();
    // The list is copied so that its size can be compared after another tab has opened. If opening
    // a tab made new cards, the two sizes would differ.
    const std::vector<engine::Ref<IAPCard>> made = shop->m_currencyShop->m_cards;

    // Same area: no fade, the header changes and pulses.
    shop->ChangeType(Tab::NotEnoughCoins);
    EXPECT_FALSE(shop->inTween());
    EXPECT_EQ(Header(), "Not enough gold");
    EXPECT_TRUE(shop->m_headerTween->enabled());
    // Without a back action of its own the not-enough tab returns to the overview, which is
    // Tab::None, and the header's pulse has to stop with it.
    shop->BackButton();
    EXPECT_EQ(shop->lastType(), Tab::None);
    EXPECT_FALSE(shop->m_headerTween->enabled());
    Settle();

    // An overriding back action replaces the way back to the overview.
    shop->ChangeType(Tab::Cash);
    Settle();
    EXPECT_EQ(shop->m_currencyShop->m_cards.size(), made.size()) << "the cards are made once";
    EXPECT_EQ(ShownCards().size(), 6u);
    // The second argument is run by BackButton in place of the usual return. That is why the tab
    // afterwards is Chat and not None.
    shop->ChangeType(Tab::NotEnoughCash, [shop] { shop->ShowChatShop(); });
    EXPECT_EQ(Header(), "Not enough gems");
    shop->BackButton();
    EXPECT_EQ(shop->lastType(), Tab::Chat);
    Settle();
    EXPECT_FALSE(shop->m_currencyShop->gameObject().activeSelf()) << "the old area is put away after its fade";

    // Back on the overview the way to the main page waits for the fade.
    shop->BackButton();
    EXPECT_EQ(Header(), "Store");
    // The header is already that of the overview, but going back again is refused until the fade
    // ends. A second press made too early would therefore not leave the store.
    EXPECT_FALSE(shop->hasBack());
    Settle();
    EXPECT_TRUE(shop->hasBack());
    shop->BackButton();
    EXPECT_EQ(Shown()->name(), "Main");
}

TEST_F(Store, TheCoinListDoesNothingWhileTheVersusScreenShows) {
    BootToMenu();
    // Puts the menu into its versus state directly, without starting a match.
    MainMenuGUI2::instance()->ChangeState(MenuStates::PreMatch);
    Settle();
    Shop()->ShowCoinsShop();
    // The frames give a store that opened by mistake the time to show itself before the panel and
    // the tab are compared.
    h.StepFrames(2);
    EXPECT_EQ(Shown()->name(), "Main");
    EXPECT_EQ(Shop()->lastType(), Tab::None);
}

// The popup's button showing that caption, once the popup is up.
engine::GameObject* PopupButtonShowing(engine::Engine& engine, const std::string& caption) {
    // The caption is compared with the localized text, so callers pass what Localization returns
    // and not the key.
    std::vector<Korvane::UI::Popup::PopupButton*> buttons;
    engine.FindObjectsOfType(buttons);
    for (auto* b : buttons)
        if (b->gameObject().activeInHierarchy() && b->buttonText && b->buttonText->text == caption)
            return &b->gameObject();
    // Null means that no such button is up yet. Callers poll this function inside RunUntil, where
    // null keeps the wait going and a found button ends it.
    return nullptr;
}

TEST_F(Store, AShortChargeNamesItsCurrency) {
    BootToMenu();
    auto& texts = engine::ui::Localization::Current();
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    ASSERT_NE(popup, nullptr);
    const std::pair<Currency, const char*> cases[] = {{Currency::Gold, "MENU_INSUFICIENT_CHIPS_TITLE"},
                                                      {Currency::Gem, "MENU_INSUFICIENT_BILLS_TITLE"}};
    // Both currencies go through the same steps, and the popup must be gone before the next pass.
    // Otherwise the second wait for a visible popup would be met by the first one, and the wrong
    // title would be compared.
    for (const auto& [currency, title] : cases) {
        Profile::instance().SetCurrency(currency, 0);
        // With a balance of 0 a charge of 10 has to be refused, and that refusal is what brings up
        // the popup.
        EXPECT_FALSE(Profile::instance().ChargeCurrency(currency, 10, false, ""));
        ASSERT_TRUE(RunUntil([] { return Korvane::UI::Popup::PopupSystem::IsVisible(); }, 5.0));
        EXPECT_EQ(popup->title->text, texts.Get(title));
        popup->ChangeScreen(false, true, true);
        ASSERT_TRUE(RunUntil([] { return !Korvane::UI::Popup::PopupSystem::IsVisible(); }, 5.0));
    }
}

TEST_F(Store, TheNotEnoughPopupsLeadIntoTheStore) {
    BootToMenu();
    auto& texts = engine::ui::Localization::Current();
    Profile::instance().SetCurrency(Currency::Gold, 0);
    EXPECT_FALSE(Profile::instance().ChargeCurrency(Currency::Gold, 10, false, ""));
    engine::GameObject* yes = nullptr;
    // The condition assigns the button to yes as it polls, so when the wait succeeds yes points to
    // the button that is tapped below.
    ASSERT_TRUE(RunUntil([&] { return (yes = PopupButtonShowing(h.engine(), texts.Get("GENERIC_YES"))); }, 5.0));
    h.StepFrames(30);
    Tap(yes);
    EXPECT_EQ(Shown()->name(), "Shop") << "the insufficient-chips popup's way to the store";
    // The popup has to be gone before Back is pressed on the page beneath it.
    ASSERT_TRUE(RunUntil([] { return !Korvane::UI::Popup::PopupSystem::IsVisible(); }, 5.0));
    h.StepFrames(30);
    Tap(Widget("Back", Shown()));
    ASSERT_EQ(Shown()->name(), "Main");

    // The practice table's fee, short: its popup opens the gold list.
    Tap(Widget("Practice"));
    Tap(Widget("Play", Shown()));
    auto* popup = Korvane::UI::Popup::PopupSystem::Instance();
    // The bet button is tested for null on every poll, as it may not be set or visible yet when
    // the wait begins.
    ASSERT_TRUE(RunUntil([&] { return popup->betButton && popup->betButton->gameObject().activeInHierarchy(); }, 5.0));
    h.StepFrames(30);
    // Gold is still 0 from the start of the test, so the fee cannot be paid and this press leads
    // to the popup.
    Tap(&popup->betButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return (yes = PopupButtonShowing(h.engine(), texts.Get("GENERIC_YES"))); }, 5.0));
    h.StepFrames(30);
    Tap(yes);
    Settle();
    EXPECT_EQ(Shown()->name(), "Shop");
    // This way in opens the plain gold tab, unlike a refused chat pack, which opens
    // NotEnoughCoins.
    EXPECT_EQ(Shop()->lastType(), Tab::Coins);
}

TEST_F(Store, AChatPackIsBoughtOnItsTabAndAShortBalanceOpensTheGoldListThatLeadsBack) {
    BootToMenu();
    Tap(Widget("Store"));
    Tap(Widget("TabChat", Shown()));
    Settle();
    std::vector<Korvane::Core::ChatPackCard*> cards;
    h.engine().FindObjectsOfType(cards);
    Korvane::Core::ChatPackCard* card = nullptr;
    // Packs without a price cannot be used to test a refused payment. Of those with one, the last
    // found is taken.
    for (auto* c : cards)
        if (c->PackPrice() > 0) card = c;
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(Profile::instance().HasChatPack(card->PackId()));
    // One gold short is the closest balance that must still be refused. It has to be unchanged
    // after the press, so nothing is taken in part.
    Profile::instance().SetCurrency(Currency::Gold, card->PackPrice() - 1);
    Tap(Widget("ChatBuy", &card->gameObject()));
    EXPECT_EQ(Shop()->lastType(), Tab::NotEnoughCoins);
    EXPECT_EQ(Header(), "Not enough gold");
    EXPECT_EQ(Gold(), card->PackPrice() - 1);
    // The menu's insufficient-chips popup answers the refused charge as well; it is closed here.
    using Korvane::UI::Popup::PopupSystem;
    if (PopupSystem* view = PopupSystem::Instance(); view && PopupSystem::IsVisible())
        view->ChangeScreen(false, true, false);
    Settle();
    // The refused chat purchase opened this tab with its own way back, so the button returns to
    // the chat tab and not to the overview.
    Shop()->BackButton();
    EXPECT_EQ(Shop()->lastType(), Tab::Chat);
    Settle();

    // Five gold above the price leaves exactly 5, which shows that the full price was taken and
    // taken once.
    Profile::instance().SetCurrency(Currency::Gold, card->PackPrice() + 5);
    Tap(Widget("ChatBuy", &card->gameObject()));
    EXPECT_TRUE(Profile::instance().HasChatPack(card->PackId()));
    EXPECT_EQ(Gold(), 5);
    // The card must switch to its owned look by itself, as the test neither reopens the tab nor
    // refreshes the card.
    EXPECT_TRUE(card->m_ownedArea->activeSelf());
    EXPECT_FALSE(card->m_purchaseArea->activeSelf());
}

TEST_F(Store, TheCuesTabLeadsToTheCueCollection) {
    BootToMenu();
    Tap(Widget("Store"));
    Tap(Widget("TabCues", Shown()));
    Settle();
    EXPECT_EQ(Header(), "Cues");
    Tap(Widget("OpenCues", Shown()));
    // The shown object is turned into its panel value, so the check does not depend on the
    // object's name.
    EXPECT_EQ(Menu()->GetPanel(Shown()), Korvane::UI::MainMenu::Panel::Inventory);
}

// The type is the currency received. For an exchange card the amount is the price in the other
// currency, and line holds what that price buys. For a pack the amount is itself what is received,
// and the price label stays empty.
struct CardCase {
    const char* name;
    Type type;
    int amount;
    bool conversor;
    std::string line, price;
    int gold, gems; // the balance before
    int goldAfter, gemsAfter;
    bool message;
};

TEST_F(Store, CurrencyCardsShowAndPayAsTheirKindSays) {
    BootToMenu();
    Tap(Widget("Store"));
    std::vector<std::string> messages;
    // The replacement writes to the local messages list by reference, so it must not stay in place
    // after the test. The saved hook is put back at the end.
    auto saved = ServiceHooks::Get().showMessage;
    ServiceHooks::Get().showMessage = [&](const std::string& title, const std::string& text, const std::string&) {
        messages.push_back(title + ": " + text);
    };
    // Three gems buy 270 gold, or 90 each: 100 + 270 = 370 gold and 10 - 3 = 7 gems. The other way
    // the figures fit 110 gold per gem, rounded up: 550 gives 5, 111 gives 2 and 1 still gives 1.
    // The two short cases are one unit below the price and must leave both balances as they were.
    const CardCase cases[] = {
        {"gold for 3 gems", Type::COIN, 3, true, "270 gold", "3", 100, 10, 370, 7, false},
        {"2 gems for 111 gold", Type::CASH, 111, true, "2 gems", "111", 200, 10, 89, 12, false},
        {"1 gem for 1 gold, rounded up", Type::CASH, 1, true, "1 gems", "1", 5, 0, 4, 1, false},
        {"gold short of gems", Type::COIN, 50, true, "4500 gold", "50", 100, 49, 100, 49, true},
        {"gems short of gold", Type::CASH, 550, true, "5 gems", "550", 549, 0, 549, 0, true},
        {"a gold pack", Type::COIN, 1500, false, "1500 gold", "", 0, 0, 1500, 0, false},
        {"a gem pack", Type::CASH, 80, false, "80 gems", "", 0, 0, 0, 80, false},
    };
    for (const CardCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* made = engine::Templates::Get().Instantiate("StoreCurrencyCard", &Shown()->transform());
        // Init returns the card, so creating and filling it fits in one expression. The values go
        // in before the frames that the labels are read after.
        auto* card = made->GetComponent<IAPCard>()->Init(c.type, c.amount, c.name, 0, c.conversor);
        h.StepFrames(3);
        EXPECT_EQ(card->m_labels[IAPCard::AMOUNT_LABEL]->text, c.line);
        EXPECT_EQ(card->m_labels[IAPCard::PRICE_LABEL]->text, c.price);
        EXPECT_EQ(card->m_convertButton->gameObject().activeSelf(), c.conversor);
        // The two buttons exclude each other: an exchange card shows the convert button, a pack
        // the ordinary one.
        EXPECT_EQ(card->m_button->gameObject().activeSelf(), !c.conversor);
        if (c.conversor) {
            EXPECT_TRUE(card->m_conversorSprite->gameObject().activeSelf());
        }
        Profile::instance().SetCurrency(Currency::Gold, c.gold);
        Profile::instance().SetCurrency(Currency::Gem, c.gems);
        // Clearing comes after the balances are set, so the count below covers the purchase alone.
        messages.clear();
        card->Purchase();
        EXPECT_EQ(Gold(), c.goldAfter);
        EXPECT_EQ(Gems(), c.gemsAfter);
        // This is fatal on a mismatch because messages[0] is read further down and must exist.
        ASSERT_EQ(messages.size(), c.message ? 1u : 0u);
        EXPECT_FALSE(Korvane::UI::Popup::PopupSystem::IsVisible()) << "the card's message is the only one";
        if (c.message) {
            // The message names the currency that is missing, which is the one paid with and so
            // the opposite of the card's type.
            EXPECT_EQ(messages[0], std::string("Not enough: You don't have enough ") +
                                       (c.type == Type::COIN ? "gems" : "gold") + " for this table.");
        }
        engine::Destroy(made);
        Settle();
    }
    ServiceHooks::Get().showMessage = saved;
}

TEST_F(Store, ACardLightsOneLevelImagePerSpriteCount) {
    BootToMenu();
    Tap(Widget("Store"));
    // Zero is the edge case where no level image may be lit, while 2 must light exactly two. The
    // coin images stay dark in both, as the card is a gem card.
    for (int sprite : {0, 2}) {
        engine::GameObject* made = engine::Templates::Get().Instantiate("StoreCurrencyCard", &Shown()->transform());
        auto* card = made->GetComponent<IAPCard>()->Init(Type::CASH, 80, "pack", sprite, false);
        int lit = 0;
        for (auto& level : card->m_cashLevel)
            lit += level->activeSelf() ? 1 : 0;
        for (auto& level : card->m_coinsLevel)
            EXPECT_FALSE(level->activeSelf());
        EXPECT_EQ(lit, sprite);
        EXPECT_TRUE(card->m_cash->activeSelf());
        EXPECT_FALSE(card->m_coins->activeSelf());
        engine::Destroy(made);
    }
}

// The catalogue's currency list: the packs of "currencies" first, then the exchange cards, and no
// exchange between the two currencies, one way and back, ends with more than it started.
TEST_F(Store, TheCatalogueListsThePacksAndNoExchangeRoundTripGains) {
    BootToMenu();
    const auto& list = Consts::gameDB->IAPDatas();
    std::vector<std::string> packs;
    std::vector<const IAPData*> gold, gems;
    for (const IAPData& data : list) {
        if (!data.Conversor()) {
            // Name, amount and sprite are joined into one string, so a single comparison covers
            // the values and the order of the packs.
            packs.push_back(data.Name() + ":" + std::to_string(data.Amount()) + ":" + std::to_string(data.Sprite()));
            continue;
        }
        (data.type() == Type::COIN ? gold : gems).push_back(&data);
    }
    EXPECT_EQ(packs, (std::vector<std::string>{"chips_pack_1:1500:0", "chips_pack_2:4000:1", "chips_pack_3:10000:2",
                                               "chips_pack_4:25000:3", "bills_pack_1:80:0", "bills_pack_2:250:1",
                                               "bills_pack_3:700:2"}));
    // An empty list on either side would let the loops below pass without comparing anything.
    ASSERT_FALSE(gold.empty());
    ASSERT_FALSE(gems.empty());
    for (const IAPData* toGems : gems)
        for (const IAPData* toGold : gold) {
            // Gold -> gems -> gold: pay x gold for g gems, then sell gems at the gold card's rate.
            const int x = toGems->Amount(), g = GameMath::ConvertGold(x);
            // The gold card's rate is applied as a fraction, because integer division would cut
            // off a small gain. With the card test's figures, 550 gold gives 5 gems, and at 270
            // gold for 3 gems these bring back 450, less than 550. The comparison is strict, so
            // breaking even fails as well.
            const double goldBack = static_cast<double>(g) * GameMath::ConvertCash(toGold->Amount()) / toGold->Amount();
            EXPECT_LT(goldBack, x) << toGems->Name() << " then " << toGold->Name();
            // Gems -> gold -> gems.
            const int a = toGold->Amount(), goldGot = GameMath::ConvertCash(a);
            // The same figures the other way: 3 gems give 270 gold, which is worth 270 * 5 / 550,
            // about 2.45 gems.
            const double gemsBack = static_cast<double>(goldGot) * GameMath::ConvertGold(x) / x;
            EXPECT_LT(gemsBack, a) << toGold->Name() << " then " << toGems->Name();
        }
}

// The added fields are differences from the balance before the purchase, not totals. goldLine is
// what the card displays, which can be 500 even where nothing is granted.
struct BundleCase {
    const char* name;
    const char* id;
    bool autoAdd;
    int goldAdded, chalkAdded, gloveAdded, undoAdded;
    bool saleShown;
    std::string saleText, goldLine;
};

TEST_F(Store, BundleCardsGrantTheirContentsAndShowTheirSale) {
    BootToMenu();
    engine::DataTableStore* data = Korvane::Core::DataEnvironment::Get().GameData;
    ASSERT_NE(data, nullptr);
    const auto row = [&](const char* id, const char* sale) {
        // The assertion inside the lambda leaves the lambda only, which is one reason why the
        // first row is read back before the cases begin.
        ASSERT_TRUE(data->Add("bundles", id, "bundle_name", std::string("Test")));
        data->Add("bundles", id, "chips", int32_t{500});
        data->Add("bundles", id, "chalk", int32_t{3});
        data->Add("bundles", id, "glove", int32_t{0});
        data->Add("bundles", id, "undo", int32_t{2});
        data->Add("bundles", id, "sale", std::string(sale));
    };
    row("test_common", "common");
    ASSERT_EQ(PopupOffer::Bundle::Read("test_common").ChipQuantity, 500);
    row("test_offer", "offer");
    row("test_popular", "popular");
    const BundleCase cases[] = {
        {"granted", "test_common", true, 500, 3, 0, 2, false, "", "500"},
        {"autoAdd off only raises onBuy", "test_offer", false, 0, 0, 0, 0, true, "", "500"},
        {"popular", "test_popular", true, 500, 3, 0, 2, true, "Popular", "500"},
        {"a bundle without a row grants nothing", "no_such_bundle", true, 0, 0, 0, 0, false, "", "0"},
    };
    Item* chalk = Consts::gameDB->GetItem("CHALK-BLUE");
    Item* glove = Consts::gameDB->GetItem("POWERUP-GLOVE");
    Item* undo = Consts::gameDB->GetItem("POWERUP-UNDO");
    ASSERT_TRUE(chalk && glove && undo);
    Tap(Widget("Store"));
    auto* card = Shown()->GetComponentInChildren<Korvane::UI::ShopDataBundle>();
    ASSERT_NE(card, nullptr);
    for (const BundleCase& c : cases) {
        SCOPED_TRACE(c.name);
        card->packID = c.id;
        card->autoAdd = c.autoAdd;
        // The order matters: the data is read again for the new packID first, and the labels are
        // then drawn from it.
        card->UpdateShopData();
        card->RefreshUI();
        EXPECT_EQ(card->chipsQuantity->text, c.goldLine);
        EXPECT_EQ(card->saleRoot->activeSelf(), c.saleShown);
        EXPECT_EQ(card->salesText->text, c.saleText);
        const int gold = Gold(), chalks = chalk->Quantity(), gloves = glove->Quantity(), undos = undo->Quantity();
        int bought = 0;
        // The handler counts into a local of this pass, so it is removed before the pass ends.
        // Left in place, it would refer to a variable that is gone.
        const auto handle = card->onBuy.Add([&](const Korvane::UI::ShopDataBundle::Record&) { ++bought; });
        // A purchase made under another id must pass this card by: no event and no grant.
        card->Purchased("another_bundle");
        EXPECT_EQ(bought, 0);
        card->Purchased(c.id);
        card->onBuy.Remove(handle);
        // The event is raised once in every case, including the one with autoAdd off and the one
        // without a row.
        EXPECT_EQ(bought, 1);
        EXPECT_EQ(Gold() - gold, c.goldAdded);
        EXPECT_EQ(chalk->Quantity() - chalks, c.chalkAdded);
        EXPECT_EQ(glove->Quantity() - gloves, c.gloveAdded);
        EXPECT_EQ(undo->Quantity() - undos, c.undoAdded);
    }
}

TEST_F(Store, TappingABundleCardGrantsItThroughTheRealPress) {
    BootToMenu();
    const int gold = Gold();
    Tap(Widget("Store"));
    auto* card = Shown()->GetComponentInChildren<Korvane::UI::ShopDataBundle>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->ShopData());
    // The expected gain is taken from the card's own data, and the check that it is above zero
    // keeps the test from passing on an empty bundle.
    const int chips = card->ShopData()->ChipQuantity;
    EXPECT_GT(chips, 0);
    Tap(&card->gameObject());
    EXPECT_EQ(Gold(), gold + chips);
    Settle();
    EXPECT_EQ(Counter(0), std::to_string(gold + chips));
}

TEST_F(Store, AnItemPackIconBuysOnePackPerPressAndFollowsTheBalance) {
    BootToMenu();
    Tap(Widget("Store"));
    std::vector<Korvane::UI::Inventory::PackUI*> icons;
    h.engine().FindObjectsOfType(icons);
    Korvane::UI::Inventory::PackUI* icon = nullptr;
    for (auto* i : icons)
        if (i->ItemName() == "POWERUP-UNDO") icon = i;
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->Pack());
    // The pack is copied, so later sums use the price and quantity from before the purchase.
    const CostsInfo pack = *icon->Pack();
    EXPECT_EQ(icon->packCost->text, std::to_string(pack.Value()));
    EXPECT_EQ(icon->packQuantity->text, "x" + std::to_string(pack.Quantity()));

    // Unselected, only the owned count follows a change.
    icon->Deselect();
    // A marker text: if a change of balance or quantity redrew the cost label of an unselected
    // icon, the marker would be overwritten.
    icon->packCost->SetText("untouched");
    Item* undo = icon->GetItem();
    undo->Quantity(4);
    Profile::instance().SetCurrency(Currency::Gold, 1000);
    EXPECT_EQ(icon->count->text, "Owned: 4");
    EXPECT_EQ(icon->packCost->text, "untouched");

    // Selecting twice must not make the button buy twice. If it did, two pack prices would be
    // missing from the 1000 gold.
    icon->Select();
    icon->Select();
    Tap(&icon->buyButton->gameObject());
    EXPECT_EQ(Gold(), 1000 - pack.Value()) << "one pack, however often the icon was selected";
    EXPECT_EQ(undo->Quantity(), 4 + pack.Quantity());
    EXPECT_EQ(icon->count->text, "Owned: " + std::to_string(4 + pack.Quantity()));

    // Short of gold: nothing is added.
    Profile::instance().SetCurrency(Currency::Gold, pack.Value() - 1);
    // One gold below the price, Buy reports failure and the count stays at 4 plus the one pack
    // bought earlier.
    EXPECT_FALSE(icon->Buy());
    EXPECT_EQ(undo->Quantity(), 4 + pack.Quantity());
}

} // namespace
