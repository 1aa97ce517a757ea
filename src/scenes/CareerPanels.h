#pragma once

class MenuMatchController;
namespace engine {
class GameObject;
namespace ui {
class Canvas;
}
} // namespace engine
namespace Korvane::UI {
class MainMenu;
}

namespace scenes {

// The career map's three panels of the menu: the casino list, a casino's level path and the
// level confirm screen, with their card and node templates.
struct CareerPanels {
    static constexpr const char* CASINO_TEMPLATE = "CasinoCard";
    static constexpr const char* LEVEL_TEMPLATE = "LevelNode";

    engine::GameObject* casinos = nullptr;
    engine::GameObject* levels = nullptr;
    engine::GameObject* confirm = nullptr;

    // Builds them on the canvas just under `above` (the currency bar stays on top).
    static CareerPanels Build(engine::ui::Canvas& canvas, Korvane::UI::MainMenu& menu, MenuMatchController& starter,
                              engine::GameObject& above);
};

} // namespace scenes
