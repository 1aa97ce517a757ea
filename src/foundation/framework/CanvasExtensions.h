#pragma once

#include "engine/math/Vector.h"

namespace engine {
class Camera;
namespace ui {
class Canvas;
}
} // namespace engine

class CanvasExtensions {
public:
    // A world position as a point relative to the canvas centre, in canvas units; the main camera
    // when none is given.
    static engine::Vec2 WorldToCanvas(const engine::ui::Canvas& canvas, const engine::Vec3& world,
                                      const engine::Camera* camera = nullptr);
};
