#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/OffscreenPass.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class RenderTexture;
namespace ui {
class RawImage;
}
} // namespace engine

// Shows 3D meshes inside a canvas widget: the meshes of its mesh renderers are drawn, lit and
// framed to fit, into a picture of the widget's pixel size, which the widget's image shows.
// The picture is drawn again only when something in it changed, the widget's size changed, or
// while it spins. The renderers it shows stay off the world's cameras. Put it on an object of
// its own: the image is that object's graphic.
class UI3DMesh final : public engine::Behaviour {
public:
    using Filters = std::vector<engine::Ref<engine::MeshRenderer>>;

    Filters meshFilters;
    const Filters& MeshFilters() const { return meshFilters; }
    void MeshFilters(Filters filters) {
        meshFilters = std::move(filters);
        RefreshData();
    }

    // The model's pose in the widget (Euler degrees); the camera looks down -Z with +Y up.
    engine::Vec3 modelRotation{0.0f};
    // A turn about `spinAxis` (model space) at `spinSpeed` degrees per real second; 0 keeps it still.
    engine::Vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float spinSpeed = 0.0f;
    // Where no mesh covers the picture. Keep its colour near what lies behind the widget: the
    // smoothed edges blend towards it.
    engine::Color background{0.09f, 0.20f, 0.29f, 0.0f};
    // The share of the widget's width and height left free on each side of the model.
    float padding = 0.06f;
    int antiAliasing = 4;

    // Takes each set renderer's mesh and material into the picture.
    void RefreshData();
    // Every mesh renderer on this object and below.
    Filters GetFilters() const;
    // Draws the picture again at the next frame (for changes made to the pose or the look).
    void MarkChanged() { m_dirty = true; }

    engine::ui::RawImage* image() const { return m_image; }
    const std::shared_ptr<engine::RenderTexture>& texture() const { return m_texture; }
    // Pictures drawn so far.
    int drawCount() const { return m_drawCount; }

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // What a part looked like at the last draw.
    struct Part {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Mat4 model{1.0f};
        uint64_t meshVersion = 0;
        const engine::Material* material = nullptr;
        engine::Color colour;
        uint64_t textureVersion = 0;
    };
    bool TakeChanges();
    void Fit();
    engine::Mat4 Pose() const;
    bool Draw();

    engine::ui::RawImage* m_image = nullptr;
    std::shared_ptr<engine::RenderTexture> m_texture;
    std::vector<Part> m_parts;
    std::vector<engine::OffscreenItem> m_items;
    engine::Vec3 m_centre{0.0f};
    engine::Vec3 m_halfExtent{1.0f};
    engine::Vec3 m_fittedRotation{0.0f};
    engine::Vec3 m_fittedSpinAxis{0.0f};
    bool m_fittedSpinning = false;
    float m_angle = 0.0f;
    bool m_dirty = true;
    int m_drawCount = 0;
};
