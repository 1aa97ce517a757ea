#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "scenes/TableConfig.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
class Renderer;
} // namespace engine

namespace scenes {

// The table as the player sees it: cloth, cushions, wooden rails, pocket holes, ball faces,
// lights and the camera. It dresses the table objects it finds by name ("Ball (N)", "Hole N")
// and draws the fixed parts itself; the physics of the table lives elsewhere.
class TableLook final : public engine::Behaviour {
public:
    static constexpr float POCKET_RADIUS = 0.8f;

    // Makes a "TableLook" object with the fixed parts and dresses what the scene already holds.
    static TableLook* Build(engine::Transform* parent = nullptr);
    // The physical table with a racked set, and its look: what the app shows in its window.
    static TableLook* BuildTableView();
    // A racked set (cue ball at the head spot, fifteen in a triangle at the foot spot) of plain
    // "Ball (N)" objects, for when no table template provides them.
    static void BuildStandInRack(engine::Transform* parent = nullptr);
    // Where the stand-in rack puts ball `id` (0-15) on the cloth.
    static engine::Vec3 RackPosition(int id);
    // Pocket centres when the scene has no "Hole N" objects, ids 1-6.
    static engine::Vec3 PocketPosition(int id);

    // Adds a face to every "Ball (N)" object without a renderer; call again after spawning balls.
    void DressBalls();
    engine::Camera* camera() const { return m_camera; }
    // Straight down on the whole table, long axis across the screen; off until a view picks it.
    engine::Camera* topCamera() const { return m_topCamera; }
    // The cloth's material, shared by every cloth part; the table index tints it.
    const std::shared_ptr<engine::Material>& clothMaterial() const { return m_cloth; }

    void Awake() override;
    // Keeps each ball's shadow on the cloth under it.
    void LateUpdate() override;

private:
    void BuildFixedParts();
    void BuildCameraAndLights();
    engine::Vec3 FindPocket(int id) const;

    TableConfig m_config;
    std::shared_ptr<engine::Material> m_cloth;
    std::shared_ptr<engine::Mesh> m_ballMesh;
    std::array<std::shared_ptr<engine::Material>, 16> m_ballMaterials;
    engine::Camera* m_camera = nullptr;
    engine::Camera* m_topCamera = nullptr;
    struct Shadow {
        engine::Ref<engine::Renderer> ball;
        engine::Renderer* shadow = nullptr;
        std::shared_ptr<engine::Material> material;
    };
    std::array<Shadow, 16> m_shadows;
    std::shared_ptr<engine::Mesh> m_shadowMesh;
    std::shared_ptr<engine::Texture> m_shadowTexture;
};

} // namespace scenes
