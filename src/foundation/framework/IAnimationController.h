#pragma once

#include "engine/ui/Animator.h"

namespace Plimber {

// A component that hears the animator states of its object through AnimationStateBehavior.
class IAnimationController {
public:
    virtual ~IAnimationController() = default;
    virtual void OnStateEnter(const engine::ui::Animator::StateInfo& stateInfo, int layerIndex) = 0;
    virtual void OnStateExit(const engine::ui::Animator::StateInfo& stateInfo, int layerIndex) = 0;
    virtual void OnStateUpdate(const engine::ui::Animator::StateInfo& stateInfo, int layerIndex) = 0;
};

} // namespace Plimber
