#pragma once

#include "data/TableStoreWrapper.h"

namespace Korvane::Core {

// The game-data store: tunable configuration, rebuilt from the shipped copy when there is no
// working copy, when online (the remote overrides are merged on top afterwards) and after an update.
class GameData : public TableStoreWrapper<GameData> {
public:
    static constexpr const char* kClassName = "GameData";

    explicit GameData(engine::DataTableStore* store);

    static GameData& Instance();
    static GameData* instance() { return s_instance.get(); }
    // Forgets the wrapper (tests; the game keeps it for the whole run).
    static void DestroyInstance() { s_instance.reset(); }

    static engine::Routine Load(std::function<void()> onLoad);

private:
    static std::unique_ptr<GameData> s_instance;
};

} // namespace Korvane::Core
