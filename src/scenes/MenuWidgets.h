#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <functional>
#include <string>

namespace engine {
class Component;
namespace ui {
class Button;
class Canvas;
class RectTransform;
class Slider;
class Text;
class Toggle;
} // namespace ui
} // namespace engine

namespace Korvane::UI {
class MainMenu;
}

namespace scenes {

// The small builders every menu panel is made of, so each screen looks like the others.
namespace MenuWidgets {

inline constexpr engine::Color GOLD(0xF2 / 255.0f, 0xC9 / 255.0f, 0x4C / 255.0f);
inline constexpr engine::Color GEMS(0x5A / 255.0f, 0xC8 / 255.0f, 0xFA / 255.0f);
inline constexpr engine::Color NEGATIVE(0xE5 / 255.0f, 0x48 / 255.0f, 0x4D / 255.0f);

// Buttons find the menu when pressed: it is made after them. Null outside the menu scene.
Korvane::UI::MainMenu* Menu();

engine::ui::RectTransform* FullScreen(const std::string& name, engine::Component& parent);

engine::ui::Button* MakeButton(const std::string& name, engine::Component& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, const std::string& text, bool primary,
                               std::function<void()> onClick);

engine::ui::Text* Caption(const std::string& name, engine::Component& parent, engine::Vec2 anchor,
                          engine::Vec2 position, engine::Vec2 size, const std::string& text, float fontSize,
                          engine::Color color, bool bold = false);

// The menu's background from dark at the bottom to the panel colour at the top.
void Gradient(engine::ui::Canvas& canvas);

// A sub-panel's frame: its title at the top and the back arrow at the top left.
engine::ui::RectTransform* SubPanel(const std::string& name, engine::ui::Canvas& canvas, const std::string& title);

engine::ui::Slider* MakeSlider(engine::Component& parent, engine::Vec2 position, const std::string& caption);
engine::ui::Toggle* MakeToggle(engine::Component& parent, engine::Vec2 position, const std::string& caption);

} // namespace MenuWidgets
} // namespace scenes
