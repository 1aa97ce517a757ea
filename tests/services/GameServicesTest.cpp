/*
 * Drives the static game-services facade against a headless engine and checks two sides of it.
 * Sign-in, callbacks and the picture getter stay empty, while achievements and scores still land
 * in the local service. The first two tests look only at what the facade returns or raises. The
 * last writes through the facade, then reads the engine's local service directly, so the stored
 * result is checked without trusting the facade.
 */
#include "services/GameServices.h"
#include "engine/render/Texture.h"
#include "engine/services/LocalGameServices.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using Plimber::Game::GameServices;

TEST(GameServicesTest, NobodySignsInAndNoCallbackIsEverCalled) {
    testsupport::Harness h;
    int calls = 0;
    const auto count = [&](bool) { ++calls; };
    GameServices::SignIn(count);
    GameServices::AchievementUnlock("a_1v", count);
    GameServices::AchievementIncrement("a_p100", 3, count);
    GameServices::AchievementReport("a_5v", 40.0f, count);
    GameServices::LeaderboardPostScore("weekly", 1200, count);
    GameServices::LeaderboardWeekTopScores("weekly", 10, [&](auto, const auto&) { ++calls; });
    // A callback put off to a later frame would also be counted, because three frames run before
    // the zero is checked.
    h.StepFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(GameServices::signedIn());
    EXPECT_FALSE(GameServices::name().has_value());
    EXPECT_FALSE(GameServices::id().has_value());
    EXPECT_EQ(GameServices::type(), Plimber::Game::Type::NONE);
}

TEST(GameServicesTest, WritingThePictureRaisesItsEventYetReadsNone) {
    testsupport::Harness h;
    int changed = 0;
    const auto handle = GameServices::onPictureChanged.Add([&] { ++changed; });
    GameServices::picture(std::make_shared<engine::Texture>());
    GameServices::onPictureChanged.Remove(handle);
    // The handler was removed after the write, so the count of 1 shows the event was raised inside
    // the setter call.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(GameServices::picture(), nullptr);
    EXPECT_EQ(GameServices::pictureSprite(), nullptr);
}

TEST(GameServicesTest, AchievementsAndScoresAreKeptLocallyAcrossAReopen) {
    testsupport::Harness h;
    GameServices::AchievementUnlock("a_1v", {});
    GameServices::AchievementIncrement("a_p100", 30, {});
    GameServices::AchievementIncrement("a_p100", 12, {});
    GameServices::AchievementReport("a_5v", 40.0f, {});
    GameServices::AchievementReport("a_5v", 20.0f, {}); // progress never goes back
    GameServices::AchevementReveal("a_10v");
    GameServices::LeaderboardPostScore("weekly", 1200, {});
    GameServices::LeaderboardPostScore("weekly", 900, {});

    auto& local = h.engine().Service<engine::LocalGameServices>();
    // Closing first makes the reads below depend on what was stored: increments of 30 and 12 add
    // up to 42, and the later score of 900 leaves 1200 as best.
    local.Close();
    const auto unlocked = local.FindAchievement("a_1v");
    ASSERT_TRUE(unlocked.has_value());
    EXPECT_TRUE(unlocked->unlocked);
    EXPECT_EQ(local.FindAchievement("a_p100")->steps, 42);
    EXPECT_DOUBLE_EQ(local.FindAchievement("a_5v")->percent, 40.0);
    EXPECT_FALSE(local.FindAchievement("a_5v")->unlocked);
    EXPECT_TRUE(local.FindAchievement("a_10v")->revealed);
    EXPECT_FALSE(local.FindAchievement("never").has_value());
    EXPECT_EQ(local.BestScore("weekly"), 1200);
    EXPECT_FALSE(local.BestScore("monthly").has_value());
}
