#pragma once

#include "engine/core/Event.h"
#include "foundation/framework/Singleton.h"
#include "services/ReviewClient.h"

#include <functional>
#include <memory>

namespace Korvane::Mobile::Review {

// Decides after a won career match whether to ask for a store review (from the game-data row
// "configs"/"app-review") and runs the review flow: request, then launch.
//
// How to bind: add the component to a kept-alive object at start-up,
//   engine::GameObject::Create("AppReview")->AddComponent<Korvane::Mobile::Review::AppReview>();
// it is not made on demand. Bind ServiceHooks::lastGameWon so the check sees the last match.
class AppReview : public Plimber::Singleton<AppReview> {
public:
    using ReviewFeedback = std::function<void(const ReviewInfo*)>;
    using SuccessCallback = std::function<void(const ReviewInfo*)>;
    using ErrorCallback = std::function<void(ReviewErrorCode)>;

    static constexpr const char* KEY_DISPLAY_COUNT = "display_count";
    static constexpr const char* KEY_DISPLAY_COUNT_START = "display_count_start";
    static constexpr const char* KEY_HAVE_REVIEW = "have_review";

    inline static engine::Event<const ReviewInfo*> OnReview;
    inline static std::unique_ptr<ReviewClient> ReviewManager;
    inline static int ReviewSessionCount = 0;
    inline static int ShowAtLevel = -1;
    inline static bool HaveShowInExpireStage = false;
    engine::RoutineHandle ReviewCoroutine;

    static bool CheckReviewShow(int level);
    static void ShowReview(SuccessCallback sucessCallback = {}, ErrorCallback errorCallback = {});
    void Review(SuccessCallback sucessCallback, ErrorCallback errorCallback);

    static int FirstStage();
    static int RepeatRate();
    static int ExpireStage();
    static int ReviewGlobalCount();
    static void ReviewGlobalCount(int value);

    void Awake() override;

    static void ResetForTests();

private:
    static int CompletedCareerLevels();
    engine::Routine Flow(SuccessCallback sucessCallback, ErrorCallback errorCallback);
};

} // namespace Korvane::Mobile::Review
