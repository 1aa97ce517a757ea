/*
 * Decides when the player may be asked for a review, and runs the request. CheckReviewShow weighs
 * the level against stages from the game configuration, while ShowReview starts Flow on the
 * instance, which requests the review and then launches it. ShowReview tests none of the stage
 * rules, so callers that want them must ask CheckReviewShow first. Counters and the expire flag
 * change only after both steps of Flow succeed.
 */
#include "services/AppReview.h"

#include "data/DataEnvironment.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "data/TabulaExtension.h"
#include "engine/core/Log.h"
#include "foundation/uikit/InternetChecker.h"
#include "services/ServiceHooks.h"

#include <algorithm>

namespace Korvane::Mobile::Review {

using Korvane::Core::DataEnvironment;
using Korvane::Core::TabulaExtension;
using Configs = Korvane::Core::GameData_KEYS::configs;
using Stats = Korvane::Core::PlayerData_KEYS::stats;

namespace {
constexpr const char* kReviewEntry = "app-review";

// The -1 is the fallback for a missing value. With no expire stage configured, even 0 completed
// levels exceed -1, so CheckReviewShow refuses.
int Config(const char* column) {
    return TabulaExtension::Get<int32_t>(DataEnvironment::Get().GameStore(), Configs::TableName,
                                         Configs::entries::app_review, column, -1, false);
}
void Refuse(const char* line) {
    engine::Log::Info(line);
}
} // namespace

int AppReview::FirstStage() {
    return Config(Configs::collumns::first_stage);
}
int AppReview::RepeatRate() {
    return Config(Configs::collumns::repeat_rate);
}
int AppReview::ExpireStage() {
    return Config(Configs::collumns::expire_stage);
}

int AppReview::ReviewGlobalCount() {
    return TabulaExtension::Get<int32_t>(DataEnvironment::Get().PlayerStore(), Stats::TableName, kReviewEntry,
                                         KEY_DISPLAY_COUNT, -1, false);
}

void AppReview::ReviewGlobalCount(int value) {
    // Saved with the player tables by the next operation that saves them.
    TabulaExtension::Set<int32_t>(DataEnvironment::Get().PlayerStore(), Stats::TableName, kReviewEntry,
                                  KEY_DISPLAY_COUNT, value, false);
}

// Without a profile the player counts as having completed no levels.
int AppReview::CompletedCareerLevels() {
    const Profile* profile = Profile::current();
    return profile ? profile->careerLevelsComplete() : 0;
}

bool AppReview::CheckReviewShow(int level) {
    engine::Log::Info("[REVIEW] Check Review");
    if (!Korvane::Core::InternetChecker::IsInternetAvailable(true)) return false;
    const auto& won = ServiceHooks::Get().lastGameWon;
    // An unset hook is treated like a lost game.
    if (!won || !won()) {
        Refuse("[REVIEW] Will not show because last game dont exist or have been defeat");
        return false;
    }
    const int first = FirstStage();
    if (level < first) {
        Refuse("[REVIEW] Less than First Stage");
        return false;
    }
    const int completed = CompletedCareerLevels();
    const int expire = ExpireStage();
    // Expiry goes by completed career levels, not by `level`. With an expire stage of 50, 51
    // completed levels are too many, while exactly 50 still pass until Flow has finished once at
    // that stage.
    if (completed > expire || (completed == expire && HaveShowInExpireStage)) {
        Refuse("[REVIEW] Expire Stage, will not show");
        return false;
    }
    // These two stages match whatever the repeat rate is, so the expire stage need not fall on a
    // step.
    if (level == expire || level == first) return true;
    // Steps are counted from the first stage: with first 5 and rate 10, levels 15 and 25 match
    // because their remainder is also 5, and level 20 does not.
    const int rate = RepeatRate();
    // A rate of 0 has no steps: only the first stage (taken above) matches.
    if (rate != 0 && level % rate == first % rate) return true;
    Refuse("[REVIEW] Not on repeat rate");
    return false;
}

void AppReview::ShowReview(SuccessCallback sucessCallback, ErrorCallback errorCallback) {
    engine::Log::Info("Show Review!");
    // With no instance, neither callback is called.
    if (AppReview* review = instance()) review->Review(std::move(sucessCallback), std::move(errorCallback));
}

void AppReview::Review(SuccessCallback sucessCallback, ErrorCallback errorCallback) {
    engine::Log::Info("[REVIEW] Open Review");
    ShowAtLevel = CompletedCareerLevels();
    // One flow runs at a time. A request made meanwhile still updates ShowAtLevel, but its
    // callbacks are dropped.
    if (ReviewCoroutine.IsRunning()) return;
    if (!ReviewManager) ReviewManager = std::make_unique<ReviewClient>();
    ReviewCoroutine = StartRoutine(Flow(std::move(sucessCallback), std::move(errorCallback)));
}

// The callbacks are taken by value because the routine outlives the call that started it;
// references would dangle after the first wait.
engine::Routine AppReview::Flow(SuccessCallback sucessCallback, ErrorCallback errorCallback) {
    std::shared_ptr<ReviewClient::Operation> request = ReviewManager->RequestReviewFlow();
    // The captured shared pointer keeps the operation alive while the wait polls it.
    auto requestDone = [request] { return request->IsDone(); };
    co_await engine::WaitUntil{requestDone};
    if (request->error != ReviewErrorCode::NoError) {
        engine::Log::Error(std::string("[REVIEW] ") + ReviewErrorName(request->error));
        if (errorCallback) errorCallback(request->error);
        // Each way out empties the handle, so Review can start a new flow afterwards.
        ReviewCoroutine = {};
        co_return;
    }
    // The launch needs the info that the finished request delivered, so the two steps cannot be
    // swapped or run together.
    std::shared_ptr<ReviewClient::Operation> launch = ReviewManager->LaunchReviewFlow(request->info);
    auto launchDone = [launch] { return launch->IsDone(); };
    co_await engine::WaitUntil{launchDone};
    if (launch->error != ReviewErrorCode::NoError) {
        engine::Log::Error(std::string("[REVIEW] ") + ReviewErrorName(launch->error));
        if (errorCallback) errorCallback(launch->error);
        ReviewCoroutine = {};
        co_return;
    }
    // Set only after a successful launch, so a failed flow at the expire stage does not use up the
    // last chance.
    if (CompletedCareerLevels() == ExpireStage()) HaveShowInExpireStage = true;
    // A missing count reads -1; the first completed flow makes it 1, not 0.
    ReviewGlobalCount(std::max(0, ReviewGlobalCount()) + 1);
    ++ReviewSessionCount;
    if (sucessCallback) sucessCallback(nullptr);
    if (OnReview.HasListeners()) OnReview.Fire(nullptr);
    ReviewCoroutine = {};
}

void AppReview::Awake() {
    InitSinglenton(true);
}

// Resets the values held in memory; the display count in the player store keeps its value.
void AppReview::ResetForTests() {
    OnReview.Clear();
    ReviewManager.reset();
    ReviewSessionCount = 0;
    ShowAtLevel = -1;
    HaveShowInExpireStage = false;
}

} // namespace Korvane::Mobile::Review
