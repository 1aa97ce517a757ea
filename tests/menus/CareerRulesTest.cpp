#include "menus/CareerRules.h"
#include "data/CasinoData.h"
#include "data/MatchCardData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"
#include "menus/LevelConfirmUI.h"
#include "menus/LevelUI.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Korvane::UI::LevelConfirmUI;
using Korvane::UI::Casino::CareerRules;
using Korvane::UI::Casino::LevelUI;

struct RuleCase {
    int level, done, stars;
    bool isDone, playableLinear, playableFree, aced;
};

// Level numbers count from 1; `done` levels are finished, so level done + 1 is the one to play.
TEST(CareerRules, DonePlayableAndAcedAcrossProgress) {
    const RuleCase cases[] = {
        {1, 0, 0, false, true, true, false},  // a fresh career: only the first level opens
        {2, 0, 0, false, false, true, false}, // locked in linear mode, open without it
        {3, 5, 3, true, true, true, true},    // three stars: aced
        {3, 5, 2, true, true, true, false},   // two stars: done only
        {5, 4, 0, false, true, true, false},  // the current level
        {6, 4, 0, false, false, true, false}, // one past it
        {6, 4, 3, false, false, true, false}, // stars of a level not done don't ace it
        {60, 60, 3, true, true, true, true},  // the whole career done
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.done) + " done");
        EXPECT_EQ(CareerRules::Done(c.level, c.done), c.isDone);
        EXPECT_EQ(CareerRules::Playable(c.level, c.done, true), c.playableLinear);
        EXPECT_EQ(CareerRules::Playable(c.level, c.done, false), c.playableFree);
        EXPECT_EQ(CareerRules::Aced(c.level, c.done, c.stars), c.aced);
    }
}

TEST(CareerRules, TheCurrentLevelStaysInsideTheCareer) {
    const struct {
        int done, length, index;
    } cases[] = {{0, 60, 0}, {4, 60, 4}, {59, 60, 59}, {60, 60, 59}, {75, 60, 59}, {-2, 60, 0}, {3, 0, 0}};
    for (auto c : cases)
        EXPECT_EQ(CareerRules::CurrentIndex(c.done, c.length), c.index) << c.done << " of " << c.length;
}

TEST(CareerRules, APriceFallsBackToTheCasinosStake) {
    const CasinoData casino("dockside", "", "", "", "", 38, 25, 30, 0, 12);
    const struct {
        int cardCost;
        bool withCasino;
        int price;
    } cases[] = {{40, true, 40}, {0, true, 25}, {-5, true, 25}, {0, false, 0}, {40, false, 40}};
    for (auto c : cases) {
        MatchCardData card;
        card.details().Cost(c.cardCost);
        EXPECT_EQ(CareerRules::Price(card, c.withCasino ? &casino : nullptr), c.price) << c.cardCost;
    }
}

TEST(LevelCaption, TheTwoKeysFollowTheRuleAndThePointsTarget) {
    testsupport::Harness h;
    auto* list = engine::GameObject::Create("Levels")->AddComponent<LevelUI>();
    const struct {
        GameRule rule;
        int points;
        const char *first, *second;
    } cases[] = {
        {GameRule::Standard, 0, "GAMEMODE_AI", "GAMEMODE_8BALL"},
        {GameRule::Standard, 40, "GAMEMODE_AI", "GAMEMODE_8BALL"},
        {GameRule::Simple, 0, "GAMEMODE_AI", "GAMEMODE_SIMPLE"},
        {GameRule::Simple, 30, "GAMEMODE_AI", "GAMEMODE_POINTS"},
        {GameRule::Solo, 0, "GAMEMODE_SOLO", "GAMEMODE_SIMPLE"},
        {GameRule::Solo, 25, "GAMEMODE_SOLO", "GAMEMODE_POINTS"},
        {GameRule::NoGuideLine, 0, "GAMEMODE_SOLO", "GAMEMODE_SIMPLE"},
    };
    for (auto c : cases) {
        const auto [first, second] = list->GameModeKeys(c.rule, c.points);
        EXPECT_EQ(first, c.first) << MatchDetails::RuleName(c.rule) << " " << c.points;
        EXPECT_EQ(second, c.second) << MatchDetails::RuleName(c.rule) << " " << c.points;
    }
    // Every key the caption can pick has its text in every language.
    auto& texts = engine::ui::Localization::Current();
    for (const char* key : {"GAMEMODE_AI", "GAMEMODE_8BALL", "GAMEMODE_SIMPLE", "GAMEMODE_POINTS", "GAMEMODE_SOLO"})
        EXPECT_TRUE(texts.Has(key)) << key;
}

// Keys of the text table written in braces are replaced by their texts; other braces stay.
TEST(LevelConfirmName, KeysInBracesAreResolved) {
    testsupport::Harness h;
    auto* screen = engine::GameObject::Create("Confirm")->AddComponent<LevelConfirmUI>();
    auto& texts = engine::ui::Localization::Current();
    texts.SetLanguage("en");
    MatchCardData card;
    card.details().rule(GameRule::Standard);
    EXPECT_EQ(screen->GameModeName(&card), "") << "no entry for the rule";
    EXPECT_EQ(screen->GameModeName(nullptr), "");
    // An unknown key reads back as itself, so the display name can be written out in full here.
    screen->gamemodeRename[GameRule::Standard].displayName = "{GAMEMODE_8BALL} tonight, {NOT_A_KEY} {a{b}";
    EXPECT_EQ(screen->GameModeName(&card), texts.Get("GAMEMODE_8BALL") + " tonight, {NOT_A_KEY} {a{b}");
    card.details().rule(GameRule::Solo);
    EXPECT_EQ(screen->GameModeName(&card), "") << "another rule's entry is not used";
}

} // namespace
