/*
 * Instantiates an effect template and places it under a parent. The index overload looks the
 * template name up in the registered controller's list and passes it on; the name overload needs
 * no controller.
 */
#include "foundation/framework/FxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "foundation/framework/TransformExtensions.h"

engine::GameObject* FxController::Create(int index, engine::Transform* parent, const engine::Vec3& position,
                                         const engine::Vec3& angle) {
    if (!hasInstance()) return nullptr;
    const FxController* fx = instance();
    if (!fx || index < 0 || index >= static_cast<int>(fx->m_fxs.size())) return nullptr;
    return Create(fx->m_fxs[static_cast<size_t>(index)], parent, position, angle);
}

engine::GameObject* FxController::Create(const std::string& fxTemplate, engine::Transform* parent,
                                         const engine::Vec3& position, const engine::Vec3& angle) {
    engine::GameObject* made = engine::Templates::Get().Instantiate(fxTemplate);
    if (!made) {
        engine::Log::Warning("[FxController] No effect template \"" + fxTemplate + "\"");
        return nullptr;
    }
    engine::Transform& t = made->transform();
    t.SetParent(parent, true);
    // The reset precedes the pose, so the given position and angles are the values that stay. The
    // angles are relative to the parent.
    TransformExtensions::Reset(t);
    t.SetPosition(position);
    t.SetLocalEulerAngles(angle);
    return made;
}
