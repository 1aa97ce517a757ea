/*
 * Holds a registry of data types and the single loaded object of each. RegisterType must run
 * before the first Load or GetDataBase, since loading happens once and covers the types known at
 * that moment.
 */
#pragma once

#include "foundation/framework/AbsGameData.h"
#include "foundation/framework/StaticInstance.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace Plimber::Game {

// Loads the data assets of the resource folder "GameData" once and hands them out by class. An asset
// is "<assets>/GameData/<ClassName>.json" of a class registered with RegisterType.
class GameDataManager : public StaticInstance<GameDataManager> {
public:
    static constexpr const char* RESOURCE_PATH = "GameData";

    template <class T> static void RegisterType() {
        instance().m_types.push_back({std::type_index(typeid(T)), [] { return std::make_unique<T>(); }});
    }
    static void Load();
    static void PreLoad();
    // Loads on first use and throws std::out_of_range when the type has no stored object. The cast
    // fits because RegisterType pairs the key of T with a maker of T.
    template <class T> static T& GetDataBase() {
        PreLoad();
        auto& data = instance().m_data;
        auto it = data.find(std::type_index(typeid(T)));
        if (it == data.end()) throw std::out_of_range(MissingMessage(typeid(T).name()));
        return static_cast<T&>(*it->second);
    }
    // Changes the stored object in place, so references handed out earlier see the new values.
    template <class T> static void OverwriteDataFromJson(const std::string& json) { GetDataBase<T>().FromJson(json); }
    static bool initialized() { return instance().m_initialized; }

private:
    static std::string MissingMessage(const char* typeName);
    struct TypeEntry {
        std::type_index type;
        std::function<std::unique_ptr<AbsGameData>()> make;
    };
    std::vector<TypeEntry> m_types;
    std::map<std::type_index, std::unique_ptr<AbsGameData>> m_data;
    bool m_initialized = false;
};

} // namespace Plimber::Game
