#pragma once

#include "engine/core/Event.h"
#include "ingame_ui/TimedButton.h"

#include <functional>
#include <string>
#include <string_view>

namespace Korvane::UI {

// A timed button that grants gold when clicked, after a rewarded video when `showAD` is on.
class TimedAdButton : public TimedButton {
public:
    // How the button reaches the ad network: whether a video is ready, and play one with a result
    // handler. Bound to the game's ad manager at start-up.
    struct AdsSource {
        std::function<bool()> hasRewardedVideo;
        std::function<void(std::function<void(bool)> onWatched, const std::string& adName)> showRewarded;
    };
    static void SetAds(AdsSource ads);
    static const AdsSource& Ads();

    bool showAD = false;
    UIText rewardText;
    engine::Event<> onReward;
    int MatchValue = 0;
    float Multiplier = 1.0f;

    engine::Event<>& OnReward() { return onReward; }
    int RewardValue() const;

    void Start() override;
    bool CanInteract() const override;
    void Click() override;
    void RefreshUI() override;
    virtual void Reward(bool success);

protected:
    // Start again for a new id: the fetch and the interval read from "rewarded".
    void StartAdTimer();
    // A failed video frees the button; a watched one locks it and pays the reward in gold.
    bool ClaimReward(bool success, std::string_view source);
    // The reward the reward label shows; a new caption or record writes it again.
    int m_shownReward = -1;

private:
    static constexpr double NETWORK_CHECK_SECONDS = 0.5;
    bool NetworkSeen() const;
    mutable double m_networkCheckedAt = -1.0;
    mutable bool m_network = false;
};

} // namespace Korvane::UI
