#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Scene;
}

namespace scenes {

// The "Game" scene a player opens: the match table, then (once the frame starts) its look and
// what the player aims and strikes with. A look the program already made is used, not doubled.
class PracticeTable final : public engine::Behaviour {
public:
    static void Build(engine::Scene& scene);

    void Start() override;
    void OnDestroy() override;
};

} // namespace scenes
