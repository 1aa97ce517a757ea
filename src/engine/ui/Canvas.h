#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/UiMath.h"

#include <vector>

namespace engine::ui {

class RectTransform;
class UiDrawContext;

// The root of a UI tree. A screen-space canvas covers the screen, scaled from a reference
// resolution; a world-space canvas is a rectangle placed by its Transform and seen by a camera.
class Canvas final : public Behaviour {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 matches the width, 1 the height, in between a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1.0f;

    // Pixels per canvas unit for the last laid-out screen.
    float scaleFactor() const { return m_scale; }
    // The nodes of the last pass in draw order (parents before children).
    const std::vector<RectTransform*>& nodes() const { return m_nodes; }
    // Screen pixels (origin bottom-left) to canvas units; false when the canvas is not hit
    // (a world canvas seen edge-on or from behind).
    bool ScreenToCanvas(Vec2 pixel, Vec2& canvasPoint) const;

    // Lays out the whole tree for a screen size. `worldToClip` is the camera of world canvases.
    void Layout(Vec2 screenPixels, const Mat4& worldToClip, long frame);
    void Draw(UiDrawContext& ctx) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void LayoutChildren(RectTransform& parent, long frame);
    void LayoutNode(RectTransform& node, RectTransform& parent, long frame);

    std::vector<RectTransform*> m_nodes;
    RectTransform* m_root = nullptr;
    float m_scale = 1.0f;
    Vec2 m_screen{0.0f};
    Vec2 m_offset{0.0f}; // lower left corner of a screen canvas in a letterboxed window
    Mat4 m_canvasToClip{1.0f};
};

} // namespace engine::ui
