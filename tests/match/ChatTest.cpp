/*
 * Runs the in-match chat from offered phrase to delivered message, and the sale of phrase packs
 * for gold. The fixture fills the catalogue with two packs; a test grants packs to the profile
 * before it calls Open, which builds the match on the shared harness and then looks up the chat
 * controller. A recording transport takes the place of the network, so sent messages can be read
 * back. The purchase test needs no match and works on a card alone.
 */
#include "MatchTable.h"
#include "data/EconomyFixture.h"

#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "match/ChatButton.h"
#include "match/ChatGUIController.h"
#include "match/ChatPackCard.h"

#include <gtest/gtest.h>

#include <memory>

using namespace matchtest;
using Korvane::Core::ChatButton;
using Korvane::Core::ChatGUIController;
using Korvane::Core::ChatPackCard;

namespace {

// Keeps the calls instead of sending them, since neither override calls the base. The two lists
// grow together, so the same index in both describes one message.
class SentMessages : public MasterServerGUI {
public:
    std::vector<std::pair<std::string, RpcArguments>> sent;
    std::vector<int> to;
    void SendRPCToServer(const std::string& message, const RpcArguments& args) override {
        sent.emplace_back(message, args);
        // -1 marks a message addressed to the server, which keeps it apart from the player number
        // 2 used below.
        to.push_back(-1);
    }
    void SendRPCToNetworkPlayer(const std::string& message, int player, const RpcArguments& args) override {
        sent.emplace_back(message, args);
        to.push_back(player);
    }
};

class Chat : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Packs are addressed by their position in this list: 0 has two phrases, 1 costs 300 gold
        // and has one. AddChatPack, HasChatPack and Init are all given these positions.
        catalogue.m_chatPacks = {{"CHAT_PACK_BASIC", 0, {"CHAT_HELLO", "CHAT_GOODLUCK"}},
                                 {"CHAT_PACK_FUN", 300, {"CHAT_WOW"}}};
    }
    void TearDown() override {
        // The table was built on the fixture's harness, so it has to go before the base class
        // takes its own set-up down.
        table.reset();
        EconomyTest::TearDown();
    }
    // A match against a computer that poses as an online player, unless `plainComputer`.
    void Open(bool plainComputer) {
        table = std::make_unique<MatchTable>(h, [plainComputer](ServerController& holder) {
            holder.hasDetails = true;
            holder.aiBotValue = !plainComputer;
        });
        h.StepFrames(1, 0.02);
        // Stays null when the match has no chat controller, so a test that uses it must assert it
        // first.
        chat = h.engine().FindObjectOfType<ChatGUIController>(true);
    }
    std::unique_ptr<MatchTable> table;
    ChatGUIController* chat = nullptr;
};

TEST_F(Chat, AgainstAPlainComputerThePanelAndItsMessagesAreGone) {
    // The pack is owned here, so a missing panel cannot be put down to a profile without phrases.
    profile().AddChatPack(true, {0});
    Open(true);
    EXPECT_EQ(chat, nullptr);
    EXPECT_EQ(h.engine().Find("MyMessage"), nullptr);
    EXPECT_EQ(h.engine().Find("OtherMessage"), nullptr);
}

// Each run its own match: true with the first pack owned, false with none.
class ChatPhrases : public Chat, public ::testing::WithParamInterface<bool> {};

TEST_P(ChatPhrases, ThePanelOffersThePhrasesOfTheOwnedPacksOnly) {
    const bool owned = GetParam();
    if (owned) profile().AddChatPack(true, {0});
    Open(false);
    ASSERT_NE(chat, nullptr);
    std::vector<std::string> keys;
    for (const ChatButton* button : chat->Buttons())
        keys.push_back(button->Key());
    // The order counts too: the keys come in the order of the pack's list, and CHAT_WOW of the
    // unowned pack 1 must not appear.
    EXPECT_EQ(keys, owned ? (std::vector<std::string>{"CHAT_HELLO", "CHAT_GOODLUCK"}) : std::vector<std::string>{});
}
INSTANTIATE_TEST_SUITE_P(OwnedOrNot, ChatPhrases, ::testing::Bool());

TEST_F(Chat, APhraseShowsAsThePlayersMessageAndItsKeyGoesToTheOpponent) {
    profile().AddChatPack(true, {0});
    Open(false);
    ASSERT_NE(chat, nullptr);
    // Kept inactive: an enabled transport would publish its own (absent) holder.
    engine::GameObject* transportObject = engine::GameObject::Create("Transport");
    transportObject->SetActive(false);
    auto* transport = transportObject->AddComponent<SentMessages>();
    table->holder->masterServerGUI = transport;
    table->holder->otherNetworkPlayer = 2;
    // Opened by hand first, so that finding it inactive afterwards shows that sending closes it.
    chat->m_panel->SetActive(true);
    chat->Buttons().at(0)->SendChatMessage();
    EXPECT_FALSE(chat->m_panel->activeSelf());
    EXPECT_TRUE(chat->MyMessageShown());
    // The label shows the localized text, while the message to the opponent carries the
    // untranslated key.
    EXPECT_EQ(chat->m_myMessageLabel->text, engine::ui::Localization::Current().Get("CHAT_HELLO"));
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0].first, "ShowOtherMessageClient");
    // Straight to the opponent, who gets the key alone.
    EXPECT_EQ(transport->to[0], 2);
    EXPECT_EQ(transport->sent[0].second, (RpcArguments{std::string("CHAT_HELLO")}));

    // A second message two seconds later replaces the text; the first one's hide still closes it.
    h.StepFrames(100, 0.02);
    chat->ShowMyMessage("second");
    EXPECT_EQ(chat->m_myMessageLabel->text, "second");
    // 100 frames of 0.02 s and these 60 make 3.2 s since the first message but only 1.2 s since
    // the second, so the hide that closes the label is the one started by the first.
    h.StepFrames(60, 0.02);
    EXPECT_FALSE(chat->MyMessageShown());
    chat->ShowOtherMessage("hi");
    EXPECT_TRUE(chat->OtherMessageShown());
    // 160 frames are 3.2 s, the same span counted from a single message.
    h.StepFrames(160, 0.02);
    EXPECT_FALSE(chat->OtherMessageShown());
}

TEST_F(Chat, APackIsBoughtOnceAndOnlyWithTheGold) {
    auto* card = engine::GameObject::Create("Card")->AddComponent<ChatPackCard>();
    card->m_purchaseArea = engine::GameObject::Create("Buy");
    card->m_ownedArea = engine::GameObject::Create("Owned");
    int notEnough = 0;
    card->showNotEnoughCoins = [&] { ++notEnough; };
    // Init picks the visible area by ownership, so both areas must be assigned before it.
    card->Init(1, catalogue.m_chatPacks[1]);
    EXPECT_TRUE(card->m_purchaseArea->activeSelf());
    EXPECT_FALSE(card->m_ownedArea->activeSelf());

    // 200 is short of the price of 300: the purchase is refused, the callback runs once and the
    // pack stays unowned.
    profile().SetCurrency(Currency::Gold, 200);
    EXPECT_FALSE(card->Purchase());
    EXPECT_EQ(notEnough, 1);
    EXPECT_FALSE(profile().HasChatPack(1));

    profile().SetCurrency(Currency::Gold, 500);
    EXPECT_TRUE(card->Purchase());
    EXPECT_FALSE(card->Purchase()) << "an owned pack is never charged again";
    // 500 - 300 = 200. A second charge would have changed this sum, so it also covers the refused
    // repeat.
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 200);
    EXPECT_TRUE(card->m_ownedArea->activeSelf());
    EXPECT_FALSE(card->m_purchaseArea->activeSelf());
    // Ownership and the remaining gold are read again after the restart, so both must have been
    // saved.
    Restart();
    EXPECT_TRUE(profile().HasChatPack(1));
    EXPECT_EQ(profile().GetCurrency(Currency::Gold), 200);
}

} // namespace
