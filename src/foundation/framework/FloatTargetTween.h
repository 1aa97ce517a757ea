#pragma once

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "foundation/framework/AbsTweener.h"
#include "foundation/framework/DebugU.h"

#include <string>

namespace Plimber {

// A tween of one float of a component on its object (an image's fill, a light's intensity), found
// once; without the component the tween switches itself off and reads 0. Derived supplies
// TYPE_NAME, Read and Write.
template <class Derived, class Target> class FloatTargetTween : public AbsTweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value() {
        Target* t = Cached();
        return t ? Derived::Read(*t) : 0.0f;
    }
    void SetValue(float v) {
        if (Target* t = Cached()) Derived::Write(*t, v);
    }
    void OnUpdate(float factor, bool) override { SetValue(from + (to - from) * engine::Mathf::Clamp01(factor)); }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    static Derived* Begin(engine::GameObject* go, float duration, float target) {
        return BeginTo<Derived>(go, duration, target);
    }

private:
    Target* Cached() {
        if (!m_chached) {
            m_chached = true;
            m_target = GetComponent<Target>();
            if (!m_target) {
                SetEnabled(false);
                if (DebugU::enabled())
                    engine::Log::Warning(std::string("[") + Derived::TYPE_NAME + "] Tween target is missing;");
            }
        }
        return m_target && m_target->IsAlive() ? m_target : nullptr;
    }
    bool m_chached = false;
    Target* m_target = nullptr;
};

} // namespace Plimber
