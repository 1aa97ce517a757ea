/*
 * Fades a target's alpha from m_fromTo.x at rest to m_fromTo.y under the pointer by playing one
 * tween forwards or backwards. The first hover while enabled sets the tween up; disabling returns
 * to the rest value, and enabling again replays the last hover state.
 */
#include "foundation/uikit/UIButtonAlpha.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/framework/TweenAlpha.h"

void UIButtonAlpha::SetUp() {
    if (m_started) return;
    m_started = true;
    if (!m_tweenTarget) m_tweenTarget = &transform();
    engine::GameObject& target = m_tweenTarget->gameObject();
    if (!target.GetComponent<engine::ui::CanvasGroup>()) target.AddComponent<engine::ui::CanvasGroup>();
    m_tween = target.GetComponent<Plimber::TweenAlpha>();
    if (!m_tween) m_tween = target.AddComponent<Plimber::TweenAlpha>();
    m_tween->from = m_fromTo.x;
    m_tween->SetValue(m_fromTo.x);
    m_tween->to = m_fromTo.y;
    m_tween->duration = m_duration;
    m_tween->SetEnabled(false);
}

void UIButtonAlpha::Hover(bool over) {
    // Kept even while disabled, so that OnEnable can catch up with it.
    m_hovered = over;
    if (!isActiveAndEnabled()) return;
    SetUp();
    if (over)
        m_tween->PlayForward();
    else
        m_tween->PlayReverse();
}

void UIButtonAlpha::OnEnable() {
    if (m_started) Hover(m_hovered);
}

void UIButtonAlpha::OnDisable() {
    if (!m_started || !m_tween || !m_tween->IsAlive()) return;
    m_tween->SetValue(m_fromTo.x);
    m_tween->SetEnabled(false);
}
