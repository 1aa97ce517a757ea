#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class Camera;
}

namespace Korvane::Core {

// Scales an orthographic camera by the screen's aspect: the first entry, widest first, whose
// aspect the screen reaches.
class CameraScaler : public engine::Behaviour {
public:
    struct AspectScale {
        engine::Vec2 size{16.0f, 9.0f};
        float scale = 1.0f;
        // Rounded to two decimals.
        float ToAspect() const;
    };

    AspectScale fallback;
    std::vector<AspectScale> scales;
    engine::Camera* camera() const { return m_camera; }

    void Awake() override;
    void Start() override { ApplyScale(); }
    void ApplyScale();
    float GetScale(float aspect) const;

private:
    engine::Camera* m_camera = nullptr;
};

// Picks a canvas reference resolution by the aspect of the canvas's camera.
class AdvanceCanvasScaler : public engine::Behaviour {
public:
    struct AspectScale {
        engine::Vec2 size{16.0f, 9.0f};
        engine::Vec2 scale{1920.0f, 1080.0f};
        float ToAspect() const { return size.x / size.y; }
    };

    AspectScale fallback;
    std::vector<AspectScale> scales;
    engine::Camera* camera = nullptr;

    void Awake() override;
    void Start() override;
    engine::Vec2 GetScale(float aspect) const;
};

} // namespace Korvane::Core
