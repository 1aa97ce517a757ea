/*
 * Sets a label's alpha each frame from a curve read at the time since play began. A positive
 * m_baseTime marks a running play. It uses unscaled time, so a fade goes on while the game is
 * paused.
 */
#include "foundation/framework/RxtAlphaTween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

void RxtAlphaTween::Awake() {
    m_label = GetComponent<engine::ui::Text>();
    m_baseTime = -1.0;
}

void RxtAlphaTween::Play() {
    m_baseTime = engine::Time::Get().unscaledTime;
    m_backwards = false;
}

void RxtAlphaTween::PlayBackwards() {
    m_baseTime = engine::Time::Get().unscaledTime;
    m_backwards = true;
}

void RxtAlphaTween::Stop() {
    m_baseTime = -1.0;
    SetAlpha(curve.Evaluate(0.0f));
}

void RxtAlphaTween::SetAlpha(float alpha) {
    if (m_label) m_label->color.a = alpha;
}

// A backwards play reads the curve at negative times, through its behaviour before the first key.
void RxtAlphaTween::Update() {
    // Nothing ends a play by itself: the alpha is written each frame, past the curve's last key
    // too, until Stop.
    if (m_baseTime <= 0.0) return;
    const double now = engine::Time::Get().unscaledTime;
    const double t = m_backwards ? m_baseTime - now : now - m_baseTime;
    SetAlpha(curve.Evaluate(static_cast<float>(t)));
}
