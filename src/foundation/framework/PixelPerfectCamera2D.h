#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace Plimber {

// Sizes an orthographic camera so one native pixel covers a whole number of screen pixels' worth
// of the screen's height (or width).
class PixelPerfectCamera2D : public engine::Behaviour {
public:
    enum class BasedOn { height = 0, width = 1 };

    BasedOn m_basedOn = BasedOn::height;
    engine::Vec2 m_nativeResolution{240.0f, 160.0f};
    float m_pixelsToUnits = 1.0f;

    float scale() const { return m_scale; }
    float pixelsToUnits() const { return m_pixelsToUnits * m_scale; }
    // The registered camera, else the first one in the loaded scenes.
    static PixelPerfectCamera2D* main();

    void Awake() override;
    void OnDestroy() override;
    void Resize();

private:
    float m_scale = 1.0f;
    inline static engine::Ref<PixelPerfectCamera2D> m_main;
};

} // namespace Plimber
