#pragma once

#include "engine/core/Ref.h"
#include "match/FreeBoosterButton.h"

class GameManager;

namespace Korvane::UI::Popup {

class PopupButtonAd;

// The referee's free-booster offer on one of the popups' rewarded-ad buttons.
class FreeBoosterAd final : public FreeBoosterButton {
public:
    static constexpr const char* BUTTON_ID = "free_booster";

    explicit FreeBoosterAd(PopupButtonAd& button);

    std::string Id() const override;
    void Setup(Offer offer) override;
    void OnceGranted(std::function<void()> granted) override;

    // The match's free-booster button beside the booster column, its offer made at once.
    static PopupButtonAd* Build(GameManager& referee);

private:
    engine::Ref<PopupButtonAd> m_button;
};

} // namespace Korvane::UI::Popup
