/*
 * Adds a gold reward, and optionally a rewarded video before it, to the timed button. Click checks
 * the video and the network and then calls Reward, directly or from the video's result handler.
 * Reward lets ClaimReward restart the timer and pay, and then shows a popup and fires onReward.
 * The ad source is shared by every button and can be replaced through SetAds.
 */
#include "ingame_ui/TimedAdButton.h"

#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Localization.h"
#include "foundation/uikit/InternetChecker.h"
#include "ingame_ui/PopupSystem.h"
#include "services/AdsManager.h"

namespace Korvane::UI {

namespace {

TimedAdButton::AdsSource& AdsHooks() {
    // The game's ad manager unless a test puts its own network in.
    static TimedAdButton::AdsSource ads{[] {
                                            // Asks for the instance only if one exists, so a
                                            // missing manager simply counts as no video ready.
                                            const AdsManager* ads =
                                                AdsManager::hasInstance() ? AdsManager::instance() : nullptr;
                                            return ads && ads->hasRewardedVideo();
                                        },
                                        [](std::function<void(bool)> onWatched, const std::string& adName) {
                                            AdsManager::ShowRewarded(std::move(onWatched), {}, adName);
                                        }};
    return ads;
}

bool Online() {
    return Core::InternetChecker::IsInternetAvailable(true);
}

} // namespace

void TimedAdButton::SetAds(AdsSource ads) {
    AdsHooks() = std::move(ads);
}
const TimedAdButton::AdsSource& TimedAdButton::Ads() {
    return AdsHooks();
}

int TimedAdButton::RewardValue() const {
    // Rounded to whole gold: 33 times 1.1 is 36.3 and pays 36.
    return engine::Mathf::RoundToInt(Multiplier * static_cast<float>(MatchValue));
}

void TimedAdButton::Start() {
    StartAdTimer();
}

void TimedAdButton::StartAdTimer() {
    StartTimer();
    using K = Core::GameData_KEYS::rewarded;
    // StartCount adds these seconds to the current time; a negative value there means a wait
    // without end.
    intervalSeconds =
        static_cast<float>(Core::GameData::GetData<int32_t>(K::TableName, id, K::collumns::timer, int32_t{0}, false));
}

bool TimedAdButton::NetworkSeen() const {
    // Asked twice a second, not every frame: reading the settings is not free.
    const double now = engine::Time::Get().unscaledTime;
    // A negative stamp means never asked, and a clock that has gone back also forces a new check.
    // An answer taken at 10.0 serves until 10.5.
    if (m_networkCheckedAt < 0.0 || now - m_networkCheckedAt >= NETWORK_CHECK_SECONDS || now < m_networkCheckedAt) {
        m_networkCheckedAt = now;
        m_network = Online();
    }
    return m_network;
}

bool TimedAdButton::CanInteract() const {
    // The network is asked last, and only when a video is needed, so a button still on its timer
    // costs no check.
    return TimedButton::CanInteract() && (!showAD || NetworkSeen());
}

void TimedAdButton::Click() {
    if (!showAD) {
        Reward(true);
        return;
    }
    const AdsSource& ads = Ads();
    // With no video ready the tap does nothing, not even a popup.
    if (!ads.hasRewardedVideo || !ads.hasRewardedVideo()) return;
    auto& loc = engine::ui::Localization::Current();
    // Asks afresh instead of using the cached answer, which may be half a second old.
    if (!Online()) {
        Popup::PopupSystem::Confirm(loc.Get("GENERIC_NOCONNECTION_TITLE"), loc.Get("GENERIC_NOCONNECTION_DESC"),
                                    nullptr, Popup::PopupSystem::HideButton(loc.Get("GENERIC_CONFIRM")));
        return;
    }
    // The video can outlast the button, so the handler holds a reference that it can test instead
    // of a raw this.
    engine::Ref<TimedAdButton> self(this);
    if (ads.showRewarded)
        ads.showRewarded(
            [self](bool success) {
                if (self) self->Reward(success);
            },
            id);
}

bool TimedAdButton::ClaimReward(bool success, std::string_view source) {
    if (!success) {
        engine::Log::Info("[TimedAdButton] RESET");
        ResetCount();
        return false;
    }
    // The timer restarts before the gold is paid, so the button is already counting down when the
    // popup appears.
    StartCount();
    if (Profile* profile = Profile::current())
        profile->AddCurrency(::Currency::Gold, RewardValue(), true, true, source, false);
    return true;
}

void TimedAdButton::Reward(bool success) {
    // The source tells the profile whether the gold came from a video or for free. A failed video
    // stops here, with no popup and no event.
    if (!ClaimReward(success, showAD ? Profile::CURRENCY_SOURCE_ADVIEW : Profile::CURRENCY_SOURCE_FREE)) return;
    auto& loc = engine::ui::Localization::Current();
    Popup::PopupSystem::Confirm(loc.Get("MENU_FREECOINS"),
                                loc.Format("MENU_FREECOINS_REWARD", {std::to_string(RewardValue())}), nullptr,
                                Popup::PopupSystem::HideButton(loc.Get("GENERIC_OKAY")));
    onReward.Fire();
}

void TimedAdButton::RefreshUI() {
    TimedButton::RefreshUI();
    // The base call has just written or emptied the label. An empty text means the button is free,
    // so the offline caption only replaces a visible clock.
    if (engine::ui::Text* label = clock.skrivoVesk.Get(); label && !label->text.empty() && showAD && !NetworkSeen()) {
        clock.ApplyText(engine::ui::Localization::Current().Get("GENERIC_OFFLINE"));
        // Forgets the shown second, so that the base writes the clock again once the network is
        // back.
        m_shownSeconds = -1;
    }
    // The label is rewritten only when the value changes, as this method is meant to run often.
    if (const int reward = RewardValue(); reward != m_shownReward) {
        m_shownReward = reward;
        rewardText.ApplyText(std::to_string(reward), "{0}");
    }
}

} // namespace Korvane::UI
