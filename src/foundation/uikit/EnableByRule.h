#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace Korvane::Core {

// Shows or hides groups of objects by the current match's game rule. The rule comes from the match
// layer, which sits further up the build chain and registers its source here; rules are their
// integer values.
class EnableByRule final : public engine::Behaviour {
public:
    struct Effect {
        bool enable = true;
        std::vector<engine::Ref<engine::GameObject>> targets;
    };
    struct Rule {
        int value;
        std::string name;
    };
    // Empty when no match is held.
    using RuleSource = std::function<std::optional<Rule>()>;

    std::vector<std::pair<int, Effect>> activateWhen;

    static void SetRuleSource(RuleSource source) { s_source = std::move(source); }
    void RefreshRule(const Rule& rule);

    // Without a held match there is no rule, and nothing changes.
    void OnEnable() override;

private:
    inline static RuleSource s_source;
};

} // namespace Korvane::Core
