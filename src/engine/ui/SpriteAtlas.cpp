/*
 * Looks sprites up by a linear search on their names; adding a name already present returns the
 * existing sprite.
 */
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

const Sprite* SpriteAtlas::Find(std::string_view sprite) const {
    for (const Sprite& s : m_sprites)
        if (s.name == sprite) return &s;
    return nullptr;
}

Sprite& SpriteAtlas::Add(std::string sprite) {
    for (Sprite& s : m_sprites)
        if (s.name == sprite) return s;
    Sprite& s = m_sprites.emplace_back();
    s.name = std::move(sprite);
    return s;
}

} // namespace engine::ui
