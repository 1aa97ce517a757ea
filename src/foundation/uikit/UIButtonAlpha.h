/*
 * Pointer enter and exit both end in Hover, with true or false, so fading in and fading out share
 * one entry point.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandler.h"

namespace Plimber {
class TweenAlpha;
}

// Fades a target in while the pointer is over the button, and out when it leaves.
class UIButtonAlpha final : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    engine::Transform* m_tweenTarget = nullptr;
    engine::Vec2 m_fromTo{0.0f, 1.0f};
    float m_duration = 0.2f;
    bool m_started = false;

    void Hover(bool over);
    // Keep this mask in step with the handlers below: it names enter and exit, the two that are
    // overridden.
    unsigned PointerEvents() const override { return engine::ui::POINTER_ENTER | engine::ui::POINTER_EXIT; }
    void OnPointerEnter(const engine::ui::PointerEventData&) override { Hover(true); }
    void OnPointerExit(const engine::ui::PointerEventData&) override { Hover(false); }

    void Start() override { SetUp(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetUp();
    Plimber::TweenAlpha* m_tween = nullptr;
    bool m_hovered = false;
};
