/*
 * Shows a smoothed frame rate as green text in a band at the top of the screen. The static calls
 * reach one display object through current(); the first SetEnabled(true) builds it, and later
 * calls toggle its game object. Awake creates the canvas and label, UpdateDisplay sizes them from
 * the screen height, and Update averages frame times and rewrites the text once per interval.
 */
#include "foundation/framework/FPSDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdio>

FPSDisplay::FPSDisplayObject* FPSDisplay::current() {
    return hasInstance() ? instance().m_current.Get() : nullptr;
}

bool FPSDisplay::enabled() {
    return active();
}

bool FPSDisplay::active() {
    const FPSDisplayObject* o = current();
    return o && o->gameObject().activeSelf();
}

void FPSDisplay::SetEnabled(bool value) {
    FPSDisplayObject* o = current();
    // Disabling a display that doesn't exist creates nothing. Enabling builds the object outside
    // the scene's lifetime and stores it, so later calls reuse it.
    if (!o) {
        if (!value) return;
        engine::GameObject* go = engine::GameObject::Create("_FPSDisplay");
        engine::DontDestroyOnLoad(go);
        o = go->AddComponent<FPSDisplayObject>();
        instance().m_current = o;
    }
    o->Show(value);
}

float FPSDisplay::updateInterval() {
    const FPSDisplayObject* o = current();
    return o ? o->m_interval : 0.0f;
}

void FPSDisplay::SetUpdateInterval(float interval) {
    if (FPSDisplayObject* o = current()) o->m_interval = interval;
}

// The order matters: SetUpdateInterval has no effect without an object, and SetEnabled(true) is
// what creates it.
void FPSDisplay::SetEnable(bool value, float interval) {
    SetEnabled(value);
    SetUpdateInterval(interval);
}

void FPSDisplay::FPSDisplayObject::Awake() {
    auto* canvas = gameObject().AddComponent<engine::ui::Canvas>();
    canvas->scaleMode = engine::ui::Canvas::ScaleMode::ConstantPixelSize;
    canvas->sortOrder = 1000;
    engine::GameObject* label = engine::GameObject::Create("Label", &transform());
    m_text = label->AddComponent<engine::ui::Text>();
    m_text->alignment = engine::ui::TextAnchor::MiddleRight;
    m_text->color = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
    m_text->raycastTarget = false;
    UpdateDisplay();
}

void FPSDisplay::FPSDisplayObject::Show(bool value) {
    Show(value, m_interval);
}

void FPSDisplay::FPSDisplayObject::Show(bool value, float interval) {
    gameObject().SetActive(value);
    if (!value) return;
    m_interval = interval;
    UpdateDisplay();
}

void FPSDisplay::FPSDisplayObject::UpdateDisplay() {
    const auto& render = engine::RenderSystem::Get();
    // Integer arithmetic: a height of 1080 gives 2160 / 75 = 28 pixels.
    m_band = (2 * render.screenHeight()) / 75;
    // The band height is kept even while the label has not been made; Awake calls this again once
    // it has.
    if (!m_text) return;
    auto& rt = m_text->rectTransform();
    rt.anchorMin = engine::Vec2(0.0f, 1.0f);
    rt.anchorMax = engine::Vec2(1.0f, 1.0f);
    rt.pivot = engine::Vec2(0.5f, 1.0f);
    rt.anchoredPosition = engine::Vec2(0.0f);
    rt.sizeDelta = engine::Vec2(0.0f, static_cast<float>(m_band));
    m_text->fontSize = static_cast<float>(m_band);
}

void FPSDisplay::FPSDisplayObject::Update() {
    const float dt = engine::Time::Get().unscaledDeltaTime;
    m_delay -= dt;
    // Moves a tenth of the way to the newest frame time. The average starts at 0, so the first
    // readings are high: a first frame of 0.016 s gives 0.0016 s, shown as 625 fps.
    m_deltaTime += (dt - m_deltaTime) * 0.1f;
    if (m_delay > 0.0f) return;
    char buf[64];
    const float fps = m_deltaTime > 0.0f ? 1.0f / m_deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "[fps: %.2f ms:%.2f]", static_cast<double>(fps),
                  static_cast<double>(m_deltaTime * 1000.0f));
    m_fps.assign(buf);
    if (m_text) m_text->SetText(m_fps);
    m_delay = m_interval;
}
