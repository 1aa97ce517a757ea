#pragma once

#include <functional>
#include <string>

// The rewarded-ad button a free booster is offered on. The match can't see the popups' ad button,
// so the popup layer hands the referee one of these around its own.
class FreeBoosterButton {
public:
    struct Offer {
        std::string id;
        float intervalSeconds = -1.0f;
        std::string title;
        std::string description;
        std::string emojiPack;
        // Runs when the player closes the reward message.
        std::function<void()> onClosed;
    };

    virtual ~FreeBoosterButton() = default;
    virtual std::string Id() const = 0;
    virtual void Setup(Offer offer) = 0;
    // `granted` runs once, at the next watched video; a video closed early runs nothing.
    virtual void OnceGranted(std::function<void()> granted) = 0;
};
