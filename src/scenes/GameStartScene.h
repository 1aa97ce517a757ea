#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// The menu scene "GameStart" as it stands until the menus fill it: the menu background, the
// game's title and a Play button that opens the match scene through the controller.
class GameStartScene {
public:
    static void Build(engine::Scene& scene);
};

} // namespace scenes
