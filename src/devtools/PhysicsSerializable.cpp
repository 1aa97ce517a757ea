/*
 * Runs the preset button and the preset files that the tuning panels share. PressStart, PressEnd
 * and the per-frame Update tell a tap, which loads, from a hold, which saves. The typed Save and
 * Load templates go through FileName to WriteFile and ReadFile, which work in the one static
 * folder set by PhysicsDebug and report failure by their return value.
 */
#include "devtools/PhysicsSerializable.h"

#include "devtools/PhysicsDebug.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Korvane::Debuggers::Physics {

namespace fs = std::filesystem;

void PhysicsSerializable::Update(float deltaTime) {
    if (IsPressing) {
        // The time is tested before this frame's share is added, so the hold fires one Update
        // after the limit is reached: with 0.2 and steps of 0.1, on the third call. Clearing
        // IsPressing makes the later PressEnd do nothing, so a hold does not also load.
        if (PressingLeapseTime >= longPressTime) {
            LongPress();
            IsPressing = false;
        }
        PressingLeapseTime += deltaTime;
    } else {
        PressingLeapseTime = 0.0f;
    }
}

void PhysicsSerializable::NextPreset() {
    // Numbers run from 1 to maxPresets and wrap: with 10 presets, 10 is followed by 1, and
    // PrevPreset goes from 1 to 10.
    CurrentPreset(m_currentPreset + 1 > maxPresets ? 1 : m_currentPreset + 1);
}

void PhysicsSerializable::PrevPreset() {
    CurrentPreset(m_currentPreset - 1 > 0 ? m_currentPreset - 1 : maxPresets);
}

void PhysicsSerializable::UpdatePresetText() {
    presetText = "<b>Preset " + std::to_string(m_currentPreset) + "</b>";
}

void PhysicsSerializable::PressStart() {
    IsPressing = true;
}

void PhysicsSerializable::PressEnd() {
    if (!IsPressing) return;
    ShortPress();
    IsPressing = false;
}

bool PhysicsSerializable::IsPlainName(std::string_view name) {
    // Both kinds of slash are refused on every platform, and ".." anywhere in the name, so "a..b"
    // fails too. A NUL is refused because system calls would end the path there.
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::string PhysicsSerializable::FileName(std::string_view typeName, std::string_view filename) const {
    // A given file name is used as it stands, without prefix or number.
    if (!filename.empty()) return std::string(filename);
    return prefix + std::string(typeName) + "-" + std::to_string(m_currentPreset);
}

bool PhysicsSerializable::WriteFile(const std::string& name, const std::string& text) {
    const std::string& folder = PhysicsDebug::PresetsPath;
    if (folder.empty()) {
        engine::Log::Error("[PhysicsSerializable] no preset folder yet: '" + name + "' not saved");
        return false;
    }
    if (!IsPlainName(name)) {
        engine::Log::Error("[PhysicsSerializable] '" + name + "' is not a plain file name: not saved");
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("[PhysicsSerializable] can't create '" + folder + "': " + ec.message());
        return false;
    }
    const fs::path path = fs::path(folder) / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the check below also catches a write that fails only at that
    // point, as well as a failed open.
    out.close();
    if (!out) {
        engine::Log::Error("[PhysicsSerializable] can't write '" + path.string() + "'");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> PhysicsSerializable::ReadFile(const std::string& name) {
    const std::string& folder = PhysicsDebug::PresetsPath;
    if (folder.empty()) {
        engine::Log::Error("[PhysicsSerializable] no preset folder yet: '" + name + "' not read");
        return std::nullopt;
    }
    if (!IsPlainName(name)) {
        engine::Log::Error("[PhysicsSerializable] '" + name + "' is not a plain file name: not read");
        return std::nullopt;
    }
    const fs::path path = fs::path(folder) / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt; // no preset saved under that number yet
    std::string text, line;
    // Joining the lines drops their line breaks, which JSON needs nowhere; dump() writes a single
    // line anyway.
    while (std::getline(in, line))
        text += line;
    if (in.bad()) {
        engine::Log::Error("[PhysicsSerializable] can't read '" + path.string() + "'");
        return std::nullopt;
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    // With exceptions off, bad syntax comes back as a discarded value. A valid array or number is
    // refused as well: find() on it would miss each key, and the preset would load as all
    // defaults.
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("[PhysicsSerializable] '" + path.string() + "' is not a preset; left as it is");
        return std::nullopt;
    }
    return json;
}

} // namespace Korvane::Debuggers::Physics
