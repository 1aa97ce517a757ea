#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

#include <string>

class AdPlaceholderScreen;

// The stand-in for the ad-mediation SDK: its "ads" are our own placeholder screen. Interstitials
// load at once; a rewarded video is available whenever no ad shows. Its events are raised on the
// main thread, from the screen. Settings: "ads" (default on) turns every ad off; "ads_app_key" is
// the application key (8 hex digits, never logged); "ad_seconds" the length (default 5);
// "ads_show_fails" makes every show fail, to try the game's failure path.
//
// How to bind: nothing to create; AdsManager::SetupIronSource() initialises it.
class LocalAdNetwork final : public engine::EngineService {
public:
    static constexpr int kErrorNoFill = 509;
    static constexpr int kErrorShowFailed = 520;

    static LocalAdNetwork& Get();
    static bool Enabled();

    // A malformed or missing key is a warning; the placeholder still serves.
    void Init(const std::string& appKey);
    bool initialized() const { return m_initialized; }
    void ValidateIntegration() const;
    static bool IsWellFormedKey(const std::string& key);

    bool isRewardedVideoAvailable() const;
    bool isInterstitialReady() const;
    void LoadInterstitial();
    void ShowInterstitial(const std::string& placement = {});
    void ShowRewardedVideo(const std::string& placement = {});
    void OnApplicationPause(bool paused);

    // The ad on screen, or null.
    AdPlaceholderScreen* screen() const { return m_screen.Get(); }

    engine::Event<> onInterstitialAdReady;
    engine::Event<> onInterstitialAdOpened;
    engine::Event<> onInterstitialAdClosed;
    engine::Event<> onRewardedVideoAdOpened;
    engine::Event<> onRewardedVideoAdClosed;
    engine::Event<const std::string&> onRewardedVideoAdRewarded;
    engine::Event<int, const std::string&> onRewardedVideoAdShowFailed;

private:
    bool Showing() const { return static_cast<bool>(m_screen); }
    AdPlaceholderScreen* Open(bool rewarded);

    bool m_initialized = false;
    bool m_keyWellFormed = false;
    bool m_interstitialReady = false;
    bool m_paused = false;
    std::string m_placement;
    engine::Ref<AdPlaceholderScreen> m_screen;
};
