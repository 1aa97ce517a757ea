/*
 * Decides when a bundle offer may appear, fills the offer panel and hands out the bundle's
 * contents. Attach hooks the component into the popup view and into PostMatchFlow, whose check
 * leads to CheckOfferShow; an offer that passes goes to PopupSystem, and the view's populate hook
 * brings the bundle ID to Populate. Buy then grants the contents and marks the bundle as bought,
 * which ends later offers of it. An expiry time and a match mark per bundle are kept in the
 * player's stats table, while m_timerEnd and m_matchEnd hold just the values of the bundle checked
 * last.
 */
#include "ingame_ui/PopupOffer.h"

#include "boot/Consts.h"
#include "data/Booster.h"
#include "data/Chalk.h"
#include "data/CostsInfo.h"
#include "data/CueData.h"
#include "data/Currency.h"
#include "data/GameData.h"
#include "data/GameDataBase.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "data/Profile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/InternetChecker.h"
#include "ingame_ui/CueModelView.h"
#include "ingame_ui/PopupFrame.h"
#include "ingame_ui/PopupSystem.h"
#include "ingame_ui/PostMatchFlow.h"
#include "services/EventTracking.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace {

using Korvane::Core::GameData;
using Korvane::Core::PlayerData;
using Bundles = Korvane::Core::GameData_KEYS::bundles;
using Stats = Korvane::Core::PlayerData_KEYS::stats;
using F = Korvane::UI::Popup::PopupFrame;

// Ticks from the start of year 1 to 1970.
constexpr int64_t UNIX_EPOCH_TICKS = 621355968000000000LL;
// A tick is 100 nanoseconds, so a second has ten million and a minute 600,000,000. The 64-bit type
// also widens the int minutes in SetExpireDate before they are multiplied.
constexpr int64_t TICKS_PER_SECOND = 10000000LL;
constexpr int64_t TICKS_PER_MINUTE = 60 * TICKS_PER_SECOND;

// Null while there is no PlayerData instance. Callers then read their defaults and skip their
// writes, so nothing is remembered between checks.
engine::DataTableStore* Player() {
    PlayerData* player = PlayerData::instance();
    return player ? player->Data() : nullptr;
}

// Returns missing when the game data is not loaded, so each caller's default must also be a
// sensible answer for that case. For FirstStage that is -1, which blocks the offer.
int Cell(const std::string& id, const char* column, int missing) {
    if (!GameData::Instance().Data()) return missing;
    return GameData::GetData<int32_t>(Bundles::TableName, id, column, missing, false);
}

std::string TextCell(const std::string& id, const char* column) {
    if (!GameData::Instance().Data()) return {};
    return GameData::GetData<std::string>(Bundles::TableName, id, column, std::string(), false);
}

// Puts value in place of the first REPLACE_KEY in format: "<sprite=2> {0}" with 500 becomes
// "<sprite=2> 500". The replaced length is fixed at 3, the length of "{0}", so the key must keep
// that length. A format without the key is shown as it is, and a null label is skipped.
void Write(engine::ui::Text* label, const std::string& format, const std::string& value) {
    if (!label) return;
    std::string text = format;
    if (const size_t at = text.find(PopupOffer::REPLACE_KEY); at != std::string::npos) text.replace(at, 3, value);
    label->text = text;
}

// y is a positive distance down from the top of the body and is negated for the anchor. Rows are
// 40 high, so callers need steps of at least 40 to keep them from overlapping.
engine::ui::Text& Line(engine::Transform& body, const char* name, float y, float size, engine::Color color) {
    auto& rect = F::Place(body, name, engine::Vec2(0.5f, 1.0f), engine::Vec2(0.0f, -y), engine::Vec2(520.0f, 40.0f));
    return F::Label(rect, "", size, color, engine::ui::TextAnchor::MiddleCenter, true);
}

} // namespace

PopupOffer::Bundle PopupOffer::Bundle::Read(const std::string& id) {
    Bundle b;
    b.ID = id;
    b.Name = TextCell(id, Bundles::collumns::bundleName);
    b.Cue = TextCell(id, Bundles::collumns::cue_id);
    b.SpriteName = TextCell(id, Bundles::collumns::bundleSprite);
    // A bundle without a sprite of its own uses its ID as the sprite name.
    if (b.SpriteName.empty()) b.SpriteName = id;
    b.Sale = TextCell(id, Bundles::collumns::sale);
    b.OfferType = TextCell(id, Bundles::collumns::offerType);
    b.Order = Cell(id, Bundles::collumns::order, -1);
    b.ChipQuantity = Cell(id, Bundles::collumns::chips, 0);
    b.ChalkQuantity = Cell(id, Bundles::collumns::chalk, 0);
    b.GloveQuantity = Cell(id, Bundles::collumns::glove, 0);
    b.GhostQuantity = Cell(id, Bundles::collumns::ghost_shot, 0);
    b.RedoQuantity = Cell(id, Bundles::collumns::undo, 0);
    // A bundle missing from the table is never offered.
    b.FirstStage = Cell(id, Bundles::collumns::first_stage, -1);
    b.RepeatRate = Cell(id, Bundles::collumns::repeat_rate, 0);
    b.ExpireMinutes = Cell(id, Bundles::collumns::expire_minutes, 0);
    return b;
}

// Current local time in ticks, or the value of LocalTicks when that hook is set. tm_gmtoff shifts
// UTC to local time: at two hours ahead it adds 7200 seconds before the conversion to ticks.
// Stored expiry times use the same scale, so both sides of the comparison must come from here.
int64_t PopupOffer::Now() {
    if (LocalTicks) return LocalTicks();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (static_cast<int64_t>(now) + local.tm_gmtoff) * TICKS_PER_SECOND + UNIX_EPOCH_TICKS;
}

// Offline and online matches together, the count that match marks are measured in. It is 0 without
// a profile.
int64_t PopupOffer::Played() {
    const Profile* profile = Profile::current();
    return profile ? static_cast<int64_t>(profile->offlineMathesPlayed()) + profile->onlineMatchesPlayed() : 0;
}

// Runs the gates in order: online, not yet bought, career stage reached, not expired, not held
// back by matches. The order matters because the last two can write to the player's data, so a
// bundle's expiry clock does not start before its stage is reached. With autoShow false the answer
// only says whether the offer could show: nothing opens and the repeat mark stays, though a first
// check may still store the starting values.
bool PopupOffer::CheckOfferShow(const std::string& packID, bool autoShow) {
    engine::Log::Info("[OFFER] Check offer " + packID);
    const bool online = Online ? Online() : Korvane::Core::InternetChecker::IsInternetAvailable(true);
    if (!online) return false;
    engine::DataTableStore* player = Player();
    if (player &&
        PlayerData::GetData<bool>(player, Stats::TableName, Stats::collumns::buyed_bundles, packID, false, false))
        return false;
    const Bundle bundle = Bundle::Read(packID);
    const Profile* profile = Profile::current();
    // FirstStage is -1 for an unknown bundle, and a test against the completed levels alone would
    // let that value through.
    if (bundle.FirstStage < 0 || !profile || profile->careerLevelsComplete() < bundle.FirstStage) return false;
    if (CheckExpireByTyme(packID)) return false;
    // The mark moves on only for an offer that really shows.
    if (CheckHoldByMatchesPlayed(packID, autoShow)) return false;
    if (!autoShow) return true;
    Korvane::UI::Popup::PopupSystem::Offer(
        std::make_shared<Korvane::UI::Popup::PopupData::OfferOptions>(packID, true, true, nullptr, ""));
    return true;
}

// The first check starts the clock and so never finds the offer expired. With 60 minutes, a first
// check at 10:00 stores 11:00, and checks later than 11:00 return true. The stored time is not
// renewed, so an expired offer stays expired.
bool PopupOffer::CheckExpireByTyme(const std::string& packID) {
    const int minutes = Bundle::Read(packID).ExpireMinutes;
    // No minutes, no end.
    if (minutes <= 0) return false;
    FetchExpireDate(packID, minutes);
    return m_timerEnd < Now();
}

void PopupOffer::FetchExpireDate(const std::string& packID, int minutes) {
    engine::DataTableStore* player = Player();
    const int64_t stored =
        player ? PlayerData::GetData<int64_t>(player, Stats::TableName, TIMER_ENTRY, packID + "_time", 0, true) : 0;
    // 0 is the default for an entry that does not exist, so zero or less means the clock has not
    // started yet.
    if (stored <= 0)
        SetExpireDate(packID, minutes);
    else
        m_timerEnd = stored;
}

void PopupOffer::SetExpireDate(const std::string& packID, int minutes) {
    // The suffix "_time" keeps this entry apart from the "_matches" entry of the same bundle,
    // which is stored under the same column.
    m_timerEnd = Now() + minutes * TICKS_PER_MINUTE;
    if (engine::DataTableStore* player = Player())
        PlayerData::SetData<int64_t>(player, Stats::TableName, TIMER_ENTRY, packID + "_time", m_timerEnd, true);
}

// Holds the offer back until the player reaches the stored match count. Only a call with moveMark
// set pushes the mark forward, so a plain query can be repeated without using up the offer.
bool PopupOffer::CheckHoldByMatchesPlayed(const std::string& packID, bool moveMark) {
    FetchMatchesPlayed(packID);
    if (Played() < m_matchEnd) return true;
    if (moveMark) SetMatchesInterval(false, packID);
    return false;
}

void PopupOffer::FetchMatchesPlayed(const std::string& packID) {
    engine::DataTableStore* player = Player();
    const int64_t stored =
        player ? PlayerData::GetData<int64_t>(player, Stats::TableName, TIMER_ENTRY, packID + "_matches", 0, true) : 0;
    if (stored <= 0)
        SetMatchesInterval(true, packID);
    else
        m_matchEnd = stored;
}

void PopupOffer::SetMatchesInterval(bool first, const std::string& packID) {
    // The first mark equals the current count, so a new offer is not held back. Later marks add
    // RepeatRate: shown at 12 matches with a rate of 5, the offer is held from 12 to 16 and free
    // again at 17. A rate of 0 never holds it back.
    m_matchEnd = first ? Played() : Played() + Bundle::Read(packID).RepeatRate;
    if (engine::DataTableStore* player = Player())
        PlayerData::SetData<int64_t>(player, Stats::TableName, TIMER_ENTRY, packID + "_matches", m_matchEnd, true);
}

// The panel comes first because RefreshUI skips labels that do not exist yet. The cue stays null
// when the bundle names none or the database is absent, and RefreshUI then blanks its texts.
void PopupOffer::Populate(const std::string& packID) {
    BuildPanel();
    m_shop = Bundle::Read(packID);
    m_cue = Consts::gameDB && !m_shop.Cue.empty() ? Consts::gameDB->GetCueByID(m_shop.Cue) : nullptr;
    RefreshUI();
}

void PopupOffer::RefreshUI() {
    if (m_shop.ID.empty()) return;
    auto& loc = engine::ui::Localization::Current();
    if (title) title->text = m_shop.Name.empty() ? m_shop.ID : loc.Get(m_shop.Name);
    Write(chipsValue, "<sprite=2> {0}", std::to_string(m_shop.ChipQuantity));
    Write(gloveQuantity, loc.Get("POWERUP-GLOVE") + " x{0}", std::to_string(m_shop.GloveQuantity));
    Write(undoQuantity, loc.Get("POWERUP-UNDO") + " x{0}", std::to_string(m_shop.RedoQuantity));
    Write(chalkQuantity, loc.Get("CHALK-BLUE") + " x{0}", std::to_string(m_shop.ChalkQuantity));
    Write(ghostQuantity, loc.Get("POWERUP-GHOST") + " x{0}", std::to_string(m_shop.GhostQuantity));
    if (cueName) cueName->text = m_cue ? m_cue->LocalizedName() : "";
    if (cueModel) CueModelView::Show(*cueModel, m_cue);
    if (cueLevel) {
        // Half the cue's power at one level below DefaultLevel, rounded up: a power of 7 gives 3.5
        // and shows as 4.
        const int power =
            m_cue ? static_cast<int>(std::ceil(m_cue->Stats.StatOnLevel(m_cue->DefaultLevel - 1).power * 0.5f)) : 0;
        cueLevel->text = m_cue ? std::to_string(power) : "";
    }
}

void PopupOffer::Close() {
    if (auto* view = Korvane::UI::Popup::PopupSystem::Instance()) view->ChangeScreen(false, true, true);
}

// Does nothing until Populate has set a bundle. No currency is charged here, in line with the
// button's "GENERIC_FREE" caption.
void PopupOffer::Buy() {
    engine::Log::Info("Pack bought - cue_id: " + m_shop.ID);
    if (m_shop.ID.empty()) return;
    Grant(m_shop);
    Close();
}

// Unlocks and equips the cue, adds the items, then sets the bought flag that CheckOfferShow reads.
// A cue ID that the database does not know is skipped, while the items and the flag still go
// through.
void PopupOffer::Grant(const Bundle& bundle) {
    if (!bundle.Cue.empty() && Consts::gameDB)
        if (CueData* cue = Consts::gameDB->GetCueByID(bundle.Cue)) {
            EventTracking::UnlockCue(cue->ID, "2");
            PlayerData::Instance().PurchaseCue(cue->ID, 0, ::Currency::Gold, cue->DefaultLevel, false);
            cue->Equip();
        }
    GrantItems(bundle);
    if (engine::DataTableStore* player = Player())
        PlayerData::SetData<bool>(player, Stats::TableName, Stats::collumns::buyed_bundles, bundle.ID, true, false);
}

void PopupOffer::GrantItems(const Bundle& bundle) {
    if (Profile* profile = Profile::current(); profile && bundle.ChipQuantity > 0)
        profile->AddCurrency(::Currency::Gold, bundle.ChipQuantity, true, false, "", false);
    // Quantities of zero or less are skipped, so a bundle grants only the items its table row
    // lists.
    auto give = [](Item& item, int quantity) {
        if (quantity > 0) item.Buy(CostsInfo(quantity, 0, ::Currency::Gold), item.Name(), true, {}, {});
    };
    if (Consts::gameDB) {
        for (const auto& chalk : Consts::gameDB->Chalks())
            if (chalk && chalk->id == "chalk") give(*chalk, bundle.ChalkQuantity);
        for (const auto& booster : Consts::gameDB->Boosters()) {
            if (!booster) continue;
            if (booster->id == "glove") give(*booster, bundle.GloveQuantity);
            if (booster->id == "ghost_shot") give(*booster, bundle.GhostQuantity);
            if (booster->id == "undo") give(*booster, bundle.RedoQuantity);
        }
    }
}

// A second call for the same panel returns the existing component and leaves the hooks as they
// are. Null means the view has no offer panel, and no hook is set then.
PopupOffer* PopupOffer::Attach(Korvane::UI::Popup::PopupSystem& view) {
    engine::GameObject* panel = view.PopupOffer();
    if (!panel) return nullptr;
    if (auto* existing = panel->GetComponent<PopupOffer>()) return existing;
    auto* offer = panel->AddComponent<PopupOffer>();
    view.populateOffer = [offer](const Korvane::UI::Popup::PopupData::OfferOptions& options) {
        offer->Populate(options.PackID);
    };
    s_current = offer;
    // Goes through s_current instead of capturing the component, so the check answers false when
    // no offer is attached.
    PostMatchFlow::OfferCheck = [](const std::string& id, bool autoShow) {
        return s_current && s_current->CheckOfferShow(id, autoShow);
    };
    return offer;
}

// Made when the first offer shows: most runs never show one.
void PopupOffer::BuildPanel() {
    if (m_built) return;
    // Set before the building starts, so each later Populate reuses the labels instead of adding a
    // second frame.
    m_built = true;
    auto& loc = engine::ui::Localization::Current();
    // The size of the view's own frame, which it covers.
    const F::Parts frame = F::Build(gameObject().transform(), engine::Vec2(780.0f, 470.0f));
    title = frame.title;
    engine::Transform& body = frame.body->gameObject().transform();
    chipsValue = &Line(body, "Chips", 10.0f, 44.0f, F::GOLD);
    chipsValue->spriteAtlas = F::ICON_ATLAS;
    // From here the rows start at 70 and step by 40, the row height set in Line, so the last one
    // ends at 270.
    chalkQuantity = &Line(body, "Chalk", 70.0f, 28.0f, engine::Color::White());
    gloveQuantity = &Line(body, "Glove", 110.0f, 28.0f, engine::Color::White());
    ghostQuantity = &Line(body, "Ghost", 150.0f, 28.0f, engine::Color::White());
    undoQuantity = &Line(body, "Undo", 190.0f, 28.0f, engine::Color::White());
    cueName = &Line(body, "CueName", 230.0f, 18.0f, F::SECONDARY_TEXT);
    // Left of the buy button, in the button row's band below the body.
    auto& slot = F::Place(body, "CueModel", engine::Vec2(0.0f), engine::Vec2(0.0f, -(F::MARGIN + F::BUTTON_HEIGHT)),
                          engine::Vec2(440.0f, F::BUTTON_HEIGHT));
    cueModel = &CueModelView::Attach(slot.gameObject());
    engine::ui::Text* caption = nullptr;
    engine::ui::Button& buy =
        F::MakeButton(frame.buttonsRow->transform(), "Buy", F::ButtonStyle::Primary, &caption, 260.0f);
    caption->text = loc.Get("GENERIC_FREE");
    buy.onClick.Add([this] { Buy(); });
    if (frame.closeButton) frame.closeButton->onClick.Add([this] { Close(); });
}

void PopupOffer::OnDestroy() {
    // Only the attached instance clears the hook. If another offer has been attached since,
    // destroying this one must not cut off the newer one's check.
    if (s_current == this) {
        s_current = nullptr;
        PostMatchFlow::OfferCheck = nullptr;
    }
}
