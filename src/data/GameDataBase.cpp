/*
 * Holds the process-wide catalogue, connects its stores to the run and builds the lists the game
 * searches. LoadDataBase loads the asset once, publishes its stores and starts their loading. Init
 * then derives cues, casino levels, match cards, stat bounds, bundle offers and currency packs
 * from the tables, and the finders hand out borrowed pointers into the results. Sounds are loaded
 * on first request and cached. CopyGamedata stands apart: it downloads one file and renames it
 * into place.
 */
#include "data/GameDataBase.h"

#include "boot/Consts.h"
#include "data/CatalogueLoader.h"
#include "data/CueStats.h"
#include "data/DataEnvironment.h"
#include "data/GameData.h"
#include "data/GameData_KEYS.h"
#include "data/PlayerData.h"
#include "data/TabulaExtension.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "foundation/framework/CoroutineHelper.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using Korvane::Core::DataEnvironment;
using Korvane::Core::GameData_KEYS;
using Korvane::Core::TabulaExtension;

namespace {
// One asset per process, as a loaded resource is.
std::unique_ptr<GameDataBase>& AssetSlot() {
    static std::unique_ptr<GameDataBase> s_asset;
    return s_asset;
}
} // namespace

// The catalogue file is read only while the slot is empty; later calls return the same object,
// which the slot keeps owning.
GameDataBase* GameDataBase::LoadAsset() {
    auto& slot = AssetSlot();
    if (!slot)
        slot = std::make_unique<GameDataBase>(
            CatalogueLoader::LoadFile(engine::ApplicationInfo::Get().assetsPath + "/" + ASSET_PATH));
    return slot.get();
}

void GameDataBase::UnloadAssetForTests() {
    AssetSlot().reset();
}

// Each store is published before its load starts, because GameData::Instance takes its store from
// the environment. A store already set there, such as the one from BindSave, is kept, and no load
// is started for it here.
GameDataBase* GameDataBase::LoadDataBase() {
    GameDataBase* asset = LoadAsset();
    if (Consts::tablesCount <= 0) Consts::tablesCount = static_cast<int>(asset->m_tables.size());
    auto& env = DataEnvironment::Get();
    if (!env.GameData) {
        env.GameData = asset->GameData();
        Plimber::CoroutineHelper::StartCoroutine(Korvane::Core::GameData::Load(nullptr), ASSET_NAME, true);
    }
    if (!env.PlayerData) {
        env.PlayerData = asset->PlayerData();
        Plimber::CoroutineHelper::StartCoroutine(Korvane::Core::PlayerData::Load(nullptr, nullptr, nullptr), ASSET_NAME,
                                                 true);
    }
    return asset;
}

// Needs Consts::gameDB to be set first; without it the call does nothing.
void GameDataBase::InitDatabase() {
    if (Consts::gameDB) Consts::gameDB->Init();
}

// The order is chalks, boosters, then internal packs, and GetItem returns the first match in it.
// The pointers are borrowed from those three lists.
std::vector<Item*> GameDataBase::Itens() const {
    std::vector<Item*> all;
    all.reserve(chalks.size() + boosters.size() + internalPacks.size());
    for (const auto& c : chalks)
        all.push_back(c.get());
    for (const auto& b : boosters)
        all.push_back(b.get());
    for (const auto& p : internalPacks)
        all.push_back(p.get());
    return all;
}

void GameDataBase::Init() {
    engine::Log::Info("[GameDataBase] Init");
    for (size_t i = 0; i < m_tables.size(); ++i)
        m_tables[i].Init(static_cast<int32_t>(i));
    // The cues must exist before the casino loop, since GetCuesForCasino searches this list.
    Cues = GenerateCueData();

    auto& env = DataEnvironment::Get();
    // A level's position in the table is its index in the card list below. Without a store there
    // are no ids, and no card is initialised.
    std::vector<std::string> levelIds;
    if (env.GameData)
        if (const auto* levels = env.GameData->Table(GameData_KEYS::levels::TableName))
            for (size_t i = 0; i < levels->Count(); ++i)
                levelIds.push_back(levels->KeyAt(i));
    const int levelCount = static_cast<int>(levelIds.size());
    // This copies the list but shares the cards, so Init below works on the same card objects; the
    // list with its added cards is stored after the loop.
    CardList cards = m_carreerMatchData;
    for (size_t i = 0; i < casinos.size(); ++i) {
        CasinoData& casino = *casinos[i];
        // Each casino starts where the previous one ends, so the casinos must be listed in level
        // order.
        const int32_t minLevel = i == 0 ? 0 : casinos[i - 1]->MaxLevel();
        casino.Init(minLevel, GetCuesForCasino(casino.ID()));
        const bool last = i + 1 == casinos.size();
        // The last casino takes all remaining levels whatever its own maximum. With 50 levels, a
        // first casino spanning 0 to 20 and a last one starting at 20, the first gets indices 0 to
        // 19 and the last 20 to 49.
        const int end = casino.MaxLevel() < levelCount && !last ? casino.MaxLevel() : levelCount;
        for (int j = std::max(0, casino.MinLevel()); j < end; ++j) {
            // Rows beyond the authored cards get a card of their own, with the default formation; a
            // casino that kept an authored range past a gap gets cards up to its own.
            while (j >= static_cast<int>(cards.size()))
                cards.push_back(std::make_shared<MatchCardData>());
            cards[static_cast<size_t>(j)]->Init(casinos[i], levelIds[static_cast<size_t>(j)]);
        }
    }
    m_carreerMatchData = std::move(cards);

    for (Item* item : Itens())
        item->Init();

    using S = GameData_KEYS::cue_stats;
    // Sets the stat bounds from the top of the legendary curve and the bottom of the common one.
    // If either row is absent, its bound keeps the value it had.
    if (env.GameData)
        if (const auto* stats = env.GameData->Table(S::TableName))
            for (size_t i = 0; i < stats->Count(); ++i) {
                const std::string& key = stats->KeyAt(i);
                if (key == S::entries::legendary) {
                    const CueStats legendary(env.GameData, key);
                    env.MaxStats = legendary.StatOnLevel(legendary.MaxLevel);
                } else if (key == S::entries::common) {
                    env.MinStats = CueStats(env.GameData, key).StatOnLevel(0);
                }
            }
    InitBundles();
    InitCurrencyPacks();
}

void GameDataBase::InitCurrencyPacks() {
    using C = GameData_KEYS::currencies;
    // Only the cards marked Conversor survive; the others make way for the packs built from the
    // table. Without a table they are removed and nothing replaces them.
    std::erase_if(iapData, [](const IAPData& card) { return !card.Conversor(); });
    engine::DataTableStore* store = DataEnvironment::Get().GameData;
    const auto* table = store ? store->Table(C::TableName) : nullptr;
    std::vector<IAPData> packs;
    int32_t gold = 0, gems = 0;
    for (size_t i = 0; table && i < table->Count(); ++i) {
        const std::string& id = table->KeyAt(i);
        // The fallbacks passed here, an empty currency and an amount of 0, both fail the check
        // below, so an incomplete row is skipped with a warning.
        const auto currency =
            TabulaExtension::Get<std::string>(store, C::TableName, id, C::collumns::currency, std::string(), false);
        const auto amount = TabulaExtension::Get<int32_t>(store, C::TableName, id, C::collumns::amount, 0, false);
        if ((currency != "chips" && currency != "bills") || amount <= 0) {
            engine::Log::Warning("[GameDataBase] currency pack " + id + " is not chips or bills of a positive amount");
            continue;
        }
        // Chips and bills are counted separately, in table order rather than by amount: the first
        // four chips packs get 0, 1, 2 and 3, and later ones stay at 3. Rows skipped above don't
        // count.
        const bool isGold = currency == "chips";
        // Each bigger pack of a currency lights one more level image, up to the card's three.
        const int32_t sprite = std::min(isGold ? gold++ : gems++, 3);
        packs.emplace_back(id, isGold ? IAPData::Type::COIN : IAPData::Type::CASH, std::vector<int32_t>{amount}, sprite,
                           true, false);
    }
    // The table's packs go in front, in table order, ahead of the cards that were kept.
    iapData.insert(iapData.begin(), packs.begin(), packs.end());
}

// Makes one cue per table row in row order and passes each its position counted from 1, while
// GetCueByIndex counts from 0. Without a store or table the list is empty.
std::vector<std::shared_ptr<CueData>> GameDataBase::GenerateCueData() const {
    std::vector<std::shared_ptr<CueData>> cues;
    engine::DataTableStore* store = DataEnvironment::Get().GameData;
    if (!store) return cues;
    const auto* table = store->Table(GameData_KEYS::cues::TableName);
    for (size_t p = 0; table && p < table->Count(); ++p)
        cues.push_back(std::make_shared<CueData>(store, table->KeyAt(p), static_cast<int32_t>(p + 1)));
    return cues;
}

// The pointers are borrowed from Cues, which Init replaces, so they must be fetched again after
// another Init.
std::vector<CueData*> GameDataBase::GetCuesForCasino(std::string_view id) const {
    std::vector<CueData*> found;
    for (const auto& cue : Cues)
        if (cue && cue->LevelToUnlockCasino == id) found.push_back(cue.get());
    return found;
}

void GameDataBase::InitBundles() {
    using B = GameData_KEYS::bundles;
    std::vector<std::pair<std::string, int32_t>> offers;
    engine::DataTableStore* store = DataEnvironment::Get().GameData;
    const auto* table = store ? store->Table(B::TableName) : nullptr;
    for (size_t i = 0; table && i < table->Count(); ++i) {
        const std::string key = table->KeyAt(i);
        // A row without an offer type falls back to common and is left out of the offers.
        const auto type = TabulaExtension::Get<std::string>(store, B::TableName, key, B::collumns::offerType,
                                                            std::string(B::saleTypes::common), true);
        if (type != B::saleTypes::offer) continue;
        offers.emplace_back(key,
                            TabulaExtension::Get<int32_t>(store, B::TableName, key, B::collumns::order, 999, true));
    }
    // The stable sort keeps table order among equal values, and 999 puts rows without an order
    // behind the lower ones. Three offers with orders 2, none and 1 come out as third, first,
    // second.
    std::stable_sort(offers.begin(), offers.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    BundleOffers.clear();
    for (auto& [key, order] : offers)
        BundleOffers.push_back(std::move(key));
}

// Compares addresses, not IDs, so a different object with the same ID gives -1, as does null.
int GameDataBase::GetCueIndex(const CueData* cue) const {
    for (size_t i = 0; i < Cues.size(); ++i)
        if (Cues[i].get() == cue && cue) return static_cast<int>(i);
    return -1;
}

CueData* GameDataBase::GetCueByIndex(int index) const {
    if (Cues.empty()) return nullptr;
    // An index outside the list falls back to the first cue, so the -1 of GetCueIndex also ends up
    // there.
    if (index < 0 || index >= static_cast<int>(Cues.size())) index = 0;
    return Cues[static_cast<size_t>(index)].get();
}

CueData* GameDataBase::FindCue(std::string_view id) const {
    for (const auto& c : Cues)
        if (c && c->ID == id) return c.get();
    return nullptr;
}

// An empty id quietly means the first cue, while an unknown one gets the same cue with a warning.
// FindCue is the one to use when a missing cue must show as null.
CueData* GameDataBase::GetCueByID(std::string_view id) const {
    if (id.empty()) return GetCueByIndex(0);
    if (CueData* cue = FindCue(id)) return cue;
    engine::Log::Warning("[GameDataBase] Can't find " + std::string(id) + " will return default");
    return GetCueByIndex(0);
}

// The index is matched against the id in each card's details, not against the card's position in
// the list.
const MatchDetails* GameDataBase::GetMPDetailsByIndex(int index) const {
    for (const auto& card : m_multiplayerMatchData)
        if (card && card->details().id() == index) return &card->details();
    return nullptr;
}

const CueModel* GameDataBase::GetCueModel(std::string_view cueId) const {
    for (const auto& [id, model] : modelRelation)
        if (id == cueId) return &model;
    return nullptr;
}

// A layer's clips are loaded at its first request, and each call then picks one from the cached
// set. An unknown layer gives null and is not cached; a known layer is cached even if none of its
// files load, so the disk isn't tried again.
std::shared_ptr<engine::AudioClip> GameDataBase::GetAudioFX(std::string_view layer) const {
    auto cached = m_clipCache.find(layer);
    if (cached == m_clipCache.end()) {
        const auto entry =
            std::find_if(audioCollision.begin(), audioCollision.end(), [&](const auto& e) { return e.first == layer; });
        if (entry == audioCollision.end()) return nullptr;
        cached = m_clipCache.emplace(std::string(layer), LoadClips(entry->second)).first;
    }
    return cached->second.GetRandom();
}

// Follows the same load-once scheme as GetAudioFX, with a cache of its own keyed by number.
std::shared_ptr<engine::AudioClip> GameDataBase::GetIngameMusic(int key) const {
    auto cached = m_musicCache.find(key);
    if (cached == m_musicCache.end()) {
        const auto entry = ingameMusic.find(key);
        if (entry == ingameMusic.end()) return nullptr;
        cached = m_musicCache.emplace(key, LoadClips(entry->second)).first;
    }
    return cached->second.GetRandom();
}

Korvane::UI::Inventory::RandomAudioClip GameDataBase::LoadClips(const std::vector<std::string>& names) {
    Korvane::UI::Inventory::RandomAudioClip set;
    const std::string folder = engine::ApplicationInfo::Get().buildAssetsPath + "/sounds/";
    // A file that doesn't load is left out, so the set can be smaller than the list of names, or
    // empty.
    for (const std::string& name : names)
        if (auto clip = engine::AudioClip::LoadWav(folder + name + ".wav")) set.clips.push_back(std::move(clip));
    return set;
}

Item* GameDataBase::GetItem(std::string_view name) const {
    for (Item* item : Itens())
        if (item->name == name) return item;
    return nullptr;
}

// The strings are taken by value because the routine goes on after its caller has moved on, when
// references could already dangle.
engine::Routine GameDataBase::CopyGamedata(std::string remotePath, std::string localPath, std::string filename) {
    // The name is joined to both the URL and the local folder, so one with a separator, or "..",
    // could lead outside them.
    const bool plain =
        !filename.empty() && filename != "." && filename != ".." && filename.find_first_of("/\\") == std::string::npos;
    if (!plain) {
        engine::Log::Error("[GameDataBase] CopyGamedata refuses the file name \"" + filename + "\"");
        co_return;
    }
    // The answer may come after this routine was stopped, so it lands in state the callback shares.
    struct Answer {
        engine::HttpResponse response;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    // Adds a slash only where one is needed: "data" and "data/" both lead to "data/" plus the file
    // name.
    const std::string url = remotePath + (remotePath.empty() || remotePath.back() == '/' ? "" : "/") + filename;
    engine::Engine::Current().Service<engine::HttpClient>().Get(url, [answer](const engine::HttpResponse& r) {
        answer->response = r;
        answer->done = true;
    });
    // The plain pointer stays valid during the wait because the routine's own shared pointer keeps
    // the answer alive.
    Answer* state = answer.get();
    auto answered = [state] { return state->done; };
    auto wait = engine::WaitUntil{answered};
    co_await wait;
    const engine::HttpResponse& response = answer->response;
    // A failed request ends here, before any file is written, so the existing local file stays.
    if (!response.ok()) {
        engine::Log::Error("[GameDataBase] " +
                           (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
        co_return;
    }
    const std::filesystem::path target = std::filesystem::path(localPath) / filename;
    // The temporary file sits beside the target, so the rename stays within one folder and readers
    // don't meet a half-written file.
    const std::filesystem::path temporary = target.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << response.body;
        // The flush brings out write errors and also fails if the file never opened. Leaving this
        // block closes the stream before the rename.
        if (!out.flush()) {
            engine::Log::Error("[GameDataBase] can't write " + temporary.string());
            co_return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
    if (ec) engine::Log::Error("[GameDataBase] can't replace " + target.string() + ": " + ec.message());
}
