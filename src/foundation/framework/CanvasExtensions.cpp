/*
 * Projects a world point through a camera and scales it to the canvas's size, with the origin
 * moved to the centre.
 */
#include "foundation/framework/CanvasExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::Vec2 CanvasExtensions::WorldToCanvas(const engine::ui::Canvas& canvas, const engine::Vec3& world,
                                             const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!camera) return engine::Vec2(0.0f);
    const engine::Vec3 v = camera->WorldToViewportPoint(world);
    const engine::Vec2 s = engine::ui::RectTransform::Of(const_cast<engine::GameObject&>(canvas.gameObject())).size();
    // On a 1920 by 1080 canvas, viewport point (0.75, 0.5) becomes (480, 0).
    return engine::Vec2(v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f);
}
