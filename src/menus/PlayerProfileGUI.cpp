/*
 * Fills the profile screen's labels and experience bar from the current profile whenever the
 * screen is enabled. Without a profile the labels keep their old text, and widgets that are not
 * set are skipped. Nothing follows later profile changes, so a caller that alters the profile
 * while the screen is open must call UpdateProfile again.
 */
#include "menus/PlayerProfileGUI.h"

#include "boot/Consts.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Localization.h"

#include <cmath>
#include <cstdio>

std::string PlayerProfileGUI::Percent(float ratio) {
    // Never "nan %": a ratio of no games is 0.
    const double value = std::isfinite(ratio) ? static_cast<double>(ratio) * 100.0 : 0.0;
    char buf[32];
    // Two thirds gives "66.67 %"; snprintf cuts a longer text to fit the buffer.
    std::snprintf(buf, sizeof buf, "%.2f %%", value);
    return buf;
}

void PlayerProfileGUI::UpdateProfile() {
    Profile* profile = Profile::current();
    if (!profile) return;
    auto& loc = engine::ui::Localization::Current();
    const auto set = [](const engine::Ref<engine::ui::Text>& label, const std::string& text) {
        if (label) label->SetText(text);
    };
    set(m_nameLabel, profile->name());
    set(m_levelLabel, std::to_string(profile->level()));
    set(m_expLabel,
        std::to_string(profile->exp()) + " " + loc.Get("GENERIC_OF") + " " + std::to_string(profile->targetExp()));
    if (m_expSprite) m_expSprite->fillAmount = profile->expPercent();
    set(m_statusLabel,
        loc.Format("PROFILE_STATS",
                   {std::to_string(profile->offlineMathesWon()), std::to_string(profile->offlineMathesPlayed()),
                    Percent(profile->offlineWinPercent()), std::to_string(profile->onlineMatchesWon()),
                    std::to_string(profile->onlineMatchesPlayed()), Percent(profile->onlineWinPercent()),
                    std::to_string(profile->winStreak()), std::to_string(profile->ballsPoted())}));
    set(m_rankLabel, profile->rank());
    set(m_winningsLabel, std::to_string(profile->totalGold()));
    // The id is shown only with Google Play Games; otherwise its whole area is hidden.
    if (Consts::useGPGS)
        set(m_idLabel, profile->id());
    else if (m_idArea)
        m_idArea->SetActive(false);
}
