#pragma once

namespace scenes {

// The table's layers and which of them touch. Layer numbers are fixed so saved masks stay valid.
struct TableLayers {
    static constexpr int BALL = 8;
    static constexpr int MAIN_BALL = 9;
    static constexpr int CANVAS = 10;
    static constexpr int WALL = 11;
    static constexpr int GRAUND = 12;
    static constexpr int GUI = 13;
    static constexpr int HOLE = 14;
    static constexpr int OBSTACLE = 15;
    static constexpr int TRANSPARENT_BALL = 16;
    // The invisible lid and outer walls: they hold balls on the table but no query looks for them.
    static constexpr int TABLE_SHELL = 17;

    // Names the layers on the running engine and sets the physics world's collision matrix.
    static void Setup();
};

} // namespace scenes
