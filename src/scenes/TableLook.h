#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
}

namespace scenes {

// The table as the player sees it: cloth, cushions, wooden rails, pocket holes, ball faces,
// lights and the camera. It dresses the table objects it finds by name ("Ball (N)", "Hole N")
// and draws the fixed parts itself; the physics of the table lives elsewhere.
class TableLook final : public engine::Behaviour {
public:
    static constexpr float BED_LENGTH = 31.1f;
    static constexpr float BED_WIDTH = 15.6f;
    static constexpr float BALL_RADIUS = 0.35f;
    static constexpr float CUSHION_DEPTH = 0.55f;
    static constexpr float CUSHION_HEIGHT = 0.5f;
    static constexpr float RAIL_WIDTH = 1.4f;
    static constexpr float POCKET_RADIUS = 0.8f;

    // Makes a "TableLook" object with the fixed parts and dresses what the scene already holds.
    static TableLook* Build(engine::Transform* parent = nullptr);
    // A racked set (cue ball at the head spot, fifteen in a triangle at the foot spot) of plain
    // "Ball (N)" objects, for when no table template provides them.
    static void BuildStandInRack(engine::Transform* parent = nullptr);
    // Where the rack puts ball `id` (0-15) on the cloth.
    static engine::Vec3 RackPosition(int id);
    // Default pocket centres, ids 1-6.
    static engine::Vec3 PocketPosition(int id);

    // Adds a face to every "Ball (N)" object without a renderer; call again after spawning balls.
    void DressBalls();
    engine::Camera* camera() const { return m_camera; }

    void Awake() override;

private:
    void BuildFixedParts();
    void BuildCameraAndLights();
    engine::Vec3 FindPocket(int id) const;

    std::shared_ptr<engine::Mesh> m_ballMesh;
    std::array<std::shared_ptr<engine::Material>, 16> m_ballMaterials;
    engine::Camera* m_camera = nullptr;
};

} // namespace scenes
