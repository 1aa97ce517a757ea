#include "ingame_ui/PopupButtonAd.h"

#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "ingame_ui/PopupSystem.h"

namespace Korvane::UI::Popup {

namespace {
constexpr const char* STATS = Core::PlayerData_KEYS::stats::TableName;
}

bool PopupButtonAd::AfterGameLock() const {
    if (!releaseAfterGameSession) return false;
    return Core::PlayerData::GetData<bool>(STATS, TIMER_ENTRY, id + TIMER_GAME_LOCK, false, false);
}

void PopupButtonAd::AfterGameLock(bool value) {
    if (id.empty()) return;
    // Saved with the next save of the player tables, such as the one after the claim.
    Core::PlayerData::SetData<bool>(STATS, TIMER_ENTRY, id + TIMER_GAME_LOCK, value, false);
}

void PopupButtonAd::Setup(ButtonDataPtr data) {
    m_data = std::dynamic_pointer_cast<ADButtonData>(data);
    gameObject().SetActive(data != nullptr);
    if (!m_data) return;
    if (m_data->ID != id) {
        id = m_data->ID;
        if (HasStarted()) StartAdTimer();
    }
    // The record's interval wins over the table's, whether or not the id changed.
    intervalSeconds = m_data->IntervalSeconds;
    MatchValue = m_data->Value;
    Multiplier = 1.0f;
    buttonText.ApplyText(m_data->Text);
    m_shownReward = -1;
    FetchData();
}

void PopupButtonAd::Start() {
    StartAdTimer();
    if (m_data) intervalSeconds = m_data->IntervalSeconds;
}

void PopupButtonAd::Click() {
    if (releaseAfterGameSession) AfterGameLock(true);
    TimedAdButton::Click();
}

void PopupButtonAd::FetchData() {
    if (AfterGameLock() && intervalSeconds < 0.0f) {
        engine::Log::Info("[PopupButtonAd] Lock until gamelock");
        m_timerEnd = MaxDate;
        return;
    }
    TimedButton::FetchData();
}

void PopupButtonAd::Reward(bool success) {
    // The popup's ad pays in gold whatever its record holds, always as a watched ad.
    if (!ClaimReward(success, Profile::CURRENCY_SOURCE_ADVIEW) || !m_data) return;
    auto& loc = engine::ui::Localization::Current();
    std::function<void()> next = m_data->Callback;
    auto ok = std::make_shared<Popup::ButtonData>(loc.Get("GENERIC_OKAY"), [next] {
        if (next)
            next();
        else if (PopupSystem* view = PopupSystem::Instance())
            view->ChangeScreen(false, true, true);
    });
    PopupSystem::Confirm(m_data->Title, m_data->Description, nullptr, ok, true, false, m_data->EmojiPack);
    onReward.Fire();
}

} // namespace Korvane::UI::Popup
