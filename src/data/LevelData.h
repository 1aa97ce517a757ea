#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Core {

// Small named values per career level ("stars", "precision", "feedback"), each kept as
// "name:value" text under the key "level-" + number.
class LevelData {
public:
    static constexpr const char* LEVEL_PREFIX = "level-";
    static constexpr const char* PARAMETER_DIVISION = ":";

    struct Data {
        std::string name;
        std::vector<std::string> parameters;
    };

    LevelData() = default;
    explicit LevelData(const std::vector<Data>* datas);

    std::vector<Data> Serialize() const;
    LevelData Deserialize(const std::vector<Data>& datas) const { return LevelData(&datas); }

    static std::string KeyOf(int level) { return LEVEL_PREFIX + std::to_string(level); }

    bool HaveParameter(std::string_view key, std::string_view name) const;
    bool HaveParameter(int level, std::string_view name) const { return HaveParameter(KeyOf(level), name); }
    int GetParameterIndex(std::string_view key, std::string_view name) const;
    int GetParameterIndex(int level, std::string_view name) const { return GetParameterIndex(KeyOf(level), name); }
    // The value text of the last matching element; empty when none.
    std::string GetParameterText(std::string_view key, std::string_view name) const;
    template <class T> T GetParameterValue(std::string_view key, std::string_view name) const;
    template <class T> T GetParameterValue(int level, std::string_view name) const {
        return GetParameterValue<T>(KeyOf(level), name);
    }
    void SetParameterValue(std::string_view key, std::string_view name, std::string_view value);
    void SetParameterValue(int level, std::string_view name, std::string_view value) {
        SetParameterValue(KeyOf(level), name, value);
    }

    const std::vector<Data>& entries() const { return m_entries; }

private:
    const Data* Find(std::string_view key) const;
    Data* Find(std::string_view key);
    static std::string SearchText(std::string_view name);
    std::vector<Data> m_entries; // map order is insertion order
};

// Values that don't convert read as the zero value.
template <> int LevelData::GetParameterValue<int>(std::string_view key, std::string_view name) const;
template <> bool LevelData::GetParameterValue<bool>(std::string_view key, std::string_view name) const;
template <> std::string LevelData::GetParameterValue<std::string>(std::string_view key, std::string_view name) const;

} // namespace Korvane::Core
