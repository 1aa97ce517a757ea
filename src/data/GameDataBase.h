#pragma once

#include "boot/PrefabsData.h"
#include "data/Booster.h"
#include "data/CasinoData.h"
#include "data/Chalk.h"
#include "data/ChatPackData.h"
#include "data/CueData.h"
#include "data/CueEquip.h"
#include "data/CueModel.h"
#include "data/IAPData.h"
#include "data/Item.h"
#include "data/MatchCardData.h"
#include "data/PoolTable.h"
#include "engine/core/Routine.h"
#include "engine/storage/DataTableStore.h"
#include "foundation/uikit/RandomAudioClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
}

// The catalogue ("GameDataSO"): what the designers authored (tables, balls, items, cards, casinos,
// looks and sounds) and the two table stores, completed from the game-data tables by Init.
class GameDataBase {
public:
    static constexpr const char* ASSET_NAME = "GameDataSO";
    // Under the assets folder.
    static constexpr const char* ASSET_PATH = "data/catalogue/GameDataSO.json";

    using CardList = std::vector<std::shared_ptr<MatchCardData>>;

    std::vector<CueEquip> m_cues;
    std::vector<ChatPackData> m_chatPacks;
    std::vector<PoolTable> m_tables;
    std::vector<std::string> m_balls; // ball template names, "Ball (0)" first
    CardList m_multiplayerMatchData;
    CardList m_singlePlayerMatchData;
    std::vector<std::shared_ptr<CasinoData>> casinos; // in map order
    std::shared_ptr<MatchCardData> m_tutorialLevel = std::make_shared<MatchCardData>();
    CardList m_carreerMatchData;
    std::vector<std::pair<std::string, CueModel>> modelRelation;
    // Sound names by key (a collision layer's name, a cue id, "Shot"); clips load on first use.
    std::vector<std::pair<std::string, std::vector<std::string>>> audioCollision;
    std::map<int, std::vector<std::string>> ingameMusic;
    std::map<std::string, std::string> iapImages;
    // The store's currency cards: the packs of "currencies" (made by Init), then the exchange cards.
    std::vector<IAPData> iapData;
    // Index 0 is the default chalk, the last the strongest.
    std::vector<std::shared_ptr<Chalk>> chalks;
    std::vector<std::shared_ptr<Booster>> boosters;
    std::vector<std::shared_ptr<Item>> internalPacks;
    std::unique_ptr<engine::DataTableStore> gameData = std::make_unique<engine::DataTableStore>("gamedata.db");
    std::unique_ptr<engine::DataTableStore> playerData = std::make_unique<engine::DataTableStore>("playerdata.db");
    PrefabsData prefabsData;
    std::vector<std::string> BundleOffers;
    std::vector<std::shared_ptr<CueData>> Cues;

    GameDataBase() = default;
    GameDataBase(GameDataBase&&) = default;
    GameDataBase& operator=(GameDataBase&&) = default;

    // The shipped asset, read once per process; the same object on every call. Binds the asset's
    // stores to Consts where start-up has not bound its own.
    static GameDataBase* LoadDataBase();
    // The same asset, read once per process, with nothing bound or loaded.
    static GameDataBase* LoadAsset();
    // Forgets the asset, so the next read makes a fresh one (tests; the game keeps it).
    static void UnloadAssetForTests();
    static void InitDatabase();

    // Completes the catalogue from the game-data tables of the data environment.
    void Init();
    std::vector<std::shared_ptr<CueData>> GenerateCueData() const;
    std::vector<CueData*> GetCuesForCasino(std::string_view id) const;
    void InitBundles();
    // Puts the packs of "currencies" before the exchange cards, in table order.
    void InitCurrencyPacks();

    // Chalks, then boosters, then the further packs.
    std::vector<Item*> Itens() const;
    const std::vector<std::shared_ptr<Booster>>& Boosters() const { return boosters; }
    const std::vector<std::shared_ptr<Chalk>>& Chalks() const { return chalks; }
    const std::vector<PoolTable>& Tables() const { return m_tables; }
    const std::vector<std::string>& Balls() const { return m_balls; }
    const std::vector<std::shared_ptr<CasinoData>>& Casinos() const { return casinos; }
    const CardList& CarreerMatchData() const { return m_carreerMatchData; }
    const CardList& SinglePlayerMatchData() const { return m_singlePlayerMatchData; }
    const CardList& MultiplayerMatchData() const { return m_multiplayerMatchData; }
    const std::shared_ptr<MatchCardData>& TutorialLevel() const { return m_tutorialLevel; }
    const std::vector<ChatPackData>& ChatPacks() const { return m_chatPacks; }
    const std::vector<IAPData>& IAPDatas() const { return iapData; }
    const PrefabsData& PrefabsDataList() const { return prefabsData; }
    engine::DataTableStore* GameData() const { return gameData.get(); }
    engine::DataTableStore* PlayerData() const { return playerData.get(); }

    // Position of that very object in Cues; -1 for one built elsewhere.
    int GetCueIndex(const CueData* cue) const;
    // An index outside the list gives the first cue; none without cues.
    CueData* GetCueByIndex(int index) const;
    CueData* FindCue(std::string_view id) const;
    // An unknown id gives the first cue, with a warning; an empty one the first cue quietly.
    CueData* GetCueByID(std::string_view id) const;
    const MatchDetails* GetMPDetailsByIndex(int index) const;
    const CueModel* GetCueModel(std::string_view cueId) const;
    // A random clip of the sounds the key maps to; none for an unknown key or a missing sound.
    std::shared_ptr<engine::AudioClip> GetAudioFX(std::string_view layer) const;
    // A random clip of the in-match music under that key; none for an unknown key or missing sounds.
    std::shared_ptr<engine::AudioClip> GetIngameMusic(int key) const;
    Item* GetItem(std::string_view name) const;
    std::string ToString() const { return {}; }
    // Downloads remotePath + filename into localPath + filename (a routine). Only a plain file name
    // is taken, so the download can't land outside localPath; the file is replaced whole or not at all.
    engine::Routine CopyGamedata(std::string remotePath, std::string localPath, std::string filename);

private:
    static Korvane::UI::Inventory::RandomAudioClip LoadClips(const std::vector<std::string>& names);
    mutable std::map<std::string, Korvane::UI::Inventory::RandomAudioClip, std::less<>> m_clipCache;
    mutable std::map<int, Korvane::UI::Inventory::RandomAudioClip> m_musicCache;
};
