#pragma once

#include "engine/core/Behaviour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class Chalk;
class GameDataBase;

enum class BuildLabel { FREEMIUM = 0, PREMIUM = 1, OSTREL = 2, STANDALONEDEBUG = 3 };
enum class AdsType { None = 0, On = 1, Second = 2 };
enum class AnalyticsType { NONE = 0, NUVEL_REGULAR = 1 };
enum class TutorialFlow { FLOW_1 = 1, FLOW_2 = 2 };

class ConfigurationPreset;

// The build's switches, the game's tuning constants, the scene names, the running settings values
// and the global handle of the catalogue (the table stores live in the data environment). A
// component by descent only: just its static members are used.
class Consts : public engine::Behaviour {
public:
    // Fixed when the app is built.
    static constexpr BuildLabel BUILD = BuildLabel::FREEMIUM;
    static constexpr bool useFeedback = true;
    static constexpr float SINGLEPLAYER_PRIZEMULTIPLIER = 0.75f;
    static constexpr int MAX_PLAYER_LEVEL = 100;
    static constexpr int TOTAL_RANKS = 6;
    static constexpr int MIN_CUE_STATS_LEVEL = 0;
    static constexpr int MAX_CUE_STATS_LEVEL = 10;
    static constexpr float MIN_CUE_POWER = 0.21f;
    static constexpr float MAX_CUE_POWER = 0.84f;
    static constexpr float MIN_CUE_AIM = 0.36f;
    static constexpr float MAX_CUE_AIM = 1.89f;
    static constexpr float BASE_LINE_LENGTH = 4.2f;
    static constexpr float MIN_CUE_SPIN = 0.21f;
    static constexpr float MAX_CUE_SPIN = 1.0f;
    static constexpr float BASE_CUE_TIME = 30.0f;
    static constexpr uint8_t LUCKY_HOLE_COMBO_AMOUNT = 3;
    static constexpr float TWEEN_DURATION = 0.21f;
    static constexpr float TWEEN_DURATIONPOST = 0.315f;
    static constexpr float MESSAGE_DURATION = 5.0f;
    static constexpr float CURRENCY_ANIMATION_SPEED = 0.84f;
    static constexpr int PRACTICE_COST = 10;
    static constexpr int VIDEOREWARD = 100;
    static constexpr int DAILYREWARD = 50;
    static constexpr float RECHARGE_FACTOR = 10.0f;
    static constexpr int CAREERTURNPACK = 5;
    static constexpr int CAREERTURNPRICE = 400;
    static constexpr int CAREERTIMEPACK = 1;
    static constexpr int CAREERTIMEPRICE = 400;
    static constexpr int PLAYTIMESTOADS = 3;
    static constexpr int TIMESTOREVIEW = 2;
    static constexpr int premiumCashConversion = 90;
    static constexpr float premiumPriceMultiplier = 0.25f;
    static constexpr const char* menuSceneName = "GameStart";
    static constexpr const char* inGameSceneName = "Game";
    static constexpr const char* loaderSceneName = "SceneLoader";
    static constexpr const char* initSceneName = "Init";
    static constexpr float MATCHMAKING_SEARCH_CYCLE_TIME = 15.0f;
    static constexpr int KEYFRAMEINTERVAL = 24;
    static constexpr float KEYFRAMEDELAY = 0.042f;
    static constexpr float CONNECTEDSENDRATE = 2.1f;
    static constexpr int TIMEOUTDELAY = 30;
    static constexpr int TIMETOLEAVE = 30;
    static constexpr const char* flagsParametersName = "a.txt";

    // Start values of this build; written where their readers say.
    inline static AdsType adsType = AdsType::On;
    inline static AnalyticsType analyticsType = AnalyticsType::NUVEL_REGULAR;
    inline static TutorialFlow tutorialFlow = TutorialFlow::FLOW_1;
    inline static bool m_useGPGSMP = false;
    inline static bool useMP = false;
    inline static bool gotParameters = false;
    inline static std::array<int, 3> currencyInitials{250, 50, 3};
    inline static int currencyCount = 2; // the number of currencies of the wallet
    inline static bool justUpdated = false;
    inline static int SP_EXTRAPRIZEPERCENT = 0;
    inline static int SP_EXTRAPRIZEMAX = 0;
    inline static int MP_EXTRAPRIZEPERCENT = 0;
    inline static int MP_EXTRAPRIZEMAX = 0;
    inline static float MAX_BALL_VELOCITY = 168.0f;
    inline static ConfigurationPreset* gameConfiguration = nullptr;
    inline static GameDataBase* gameDB = nullptr;
    inline static float DEFAULT_VOLUME = 1.0f;
    inline static float DEFAULT_SENSIBILITY = 0.5f;
    inline static bool DEFAULT_VIBRATION = false;
    inline static float MasterVolume = 0.0f;
    inline static float UIVolume = 0.0f;
    inline static float EffectVolume = 0.0f;
    inline static float MusicVolume = 0.0f;
    inline static bool Vibration = false;
    inline static float Sensibility = 0.0f;
    inline static int cuesCount = 0;
    inline static int tablesCount = 0;

    // Read-only.
    static constexpr bool isPremium = false;
    static bool useAds() { return adsType != AdsType::None; }
    static bool useAnalytics() { return analyticsType != AnalyticsType::NONE; }
    static constexpr bool useGPGS = false;
    static constexpr bool useGameCenter = false;
    static constexpr bool useGPGSMP = false;
    // The first and the last chalk of the catalogue; null without a catalogue or chalks. The
    // catalogue's type sits above the constants, so the bodies are made where a caller has it.
    template <class DB = GameDataBase> static Chalk* DefaultChalk() {
        const DB* db = gameDB;
        return db && !db->chalks.empty() ? db->chalks.front().get() : nullptr;
    }
    template <class DB = GameDataBase> static Chalk* LastChalk() {
        const DB* db = gameDB;
        return db && !db->chalks.empty() ? db->chalks.back().get() : nullptr;
    }

    // From the settings (engine::Settings).
    // The app's store page ("store_url") with the UI language code appended; empty when unset.
    static std::string storeURL();
    // The 16-character key of the legacy profile record: the setting "profile_key", else the key kept
    // in the data folder (made at random on first start; see ProfileKeyFile). Nullopt when the kept key
    // can't be read: the start must stop then. `backUpRecord` runs before an unusable kept key is
    // replaced. Never log it.
    static std::optional<std::string> PDK(const std::function<void()>& backUpRecord = {});
    // Account id of the remote parameters file ("fp_url_id").
    static std::string FPURLID();
    // Address template of the remote parameters file ("flags_parameters_url"); {0} account id, {1} file name.
    static std::string flagsParametersURL();

    static constexpr size_t kProfileKeyLength = 16;
    static constexpr const char* kProfileKeyFile = "profile.key";
};
