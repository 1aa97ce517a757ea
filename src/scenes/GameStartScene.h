#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// The menu scene "GameStart": the panel menu (main page, club tables, practice) over the menu
// gradient, the currency bar, the settings sheet, and the older menu's versus screen.
class GameStartScene {
public:
    static constexpr const char* CARD_TEMPLATE = "ClubCard";

    static void Build(engine::Scene& scene);
};

} // namespace scenes
