/*
 * Plays the part of an ad network with a placeholder screen and reports each stage through events.
 * After Init, an interstitial must be loaded before each show, while a rewarded video needs no
 * loading. Both kinds go through Open, which records the screen in m_screen; as long as that is
 * set, neither kind counts as available. The screen's callbacks are turned into the closed and
 * rewarded events.
 */
#include "services/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/ui/Canvas.h"
#include "services/AdPlaceholderScreen.h"
#include "services/ServiceUi.h"

#include <cctype>

using engine::Log;
using engine::Settings;

LocalAdNetwork& LocalAdNetwork::Get() {
    return engine::Engine::Current().Service<LocalAdNetwork>();
}

bool LocalAdNetwork::Enabled() {
    return Settings::Get().GetBool("ads", true);
}

bool LocalAdNetwork::IsWellFormedKey(const std::string& key) {
    if (key.size() != 8) return false;
    // The unsigned type matters: std::isxdigit is undefined for a negative value, which a plain
    // char can hold.
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

void LocalAdNetwork::Init(const std::string& appKey) {
    m_initialized = true;
    m_keyWellFormed = IsWellFormedKey(appKey);
    Log::Info(std::string("[LocalAdNetwork] initialised") + (Enabled() ? "" : "; ads are off in the settings"));
}

void LocalAdNetwork::ValidateIntegration() const {
    if (!m_keyWellFormed)
        Log::Warning("[LocalAdNetwork] the setting \"ads_app_key\" is missing or not 8 hex digits; "
                     "the local placeholder serves anyway");
}

bool LocalAdNetwork::isRewardedVideoAvailable() const {
    return m_initialized && Enabled() && !Showing();
}

bool LocalAdNetwork::isInterstitialReady() const {
    return m_interstitialReady && Enabled() && !Showing();
}

void LocalAdNetwork::LoadInterstitial() {
    if (!m_initialized || !Enabled()) return;
    // Set before the event, so a handler may show the interstitial at once. Loading is also
    // allowed while an ad is on screen; readiness is then reported once that screen is gone.
    m_interstitialReady = true;
    onInterstitialAdReady.Fire();
}

AdPlaceholderScreen* LocalAdNetwork::Open(bool rewarded) {
    auto* canvas = ServiceUi::MakeCanvas(rewarded ? "RewardedAd" : "InterstitialAd", 1000);
    engine::DontDestroyOnLoad(&canvas->gameObject());
    auto* screen = canvas->gameObject().AddComponent<AdPlaceholderScreen>();
    screen->rewarded = rewarded;
    // The floor keeps the ad on for at least half a second: a setting of 0 or -3 gives 0.5.
    screen->seconds = std::max(0.5f, Settings::Get().GetFloat("ad_seconds", 5.0f));
    // An ad opened while the application is paused starts out paused; this and the fields above
    // are set before Build.
    screen->SetPaused(m_paused);
    screen->Build();
    m_screen = screen;
    return screen;
}

void LocalAdNetwork::ShowInterstitial(const std::string& placement) {
    if (!isInterstitialReady()) {
        Log::Warning("[LocalAdNetwork] no interstitial is ready");
        return;
    }
    // Each load pays for one show. A show refused above leaves the flag alone, so an interstitial
    // held back by another ad stays loaded.
    m_interstitialReady = false;
    m_placement = placement;
    AdPlaceholderScreen* screen = Open(false);
    screen->onClosed = [this] { onInterstitialAdClosed.Fire(); };
    onInterstitialAdOpened.Fire();
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placement) {
    if (!isRewardedVideoAvailable()) {
        // Unlike an interstitial, a refused video raises an event, so the caller can react. Both
        // refusals return before m_placement changes, so an ad already on screen still rewards its
        // own placement.
        onRewardedVideoAdShowFailed.Fire(kErrorNoFill, "no rewarded video is available");
        return;
    }
    if (Settings::Get().GetBool("ads_show_fails", false)) {
        onRewardedVideoAdShowFailed.Fire(kErrorShowFailed, "the video could not be shown");
        return;
    }
    m_placement = placement;
    AdPlaceholderScreen* screen = Open(true);
    // The placement is read when the video completes, not when the callback is set. Reward and
    // closing are separate events, so closing alone does not mean a reward.
    screen->onCompleted = [this] { onRewardedVideoAdRewarded.Fire(m_placement); };
    screen->onClosed = [this] { onRewardedVideoAdClosed.Fire(); };
    onRewardedVideoAdOpened.Fire();
}

void LocalAdNetwork::OnApplicationPause(bool paused) {
    // Remembered even with no ad on screen, because Open passes it to the next one.
    m_paused = paused;
    if (AdPlaceholderScreen* s = screen()) s->SetPaused(paused);
}
