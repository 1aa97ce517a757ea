#pragma once

#include "foundation/framework/PlimberClass.h"

#include <string_view>

namespace engine {
class Object;
}

namespace Plimber {

// The one switch of the game's debug logging; callers test `enabled()` before they log.
class DebugU {
public:
    static constexpr PlimberClass plimberClass{Internal::GeneralClassType::Internal};

    // Always on in the editor; else the switch, off at start.
    static bool enabled();
    // Stores the switch and always says so in a warning line.
    static void SetEnabled(bool value);

    // Write whatever the switch says.
    static void Log(std::string_view text, const engine::Object* context = nullptr);
    static void LogWarning(std::string_view text, const engine::Object* context = nullptr);
    static void LogError(std::string_view text, const engine::Object* context = nullptr);

    // Diagnostics, not called by the game.
    static void Test();
    static void Test2();

private:
    inline static bool m_enabled = false;
};

} // namespace Plimber
