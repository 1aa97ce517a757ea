/*
 * Lays out a tree of rectangles, draws it and maps screen pixels back into it. Layout fixes the
 * scale and the root rectangle, then walks the active children depth first, giving each node its
 * rectangle, its transform to canvas space and the group and clip state inherited from its parent.
 * The walk also fills m_nodes, which Draw follows in order, so parents are painted below their
 * children. Draw and ScreenToCanvas both use the scale, offset and matrix of the last Layout,
 * which must therefore run first.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine::ui {

void Canvas::Awake() {
    m_root = &RectTransform::Of(gameObject());
}
void Canvas::OnEnable() {
    Engine::Current().Service<UiSystem>().AddCanvas(this);
}
void Canvas::OnDisable() {
    // Unlike OnEnable, this copes with there being no UiSystem to leave.
    if (auto* ui = Engine::Current().FindService<UiSystem>()) ui->RemoveCanvas(this);
}

// Needs the root that Awake sets. m_screen keeps the full window size, while the local `screen`
// shrinks to the letterboxed band and decides the scale.
void Canvas::Layout(Vec2 screen, const Mat4& worldToClip, long frame) {
    m_nodes.clear();
    m_screen = screen;
    RectTransform& root = *m_root;
    Vec2 size = root.sizeDelta;
    m_offset = Vec2(0.0f);
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        // A screen canvas keeps to the window's letterboxed band, with the scene.
        if (const auto* rs = RenderSystem::Find(); rs && rs->letterboxAspect > 0.0f) {
            const RenderSystem::Area area = RenderSystem::LetterboxArea(screen.x, screen.y, rs->letterboxAspect);
            m_offset = Vec2(area.x, area.y);
            screen = Vec2(area.width, area.height);
        }
        if (scaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
            m_scale = constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
        } else {
            // Blending logarithms makes doubling and halving cancel out. With a reference of
            // 1920x1080, a 3840x1080 screen and a match of 0.5, lw is 1 and lh is 0, so the scale
            // is 2^0.5, about 1.41.
            const float lw = std::log2(std::max(1.0f, screen.x) / referenceResolution.x);
            const float lh = std::log2(std::max(1.0f, screen.y) / referenceResolution.y);
            m_scale = std::exp2(lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
        }
        size = screen / m_scale;
        // Shifting by the pivot puts canvas point (0, 0) at the lower left corner of the band. A
        // world canvas has its origin at the pivot instead.
        root.m_toCanvas = Affine2{{1, 0}, {0, 1}, root.pivot * size};
    } else {
        m_scale = 1.0f;
        root.m_toCanvas = Affine2{};
        m_canvasToClip = worldToClip * transform().localToWorldMatrix();
    }
    root.m_rect = Rect{-root.pivot.x * size.x, -root.pivot.y * size.y, size.x, size.y};
    root.m_canvas = this;
    root.m_alpha = root.canvasGroup && root.canvasGroup->enabled() ? root.canvasGroup->alpha : 1.0f;
    root.m_interactable = !root.canvasGroup || !root.canvasGroup->enabled() || root.canvasGroup->interactable;
    root.m_blocksRaycasts = !root.canvasGroup || !root.canvasGroup->enabled() || root.canvasGroup->blocksRaycasts;
    root.m_clipped = false;
    root.m_layoutFrame = frame;
    m_nodes.push_back(&root);
    if (root.layoutGroup && root.layoutGroup->enabled()) root.layoutGroup->Arrange(root);
    LayoutChildren(root, frame);
}

// An inactive child, or one without a RectTransform, is skipped with its whole subtree and keeps
// the values and frame number of its last layout.
void Canvas::LayoutChildren(RectTransform& parent, long frame) {
    for (Transform* child : parent.transform().children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (auto* rt = go.GetComponent<RectTransform>()) LayoutNode(*rt, parent, frame);
    }
}

void Canvas::LayoutNode(RectTransform& n, RectTransform& parent, long frame) {
    // Must come before the size is worked out, since the fitter changes the sizeDelta read below.
    if (n.fitter && n.fitter->enabled()) n.fitter->Fit(n);
    const Rect& pr = parent.m_rect;
    // The anchors give a share of the parent and sizeDelta adds to it: anchors 0 to 1 in a parent
    // 400 wide with a sizeDelta of -20 give 380. With equal anchors, sizeDelta is the size itself.
    const Vec2 size = pr.size() * (n.anchorMax - n.anchorMin) + n.sizeDelta;
    const Vec2 refMin = pr.min() + pr.size() * n.anchorMin;
    const Vec2 refMax = pr.min() + pr.size() * n.anchorMax;
    const Vec2 pivotPos = refMin + (refMax - refMin) * n.pivot + n.anchoredPosition;
    // The pivot is the origin of the node's own space, so rotation and scale act around it.
    n.m_rect = Rect{-n.pivot.x * size.x, -n.pivot.y * size.y, size.x, size.y};
    const Transform& t = n.transform();
    const Vec3 s = t.localScale();
    const Quat& q = t.localRotation();
    // Unrotated nodes skip the conversion to Euler angles.
    const float angle = (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) ? 0.0f : glm::radians(t.localEulerAngles().z);
    n.m_toCanvas = parent.m_toCanvas * Affine2::TRS(pivotPos, angle, Vec2(s.x, s.y));
    n.m_canvas = this;
    n.m_alpha = parent.m_alpha;
    n.m_interactable = parent.m_interactable;
    n.m_blocksRaycasts = parent.m_blocksRaycasts;
    if (CanvasGroup* g = n.canvasGroup; g && g->enabled()) {
        // Ignoring the parents resets the inherited values first; the group's own settings still
        // apply.
        if (g->ignoreParentGroups) {
            n.m_alpha = 1.0f;
            n.m_interactable = n.m_blocksRaycasts = true;
        }
        n.m_alpha *= g->alpha;
        n.m_interactable = n.m_interactable && g->interactable;
        n.m_blocksRaycasts = n.m_blocksRaycasts && g->blocksRaycasts;
    }
    n.m_clipped = parent.m_clipped;
    n.m_clip = parent.m_clip;
    n.m_layoutFrame = frame;
    m_nodes.push_back(&n);
    // Runs once this node's rectangle is known and before the children are laid out, so what it
    // sets on them counts in the same pass.
    if (n.layoutGroup && n.layoutGroup->enabled()) n.layoutGroup->Arrange(n);
    if (Mask* m = n.mask; m && m->enabled()) {
        // Children clip to the mask's bounds; the mask's own graphic keeps the outer clip.
        const Rect& r = n.m_rect;
        // The clip is an upright box around the four transformed corners: a 100x100 mask turned by
        // 45 degrees clips to about 141x141.
        Vec2 lo(1e30f), hi(-1e30f);
        for (Vec2 c : {r.min(), Vec2(r.x + r.width, r.y), r.max(), Vec2(r.x, r.y + r.height)}) {
            const Vec2 p = n.m_toCanvas.Apply(c);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const Rect own = Rect::MinMax(lo, hi);
        const Rect parentClip = n.m_clip;
        const bool parentClipped = n.m_clipped;
        n.m_clip = parentClipped ? parentClip.Intersect(own) : own;
        n.m_clipped = true;
        LayoutChildren(n, frame);
        // The mask's own graphic is clipped by its ancestors only.
        n.m_clip = parentClip;
        n.m_clipped = parentClipped;
        return;
    }
    LayoutChildren(n, frame);
}

void Canvas::Draw(UiDrawContext& ctx) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay)
        ctx.BeginOverlay(m_scale, m_screen, m_offset);
    else
        ctx.BeginWorld(m_canvasToClip, m_screen);
    for (const RectTransform* n : m_nodes) {
        Graphic* g = n->graphic;
        if (!g || !g->enabled() || n->alpha() <= 0.0f) continue;
        // A hidden mask graphic still clips its children, because Layout has already stored the
        // clip in them.
        if (n->mask && n->mask->enabled() && !n->mask->showMaskGraphic) continue;
        ctx.SetClip(*n);
        g->Draw(ctx);
    }
}

bool Canvas::ScreenToCanvas(Vec2 pixel, Vec2& out) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) {
        out = (pixel - m_offset) / m_scale;
        return true;
    }
    // Intersect the camera ray through the pixel with the canvas plane (z = 0 in canvas units).
    const Mat4 inv = glm::inverse(m_canvasToClip);
    // Maps pixels to -1..1 across the whole window; the two depths -1 and 1 then give the ends of
    // the ray in canvas space.
    const Vec2 ndc(pixel.x / std::max(1.0f, m_screen.x) * 2.0f - 1.0f,
                   pixel.y / std::max(1.0f, m_screen.y) * 2.0f - 1.0f);
    Vec4 a = inv * Vec4(ndc, -1.0f, 1.0f), b = inv * Vec4(ndc, 1.0f, 1.0f);
    if (a.w == 0.0f || b.w == 0.0f) return false;
    const Vec3 p0 = Vec3(a) / a.w, p1 = Vec3(b) / b.w;
    const float dz = p1.z - p0.z;
    // The ray runs parallel to the canvas plane, as when the canvas is seen edge-on.
    if (std::abs(dz) < 1e-9f) return false;
    const float t = -p0.z / dz;
    // The plane is crossed outside the camera's depth range.
    if (t < 0.0f || t > 1.0f) return false;
    const Vec3 hit = p0 + (p1 - p0) * t;
    out = Vec2(hit.x, hit.y);
    return true;
}

} // namespace engine::ui
