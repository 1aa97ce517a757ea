#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace engine::ui {
class RectTransform;
}

// A thumb dragged inside a circle, with a dead zone in the middle: the spin selector. As a
// joystick it springs back on release. Lives on the slider's own UI object (its rectangle is the
// hit area); `body` and `thumb` are UI objects below it, the thumb centred on its parent.
class UICircleSlider : public engine::Behaviour, public engine::ui::PointerHandler {
public:
    enum class UIType { CircleSlider = 0, JoyStick = 1 };

    // The slider whose change callbacks are running, or the one last pressed.
    static UICircleSlider* current() { return s_current.Get(); }

    engine::Event<> onChange;

    UIType type() const { return m_type; }
    void SetType(UIType t);
    engine::ui::RectTransform* body() const { return m_body; }
    void SetBody(engine::ui::RectTransform* b) { m_body = b; }
    engine::ui::RectTransform* thumb() const { return m_thumb; }
    void SetThumb(engine::ui::RectTransform* t) { m_thumb = t; }
    bool normalize() const { return m_normalize; }
    void SetNormalize(bool v) { m_normalize = v; }
    float deadZone() const { return m_deadZone; }
    void SetDeadZone(float v) { m_deadZone = v; }
    engine::Vec2 dragScale() const { return m_dragScale; }
    void SetDragScale(engine::Vec2 v);
    float radius() const { return m_radius; }
    void SetRadius(float v);
    bool releaseReset() const { return m_releaseReset; }
    void SetReleaseReset(bool v) { m_releaseReset = v; }
    bool firstPressReposition() const { return m_firstPressReposition; }
    void SetFirstPressReposition(bool v) { m_firstPressReposition = v; }
    bool autoAdjustRadius() const { return m_autoAdjustRadius; }
    void SetAutoAdjustRadius(bool v);

    engine::Vec2 value() const { return m_position; }
    // Sets the value and fires the change callbacks.
    void SetValue(engine::Vec2 v);

    // Puts the thumb at `position` × radius; unless forced, the value follows the thumb and the
    // callbacks fire. Outside a pointer event this never reads a stale pointer.
    void SetNormalizedPosition(engine::Vec2 position, bool force);
    void Reset();
    engine::Vec3 Normalize(engine::Vec3 v) const;
    void ResizeRadius();
    void TriggerCallbacks();

    // The pointer notifications.
    void OnPress(bool pressed, const engine::ui::PointerEventData* e);
    void OnDrag(const engine::ui::PointerEventData* e);

    unsigned PointerEvents() const override {
        return engine::ui::POINTER_DOWN | engine::ui::POINTER_UP | engine::ui::POINTER_DRAG;
    }
    void OnPointerDown(const engine::ui::PointerEventData& e) override { OnPress(true, &e); }
    void OnPointerUp(const engine::ui::PointerEventData& e) override { OnPress(false, &e); }
    void OnDrag(const engine::ui::PointerEventData& e) override { OnDrag(&e); }

    void Awake() override;
    void Start() override { ResizeRadius(); }

private:
    // Thumb and body positions in canvas units (their pivots), through their parents.
    static engine::Vec2 WorldPosition(const engine::ui::RectTransform& rt);
    static void SetWorldPosition(engine::ui::RectTransform& rt, engine::Vec2 p);
    engine::Vec2 OwnWorldPosition() const;
    // Steps 5 and 6 of a drag: dead zone, clamp to the radius, value and callbacks.
    void ApplyThumb();

    inline static engine::Ref<UICircleSlider> s_current;
    UIType m_type = UIType::CircleSlider;
    engine::ui::RectTransform* m_body = nullptr;
    engine::ui::RectTransform* m_thumb = nullptr;
    bool m_normalize = false;
    float m_deadZone = 2.0f;
    engine::Vec2 m_dragScale{1.0f, 1.0f};
    float m_radius = 20.0f;
    bool m_releaseReset = false;
    bool m_firstPressReposition = false;
    bool m_autoAdjustRadius = true;
    engine::Vec3 m_userInitTouchPos{0.0f};
    engine::Vec2 m_position{0.0f};
    engine::Vec3 m_dragScale3{1.0f};
};
