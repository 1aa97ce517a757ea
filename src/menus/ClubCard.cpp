/*
 * Fills a match card and starts the match it describes. Setup stores copies of the details and
 * reward, writes labels and colours, and marks the card initialised, after which UpdateCard can
 * choose between the lock and the not-enough mark. While enabled, the card runs UpdateCard again
 * on currency changes. StartMatch checks locked and StakeShort itself, then hands the stored data
 * to MenuMatchController.
 */
#include "menus/ClubCard.h"

#include "boot/Consts.h"
#include "data/Currency.h"
#include "data/GameMath.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/framework/DebugU.h"
#include "menus/MenuMatchController.h"
#include "services/AdsManager.h"
#include "services/ServiceHooks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

std::string Upper(std::string text) {
    // Only ASCII letters change: a byte-wise toupper would break accented UTF-8 letters.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool DebugSwitch() {
    return Plimber::DebugU::enabled();
}

} // namespace

// Clamping keeps a channel within two hex digits, so six digits and the terminator fit the buffer.
// Colour (1, 0.5, 0) gives channels 255, 128 and 0, hence "[FF8000]title[-]".
std::string ClubCard::ColoredTitle(engine::Color color, const std::string& title) {
    const auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return "[" + std::string(hex) + "]" + title + "[-]";
}

// With the centre at 42, x = 43 is about 2.4 % off, which times 10 takes 0.24 from full size and
// gives 0.76; x = 44 would give 0.52 and is held at 0.63. The centre must not be 0, as it divides.
float ClubCard::CarouselScale(float x, float center) {
    return engine::Mathf::Clamp(1.0f - std::abs((x / center - 1.0f) * 10.0f), 0.63f, 1.0f);
}

void ClubCard::Awake() {
    if (m_freeVideoButton && !Consts::useAds()) m_freeVideoButton->SetActive(false);
}

ClubCard* ClubCard::Setup(const std::string& location, const std::string& icon, int level, bool colorIcon,
                          engine::Color color, const std::string& gameIcon, const MatchDetails& details,
                          const MatchReward& reward) {
    std::string title = details.title();
    // Levels count from 0 in the code and from 1 in the title, so level 4 adds " 5"; a negative
    // level adds no number.
    if (level >= 0) title += " " + std::to_string(level + 1);
    SetLabel(Title, title);
    SetLabel(Location, location);
    m_coloredTitle = ColoredTitle(color, title);
    if (m_flag) {
        m_flag->SetSprite("icon_" + icon);
        if (colorIcon) m_flag->color = color;
    }
    for (auto& widget : m_color)
        if (widget) widget->color = color;
    m_details = details;
    m_rewards = reward;
    m_ingameIcon = gameIcon;
    m_level = level;
    SetupLabels();
    // Set before the call below, since UpdateCard returns at once on a card that is not
    // initialised.
    m_initialized = true;
    UpdateCard();
    return this;
}

void ClubCard::SetupLabels() {
    if (!m_details) return;
    auto& texts = engine::ui::Localization::Current();
    SetLabel(PrizeCaption, Upper(texts.Get("GENERIC_PRIZE")) + ": ");
    SetLabel(Prize, std::to_string(GameMath::MatchPrize(m_details->Cost(), m_details->aiLevel() > 0)));
    SetLabel(StakeCaption, Upper(texts.Get("GENERIC_BETVALUE")) + ": ");
    SetLabel(Stake, std::to_string(m_details->Cost()));
    SetLabel(NotEnough, texts.Format("GENERIC_NOTENOUGH", {texts.Get("SHOP_COINS")}));
    SetLabel(FreeCoins, texts.Format("MENU_FREECOINSVALUE", {std::to_string(Consts::VIDEOREWARD)}));
    std::string rules;
    switch (m_details->rule()) {
    case GameRule::NoGuideLine:
        rules = texts.Get("RULES_NOGUIDELINE");
        break;
    case GameRule::Standard:
        rules = texts.Get("RULES_STANDARD");
        break;
    case GameRule::Solo:
        rules = "Solo";
        break;
    case GameRule::Simple:
        rules = "Simple";
        break;
    }
    const int balls = m_details->ballsInPlay();
    // Integer division: 14 and 15 balls both read as 7. Above 15 no ball count is written.
    if (balls <= 15) rules += ", " + std::to_string(balls / 2) + " " + texts.Get("GENERIC_BALLS");
    SetLabel(Rules, rules);
}

// The level is also the number of completed levels needed, so level 3 opens once 3 are done. Level
// -1, the debug switch or a missing profile leaves the card unlocked.
bool ClubCard::locked() const {
    const Profile* profile = Profile::current();
    return m_level != -1 && !DebugSwitch() && profile && profile->careerLevelsComplete() < m_level;
}

// Gold equal to the cost is enough. Without details or a profile the stake does not count as
// short.
bool ClubCard::StakeShort() const {
    const Profile* profile = Profile::current();
    return m_details && profile && profile->GetCurrency(::Currency::Gold) < m_details->Cost();
}

void ClubCard::UpdateCard() {
    if (!m_initialized) return;
    const auto show = [](const engine::Ref<engine::GameObject>& object, bool on) {
        if (object && object->activeSelf() != on) object->SetActive(on);
    };
    if (locked()) {
        show(m_locked, true);
        return;
    }
    show(m_locked, false);
    show(m_notEnough, StakeShort());
}

void ClubCard::StartMatch() {
    if (!m_details || !m_rewards || locked()) return;
    if (StakeShort()) {
        NotEnoughtCurrency();
        return;
    }
    MenuMatchController* starter = MenuMatchController::hasInstance() ? MenuMatchController::instance() : nullptr;
    if (!starter) return;
    // An aiLevel above 0 separates AI matches from matchmaking. Among AI matches a negative level
    // means a classic match, and a career match gets its level counted from 1.
    if (!aiMatch())
        starter->StartMatchmaking(*m_details);
    else if (m_level < 0)
        starter->StartClassicMatch(*m_details, *m_rewards, m_coloredTitle, m_ingameIcon, {});
    else
        starter->StartCareerMatch(*m_details, *m_rewards, m_level + 1, m_coloredTitle, m_ingameIcon, {}, false);
}

// No invitation service in this build: the card answers as for a short stake.
void ClubCard::InviteFriendMatch() {
    NotEnoughtCurrency();
}

void ClubCard::VideoButton() {
    AdsManager::ShowRewarded(AdsManager::OnWatchedVideoRewardDefault, {}, {});
}

void ClubCard::NotEnoughtCurrency() {
    // The older popup where the screen has one, else the popup view.
    const auto& show = ServiceHooks::Get().showMessage;
    if (!show) return;
    auto& texts = engine::ui::Localization::Current();
    show(texts.Get("POP_NOTENOUGH_TITLE"), texts.Format("POP_NOTENOUGH", {texts.Get("SHOP_COINS")}),
         texts.Get("GENERIC_OKAY"));
}

void ClubCard::OnEnable() {
    // Covers currency changes missed while the card was disabled.
    UpdateCard();
    if (Profile* profile = Profile::current()) profile->OnCurrencyUpdate.Add([this] { UpdateCard(); }, this);
}

void ClubCard::OnDisable() {
    if (Profile::hasInstance())
        if (Profile* profile = Profile::current()) profile->OnCurrencyUpdate.RemoveOwner(this);
}

void ClubCard::FixedUpdate() {
    if (centerX <= 0.0f) return; // a card laid out without a carousel centre keeps its size
    const float s = CarouselScale(transform().position().x, centerX);
    // m_lastScale starts at 0, below the smallest scale of 0.63, so the first step writes a scale;
    // later steps skip an unchanged one.
    if (s == m_lastScale) return;
    transform().SetLocalScale(engine::Vec3(s, s, 1.0f));
    m_lastScale = s;
}

void ClubCard::SetLabel(Label index, const std::string& text) {
    const auto i = static_cast<size_t>(index);
    // A layout may have fewer labels than the enum lists; absent ones are skipped.
    if (i < m_labels.size() && m_labels[i]) m_labels[i]->SetText(text);
}
