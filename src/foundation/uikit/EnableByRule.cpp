/*
 * On enable, asks the registered source for the rule and switches the object groups in two passes.
 */
#include "foundation/uikit/EnableByRule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Korvane::Core {

void EnableByRule::OnEnable() {
    if (!s_source) return;
    if (const std::optional<Rule> rule = s_source()) RefreshRule(*rule);
}

void EnableByRule::RefreshRule(const Rule& rule) {
    engine::Log::Info("[EnableByRule] Refresh rule " + rule.name);
    // Other rules go first, so an object listed under both ends up as the matching rule wants.
    for (const auto& [r, effect] : activateWhen) {
        if (r == rule.value) continue;
        for (const auto& t : effect.targets)
            if (engine::GameObject* go = t.Get()) go->SetActive(!effect.enable);
    }
    for (const auto& [r, effect] : activateWhen) {
        if (r != rule.value) continue;
        for (const auto& t : effect.targets)
            if (engine::GameObject* go = t.Get()) go->SetActive(effect.enable);
        // Only the first entry for the rule is applied.
        break;
    }
}

} // namespace Korvane::Core
