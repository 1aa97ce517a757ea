/*
 * Relays animator state changes to the controllers on the same object. The three state methods
 * differ only in the call they pass to Forward, which fills the controller list when needed and
 * makes that call on each living entry.
 */
#include "foundation/framework/AnimationStateBehavior.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/framework/IAnimationController.h"

namespace Plimber {

void AnimationStateBehavior::FindAnimationControllers(engine::ui::Animator& animator) {
    std::vector<engine::Component*> components;
    animator.gameObject().GetComponents(components);
    m_controllers.clear();
    for (engine::Component* component : components)
        if (auto* controller = dynamic_cast<IAnimationController*>(component))
            m_controllers.emplace_back(component, controller);
    // Set even when no controller was found, so an empty result is not searched for again.
    // Controllers added later are seen only after another direct call to this method.
    m_cached = true;
    m_controllersCount = static_cast<int>(m_controllers.size());
}

template <class Call> void AnimationStateBehavior::Forward(engine::ui::Animator& animator, Call call) {
    if (!m_cached) FindAnimationControllers(animator);
    // Read once before the loop, so every controller gets the same state info even if one of them
    // changes the animator.
    const engine::ui::Animator::StateInfo info = animator.GetCurrentStateInfo();
    for (const auto& [component, controller] : m_controllers)
        if (component) call(*controller, info);
}

void AnimationStateBehavior::OnStateEnter(engine::ui::Animator& animator) {
    Forward(animator, [](IAnimationController& c, const auto& info) { c.OnStateEnter(info, LAYER_INDEX); });
}

void AnimationStateBehavior::OnStateUpdate(engine::ui::Animator& animator) {
    Forward(animator, [](IAnimationController& c, const auto& info) { c.OnStateUpdate(info, LAYER_INDEX); });
}

void AnimationStateBehavior::OnStateExit(engine::ui::Animator& animator) {
    Forward(animator, [](IAnimationController& c, const auto& info) { c.OnStateExit(info, LAYER_INDEX); });
}

} // namespace Plimber
