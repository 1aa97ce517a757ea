/*
 * Converts canvas-space quads and fans to pixels and appends them to an ImGui draw list.
 * BeginOverlay or BeginWorld comes first and picks the mapping that ToPixel applies: a scale and
 * offset, or a projection by matrix. SetClip, Quad and Fan all rely on that mapping, and SetClip
 * also on the screen size stored with it.
 */
#include "engine/ui/UiDrawContext.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiResources.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {

uint32_t ToImColor(const Color& c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}

void UiDrawContext::BeginOverlay(float scale, Vec2 screenPixels, Vec2 offset) {
    m_world = false;
    m_screen = screenPixels;
    // Pixel y runs down, hence the negative scale: at scale 2 on an 800 by 600 screen with no
    // offset, (100, 50) lands on (200, 500).
    m_toPixel = {Vec2(scale, 0.0f), Vec2(0.0f, -scale), Vec2(offset.x, screenPixels.y - offset.y)};
    m_whiteUv = m_resources.whiteUv();
}

void UiDrawContext::BeginWorld(const Mat4& canvasToClip, Vec2 screenPixels) {
    m_world = true;
    m_screen = screenPixels;
    m_toClip = canvasToClip;
    m_whiteUv = m_resources.whiteUv();
}

Vec2 UiDrawContext::ToPixel(Vec2 p) const {
    if (!m_world) return m_toPixel.Apply(p);
    Vec4 clip = m_toClip * Vec4(p.x, p.y, 0.0f, 1.0f);
    // Keeps the division finite for points on the camera plane.
    if (std::abs(clip.w) < 1e-6f) clip.w = 1e-6f;
    const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    return {(ndc.x * 0.5f + 0.5f) * m_screen.x, (0.5f - ndc.y * 0.5f) * m_screen.y};
}

void UiDrawContext::SetClip(const RectTransform& node) {
    ImVec4 want(0.0f, 0.0f, m_screen.x, m_screen.y);
    if (node.clipped()) {
        const Rect& c = node.clip();
        // Flipping y swaps top and bottom, so the corners are sorted again below.
        const Vec2 a = ToPixel(c.min()), b = ToPixel(c.max());
        want = ImVec4(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
    const Vec4 w(want.x, want.y, want.z, want.w);
    // At most one rectangle pushed here is on the stack, and an unchanged one is kept so that
    // ImGui can go on with the same draw command.
    if (m_clipPushed && w == m_clip) return;
    if (m_clipPushed) m_list.PopClipRect();
    m_clip = w;
    m_list.PushClipRect(ImVec2(want.x, want.y), ImVec2(want.z, want.w), false);
    m_clipPushed = true;
}

void UiDrawContext::Quad(const Vec2 corners[4], const Vec2 uvs[4], uint32_t color) {
    if ((color & IM_COL32_A_MASK) == 0) return;
    ImVec2 p[4], uv[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 px = ToPixel(corners[i]);
        p[i] = ImVec2(px.x, px.y);
        uv[i] = ImVec2(uvs[i].x, uvs[i].y);
    }
    m_list.PrimReserve(6, 4);
    m_list.PrimQuadUV(p[0], p[1], p[2], p[3], uv[0], uv[1], uv[2], uv[3], color);
}

void UiDrawContext::RectQuad(const RectTransform& node, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t color) {
    const Affine2& m = node.localToCanvas();
    const Vec2 corners[4] = {m.Apply(r.min()), m.Apply({r.x + r.width, r.y}), m.Apply(r.max()),
                             m.Apply({r.x, r.y + r.height})};
    // Corners start at the lower left and v grows downwards, so the lower two take uv1.y.
    const Vec2 uvs[4] = {{uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}, uv0};
    Quad(corners, uvs, color);
}

void UiDrawContext::Fan(const RectTransform& node, const Vec2* points, const Vec2* uvs, int count, uint32_t color) {
    if (count < 3 || (color & IM_COL32_A_MASK) == 0) return;
    const Affine2& m = node.localToCanvas();
    m_list.PrimReserve((count - 2) * 3, count);
    // Read after PrimReserve, which may restart the numbering, and before PrimWriteVtx, which
    // advances it.
    const auto base = static_cast<ImDrawIdx>(m_list._VtxCurrentIdx);
    for (int i = 0; i < count; ++i) {
        const Vec2 px = ToPixel(m.Apply(points[i]));
        m_list.PrimWriteVtx(ImVec2(px.x, px.y), ImVec2(uvs[i].x, uvs[i].y), color);
    }
    // All triangles share point 0, so the outline has to be convex; 5 points give 3 triangles and
    // 9 indices.
    for (int i = 1; i + 1 < count; ++i) {
        m_list.PrimWriteIdx(base);
        m_list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        m_list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

} // namespace engine::ui
