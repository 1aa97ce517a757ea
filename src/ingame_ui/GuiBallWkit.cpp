/*
 * Shows or clears one ball slot by writing image alpha instead of switching objects; the stripe
 * mark alone is switched with SetActive, and steps whose image is missing are skipped.
 */
#include "ingame_ui/GuiBallWkit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

// The flag goes up even when no Image is found, so the lookup runs at most once per instance.
void GuiBallWkit::Cache() {
    if (m_cached) return;
    m_cached = true;
    m_sprite = gameObject().GetComponent<engine::ui::Image>();
}

engine::Color GuiBallWkit::color() const {
    return m_ballSprite ? m_ballSprite->color : engine::Color::Clear();
}

void GuiBallWkit::Show() {
    Cache();
    if (m_sprite) m_sprite->color.a = 1.0f;
}

void GuiBallWkit::Hide() {
    Cache();
    if (m_sprite) m_sprite->color.a = 0.0f;
}

void GuiBallWkit::ShowBall(engine::Color look, bool striped) {
    Cache();
    if (m_sprite && m_sprite->color.a < 1.0f) m_sprite->color.a = 1.0f;
    if (m_ballSprite) {
        if (m_ballSprite->color.a < 1.0f) m_ballSprite->color.a = 1.0f;
        if (m_ballSprite->color != look) m_ballSprite->color = look;
    }
    if (m_stripe && m_stripe->activeSelf() != striped) m_stripe->SetActive(striped);
}

void GuiBallWkit::HideBall() {
    Cache();
    if (m_ballSprite && m_ballSprite->color.a > 0.0f) m_ballSprite->color.a = 0.0f;
}
