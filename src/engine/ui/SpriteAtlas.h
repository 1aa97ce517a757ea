#pragma once

#include "engine/ui/Sprite.h"

#include <deque>
#include <string>
#include <string_view>

namespace engine::ui {

// A named set of sprites inside the UI texture.
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    // The sprite of that name, or null.
    const Sprite* Find(std::string_view sprite) const;
    Sprite& Add(std::string sprite);
    const std::deque<Sprite>& sprites() const { return m_sprites; }

private:
    std::string m_name;
    std::deque<Sprite> m_sprites; // stable addresses: images hold pointers
};

} // namespace engine::ui
