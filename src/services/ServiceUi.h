#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string>

namespace engine {
class Component;
class GameObject;
namespace ui {
class Canvas;
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine

// The game's look for the service screens (the ad placeholder, the notice banner), built on the
// engine UI: colours and the few shapes they share.
class ServiceUi {
public:
    static constexpr engine::Color BACKGROUND = engine::Color(0x0B / 255.0f, 0x1E / 255.0f, 0x2D / 255.0f);
    static constexpr engine::Color BACKGROUND_LOW = engine::Color(0x12 / 255.0f, 0x3A / 255.0f, 0x4F / 255.0f);
    static constexpr engine::Color PANEL = engine::Color(0x17 / 255.0f, 0x32 / 255.0f, 0x4A / 255.0f, 0.96f);
    static constexpr engine::Color BORDER = engine::Color(0x2E / 255.0f, 0x5A / 255.0f, 0x7A / 255.0f);
    static constexpr engine::Color PRIMARY = engine::Color(0xF2 / 255.0f, 0xB6 / 255.0f, 0x31 / 255.0f);
    static constexpr engine::Color PRIMARY_TEXT = engine::Color(0x2A / 255.0f, 0x1A / 255.0f, 0.0f);
    static constexpr engine::Color SECONDARY = BORDER;
    static constexpr engine::Color POSITIVE = engine::Color(0x4C / 255.0f, 0xC2 / 255.0f, 0x6A / 255.0f);
    static constexpr engine::Color BODY_TEXT = engine::Color(1.0f, 1.0f, 1.0f);
    static constexpr engine::Color SECONDARY_TEXT = engine::Color(0xA9 / 255.0f, 0xC1 / 255.0f, 0xD3 / 255.0f);

    // A screen-space canvas at the 1280x720 reference, drawn above `sortOrder` others.
    static engine::ui::Canvas* MakeCanvas(const std::string& name, int sortOrder);
    // A rectangle anchored at `anchor` of its parent (0..1 each way), its pivot there too.
    static engine::ui::RectTransform* MakeRect(const std::string& name, engine::Component& parent, engine::Vec2 anchor,
                                               engine::Vec2 position, engine::Vec2 size);
    static engine::ui::Image* MakeImage(const std::string& name, engine::Component& parent, engine::Vec2 anchor,
                                        engine::Vec2 position, engine::Vec2 size, engine::Color color,
                                        const char* sprite = nullptr);
    // The popup panel: rounded #17324A with its 1 px border. Returns the panel (children go in it).
    static engine::ui::Image* MakePanel(const std::string& name, engine::Component& parent, engine::Vec2 anchor,
                                        engine::Vec2 position, engine::Vec2 size);
    // A label filling its parent, best-fit down from `size` so longer languages stay inside.
    static engine::ui::Text* MakeLabel(const std::string& name, engine::Component& parent, const std::string& text,
                                       float size, bool bold, engine::Color color);
};
