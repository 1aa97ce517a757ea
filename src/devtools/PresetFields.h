#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace Korvane::Debuggers::Physics {

// Reads one key of a preset into `out`; a missing key keeps the default, a key of the wrong kind
// makes the whole preset unreadable (false).
class PresetFields {
public:
    static bool Read(const nlohmann::json& json, const char* key, float& out) {
        const auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_number()) return false;
        out = it->get<float>();
        return true;
    }
    static bool Read(const nlohmann::json& json, const char* key, int32_t& out) {
        const auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_number_integer()) return false;
        out = it->get<int32_t>();
        return true;
    }
    static bool Read(const nlohmann::json& json, const char* key, std::string& out) {
        const auto it = json.find(key);
        if (it == json.end()) return true;
        if (!it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    }
};

} // namespace Korvane::Debuggers::Physics
