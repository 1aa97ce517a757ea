#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/framework/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

// Interstitials after matches and rewarded videos, through the ad network (LocalAdNetwork on the
// desktop). A rewarded video pauses the game while it plays; its requester is answered once, after
// the close, with whether the grant came within the grace second; every outcome is an "ad_view".
//
// How to bind: at start-up call `AdsManager::SetupIronSource()` once (it makes the kept-alive
// "AdsManager" object); requesters use the static calls and `AdsManager::instance()`.
class AdsManager : public Plimber::Singleton<AdsManager> {
public:
    using EventWatched = std::function<void(bool success)>;

    static constexpr double kGraceSeconds = 1.0;
    static constexpr const char* kObjectName = "AdsManager";

    inline static bool m_showForced = true;
    inline static engine::Event<bool> OnWatch;
    inline static std::string currentAdName;
    inline static bool videoCompleted = false;

    static void SetupIronSource();

    static void ShowRewarded(EventWatched onWatched, const std::string& placement = {},
                             const std::string& ad_name = {});
    // No caller; kept for the older popups.
    static void ShowRewarded(std::function<void()> onPopupFailDismiss);
    static void Failed();
    // Pays the default reward for a granted video only.
    static void OnWatchedVideoRewardDefault(bool watched);
    static void OnRewardedWatched(bool success);

    static bool showForced();
    static void showForced(bool value);
    static bool OnWachedStick() { return false; }
    // Time scale 0 and the sound paused while an ad displays.
    static void OnAdDisplay(bool displaying);

    // The network's events.
    static void InterstitialAdReadyEvent() {}
    static void InterstitialAdOpenedEvent();
    static void InterstitialAdClosedEvent();
    static void RewardedVideoAdOpenedEvent();
    static void RewardedVideoAdClosedEvent();
    static void RewardedVideoAdRewardedEvent(const std::string& placement);
    static void RewardedVideoAdShowFailedEvent(int code, const std::string& description);
    engine::Routine WaitForAsynchronousCompleteEvent();

    bool hasRewardedVideo() const;
    void Show(const std::string& placement = {});
    bool CacheInterstitial();

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // True from a shown rewarded video until its requester was answered.
    static bool awaitingAnswer() { return s_awaitingAnswer; }
    // Back to the start state (tests).
    static void ResetForTests();

private:
    static void Answer();
    static void PauseAudio(bool paused);

    inline static bool s_awaitingAnswer = false;
    inline static bool s_closed = false;
    inline static double s_closedAt = 0.0;
    inline static std::vector<engine::Ref<engine::AudioSource>> s_mutedSources;
};
