#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "foundation/framework/Singleton.h"

namespace engine {
class Camera;
class GameObject;
namespace ui {
class Canvas;
}
} // namespace engine

namespace Korvane::UI::CurrencyCore {

// The flying-currency effect: an icon flies to the currency counter when currency is added with
// feedback. One per scene, one flight at a time.
class CurrencyFeedback final : public Plimber::Singleton<CurrencyFeedback> {
public:
    float defaultDuration = 1.0f;
    bool autoDisableEnable = true;
    float autoDisableEnableDelay = 0.0f;
    engine::Ref<engine::GameObject> defaultCurrencyEnd;
    engine::Ref<engine::GameObject> lerpTarget;
    engine::Event<> OnStart, OnEnd;

    static bool IsLerping();
    static void Apply(float duration, engine::Camera* camera);
    static void Apply(engine::Vec3 target, float duration, engine::Camera* camera);
    static void Apply(engine::Vec3 from, engine::Vec3 to, float duration);
    // Points the profile's add-currency feedback at this effect.
    static void BindHooks();

    void Lerp(engine::Vec3 from, engine::Vec3 to, float duration);
    engine::Routine ILerp(engine::Vec3 from, engine::Vec3 to, float duration);

    void Awake() override;

private:
    static engine::Vec3 ScreenCentre(engine::Camera* camera);
    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::RoutineHandle m_flight;
};

} // namespace Korvane::UI::CurrencyCore
