/*
 * Drives the card list controller without a screen: which card it opens at for classic and career
 * matches, where a released drag comes to rest and what a second Setup does. The fixture fills the
 * catalogue with three classic cards and five career cards, and each test sets the player's
 * progress and gold before Setup builds the lists from them. Setup chooses the opening card only
 * the first time, so tests that change the player afterwards call CheckBestRoom.
 */
#include "data/MatchCardController.h"
#include "EconomyFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace {

using MatchType = Korvane::Core::Data::MatchType;

class MatchCardControllerTest : public economytest::EconomyTest {
protected:
    // Classic cards need rising stakes because the opening card is chosen by comparing them with
    // the gold; for career cards only their number matters here.
    void SetUp() override {
        EconomyTest::SetUp();
        for (int stake : {100, 500, 1000}) {
            MatchDetails d;
            d.Cost(stake);
            catalogue.m_singlePlayerMatchData.push_back(
                std::make_shared<MatchCardData>("", MatchCardData::MatchCardDetails(), d, MatchReward()));
        }
        for (int i = 0; i < 5; ++i)
            catalogue.m_carreerMatchData.push_back(std::make_shared<MatchCardData>());
        engine::GameObject* object = engine::GameObject::Create("Cards");
        engine::GameObject* content = engine::GameObject::Create("Content", &object->transform());
        scroll = object->AddComponent<engine::ui::ScrollRect>();
        scroll->content = content->AddComponent<engine::ui::RectTransform>();
        controller = object->AddComponent<MatchCardController>();
        controller->m_scrollView = scroll;
        // The width turns a scroll position into a card, so the drag distances tested below depend
        // on it.
        controller->m_cardWidth = 200;
    }

    void Open(MatchType type, int wins, int gold) {
        // Wins and gold go in before Setup, whose first call already picks the opening card.
        Plimber::Game::GameValues::SetValue("c_mv", wins);
        profile().SetCurrency(::Currency::Gold, gold);
        controller->Setup(type);
    }

    engine::ui::ScrollRect* scroll = nullptr;
    MatchCardController* controller = nullptr;
};

TEST_F(MatchCardControllerTest, ClassicListOpensAtTheDearestCardBelowTheGold) {
    // The stake must be strictly below the gold: 500 gold stays on the 100 card, and 501 reaches
    // the 500 card. With no stake below the gold, or with no wins at all, the first card is
    // chosen.
    const std::vector<std::tuple<int, int, int>> cases = {// wins, gold, card
                                                          {0, 100000, 0},
                                                          {1, 500, 0},
                                                          {1, 501, 1},
                                                          {1, 100, 0},
                                                          {3, 5000, 2}};
    for (const auto& [wins, gold, card] : cases) {
        SCOPED_TRACE(std::to_string(wins) + " wins, " + std::to_string(gold) + " gold");
        Open(MatchType::Classic, wins, gold);
        // From the second case on, Setup no longer chooses a card, so the choice is asked for
        // directly.
        controller->CheckBestRoom();
        EXPECT_EQ(controller->index(MatchType::Classic), card);
    }
}

TEST_F(MatchCardControllerTest, CareerListOpensAtTheNextLevelToPlay) {
    profile().careerLevelsComplete(3);
    Open(MatchType::Career, 0, 0);
    EXPECT_EQ(controller->index(MatchType::Career), 3);
    profile().careerLevelsComplete(40);
    controller->CheckBestRoom();
    // 40 levels done points past the five cards and is held to the last index, 4.
    EXPECT_EQ(controller->index(MatchType::Career), 4);
    // Opening the career list also read the classic stakes, so both lists are built whichever type
    // is asked for.
    EXPECT_EQ(controller->bets(MatchType::Classic), (std::vector<int>{100, 500, 1000}));
}

TEST_F(MatchCardControllerTest, ReleasePastEitherEndLandsOnTheFirstOrLastCard) {
    Open(MatchType::Classic, 1, 501);
    // The content moves left as the index grows, and a release goes to the nearest card. At a
    // width of 200, -90 is 0.45 of a card and gives 0, -110 is 0.55 and gives 1. -5000 would be
    // card 25 and is held to 2.
    for (const auto& [x, card] :
         std::vector<std::pair<float, int>>{{500.0f, 0}, {-90.0f, 0}, {-110.0f, 1}, {-5000.0f, 2}}) {
        scroll->content->anchoredPosition = engine::Vec2(x, 0.0f);
        controller->OnRelease();
        EXPECT_EQ(controller->index(MatchType::Classic), card) << x;
    }
    // The last release left the list on card 2, so this has nowhere to go; the third step back
    // below meets the other end in the same way.
    controller->NextCard();
    EXPECT_EQ(controller->index(MatchType::Classic), 2);
    controller->PreviousCard();
    controller->PreviousCard();
    controller->PreviousCard();
    EXPECT_EQ(controller->index(MatchType::Classic), 0);
}

TEST_F(MatchCardControllerTest, ASecondSetupOnlyChangesTheTypeShown) {
    Open(MatchType::Classic, 1, 501);
    // With the catalogue emptied, a Setup that built the lists again would count 0 classic cards
    // instead of 3.
    catalogue.m_singlePlayerMatchData.clear();
    controller->Setup(MatchType::Career);
    EXPECT_EQ(controller->activeTypeIndex(), MatchType::Career);
    EXPECT_EQ(controller->elementsCount(MatchType::Classic), 3);
    EXPECT_TRUE(controller->initialized());
}

} // namespace
