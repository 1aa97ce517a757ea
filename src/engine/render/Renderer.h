#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

#include <memory>

namespace engine {

class Camera;
class DrawContext;

// Anything the drawing pass draws. Registers itself with the render system for its lifetime.
class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial;
    // A copy of the shared material owned by this renderer, made on first use, so a tint here
    // leaves the other users of the shared one alone.
    Material& material();
    const Material* drawMaterial() const { return sharedMaterial.get(); }
    int sortingOrder = 0;

    // Issues the draw; the context knows the camera and the backend.
    virtual void Draw(DrawContext& ctx) = 0;
    // World-space centre used for sorting blended renderers back to front.
    virtual Vec3 sortPosition() const;

private:
    bool m_ownsMaterial = false;
};

} // namespace engine
