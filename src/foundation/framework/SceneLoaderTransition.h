#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "foundation/framework/PlimberClass.h"

#include <functional>

// A way of covering the old scene and uncovering the new one, on the loader scene.
class SceneLoaderTransition : public engine::Behaviour {
public:
    static constexpr Plimber::PlimberClass plimberClass{Plimber::Internal::GeneralClassType::Abstract};

    virtual float duration() const { return m_duration; }
    void SetDuration(float seconds) { m_duration = seconds; }

    // The covering half and the uncovering half.
    virtual engine::Routine ForwardUpdate() = 0;
    virtual engine::Routine BackwardUpdate() = 0;

    void PlayForward(std::function<void()> finish) { Play(true, std::move(finish)); }
    void PlayBackward(std::function<void()> finish) { Play(false, std::move(finish)); }
    // Stops whatever this transition was playing, then plays one half and calls `finish` after it.
    virtual void Play(bool forward, std::function<void()> finish);

private:
    engine::Routine PlayHalf(bool forward, std::function<void()> finish);

    float m_duration = 0.35f;
};
