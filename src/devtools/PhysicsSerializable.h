#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Debuggers::Physics {

// Base of the tuning panels: a numbered preset, its label, the preset button's press rule (a short
// press loads, a long one saves) and the preset files, one compact JSON object each.
class PhysicsSerializable {
public:
    int32_t maxPresets = 10;
    float longPressTime = 0.2f;
    std::string prefix;
    std::string presetText; // the label; empty until the first refresh

    bool IsPressing = false;
    float PressingLeapseTime = 0.0f;

    virtual ~PhysicsSerializable() = default;

    int32_t CurrentPreset() const { return m_currentPreset; }
    void CurrentPreset(int32_t value) {
        m_currentPreset = value;
        UpdatePresetText();
    }

    // The per-frame step of the press rule; panels that never save on a hold leave it out.
    virtual void Update(float deltaTime);
    virtual void NextPreset();
    virtual void PrevPreset();
    virtual void UpdatePresetText();
    virtual void PressStart();
    virtual void PressEnd();
    virtual void ShortPress() { Load(); }
    virtual void LongPress() { Save(); }
    virtual void StartUI() = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual void Restore() = 0;

    // Writes `record` (a type with TYPE_NAME and ToJson) as a preset; the default file name is
    // prefix + type + "-" + preset number. False, with a log line, when nothing was written.
    template <class T> bool Save(const T& record, std::string_view filename = {}) {
        return WriteFile(FileName(T::TYPE_NAME, filename), record.ToJson().dump());
    }
    // None for a missing, unreadable or malformed file.
    template <class T> std::optional<T> Load(std::string_view filename = {}) {
        const std::optional<nlohmann::json> json = ReadFile(FileName(T::TYPE_NAME, filename));
        if (!json) return std::nullopt;
        return T::FromJson(*json);
    }

    // A developer-typed file name is taken only as a plain name: no folders, no "..".
    static bool IsPlainName(std::string_view name);

protected:
    std::string FileName(std::string_view typeName, std::string_view filename) const;
    static bool WriteFile(const std::string& name, const std::string& text);
    static std::optional<nlohmann::json> ReadFile(const std::string& name);

private:
    int32_t m_currentPreset = 1;
};

} // namespace Korvane::Debuggers::Physics
