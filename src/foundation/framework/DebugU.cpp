/*
 * Holds the debug switch and forwards text to the engine's log; the forwarding methods do not
 * consult the switch.
 */
#include "foundation/framework/DebugU.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "foundation/framework/InternalObjectExtensions.h"

namespace Plimber {

bool DebugU::enabled() {
    return engine::ApplicationInfo::Get().isEditor || m_enabled;
}

// In the editor, passing false stores it and logs "disabled;", yet enabled() keeps returning true
// there.
void DebugU::SetEnabled(bool value) {
    m_enabled = value;
    engine::Log::Warning(Internal::ObjectExtensions::GetClassLogPrefix<DebugU>(EnclosingType::Brackets) + " DebugU " +
                         (value ? "enabled;" : "disabled;"));
}

// The context object is accepted but ignored, here and in the two methods below.
void DebugU::Log(std::string_view text, const engine::Object*) {
    engine::Log::Info(text);
}
void DebugU::LogWarning(std::string_view text, const engine::Object*) {
    engine::Log::Warning(text);
}
void DebugU::LogError(std::string_view text, const engine::Object*) {
    engine::Log::Error(text);
}

void DebugU::Test() {
    engine::Log::Info("NO DEBUGU");
    engine::Log::Info("NO 5.4.3");
}

void DebugU::Test2() {
    engine::Log::Info("DEBUGU");
}

} // namespace Plimber
