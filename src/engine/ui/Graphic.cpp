/*
 * Ties each drawable to its object's rectangle, whose graphic pointer layout code reads, and mixes
 * colour, tint and the rectangle's alpha.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::Awake() {
    m_rect = &RectTransform::Of(gameObject());
    m_rect->graphic = this;
}

void Graphic::OnDestroy() {
    // Another graphic that has since taken the slot keeps it.
    if (m_rect && m_rect->graphic == this) m_rect->graphic = nullptr;
}

Color Graphic::DrawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * m_rect->alpha()};
}

Vec2 Graphic::PreferredSize(float) {
    return m_rect->size();
}

} // namespace engine::ui
