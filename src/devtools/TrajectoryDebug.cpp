/*
 * Lends line and sphere markers from two fixed pools, projects them to the screen and draws them
 * with ImGui. DebugLine and DebugSphere take a free slot, and Add files it under a key. The slot
 * goes back when its countdown ends in Tick or when Clear is called for its key. Follow uses this
 * each time to replace the aim guide's marks.
 */
#include "devtools/TrajectoryDebug.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "table/AimGuide.h"

#include <imgui.h>

#include <algorithm>

namespace Korvane::Debuggers::AI {

namespace {

ImU32 ToImGui(const engine::Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// Marks the first free slot as used before handing it out. The null at the end is cast because
// auto* needs the same type from both returns.
template <class Pool> auto* Take(Pool& pool) {
    for (auto& m : pool)
        if (!m.inUse) {
            m.inUse = true;
            return &m;
        }
    return static_cast<typename Pool::value_type*>(nullptr);
}

} // namespace

// A stopped countdown reports false, so a marker given 0 seconds outlives each Tick and waits for
// Clear. A running one reports true once: 0.05 seconds in steps of 0.02 ends on the third call.
bool TrajectoryDebug::LifeTime::Tick(float unscaledDelta) {
    if (!running) return false;
    m_time -= unscaledDelta;
    if (m_time > 0.0f) return false;
    running = false;
    return true;
}

void TrajectoryDebug::AITrajectoryChecker::ReturnToPool() {
    // The fresh object would bring back the default base width, so the line's own is carried over.
    // SetWidth multiplies the base and not the last width: base 2 at 1.5 gives 3 however often the
    // slot is reused.
    const float base = m_baseWidth;
    *this = AITrajectoryChecker{};
    m_baseWidth = width = base;
}

TrajectoryDebug::AICollisionChecker* TrajectoryDebug::DebugSphere(const engine::Vec3& pos, float scale,
                                                                  const engine::Color& color, float time) {
    AICollisionChecker* m = Take(m_spheres);
    if (!m) return nullptr;
    m->position = pos;
    m->SetScale(scale);
    m->SetColor(color);
    m->lifeTime(time);
    return m;
}

TrajectoryDebug::AITrajectoryChecker* TrajectoryDebug::DebugLine(const engine::Vec3& a, const engine::Vec3& b,
                                                                 const engine::Color& color, float width, float time) {
    AITrajectoryChecker* m = Take(m_lines);
    if (!m) return nullptr;
    m->SetLine(a, b);
    m->SetColor(color);
    m->SetWidth(width);
    m->lifeTime(time);
    return m;
}

void TrajectoryDebug::Clear(int key) {
    for (auto& m : m_spheres)
        if (m.inUse && m.key == key) m.ReturnToPool();
    for (auto& m : m_lines)
        if (m.inUse && m.key == key) m.ReturnToPool();
}

void TrajectoryDebug::Tick(float unscaledDelta) {
    for (auto& m : m_spheres)
        if (m.inUse && m.m_timer.Tick(unscaledDelta)) m.ReturnToPool();
    for (auto& m : m_lines)
        if (m.inUse && m.m_timer.Tick(unscaledDelta)) m.ReturnToPool();
}

void TrajectoryDebug::Follow(const AimGuide& guide) {
    // These marks have no countdown, so the old ones must go first. Otherwise three lines a call
    // would use up the 32 slots during the eleventh call.
    Clear(AIM_KEY);
    const engine::LineRenderer* lines[] = {guide.firstCollisionLine, guide.secondCollisionLine,
                                           guide.ballCollisionLine};
    const engine::Color colors[] = {{1.0f, 0.9f, 0.1f}, {0.2f, 0.9f, 1.0f}, {1.0f, 0.3f, 0.9f}};
    for (int i = 0; i < 3; ++i) {
        const engine::LineRenderer* l = lines[i];
        if (!l || !l->isActiveAndEnabled() || l->positionCount() < 2) continue;
        // Only the first and last points count; a bent line is marked as one straight stretch.
        const engine::Vec3 a = l->GetPosition(0), b = l->GetPosition(l->positionCount() - 1);
        Add(AIM_KEY, DebugLine(a, b, colors[i], 1.5f, 0.0f));
        Add(AIM_KEY, DebugSphere(b, 1.6f, colors[i], 0.0f));
    }
}

void TrajectoryDebug::Draw(ImDrawList& list, const engine::Camera& camera, float screenHeight) const {
    const auto toScreen = [&](const engine::Vec3& w, bool& visible) {
        const engine::Vec3 s = camera.WorldToScreenPoint(w);
        // A point behind the camera still projects to some screen position, so depth decides
        // whether it may be drawn. The y below is flipped because ImGui counts from the top.
        visible = s.z > 0.0f;
        return ImVec2(s.x, screenHeight - s.y);
    };
    for (const auto& m : m_lines) {
        if (!m.inUse) continue;
        bool va = false, vb = false;
        const ImVec2 a = toScreen(m.start, va), b = toScreen(m.end, vb);
        // A line with one end behind the camera is dropped whole, not clipped.
        if (va && vb) list.AddLine(a, b, ToImGui(m.color), m.width);
    }
    for (const auto& m : m_spheres) {
        if (!m.inUse) continue;
        bool vc = false, ve = false;
        const ImVec2 c = toScreen(m.position, vc);
        // Projecting a second point half the scale away along world x gives the radius in pixels,
        // so circles shrink with distance. A scale of 1.6 measures 0.8 units; the floor of 3
        // pixels keeps far marks visible.
        const ImVec2 e = toScreen(m.position + engine::Vec3(0.5f * m.scale, 0.0f, 0.0f), ve);
        if (!vc) continue;
        const float r = std::max(3.0f, std::hypot(e.x - c.x, e.y - c.y));
        list.AddCircle(c, r, ToImGui(m.color), 24, 2.5f);
    }
}

int TrajectoryDebug::ActiveSpheres() const {
    return static_cast<int>(std::count_if(m_spheres.begin(), m_spheres.end(), [](auto& m) { return m.inUse; }));
}

int TrajectoryDebug::ActiveLines() const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [](auto& m) { return m.inUse; }));
}

} // namespace Korvane::Debuggers::AI
