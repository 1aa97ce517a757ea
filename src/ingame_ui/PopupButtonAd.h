#pragma once

#include "ingame_ui/PopupButtonData.h"
#include "ingame_ui/TimedAdButton.h"

#include <memory>

namespace Korvane::UI::Popup {

// The popup view's rewarded-ad button, set up per popup from an ADButtonData. With
// releaseAfterGameSession a claim keeps it locked until the match that follows ends.
class PopupButtonAd final : public TimedAdButton {
public:
    static constexpr const char* TIMER_GAME_LOCK = "-gamelock";

    UIText buttonText;
    bool releaseAfterGameSession = true;

    const std::shared_ptr<ADButtonData>& ButtonData() const { return m_data; }
    bool AfterGameLock() const;
    void AfterGameLock(bool value);

    void Setup(ButtonDataPtr data);
    void Start() override;
    void Click() override;
    void FetchData() override;
    void Reward(bool success) override;

private:
    std::shared_ptr<ADButtonData> m_data;
};

} // namespace Korvane::UI::Popup
