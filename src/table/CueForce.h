#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Slider;
} // namespace ui
} // namespace engine

class CueController;
class CueAimInput;

// The power slider: pulling it draws the cue back, letting go strikes.
class CueForce : public engine::Behaviour {
public:
    // How far the cue picture beside the slider travels at a full pull, in canvas units.
    static constexpr float PICTURE_TRAVEL = 425.0f;

    engine::Ref<engine::ui::Slider> newSlider;
    float cueForceValue = 0.0f;
    float startValue = 0.0f;
    engine::Ref<CueController> cueController;
    engine::Ref<CueAimInput> aimInput;
    engine::ui::RectTransform* movableCue = nullptr;
    engine::GameObject* disableOnDrag = nullptr;
    bool IsDragging = false;
    engine::RoutineHandle ReleaseCheck;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetForce(float value);

private:
    engine::Routine WaitAndResetValue();
    bool Playable() const;
    uint64_t m_listener = 0;
    bool m_subscribed = false;
};
