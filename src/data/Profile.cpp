/*
 * Holds the player's progress, wallet, equipment and statistics in memory and moves them to and
 * from one stored record. LoadData reads the record and hands its sections to GameValues,
 * GameAchievements, the inventory and the level parameters; SaveData collects them again and
 * writes everything at once. SaveData refuses to run until LoadData or ResetData has set m_loaded.
 * The equipped cue lives in PlayerData, while balances live in m_data and announce changes through
 * events. Level feedback is posted separately, to an endpoint taken from the settings.
 */
#include "data/Profile.h"

#include "boot/Consts.h"
#include "data/Chalk.h"
#include "data/EconomyHooks.h"
#include "data/GameDataBase.h"
#include "data/GameMath.h"
#include "data/PlayerData.h"
#include "data/PlayerData_KEYS.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveOperation.h"
#include "engine/ui/Localization.h"
#include "foundation/framework/DebugU.h"
#include "foundation/framework/GameAchievements.h"
#include "foundation/framework/GameValues.h"

#include <cstdio>
#include <limits>
#include <optional>

using Korvane::Core::PlayerData;
using Korvane::Core::PlayerData_KEYS;
using Plimber::Game::GameAchievements;
using Plimber::Game::GameValues;

namespace {

constexpr const char* kSoftCurrency = "SoftCurrency";

// The second operand is 64 bits wide so that callers can pass a negated int32_t, even the lowest
// one. The result stops at the limits: 2147483640 plus 100 gives 2147483647.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// A counter that GameValues does not hold reads as 0.
int32_t CounterValue(const char* id) {
    return GameValues::ContainsCounter(id) ? GameValues::GetValue(id) : 0;
}

float Ratio(int32_t won, int32_t played) {
    return played <= 0 ? 0.0f : static_cast<float>(won) / static_cast<float>(played);
}

} // namespace

// Tries the registered profile, then one already in the scene that has not registered yet, and
// creates a new object only when both are absent.
Profile& Profile::instance() {
    if (Profile* registered = current()) return *registered;
    if (Profile* found = engine::Engine::Current().FindObjectOfType<Profile>(true)) {
        found->InitSinglenton(true);
        return *found;
    }
    engine::GameObject* go = engine::GameObject::Create("_Profile");
    Profile* created = go->AddComponent<Profile>();
    // Awake may already have registered the new component, so it is registered here only if
    // nothing is.
    if (!hasInstance()) created->InitSinglenton(true);
    return *current();
}

void Profile::Awake() {
    // A second profile destroys itself; the first is kept across scene loads.
    InitSinglenton(true);
}

void Profile::OnDestroy() {
    Singleton<Profile>::OnDestroy();
}

void Profile::Init() {
    if (m_initialized) return;
    // Set before loading, so a nested call returns at once; a later call does not reload over
    // unsaved changes.
    m_initialized = true;
    LoadData();
}

// Identity and progress

std::string Profile::name() const {
    if (auto& hook = EconomyHooks::Get().playerName) {
        std::string n = hook();
        // An unset hook and an empty answer both fall through to the localised generic name.
        if (!n.empty()) return n;
    }
    return engine::ui::Localization::Current().Get(Consts::isPremium ? "GENERIC_PLAYER" : "GENERIC_GUEST");
}

std::string Profile::id() const {
    std::string i = EconomyHooks::Get().playerId ? EconomyHooks::Get().playerId() : std::string();
    return i.empty() ? std::string("000-000-000") : i;
}

uint32_t Profile::targetExp() const {
    // At MAX_LEVEL there is no next threshold, so the current experience is its own target.
    return m_data.level < MAX_LEVEL ? GameMath::TargetExp(m_data.level + 1) : m_data.exp;
}

// Progress inside the current level, from 0 to 1. If the level starts at 100 and the next at 300,
// an experience of 150 gives 50 / 200 = 0.25. The subtraction is unsigned and relies on exp not
// being below the start of the level.
float Profile::expPercent() const {
    if (m_data.level >= MAX_LEVEL) return 1.0f;
    const uint32_t start = GameMath::TargetExp(m_data.level);
    const uint32_t gained = m_data.exp - start;
    const uint32_t span = targetExp() - start;
    // Two equal thresholds would divide by zero; they count as a full bar.
    if (span == 0) return 1.0f;
    return GameMath::Clamp(static_cast<float>(gained) / static_cast<float>(span), 0.0f, 1.0f);
}

// Pads the rank to two digits to form the text key: 7 gives "RANK_07" and 12 gives "RANK_12".
std::string Profile::RankKey(int rank) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", rank);
    return std::string("RANK_") + digits;
}

std::string Profile::rank() const {
    return engine::ui::Localization::Current().Get(RankKey(GameMath::GetRank(m_data.level)));
}

// Fills missing balances with 0 up to currencyCount and keeps extra ones. The list is taken by
// value, so LoadData can pass m_data.currency itself.
void Profile::currency(std::vector<int32_t> balances) {
    m_data.currency = std::move(balances);
    if (m_data.currency.size() < static_cast<size_t>(Consts::currencyCount))
        m_data.currency.resize(static_cast<size_t>(Consts::currencyCount), 0);
}

// Adds experience and returns the number of levels gained. The sum is made in 64 bits and held
// within uint32_t, so a large negative value ends at 0. Experience still grows at MAX_LEVEL, but
// the result is then 0, and a negative value does not take levels away.
int Profile::AddExp(int value) {
    const int64_t total = int64_t{m_data.exp} + value;
    m_data.exp = total < 0 ? 0u
                           : (total > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                                           : static_cast<uint32_t>(total));
    if (m_data.level >= MAX_LEVEL) return 0;
    int gained = 0;
    // targetExp follows the level, so one call can pass several thresholds: with the next two at
    // 300 and 600, going from 250 to 650 gains at least two levels. The MAX_LEVEL test is what
    // ends the loop at the top, since there targetExp equals exp.
    while (m_data.exp >= targetExp() && m_data.level < MAX_LEVEL) {
        ++m_data.level;
        ++gained;
    }
    return gained;
}

// Statistics

int32_t Profile::offlineMathesWon() const {
    return CounterValue("c_mv");
}
int32_t Profile::offlineMathesPlayed() const {
    return CounterValue("c_mp");
}
float Profile::offlineWinPercent() const {
    return Ratio(offlineMathesWon(), offlineMathesPlayed());
}
int32_t Profile::onlineMatchesWon() const {
    return CounterValue("c_omv");
}
int32_t Profile::onlineMatchesPlayed() const {
    return CounterValue("c_omp");
}
float Profile::onlineWinPercent() const {
    return Ratio(onlineMatchesWon(), onlineMatchesPlayed());
}
int32_t Profile::totalMatchesPlayed() const {
    return SaturatingAdd(offlineMathesPlayed(), onlineMatchesPlayed());
}
int32_t Profile::winStreak() const {
    return CounterValue("c_ws");
}
int32_t Profile::ballsPoted() const {
    return CounterValue("c_pb");
}
int32_t Profile::totalGold() const {
    return CounterValue("c_tw");
}

// Wallet

int32_t& Profile::Balance(::Currency currency) {
    const auto index = static_cast<size_t>(currency);
    // Makes room for a currency the stored list does not have yet. A later call that grows the
    // list again invalidates the returned reference, so don't hold on to it.
    if (m_data.currency.size() <= index) m_data.currency.resize(index + 1, 0);
    return m_data.currency[index];
}

int32_t Profile::GetCurrency(::Currency currency) const {
    const auto index = static_cast<size_t>(currency);
    // Reading does not grow the list; a missing balance is 0.
    return index < m_data.currency.size() ? m_data.currency[index] : 0;
}

bool Profile::HaveCurrency(::Currency currency, int32_t amount) const {
    engine::Log::Info("[Profile] Have cast");
    return amount == 0 || GetCurrency(currency) >= amount;
}

// Takes amount from the balance, or fires OnCurrencyFail and leaves the balance as it was. An
// amount of 0 succeeds and still fires the update and saves if asked. The result tells whether the
// charge was made, not whether it was stored; a caller that needs to know passes save as false and
// calls SaveData itself, as PurchaseCue does.
bool Profile::ChargeCurrency(::Currency currency, int32_t amount, bool save, std::string_view itemName) {
    if (amount == 0) {
        OnCurrencyUpdate.Fire();
        if (save) SaveData();
        return true;
    }
    int32_t& balance = Balance(currency);
    if (balance < amount) {
        OnCurrencyFail.Fire(currency, amount);
        return false;
    }
    balance = SaturatingAdd(balance, -int64_t{amount});
    OnCurrencyUpdate.Fire();
    if (save) SaveData();
    // Only a positive charge with an item name is reported as spending.
    if (amount > 0 && !itemName.empty())
        if (auto& hook = EconomyHooks::Get().currencySpend) hook(kSoftCurrency, amount, itemName);
    return true;
}

void Profile::AddCurrency(::Currency currency, int32_t amount, bool save, bool /*registerEvent*/,
                          std::string_view sourceMeaning, bool applyEffectFeedback) {
    if (!sourceMeaning.empty())
        if (auto& hook = EconomyHooks::Get().currencyEarn) hook(kSoftCurrency, amount, sourceMeaning);
    int32_t& balance = Balance(currency);
    balance = SaturatingAdd(balance, amount);
    // Income in gold also feeds the counter that totalGold reads. ChargeCurrency leaves that
    // counter alone, so spending does not lower it.
    if (currency == ::Currency::Gold && GameValues::ContainsCounter("c_tw")) GameValues::AddValue(amount, {"c_tw"});
    OnCurrencyUpdate.Fire();
    if (save) SaveData();
    if (applyEffectFeedback)
        if (auto& hook = EconomyHooks::Get().currencyFeedback) hook(static_cast<int>(currency), nullptr);
}

void Profile::AddCurrency(::Currency currency, int32_t amount, bool save, bool /*registerEvent*/,
                          std::string_view sourceMeaning, const float* targetEffect) {
    // Passes false for the feedback so that the hook runs once, below, with the target this
    // overload was given.
    AddCurrency(currency, amount, save, false, sourceMeaning, false);
    if (auto& hook = EconomyHooks::Get().currencyFeedback) hook(static_cast<int>(currency), targetEffect);
}

// Replaces the balance without saving; the undo of a purchase uses it to put the old amount back.
void Profile::SetCurrency(::Currency currency, int32_t value) {
    Balance(currency) = value;
    OnCurrencyUpdate.Fire();
}

// Equipment

std::shared_ptr<CueData> Profile::equipedCue() const {
    // Asks for the existing store and does not create one, so the result is null before the player
    // data is loaded.
    PlayerData* player = PlayerData::instance();
    if (!player || player->EquippedCue.empty()) return nullptr;
    // The list is built anew on each call, so the caller gets its own copy and changing it does
    // not touch the player tables.
    for (auto& cue : player->PurchasedCues(nullptr))
        if (cue.ID == player->EquippedCue) return std::make_shared<CueData>(std::move(cue));
    return nullptr;
}

void Profile::equipedCue(const CueData& cue) {
    engine::SaveOperation op;
    PlayerData::Instance().Equip(cue, true);
    OnEquipedCueChange.Fire();
}

int32_t Profile::equipedCueIndex() const {
    auto cue = equipedCue();
    return cue ? cue->Index : -1;
}

void Profile::equipedCueIndex(int32_t value) {
    if (!Consts::gameDB) return;
    // An index the catalogue does not know changes nothing and fires no event.
    if (CueData* cue = Consts::gameDB->GetCueByIndex(value)) {
        PlayerData::Instance().Equip(*cue, true);
        OnEquipedCueChange.Fire();
    }
}

Chalk* Profile::EquipedChalk() const {
    if (!Consts::gameDB) return nullptr;
    const auto& chalks = Consts::gameDB->chalks;
    const int32_t index = m_data.equipedChalk;
    // The stored index may not fit the current catalogue: 5 with only four chalks gives null.
    if (index < 0 || index >= static_cast<int32_t>(chalks.size())) return nullptr;
    return chalks[static_cast<size_t>(index)].get();
}

void Profile::EquipedChalk(const Chalk* chalk) {
    if (!Consts::gameDB) return;
    const auto& chalks = Consts::gameDB->chalks;
    for (size_t i = 0; i < chalks.size(); ++i)
        if (chalks[i].get() == chalk) {
            m_data.equipedChalk = static_cast<int32_t>(i);
            return;
        }
}

// Level parameters

int Profile::GetLevelStars(int level) const {
    return m_levelsParameters.GetParameterValue<int>(level, KEY_STAR);
}
void Profile::SetLevelStars(int level, int value) {
    m_levelsParameters.SetParameterValue(level, KEY_STAR, std::to_string(value));
}
bool Profile::GetLevelPrecision(int level) const {
    return m_levelsParameters.GetParameterValue<bool>(level, KEY_PRECISION);
}
void Profile::SetLevelPrecision(int level, bool value) {
    // Parameters are handed over as text, which is why the flag becomes "True" or "False" and the
    // numbers go through to_string.
    m_levelsParameters.SetParameterValue(level, KEY_PRECISION, value ? "True" : "False");
}
int Profile::GetLevelFeedback(int level) const {
    return m_levelsParameters.GetParameterValue<int>(level, KEY_FEEDBACK);
}
void Profile::SetLevelFeedback(int level, int value) {
    m_levelsParameters.SetParameterValue(level, KEY_FEEDBACK, std::to_string(value));
    // The answer is already kept in the level parameters, so it stays there even if nothing can be
    // sent.
    SendFeedback(level, value);
}

// Chat packs and the older cue list

void Profile::AddChatPack(bool save, const std::vector<int32_t>& indexes) {
    for (int32_t index : indexes) {
        if (HasChatPack(index)) {
            if (Plimber::DebugU::enabled()) engine::Log::Warning("[Profile] trying do add and owned chat pack;");
            return;
        }
        m_chatData.push_back(index);
        // SaveData copies m_chatData into the record only when this flag is set.
        m_chatDataChanged = true;
    }
    if (save) SaveData();
}

bool Profile::HasChatPack(int32_t index) const {
    for (int32_t i : m_chatData)
        if (i == index) return true;
    return false;
}

void Profile::AddCue(bool save, const std::vector<CueData>& cues) {
    for (const CueData& cue : cues) {
        if (m_cueData.count(cue.Index)) {
            if (Plimber::DebugU::enabled()) engine::Log::Warning("[Profile] trying do add and owned cue;");
            return;
        }
        m_cueData.emplace(cue.Index, cue);
        if (GameValues::ContainsCounter("c_cp")) GameValues::AddValue(1, {"c_cp"});
        m_cueDataChanged = true;
    }
    if (save) SaveData();
}

void Profile::RemoveCue(int32_t index) {
    if (m_cueData.erase(index) > 0) SaveData();
}

// Ownership has two sources: the older list held by index, then the player's "cues" table, reached
// by turning the index into an id through the catalogue.
bool Profile::HasCue(int32_t index) const {
    if (m_cueData.count(index)) return true;
    CueData* cue = Consts::gameDB ? Consts::gameDB->GetCueByIndex(index) : nullptr;
    return cue && PlayerData::Instance().HavePurchaseCue(cue->ID);
}

bool Profile::ShowedPopupOffer() const {
    PlayerData* player = PlayerData::instance();
    if (!player || !player->Data()) return false;
    return PlayerData::GetData<bool>(player->Data(), PlayerData_KEYS::stats::TableName, STATS_UNIQUE_EVENTS,
                                     PlayerData_KEYS::stats::collumns::showedPopupEvent, false, false);
}

void Profile::ShowedPopupOffer(bool value) {
    PlayerData* player = PlayerData::instance();
    if (!player || !player->Data()) return;
    engine::Log::Info(std::string("[Profile] set Showed ") + (value ? "True" : "False"));
    PlayerData::SetData<bool>(player->Data(), PlayerData_KEYS::stats::TableName, STATS_UNIQUE_EVENTS,
                              PlayerData_KEYS::stats::collumns::showedPopupEvent, value, true);
}

// Persistence

void Profile::LoadData() {
    m_data = Pocketry::Old::ProfileData::Load();
    // Passes the loaded balances through the setter so that a shorter stored list is filled up.
    currency(m_data.currency);
    m_cueData.clear();
    m_chatData = m_data.chatData;
    m_cueDataChanged = m_chatDataChanged = false;
    // Each part receives a pointer to its section of m_data, or null when the record has none, so
    // the record must be read first.
    GameValues::SetData(m_data.gvData ? &*m_data.gvData : nullptr);
    GameAchievements::SetData(m_data.achivementsData ? &*m_data.achivementsData : nullptr);
    m_itemInventory = ::ItemInventory(m_data.items ? &*m_data.items : nullptr);
    m_levelsParameters = Korvane::Core::LevelData(m_data.levelsParameters ? &*m_data.levelsParameters : nullptr);
    m_loaded = true;
}

bool Profile::SaveData() {
    // Before loading, m_data holds only defaults, and writing it would replace the stored
    // progress.
    if (!m_loaded) {
        engine::Log::Error("[Profile] SaveData before the profile was loaded; the stored profile is kept");
        return false;
    }
    const bool debug = Plimber::DebugU::enabled();
    if (!m_cueDataChanged && debug) engine::Log::Warning("[Profile] No cue data chagned;");
    if (m_chatDataChanged)
        m_data.chatData = m_chatData;
    else if (debug)
        engine::Log::Warning("[Profile] No chat data chagned;");
    // The live counters and achievements are held outside m_data. Without collecting them here,
    // the record would go out with the values it had when it was last loaded or saved.
    m_data.gvData = GameValues::GetData();
    m_data.achivementsData = GameAchievements::GetData();
    // One write of the whole record: the items and the level parameters are never stored apart.
    m_data.items = m_itemInventory.Serialize();
    m_data.levelsParameters = m_levelsParameters.Serialize();
    const bool ok = m_data.Write();
    // Cleared even after a failed write; the chat packs are already in m_data by then, so the next
    // save still carries them.
    m_cueDataChanged = m_chatDataChanged = false;
    return ok;
}

void Profile::ResetData() {
    m_data = Pocketry::Old::ProfileData();
    // The preferences and the player tables go back together: a kill in between leaves the old
    // player or the new one, never a reset profile that still owns its cues.
    engine::SaveOperation op;
    auto& prefs = engine::PreferenceStore::Current();
    prefs.DeleteAll();
    prefs.Save();
    if (PlayerData* player = PlayerData::instance(); player && player->Data()) {
        player->ResetData(player->Filename());
        // EquippedCue is a cached copy of the marked row and would still name the old cue after
        // the tables are replaced.
        player->ReselectEquippedCue();
    }
    op.Commit();
    // What is held in memory goes too, or the next save would write the old progress into the new record.
    m_cueData.clear();
    m_chatData.clear();
    m_cueDataChanged = m_chatDataChanged = false;
    GameValues::ResetAllValues();
    GameAchievements::ResetAchievements();
    m_itemInventory = ::ItemInventory();
    m_levelsParameters = Korvane::Core::LevelData();
    // The fresh state counts as loaded, so SaveData works after a reset even if LoadData never
    // ran.
    m_loaded = true;
    // Fired last, so listeners read the new state and not a half-reset one.
    OnCurrencyUpdate.Fire();
    OnEquipedCueChange.Fire();
}

// Level feedback

namespace {

// The endpoint is a setting and may carry a token in its path, query or user part: logs get the host only.
std::string HostOf(std::string_view url) {
    if (const size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    // The path, query and fragment go first, so an '@' inside them is not mistaken for the end of
    // the user part.
    url = url.substr(0, url.find_first_of("/?#"));
    if (const size_t at = url.rfind('@'); at != std::string_view::npos) url.remove_prefix(at + 1);
    // A bracketed IPv6 host has colons of its own, so it is kept whole, port included; for other
    // hosts the text from the first ':' on is dropped.
    if (!url.starts_with('[')) url = url.substr(0, url.find(':'));
    return std::string(url);
}

} // namespace

// Builds the form fields from the answer: level 12 with value 1 sends "12" and "Yes", while 0 or a
// negative value sends "No".
std::vector<std::pair<std::string, std::string>> Profile::FeedbackForm(int level, int value) {
    return {{"usp", "pp_url"},
            {"entry.1164650684", std::to_string(level)},
            {"entry.796375924", value > 0 ? "Yes" : "No"},
            {"submit", "Submit"}};
}

void Profile::SendFeedback(int level, int value) {
    const std::string url = engine::Settings::Get().GetString(FEEDBACK_URL_SETTING);
    if (url.empty()) {
        engine::Log::Info("[Profile] level feedback is off: no endpoint is set");
        return;
    }
    // Compares the start of the text exactly, so the scheme has to be written in lower case.
    if (url.rfind("https://", 0) != 0) {
        engine::Log::Warning("[Profile] the level feedback endpoint is not https; nothing is sent");
        return;
    }
    auto form = FeedbackForm(level, value);
    // The form has to be encoded for the log before it is moved into the routine on the next line.
    engine::Log::Info("[Profile] level feedback to " + HostOf(url) + ": " + engine::HttpClient::FormEncode(form));
    StartRoutine(ISendFeedback(url, std::move(form)));
}

// Posts the form and waits for the answer, which is only logged; a failure is not retried. The
// arguments are taken by value because the routine goes on after SendFeedback has returned.
engine::Routine Profile::ISendFeedback(std::string url, std::vector<std::pair<std::string, std::string>> form) {
    // Shared by the callback and the routine, so an answer that arrives after the routine is gone
    // still has a place to be written.
    auto result = std::make_shared<std::optional<engine::HttpResponse>>();
    engine::Engine::Current().Service<engine::HttpClient>().PostForm(
        url, form, [result](const engine::HttpResponse& r) { *result = r; });
    // Named first: the lambda owns a shared_ptr, and GCC 12 destroys co_await temporaries twice.
    auto answered = [result] { return result->has_value(); };
    co_await engine::WaitUntil{answered};
    // The wait ends only once the optional holds a response, so it can be dereferenced here.
    const engine::HttpResponse& r = **result;
    if (!r.ok())
        engine::Log::Warning("[Profile] [" + std::to_string(r.status) + "] " + r.error);
    else
        engine::Log::Info("[Profile] Form upload complete! " + std::to_string(r.status));
}
