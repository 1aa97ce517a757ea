/*
 * Two scalers that choose an entry by aspect ratio, one for an orthographic camera's size and one
 * for a canvas's reference resolution. Each sorts its entries widest first in Awake, and GetScale
 * relies on that order because it stops at the first match. Entries added later are not sorted in.
 */
#include "foundation/framework/CameraScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "foundation/framework/TextForm.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvane::Core {

namespace {
float Round2(float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}
} // namespace

// Rounded like the camera's aspect in ApplyScale, so 16:9 is 1.78 on both sides and an exact match
// is not lost to float error.
float CameraScaler::AspectScale::ToAspect() const {
    return Round2(size.x / size.y);
}

void CameraScaler::Awake() {
    m_camera = GetComponent<engine::Camera>();
    std::stable_sort(scales.begin(), scales.end(),
                     [](const AspectScale& a, const AspectScale& b) { return a.ToAspect() > b.ToAspect(); });
}

void CameraScaler::ApplyScale() {
    if (!m_camera || !m_camera->orthographic) return;
    // Multiplies the present size, so repeated calls add up: with a scale of 1.2, a size of 5
    // becomes 6 and then 7.2.
    m_camera->orthographicSize *= GetScale(Round2(m_camera->aspect()));
}

// These lines are written whatever the debug switch says: they explain a layout on a new device.
float CameraScaler::GetScale(float aspect) const {
    engine::Log::Info("Get:" + Plimber::Internal::TextForm(aspect));
    // With entries at 1.78 and 1.33, an aspect of 1.6 fails the first and takes the second; 1.2
    // reaches neither and gets the fallback.
    for (const AspectScale& s : scales) {
        engine::Log::Info(Plimber::Internal::TextForm(aspect) + " >= " + Plimber::Internal::TextForm(s.ToAspect()));
        if (aspect >= s.ToAspect()) return s.scale;
    }
    return fallback.scale;
}

void AdvanceCanvasScaler::Awake() {
    std::stable_sort(scales.begin(), scales.end(),
                     [](const AspectScale& a, const AspectScale& b) { return a.ToAspect() > b.ToAspect(); });
}

void AdvanceCanvasScaler::Start() {
    auto* canvas = GetComponent<engine::ui::Canvas>();
    engine::Camera* cam = camera ? camera : engine::Camera::main();
    // Without a canvas or a camera the reference resolution stays as it was.
    if (!canvas || !cam) return;
    canvas->referenceResolution = GetScale(cam->aspect());
}

engine::Vec2 AdvanceCanvasScaler::GetScale(float aspect) const {
    engine::Log::Info("Get:" + Plimber::Internal::TextForm(aspect));
    for (const AspectScale& s : scales) {
        engine::Log::Info(Plimber::Internal::TextForm(aspect) + " >= " + Plimber::Internal::TextForm(s.ToAspect()));
        if (aspect >= s.ToAspect()) return s.scale;
    }
    return fallback.scale;
}

} // namespace Korvane::Core
