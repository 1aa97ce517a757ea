#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Animator.h"

#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace Plimber {

class IAnimationController;

// Attached to animator states: hands their enter, update and exit to the components of the
// animator's object that implement IAnimationController. The components are found once, at the
// first call.
class AnimationStateBehavior : public engine::ui::StateMachineBehaviour {
public:
    // The animator has a single layer.
    static constexpr int LAYER_INDEX = 0;

    void OnStateEnter(engine::ui::Animator& animator) override;
    void OnStateUpdate(engine::ui::Animator& animator) override;
    void OnStateExit(engine::ui::Animator& animator) override;

    // Collects the controllers on the animator's object.
    void FindAnimationControllers(engine::ui::Animator& animator);
    bool cached() const { return m_cached; }
    int controllersCount() const { return m_controllersCount; }

private:
    template <class Call> void Forward(engine::ui::Animator& animator, Call call);

    // The component is held beside its interface so a destroyed one is skipped.
    std::vector<std::pair<engine::Ref<engine::Component>, IAnimationController*>> m_controllers;
    bool m_cached = false;
    int m_controllersCount = 0;
};

} // namespace Plimber
