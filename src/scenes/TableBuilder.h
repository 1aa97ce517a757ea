#pragma once

#include "engine/math/Vector.h"
#include "scenes/TableConfig.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class BoxCollider;
class GameObject;
class Transform;
} // namespace engine

namespace scenes {

// A pocket: "Hole <id>" carries the trigger; its children are the jaws, the back wall, the aim
// point and the gutter markers a potted ball runs along.
struct TablePocket {
    int id = 0;
    engine::GameObject* object = nullptr;
    engine::BoxCollider* trigger = nullptr;
    std::vector<engine::Transform*> nodes;
    engine::Transform* aimPoint = nullptr;
    engine::Vec3 mouthCenter{0.0f}; // on the cloth, between the jaw points
    engine::Vec3 direction{0.0f};   // into the pocket
    float mouthWidth = 0.0f;
};

// Everything the table builder made. Every visible part is its own object with a BoxCollider whose
// size is the part's size (the object's transform holds its centre and facing, unscaled).
struct TableObjects {
    engine::GameObject* root = nullptr;
    engine::GameObject* cloth = nullptr;
    engine::GameObject* floor = nullptr;
    std::vector<engine::GameObject*> cushions; // "Cushion a-b": nose and base children, between pockets a and b
    std::vector<engine::GameObject*> rails;
    std::array<TablePocket, 6> pockets{};   // index id - 1
    std::vector<engine::GameObject*> shell; // the lid and the outer walls, invisible
    engine::GameObject* touchPlane = nullptr;
    engine::Transform* mainBallPoint = nullptr;
    engine::Transform* firstBallPoint = nullptr;
    engine::Transform* centerPoint = nullptr;
    engine::Transform* startCube = nullptr; // the head area, as a box frame (world scale = size)
    engine::Transform* moveCube = nullptr;  // the whole bed
    engine::Transform* ballsParent = nullptr;

    TablePocket* Pocket(int id) { return id >= 1 && id <= 6 ? &pockets[static_cast<std::size_t>(id - 1)] : nullptr; }
};

// Builds the closed table: cloth on "Graund", cushions with angled jaws on "Wall", six pocket
// triggers on "Hole" over their gutters, the touch plane on "Canvas", spots and placing boxes.
class TableBuilder {
public:
    static TableObjects Build(engine::Transform* parent, const TableConfig& config);
    static TableObjects Build(engine::Transform* parent) { return Build(parent, TableConfig::Shipped()); }
    // Layers, collision matrix and gravity.
    static void ApplyPhysicsSettings(const TableConfig& config);
    // A wall across the pocket's mouth under the pocket object, inactive: a blocked pocket shows it.
    static engine::GameObject* BuildBlocker(const TablePocket& pocket, const TableConfig& config);
    // A "Table" scene: the table and the sixteen balls racked, for tools and tests.
    static void RegisterTestScene();
};

} // namespace scenes
