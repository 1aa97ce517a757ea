/*
 * Hands the pocket aim points to the computer opponent, or removes itself when the match has none,
 * and thins out the list on request.
 */
#include "table/TargetsAI.h"

#include "boot/MenuController.h"
#include "boot/MenuControllerGenerator.h"
#include "engine/core/GameObject.h"
#include "table/LogicAI.h"

#include <algorithm>

void TargetsAI::Awake() {
    const auto* menu = MenuControllerGenerator::controller();
    if (!menu) return;
    if (!menu->playWithAI) {
        engine::Destroy(this);
        return;
    }
    if (LogicAI* ai = LogicAI::logicAI()) ai->targetsAI = this;
}

void TargetsAI::Setup(const std::vector<int>& ignoreHolesID) {
    if (ignoreHolesID.empty()) return;
    std::vector<engine::Transform*> kept;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        // Positions count in the present list, so pass all of them in one call; a second call
        // would count in the shortened list.
        const int position = static_cast<int>(i) + 1;
        if (std::find(ignoreHolesID.begin(), ignoreHolesID.end(), position) == ignoreHolesID.end())
            kept.push_back(m_targets[i]);
    }
    m_targets = std::move(kept);
}
