#pragma once

#include "data/CueData.h"
#include "data/Currency.h"
#include "data/ItemInventory.h"
#include "data/LevelData.h"
#include "data/ProfileData.h"
#include "engine/core/Event.h"
#include "foundation/framework/Singleton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Chalk;

// The player's profile: the one writer of money and progress. Holds the saved record in memory
// (wallet, level and experience, chalk, career and tutorial progress, chat packs, inventory, level
// parameters, counters) and raises events when the balance or the equipped cue changes.
class Profile : public Plimber::Singleton<Profile> {
public:
    static constexpr const char* KEY_STAR = "stars";
    static constexpr const char* KEY_PRECISION = "precision";
    static constexpr const char* KEY_FEEDBACK = "feedback";
    static constexpr const char* PURCHASE_SOURCE_START_LEVEL = "STARTLEVEL";
    static constexpr const char* PURCHASE_SOURCE_RESET_LEVEL = "RESETLEVEL";
    static constexpr const char* PURCHASE_SOURCE_ITEM = "ITEM";
    static constexpr const char* PURCHASE_SOURCE_CUE = "CUE";
    static constexpr const char* PURCHASE_SOURCE_BOOSTER = "BOOSTER";
    static constexpr const char* CURRENCY_SOURCE_ENDLEVEL = "ENDLEVEL";
    static constexpr const char* CURRENCY_SOURCE_ADVIEW = "ADVIEW";
    static constexpr const char* CURRENCY_SOURCE_FREE = "FREE";
    static constexpr const char* CURRENCY_SOURCE_LEVELUP = "LEVELUP";
    static constexpr const char* CURRENCY_SOURCE_BUNDLE = "";
    static constexpr const char* CURRENCY_SOURCE_DOUBLE_REWARD = "";
    static constexpr const char* STATS_UNIQUE_EVENTS = "unique_events";
    static constexpr const char* FEEDBACK_URL_SETTING = "level_feedback_url";
    static constexpr int MAX_LEVEL = 100;

    // The registered profile, found in the loaded scenes or created as "_Profile" when there is none.
    static Profile& instance();
    // The registered profile, or null; never creates one.
    static Profile* current() { return hasInstance() ? Singleton<Profile>::instance() : nullptr; }

    void Awake() override;
    void OnDestroy() override;

    // Loads the saved record, once per process.
    void Init();
    bool initialized() const { return m_initialized; }

    // Identity and progress.
    std::string name() const;
    std::string id() const;
    int32_t level() const { return m_data.level; }
    void level(int32_t value) { m_data.level = value; }
    uint32_t exp() const { return m_data.exp; }
    void exp(uint32_t value) { m_data.exp = value; }
    uint32_t targetExp() const;
    float expPercent() const;
    std::string rank() const;
    // "RANK_" and the rank number in at least two digits (3 gives RANK_03).
    static std::string RankKey(int rank);
    int32_t careerLevelsComplete() const { return m_data.careerLvl; }
    void careerLevelsComplete(int32_t v) { m_data.careerLvl = v; }
    int32_t tutorialStep() const { return m_data.tutorialStep; }
    void tutorialStep(int32_t v) { m_data.tutorialStep = v; }
    int32_t completeTutorialStep() const { return m_data.completeTutorialStep; }
    void completeTutorialStep(int32_t v) { m_data.completeTutorialStep = v; }
    const std::vector<int32_t>& currency() const { return m_data.currency; }
    void currency(std::vector<int32_t> balances);
    // Levels gained; the experience saturates instead of wrapping. Not saved.
    int AddExp(int value);

    // Statistics from the game counters.
    int32_t offlineMathesWon() const;
    int32_t offlineMathesPlayed() const;
    float offlineWinPercent() const;
    int32_t onlineMatchesWon() const;
    int32_t onlineMatchesPlayed() const;
    float onlineWinPercent() const;
    int32_t totalMatchesPlayed() const;
    int32_t winStreak() const;
    int32_t ballsPoted() const;
    int32_t totalGold() const;

    // Wallet.
    int32_t GetCurrency(::Currency currency) const;
    bool HaveCurrency(::Currency currency, int32_t amount) const;
    bool ChargeCurrency(::Currency currency, int32_t amount, bool save, std::string_view itemName);
    void AddCurrency(::Currency currency, int32_t amount, bool save, bool registerEvent, std::string_view sourceMeaning,
                     bool applyEffectFeedback);
    void AddCurrency(::Currency currency, int32_t amount, bool save, bool registerEvent, std::string_view sourceMeaning,
                     const float* targetEffect);
    void SetCurrency(::Currency currency, int32_t value);
    bool ValidCurrency(::Currency) const { return true; }

    engine::Event<> OnCurrencyUpdate;
    engine::Event<::Currency, int32_t> OnCurrencyFail;
    engine::Event<> OnEquipedCueChange;

    // Equipment. The cue lives in the player tables; the chalk is an index into the catalogue's list.
    std::shared_ptr<CueData> equipedCue() const;
    void equipedCue(const CueData& cue);
    int32_t equipedCueIndex() const;
    void equipedCueIndex(int32_t value);
    int32_t EquipedChalkIndex() const { return m_data.equipedChalk; }
    void EquipedChalkIndex(int32_t v) { m_data.equipedChalk = v; }
    Chalk* EquipedChalk() const;
    void EquipedChalk(const Chalk* chalk);

    // Inventory and level parameters (kept in memory; saved with the record).
    ::ItemInventory& ItemInventory() { return m_itemInventory; }
    void ItemInventory(::ItemInventory inventory) { m_itemInventory = std::move(inventory); }
    Korvane::Core::LevelData& LevelsParameters() { return m_levelsParameters; }
    void LevelsParameters(Korvane::Core::LevelData levels) { m_levelsParameters = std::move(levels); }
    int GetLevelStars(int level) const;
    void SetLevelStars(int level, int value);
    bool GetLevelPrecision(int level) const;
    void SetLevelPrecision(int level, bool value);
    int GetLevelFeedback(int level) const;
    void SetLevelFeedback(int level, int value);

    // Chat packs.
    void AddChatPack(bool save, const std::vector<int32_t>& indexes);
    bool HasChatPack(int32_t index) const;

    // A cue slot of the profile; the equipped cue is the player data's, not this.
    CueData Cue;

    // The older owned-cue list (ownership proper is in the player tables).
    void AddCue(bool save, const std::vector<CueData>& cues);
    void RemoveCue(int32_t index);
    bool HasCue(int32_t index) const;
    int GetCueCharges(int32_t) const { return -1; }
    bool RemoveCharge(int32_t) { return false; }
    bool GetCueAutoRecharge(int32_t) const { return false; }
    bool RechargeCue(int32_t) { return false; }
    void SetCueCharges(int32_t, int) { m_cueDataChanged = true; }
    void SetCueAutoRecharge(int32_t index, bool) {
        if (m_cueData.count(index)) m_cueDataChanged = true;
    }

    bool ShowedPopupOffer() const;
    void ShowedPopupOffer(bool value);

    // Persistence. SaveData writes the whole record once; the real outcome.
    void LoadData();
    bool SaveData();
    // Back to a new player: the saved record, every preference and the player tables, and what is held in memory.
    void ResetData();

    // Level feedback, posted only when the endpoint setting is set to an https address.
    void SendFeedback(int level, int value);
    static std::vector<std::pair<std::string, std::string>> FeedbackForm(int level, int value);
    engine::Routine ISendFeedback(std::string url, std::vector<std::pair<std::string, std::string>> form);

    const Pocketry::Old::ProfileData& record() const { return m_data; }

private:
    int32_t& Balance(::Currency currency);

    bool m_initialized = false;
    bool m_loaded = false; // a record is held: saving before that would overwrite the stored one
    Pocketry::Old::ProfileData m_data;
    std::map<int32_t, CueData> m_cueData;
    std::vector<int32_t> m_chatData;
    bool m_cueDataChanged = false;
    bool m_chatDataChanged = false;
    ::ItemInventory m_itemInventory;
    Korvane::Core::LevelData m_levelsParameters;
};
