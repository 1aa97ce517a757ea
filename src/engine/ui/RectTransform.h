#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiMath.h"

#include <vector>

namespace engine::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class Mask;

// The layout rectangle of a UI object, next to its Transform (which supplies local scale and the
// z rotation). Anchors and pivot are fractions of the parent rectangle; y grows upwards. The canvas
// fills the computed fields once per frame.
class RectTransform final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at the parent's corners with the given insets (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Sets the size, keeping the anchors; exact once the parent size is known.
    void SetSize(Vec2 size);

    // Computed by the last layout pass.
    // The rectangle in local coordinates, the pivot at the origin.
    const Rect& rect() const { return m_rect; }
    Vec2 size() const { return m_rect.size(); }
    const Affine2& localToCanvas() const { return m_toCanvas; }
    Vec2 LocalToCanvas(Vec2 p) const { return m_toCanvas.Apply(p); }
    Vec2 CanvasToLocal(Vec2 p) const { return m_toCanvas.Inverse().Apply(p); }
    bool ContainsCanvasPoint(Vec2 p) const { return m_rect.Contains(CanvasToLocal(p)); }
    // Centre of the rectangle in canvas units.
    Vec2 CanvasCenter() const { return LocalToCanvas(m_rect.center()); }
    Canvas* canvas() const { return m_canvas; }
    RectTransform* parentRect() const;
    float alpha() const { return m_alpha; }
    bool interactable() const { return m_interactable; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    // The clip rectangle of the enclosing masks, in canvas units (axis-aligned).
    const Rect& clip() const { return m_clip; }
    bool clipped() const { return m_clipped; }
    // True when the last layout pass reached this object (active and under a canvas).
    bool laidOut(long frame) const { return m_layoutFrame == frame; }
    bool everLaidOut() const { return m_layoutFrame >= 0; }

    // Components of this object the layout and draw passes use; set by those components.
    Graphic* graphic = nullptr;
    LayoutGroup* layoutGroup = nullptr;
    ContentSizeFitter* fitter = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Mask* mask = nullptr;

    // Gets or adds the RectTransform of an object.
    static RectTransform& Of(GameObject& object);

private:
    friend class Canvas;
    Rect m_rect{-50, -50, 100, 100};
    Affine2 m_toCanvas;
    Canvas* m_canvas = nullptr;
    Rect m_clip;
    bool m_clipped = false;
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    long m_layoutFrame = -1;
};

} // namespace engine::ui
