/*
 * Works out the free-chips reward each time the button is enabled, and adds a reminder to each
 * tap. OnEnable sets MatchValue from a career match's gold prize and Multiplier from the game data
 * before it calls RewardValue, and the label shows that result.
 */
#include "menus/FreeCoin.h"

#include "boot/Consts.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/MatchCardData.h"
#include "data/Profile.h"
#include "engine/ui/Localization.h"
#include "services/MobileNotification.h"

#include <algorithm>

namespace Korvane::UI {

void FreeCoin::OnEnable() {
    const Profile* profile = Profile::current();
    const int done = profile ? profile->careerLevelsComplete() : 0;
    if (Consts::gameDB && !Consts::gameDB->CarreerMatchData().empty()) {
        const auto& cards = Consts::gameDB->CarreerMatchData();
        // Maps levels done to a card index and clamps both ends: 0 or 1 done gives index 0, 5
        // gives 4, and 40 done with 30 cards gives 29. The check for an empty list above keeps
        // size() - 1 from wrapping around.
        const size_t index = std::min(static_cast<size_t>(std::max(0, done - 1)), cards.size() - 1);
        if (cards[index]) MatchValue = cards[index]->rewards().GoldReward();
    }
    using K = Core::GameData_KEYS::rewarded;
    Multiplier = Core::GameData::GetData<float>(K::TableName, id, K::collumns::reward_entry_fee, 1.0f, false);
    m_shownReward = RewardValue();
    rewardText.ApplyText(std::to_string(m_shownReward), "{0}");
}

void FreeCoin::Click() {
    TimedAdButton::Click();
    auto& loc = engine::ui::Localization::Current();
    // Also when the ad could not be shown: the reminder is for the button, not the video.
    Korvane::Mobile::Notification::MobileNotification::ScheduleNotification(
        loc.Get("NOTIFICATION_FREECHIPS_TITLE"), loc.Get("NOTIFICATION_FREECHIPS_DESC"), intervalSeconds);
}

} // namespace Korvane::UI
