#include "scenes/TableLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

#include <array>

namespace scenes {

void TableLayers::Setup() {
    auto& layers = engine::Layers::Get();
    layers.SetName(BALL, "Ball");
    layers.SetName(MAIN_BALL, "MainBall");
    layers.SetName(CANVAS, "Canvas");
    layers.SetName(WALL, "Wall");
    layers.SetName(GRAUND, "Graund");
    layers.SetName(GUI, "GUI");
    layers.SetName(HOLE, "Hole");
    layers.SetName(OBSTACLE, "Obstacle");
    layers.SetName(TRANSPARENT_BALL, "TransparentBall");
    layers.SetName(TABLE_SHELL, "TableShell");

    // Balls meet balls, the table and the pocket triggers; the touch plane, the interface and ghost
    // balls meet nothing that moves.
    constexpr std::array<int, 2> balls{BALL, MAIN_BALL};
    constexpr std::array<int, 3> passive{CANVAS, GUI, TRANSPARENT_BALL};
    for (int b : balls) {
        for (int other : {BALL, MAIN_BALL, WALL, GRAUND, HOLE, OBSTACLE, TABLE_SHELL})
            engine::Physics::IgnoreLayerCollision(b, other, false);
        for (int p : passive)
            engine::Physics::IgnoreLayerCollision(b, p, true);
    }
    // Static parts never need each other.
    constexpr std::array<int, 6> fixed{WALL, GRAUND, HOLE, OBSTACLE, TABLE_SHELL, CANVAS};
    for (int a : fixed)
        for (int b : fixed)
            engine::Physics::IgnoreLayerCollision(a, b, true);
}

} // namespace scenes
