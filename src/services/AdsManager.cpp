/*
 * Carries a rewarded-video request from the caller to the ad network and brings one result back
 * through OnWatch. ShowRewarded registers the handler and opens the request, the network's events
 * record the grant and the close, and Answer fires the result. The shared static flags give the
 * phase: s_awaitingAnswer alone means the video is not closed yet, and s_closed with it means the
 * grace second is running. Interstitials take a shorter path, without a handler or a wait.
 */
#include "services/AdsManager.h"

#include "boot/Consts.h"
#include "boot/PrefKeys.h"
#include "data/Profile.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DebugU.h"
#include "services/EventTracking.h"
#include "services/LocalAdNetwork.h"
#include "services/ServiceHooks.h"

#include <algorithm>
#include <cctype>
#include <memory>

using engine::Log;

namespace {
std::string Upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}
void DebugWarning(const std::string& line) {
    if (Plimber::DebugU::enabled()) Log::Warning("[AdsManager] " + line);
}
// A handler that takes itself out of OnWatch before it runs, so it runs once.
void AddOnce(std::function<void(bool)> handler) {
    // The handle is known only after Add returns, but the lambda must exist before that. Both
    // share this heap slot, so the lambda reads the real handle when it fires.
    auto handle = std::make_shared<engine::Event<bool>::Handle>(0);
    *handle = AdsManager::OnWatch.Add([handle, handler = std::move(handler)](bool success) {
        AdsManager::OnWatch.Remove(*handle);
        handler(success);
    });
}
} // namespace

void AdsManager::SetupIronSource() {
    if (hasInstance()) {
        Log::Warning("[AdsManager] the ads are set up already");
        return;
    }
    engine::GameObject* go = engine::GameObject::Create(kObjectName);
    AdsManager* manager = go->AddComponent<AdsManager>();
    LocalAdNetwork& network = LocalAdNetwork::Get();
    // The key is a secret: it goes to the network and nowhere else.
    network.Init(engine::Settings::Get().GetString("ads_app_key"));
    network.ValidateIntegration();
    // The manager is passed as the owner of each listener, which is how OnDestroy removes them
    // all. The lambdas capture nothing, since the handlers are static.
    network.onInterstitialAdReady.Add([] { InterstitialAdReadyEvent(); }, manager);
    network.onInterstitialAdOpened.Add([] { InterstitialAdOpenedEvent(); }, manager);
    network.onInterstitialAdClosed.Add([] { InterstitialAdClosedEvent(); }, manager);
    network.onRewardedVideoAdOpened.Add([] { RewardedVideoAdOpenedEvent(); }, manager);
    network.onRewardedVideoAdClosed.Add([] { RewardedVideoAdClosedEvent(); }, manager);
    network.onRewardedVideoAdRewarded.Add([](const std::string& p) { RewardedVideoAdRewardedEvent(p); }, manager);
    network.onRewardedVideoAdShowFailed.Add(
        [](int code, const std::string& description) { RewardedVideoAdShowFailedEvent(code, description); }, manager);
    engine::DontDestroyOnLoad(go);
}

void AdsManager::OnDestroy() {
    // The lookup may find no network, and then there is nothing to unsubscribe from.
    if (LocalAdNetwork* network = engine::Engine::Current().FindService<LocalAdNetwork>()) {
        network->onInterstitialAdReady.RemoveOwner(this);
        network->onInterstitialAdOpened.RemoveOwner(this);
        network->onInterstitialAdClosed.RemoveOwner(this);
        network->onRewardedVideoAdOpened.RemoveOwner(this);
        network->onRewardedVideoAdClosed.RemoveOwner(this);
        network->onRewardedVideoAdRewarded.RemoveOwner(this);
        network->onRewardedVideoAdShowFailed.RemoveOwner(this);
    }
    Singleton<AdsManager>::OnDestroy();
}

// Opens a request once any closed video has been answered. On both early returns onWatched is not
// called; the player just gets the message from Failed.
void AdsManager::ShowRewarded(EventWatched onWatched, const std::string& placement, const std::string& ad_name) {
    LocalAdNetwork& network = LocalAdNetwork::Get();
    if (s_awaitingAnswer && !s_closed) {
        // A video is on screen: this request gets nothing, and the one showing keeps its handler.
        Log::Error("[AdsManager] A rewarded video is already showing");
        Failed();
        return;
    }
    // The last video is closed but still in its grace second: it is answered now, with what it has.
    Answer();
    // Set only after Answer, whose ad_view for the previous video still needs the old name.
    currentAdName = Upper(ad_name);
    // In the editor with debugging on, the request goes to the network even when no video is
    // reported as available.
    const bool editor = Plimber::DebugU::enabled() && engine::ApplicationInfo::Get().isEditor;
    if (!network.isRewardedVideoAvailable() && !editor) {
        Log::Error("[AdsManager] No rewarded video is available");
        Failed();
        return;
    }
    if (onWatched) {
        AddOnce(std::move(onWatched));
    } else {
        // Without a handler of its own, the request drops whatever still listens on OnWatch, so
        // the default reward is the sole reaction to this video.
        OnWatch.Clear();
        AddOnce([](bool watched) { OnWatchedVideoRewardDefault(watched); });
    }
    // The flags are set before the network call, so an event raised during that call already finds
    // the request open.
    videoCompleted = false;
    s_awaitingAnswer = true;
    s_closed = false;
    network.ShowRewardedVideo(placement);
}

void AdsManager::ShowRewarded(std::function<void()> /*onPopupFailDismiss*/) {
    if (!Consts::useAds()) return;
    if (hasInstance() && instance()->hasRewardedVideo()) {
        // The empty handler selects the default reward in the other overload.
        ShowRewarded(EventWatched{}, {}, {});
        return;
    }
    Failed();
}

void AdsManager::Failed() {
    Log::Warning("[AdsManager] No video to show");
    auto& texts = engine::ui::Localization::Current();
    ServiceHooks::ShowMessage("", texts.Get("POP_NOVIDEOTEXT"), texts.Get("GENERIC_OKAY"));
}

void AdsManager::OnWatchedVideoRewardDefault(bool watched) {
    if (!watched) {
        Log::Info("[AdsManager] The video was not watched to the end; no reward");
        return;
    }
    auto& texts = engine::ui::Localization::Current();
    // The message and the payment below both read Consts::VIDEOREWARD, so the amount announced is
    // the amount added.
    ServiceHooks::ShowMessage("", texts.Format("POPUP_FREECOINTEXT", {std::to_string(Consts::VIDEOREWARD)}),
                              texts.Get("GENERIC_OKAY"));
    if (Profile* profile = Profile::current())
        profile->AddCurrency(Currency::Gold, Consts::VIDEOREWARD, true, false, Profile::CURRENCY_SOURCE_ADVIEW, true);
    else
        Log::Error("[AdsManager] No profile to pay the video's reward to");
    if (auto& shown = ServiceHooks::Get().defaultRewardShown) shown();
}

void AdsManager::OnRewardedWatched(bool success) {
    if (OnWatch.HasListeners()) OnWatch.Fire(success);
}

// Reading has a side effect: a stored key forces the value to false and is then deleted. After
// showForced(false) and a restart, the static starts as true, the first read finds the key and
// returns false, and later reads in that run stay false without it.
bool AdsManager::showForced() {
    engine::PreferenceStore& prefs = engine::PreferenceStore::Current();
    if (prefs.HasKey(PrefKeys::SHOWFORCEDCACHED)) {
        m_showForced = false;
        prefs.DeleteKey(PrefKeys::SHOWFORCEDCACHED);
    }
    return m_showForced;
}

void AdsManager::showForced(bool value) {
    m_showForced = value;
    if (!value) engine::PreferenceStore::Current().SetInt(PrefKeys::SHOWFORCEDCACHED, 1);
}

void AdsManager::PauseAudio(bool paused) {
    // The engine has no global pause: the sources are muted, and only those we muted are restored.
    if (paused) {
        std::vector<engine::AudioSource*> sources;
        engine::Engine::Current().FindObjectsOfType(sources, true);
        for (engine::AudioSource* s : sources) {
            // Sources that are already muted stay off the list, so the game's own mutes survive
            // the ad and a second pause adds no duplicates.
            if (s->mute) continue;
            s->mute = true;
            s_mutedSources.emplace_back(s);
        }
        return;
    }
    // A source may have been destroyed while the ad was showing; its Ref then gives null and is
    // passed over.
    for (auto& ref : s_mutedSources)
        if (engine::AudioSource* s = ref.Get()) s->mute = false;
    s_mutedSources.clear();
}

void AdsManager::OnAdDisplay(bool displaying) {
    engine::Time::Get().timeScale = displaying ? 0.0f : 1.0f;
    PauseAudio(displaying);
}

void AdsManager::InterstitialAdOpenedEvent() {
    DebugWarning("Interstitial opened");
}

void AdsManager::InterstitialAdClosedEvent() {
    EventTracking::AdView("INTERSTITIAL", currentAdName, "1");
    DebugWarning("Interstitial closed");
}

void AdsManager::RewardedVideoAdOpenedEvent() {
    DebugWarning("Rewarded video started");
    OnAdDisplay(true);
}

// Only records the grant. The requester hears of it from Answer, after the close has restored time
// and sound.
void AdsManager::RewardedVideoAdRewardedEvent(const std::string& /*placement*/) {
    if (!s_awaitingAnswer) {
        Log::Warning("[AdsManager] A reward came after its video was answered; it does not count");
        return;
    }
    // A repeated grant for the same video is dropped, so its ad_view is sent once.
    if (videoCompleted) return;
    videoCompleted = true;
    EventTracking::AdView("REWARDED", currentAdName, "1");
}

void AdsManager::RewardedVideoAdClosedEvent() {
    DebugWarning("Rewarded video ended");
    // Always back to normal speed, even when the game was paused by other means before the video.
    OnAdDisplay(false);
    // A close with no open request, or a second close, must not start another grace second. Time
    // and sound are restored above in either case.
    if (!s_awaitingAnswer || s_closed) return;
    s_closed = true;
    s_closedAt = engine::Time::Get().unscaledTime;
    // The wait runs as a routine on the manager object; without that object the answer is given at
    // once, with no grace second.
    if (hasInstance())
        instance()->StartRoutine(instance()->WaitForAsynchronousCompleteEvent());
    else
        Answer();
}

void AdsManager::RewardedVideoAdShowFailedEvent(int code, const std::string& description) {
    EventTracking::AdView("REWARDED", currentAdName, "0");
    DebugWarning("Rewarded video failed: " + std::to_string(code) + " " + description);
    // The request is over: its handler must not get the next video's result.
    OnWatch.Clear();
    s_awaitingAnswer = false;
    s_closed = false;
    Failed();
}

engine::Routine AdsManager::WaitForAsynchronousCompleteEvent() {
    // A grant may still arrive just after the close.
    co_await engine::WaitUntil{[] {
        // Closed at 10.0, a grant at 10.4 ends the wait with success; with none it ends at 11.0
        // without. If a new ShowRewarded has already answered the old video and opened its own,
        // this wait still ends, and Answer does nothing while the new video is not closed.
        return videoCompleted || !s_awaitingAnswer || engine::Time::Get().unscaledTime - s_closedAt >= kGraceSeconds;
    }};
    Answer();
}

void AdsManager::Answer() {
    if (!s_awaitingAnswer || !s_closed) return;
    // The request is ended before the handler runs, because the handler may call ShowRewarded
    // again. With the flags still set, that call would answer the same video a second time.
    s_awaitingAnswer = false;
    s_closed = false;
    const bool granted = videoCompleted;
    // Of the ad_view results for a rewarded video, "1" is sent at the grant and "0" when it fails
    // to show, so "-1" marks one that closed without a grant.
    if (!granted) EventTracking::AdView("REWARDED", currentAdName, "-1");
    OnRewardedWatched(granted);
}

bool AdsManager::hasRewardedVideo() const {
    return LocalAdNetwork::Get().isRewardedVideoAvailable();
}

void AdsManager::Show(const std::string& placement) {
    if (Plimber::DebugU::enabled()) Log::Warning("AdsManager: Show ads;");
    LocalAdNetwork& network = LocalAdNetwork::Get();
    // When no interstitial is ready, nothing is shown and no load is started; loading is up to
    // CacheInterstitial.
    if (network.isInterstitialReady()) network.ShowInterstitial(placement);
}

// True means that a load was started, not that an interstitial can be shown yet; false means one
// is ready already.
bool AdsManager::CacheInterstitial() {
    LocalAdNetwork& network = LocalAdNetwork::Get();
    if (network.isInterstitialReady()) return false;
    network.LoadInterstitial();
    return true;
}

void AdsManager::OnApplicationPause(bool paused) {
    LocalAdNetwork::Get().OnApplicationPause(paused);
}

void AdsManager::ResetForTests() {
    m_showForced = true;
    OnWatch.Clear();
    currentAdName.clear();
    videoCompleted = false;
    s_awaitingAnswer = false;
    s_closed = false;
    s_closedAt = 0.0;
    // The sources are only forgotten here, not unmuted, and the time scale is left as it is.
    s_mutedSources.clear();
}
