#pragma once

#include "engine/math/Color.h"
#include "engine/ui/UiMath.h"

#include <cstdint>

struct ImDrawList;

namespace engine::ui {

class UiResources;
class RectTransform;

uint32_t ToImColor(const Color& c);

// Draws one canvas into an ImGui draw list: maps canvas units to pixels (y down) and keeps the
// mask clip. Everything samples the one UI texture.
class UiDrawContext {
public:
    UiDrawContext(ImDrawList& list, UiResources& resources) : m_list(list), m_resources(resources) {}

    // Screen-space canvas: pixels = canvas units × scale, flipped to y down.
    // `offset` is where the canvas's lower left corner sits on the screen, in pixels.
    void BeginOverlay(float scale, Vec2 screenPixels, Vec2 offset = Vec2(0.0f));
    // World-space canvas: canvas units through the canvas object's world matrix and the camera.
    void BeginWorld(const Mat4& canvasToClip, Vec2 screenPixels);

    Vec2 ToPixel(Vec2 canvasPoint) const;
    // Sets the clip of the node about to draw (its masks), or the full screen.
    void SetClip(const RectTransform& node);

    ImDrawList& list() { return m_list; }
    UiResources& resources() { return m_resources; }
    Vec2 whiteUv() const { return m_whiteUv; }

    // A quad given by its four canvas corners (bottom-left, bottom-right, top-right, top-left) and
    // the matching UVs.
    void Quad(const Vec2 corners[4], const Vec2 uvs[4], uint32_t color);
    // A quad of a node: local rectangle `r` with UVs spanning uv0 (top-left) to uv1 (bottom-right).
    void RectQuad(const RectTransform& node, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t color);
    // A convex fan from the first point, in node-local coordinates with UVs.
    void Fan(const RectTransform& node, const Vec2* points, const Vec2* uvs, int count, uint32_t color);

private:
    ImDrawList& m_list;
    UiResources& m_resources;
    Vec2 m_screen{0.0f};
    Vec2 m_whiteUv{0.0f};
    bool m_world = false;
    Affine2 m_toPixel;
    Mat4 m_toClip{1.0f};
    bool m_clipPushed = false;
    Vec4 m_clip{0.0f};
};

} // namespace engine::ui
