/*
 * Checks when the review prompt may be shown and what a review request does. The decision combines
 * three configured stage numbers with the online setting, the last match result, the completed
 * career levels and a static flag. A request ends in a store address being opened or in an error
 * code, and the tests step four frames to let it get there. The fixture swaps in an opener that
 * only records addresses, so no browser starts.
 */
#include "services/AppReview.h"
#include "ServicesFixture.h"
#include "engine/core/Log.h"
#include "foundation/uikit/UrlOpener.h"

using namespace Korvane::Mobile::Review;
using servicestest::ServicesFixture;

namespace {

class AppReviewTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        AppReview::ResetForTests();
        engine::Settings::Get().Set("online", "true");
        // The hook reads won each time it is called, so a test can change the match result after
        // SetUp.
        ServiceHooks::Get().lastGameWon = [this] { return won; };
        Korvane::UI::UrlOpener::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        engine::GameObject::Create("AppReview")->AddComponent<AppReview>();
    }
    void TearDown() override {
        // The recording opener captures the fixture, so it is taken out before the fixture is
        // destroyed; a later call would write into a dead vector.
        Korvane::UI::UrlOpener::SetOpener({});
        AppReview::ResetForTests();
        ServicesFixture::TearDown();
    }
    void Configure(int first, int repeat, int expire) {
        game.Add("configs", "app-review", "first_stage", int32_t{first});
        game.Add("configs", "app-review", "repeat_rate", int32_t{repeat});
        game.Add("configs", "app-review", "expire_stage", int32_t{expire});
    }

    bool won = true;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(AppReviewTest, ThePromptFollowsTheFirstStageTheRepeatRateAndTheExpireStage) {
    Configure(5, 3, 40);
    std::vector<int> accepted;
    for (int level = 0; level <= 45; ++level)
        if (AppReview::CheckReviewShow(level)) accepted.push_back(level);
    // From 5 on, every third level passes up to 38. Level 40 passes as the expire stage, although
    // 40 - 5 = 35 is no multiple of 3. Levels 41 (5 + 12 * 3) and 44 (5 + 13 * 3) pass by the rate
    // again, because the expire limit is held against the completed career levels, which this loop
    // leaves alone.
    EXPECT_EQ(accepted, (std::vector<int>{5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35, 38, 40, 41, 44}));
    engine::LogCapture log;
    EXPECT_FALSE(AppReview::CheckReviewShow(6));
    EXPECT_TRUE(log.Contains("[REVIEW] Not on repeat rate"));
}

TEST_F(AppReviewTest, RefusalsAtEachStep) {
    struct Case {
        const char* name;
        bool configured, online, won;
        int completed;
        bool shownAtExpire;
        const char* line; // "" refuses without a line
    };
    const Case cases[] = {
        {"no configs row", false, true, true, 0, false, "[REVIEW] Expire Stage, will not show"},
        {"offline", true, false, true, 0, false, ""},
        {"lost match", true, true, false, 0, false, "[REVIEW] Will not show because last game dont exist"},
        {"past the expire stage", true, true, true, 41, false, "[REVIEW] Expire Stage, will not show"},
        {"already shown at the expire stage", true, true, true, 40, true, "[REVIEW] Expire Stage, will not show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.Clear();
        if (c.configured) Configure(5, 3, 40);
        engine::Settings::Get().Set("online", c.online ? "true" : "false");
        won = c.won;
        Profile::instance().careerLevelsComplete(c.completed);
        // With 40 completed levels, equal to the expire stage, the flag alone causes the refusal;
        // with 41 the prompt is refused without it.
        AppReview::HaveShowInExpireStage = c.shownAtExpire;
        engine::LogCapture log;
        // Level 8 is the first stage 5 plus one repeat of 3, so it would pass if nothing else
        // stood against it, and each configured case is refused for the condition it changes.
        EXPECT_FALSE(AppReview::CheckReviewShow(c.configured ? 8 : 5));
        if (*c.line)
            EXPECT_TRUE(log.Contains(c.line)) << log.Text();
        else
            EXPECT_FALSE(log.Contains("[REVIEW] Will")) << log.Text();
    }
}

TEST_F(AppReviewTest, AZeroRepeatRateMatchesOnlyTheFirstStage) {
    Configure(5, 0, 40);
    // A rate of 0 means no repeats: 5 passes by being the first stage, and the check must not
    // divide by the rate for 6 or 10.
    EXPECT_TRUE(AppReview::CheckReviewShow(5));
    EXPECT_FALSE(AppReview::CheckReviewShow(6));
    EXPECT_FALSE(AppReview::CheckReviewShow(10));
}

TEST_F(AppReviewTest, TheReviewOpensOnlyASetHttpsStorePage) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme must be https in either letter case. The last row begins with a valid address but
    // contains a line break, and is refused as a whole, not cut at the break.
    const Case cases[] = {
        {"", false},
        {"https://store.example/app/pool?hl=", true},
        {"HTTPS://store.example/app/pool?hl=", true},
        {"http://store.example/app/pool?hl=", false},
        {"javascript:alert(1)//", false},
        {"file:///etc/passwd?", false},
        {"https://store.example/\nhttps://elsewhere?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The session count must start from 0 in each case, or the exact 1 and 0 expected below
        // would depend on the cases before.
        AppReview::ResetForTests();
        opened.clear();
        engine::Settings::Get().Set("store_url", c.url);
        std::vector<ReviewErrorCode> errors;
        int successes = 0;
        AppReview::ShowReview([&](const ReviewInfo*) { ++successes; }, [&](ReviewErrorCode e) { errors.push_back(e); });
        h.StepFrames(4);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            // Searching backwards from position 0 is a test for a prefix: the opened address must
            // begin with the configured one but may continue after it.
            EXPECT_EQ(opened[0].rfind(c.url, 0), 0u) << opened[0];
            EXPECT_EQ(successes, 1);
            EXPECT_EQ(AppReview::ReviewSessionCount, 1);
        } else {
            EXPECT_EQ(errors, std::vector<ReviewErrorCode>{ReviewErrorCode::NoStorePage});
            EXPECT_EQ(AppReview::ReviewSessionCount, 0);
        }
    }
}

TEST_F(AppReviewTest, ACompletedFlowCountsOnceAndASecondRequestInTheSameFrameIsIgnored) {
    Configure(5, 3, 40);
    Profile::instance().careerLevelsComplete(40);
    engine::Settings::Get().Set("store_url", "https://store.example/app/pool?hl=");
    int raised = 0;
    AppReview::OnReview.Add([&](const ReviewInfo*) { ++raised; });
    AppReview::ShowReview();
    AppReview::ShowReview();
    h.StepFrames(4);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(AppReview::ReviewSessionCount, 1);
    EXPECT_EQ(AppReview::ReviewGlobalCount(), 1) << "the first flow counts 1, from a missing count";
    // The flow stores the 40 completed levels as the level of the prompt. As 40 is also the expire
    // stage, it sets the flag too, and that makes the check for level 40 at the end refuse.
    EXPECT_EQ(AppReview::ShowAtLevel, 40);
    EXPECT_TRUE(AppReview::HaveShowInExpireStage);
    EXPECT_FALSE(AppReview::CheckReviewShow(40));
}

TEST_F(AppReviewTest, AFailedOpenChangesNoCounter) {
    engine::Settings::Get().Set("store_url", "https://store.example/app/pool?hl=");
    Korvane::UI::UrlOpener::SetOpener([](const std::string&) { return false; });
    std::vector<ReviewErrorCode> errors;
    AppReview::ShowReview({}, [&](ReviewErrorCode e) { errors.push_back(e); });
    h.StepFrames(4);
    EXPECT_EQ(errors, std::vector<ReviewErrorCode>{ReviewErrorCode::OpenFailed});
    EXPECT_EQ(AppReview::ReviewSessionCount, 0);
    // The global count reads -1 as long as none is stored, so a failed open is told apart from a
    // stored count of any size.
    EXPECT_EQ(AppReview::ReviewGlobalCount(), -1);
}
