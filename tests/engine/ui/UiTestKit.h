/*
 * Helpers for building UI hierarchies in code and driving the pointer through real engine frames.
 * A test needs a live Harness first, because the canvas helper and the pointer find the UiSystem
 * through Engine::Current(). MakeCanvas then supplies the root, and MakeRect and MakeImage hang
 * children beneath any component. Pointer feeds one state to the UiSystem per frame and steps the
 * harness, so widgets react as they would in a running program.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Harness.h"

#include <string>

namespace uitest {

using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// A screen-space canvas at a reference resolution equal to the screen, so canvas units are pixels.
inline ui::Canvas* MakeCanvas(Vec2 screen = Vec2(1920, 1080)) {
    engine::Engine::Current().Service<ui::UiSystem>().SetScreenSize(screen);
    GameObject* go = GameObject::Create("Canvas");
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->referenceResolution = screen;
    return canvas;
}

// A child rectangle anchored at its parent's bottom-left, so `pos` is its bottom-left corner.
inline ui::RectTransform* MakeRect(const std::string& name, engine::Component* parent, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, &parent->transform());
    auto& rt = ui::RectTransform::Of(*go);
    // With both anchors on one point, sizeDelta is the size itself and does not depend on the
    // parent's.
    rt.anchorMin = rt.anchorMax = Vec2(0.0f);
    rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return &rt;
}

inline ui::Image* MakeImage(const std::string& name, engine::Component* parent, Vec2 pos, Vec2 size) {
    return MakeRect(name, parent, pos, size)->gameObject().AddComponent<ui::Image>();
}

// Drives the UI pointer one frame at a time.
class Pointer {
public:
    explicit Pointer(testsupport::Harness& h) : m_h(h) {}
    ui::UiSystem& ui() { return engine::Engine::Current().Service<ui::UiSystem>(); }
    // Passes on the held state left by the last Press or Release, so a Move between the two is a
    // drag and otherwise a hover.
    void Move(Vec2 p) { Frame(p, m_held, false, false); }
    void Press(Vec2 p) { Frame(p, true, true, false); }
    void Release(Vec2 p) { Frame(p, false, false, true); }
    void Click(Vec2 p) {
        Press(p);
        Release(p);
    }
    // Press, evenly spaced moves, then release. From x 0 to 100 in 5 steps the moves land on 20,
    // 40, 60, 80 and 100, so the target is reached while still held.
    void Drag(Vec2 from, Vec2 to, int steps = 5) {
        Press(from);
        for (int i = 1; i <= steps; ++i)
            Move(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }

private:
    // The whole state is rebuilt on each call, so pressed and released last exactly one stepped
    // frame while held persists through m_held.
    void Frame(Vec2 p, bool held, bool pressed, bool released) {
        m_held = held;
        ui::PointerState s;
        s.position = p;
        s.present = true;
        s.held = held;
        s.pressed = pressed;
        s.released = released;
        ui().SetPointer(s);
        m_h.StepFrames(1);
    }
    // Held by reference, so the harness must outlive the pointer.
    testsupport::Harness& m_h;
    bool m_held = false;
};

} // namespace uitest
