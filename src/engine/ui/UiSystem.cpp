/*
 * Runs the UI's frame: turns pointer state into events for scene objects, then fills one ImGui
 * draw list that the renderer's overlay submits. BeginFrame reads the pointer, lays out the
 * canvases and dispatches events against those fresh rectangles; Render lays out again, uploads
 * the texture and builds the list. One canvas order serves both drawing, which walks it forwards,
 * and hit testing, which walks it backwards. Hover, press and drag targets carry over between
 * frames as Ref handles, looked up through Get() when an event is due.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiGlOverlay.h"
#include "engine/ui/UiResources.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

namespace engine::ui {

namespace {
// A component that is not a Behaviour has no enabled state and passes that test. `out` is written
// only when the result is true.
bool Handles(Component& c, unsigned kind, PointerHandler*& out) {
    auto* h = dynamic_cast<PointerHandler*>(&c);
    if (!h || !c.IsAlive()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && !b->isActiveAndEnabled()) return false;
    if (!(h->PointerEvents() & kind)) return false;
    out = h;
    return true;
}

// The nearest object from `from` upwards with an enabled handler of `kind`.
GameObject* FindHandler(GameObject* from, unsigned kind) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            PointerHandler* h = nullptr;
            if (Handles(*c, kind, h)) return &t->gameObject();
        }
    }
    return nullptr;
}

void Send(GameObject* target, unsigned kind, const PointerEventData& e) {
    if (!target) return;
    const auto& comps = target->components();
    // Handlers run arbitrary code, so the size is read again on each pass and each component is
    // checked just before its call: one disabled by an earlier handler gets nothing.
    for (size_t i = 0; i < comps.size(); ++i) {
        PointerHandler* h = nullptr;
        if (!Handles(*comps[i], kind, h)) continue;
        switch (kind) {
        case POINTER_ENTER:
            h->OnPointerEnter(e);
            break;
        case POINTER_EXIT:
            h->OnPointerExit(e);
            break;
        case POINTER_DOWN:
            h->OnPointerDown(e);
            break;
        case POINTER_UP:
            h->OnPointerUp(e);
            break;
        case POINTER_CLICK:
            h->OnPointerClick(e);
            break;
        case POINTER_BEGIN_DRAG:
            h->OnBeginDrag(e);
            break;
        case POINTER_DRAG:
            h->OnDrag(e);
            break;
        case POINTER_END_DRAG:
            h->OnEndDrag(e);
            break;
        case POINTER_SCROLL:
            h->OnScroll(e);
            break;
        default:
            break;
        }
    }
}

bool InChain(const std::vector<Ref<GameObject>>& chain, GameObject* go) {
    for (const auto& r : chain)
        if (r.Get() == go) return true;
    return false;
}
} // namespace

UiSystem::UiSystem() : m_shared(std::make_unique<ImDrawListSharedData>()), m_drawData(std::make_unique<ImDrawData>()) {
    m_shared->SetCircleTessellationMaxError(0.3f);
    m_shared->CurveTessellationTol = 1.25f;
    // Lets one list pass 65,536 vertices with 16-bit indices by starting new commands at a vertex
    // offset.
    m_shared->InitialFlags = ImDrawListFlags_AllowVtxOffset;
    m_list = std::make_unique<ImDrawList>(m_shared.get());
    // ImDrawData takes a pointer to an array of list pointers; this member is that array of one.
    m_listPtr = m_list.get();
    m_canvases.reserve(16);
    m_hoverChain.reserve(32);
    m_newChain.reserve(32);
}

// The renderer may outlive this system; its overlay then finds the weak handle empty.
UiSystem::~UiSystem() = default;

UiResources& UiSystem::resources() {
    return Engine::Current().Service<UiResources>();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    // A canvas registered twice would be laid out and drawn twice.
    if (std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) m_canvases.push_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(m_canvases, canvas);
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable, allocation-free, and the list is nearly sorted frame to frame.
    const auto before = [](const Canvas* a, const Canvas* b) {
        const bool aw = a->renderMode == Canvas::RenderMode::WorldSpace,
                   bw = b->renderMode == Canvas::RenderMode::WorldSpace;
        // World-space canvases come first whatever their sortOrder, so the rest draw over them and
        // are hit before them: a world canvas at 100 still precedes an overlay at -5.
        if (aw != bw) return aw;
        return a->sortOrder < b->sortOrder;
    };
    for (size_t i = 1; i < m_canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(m_canvases[j], m_canvases[j - 1]); --j)
            std::swap(m_canvases[j], m_canvases[j - 1]);
}

void UiSystem::UpdateLayout() {
    SortCanvases();
    // A canvas nested in another is laid out by its root.
    ++m_layoutFrame;
    for (Canvas* c : m_canvases) {
        // The search starts at the parent, so a canvas does not count as its own ancestor.
        Transform* p = c->transform().parent();
        if (p && p->gameObject().GetComponentInParent<Canvas>()) continue;
        c->Layout(m_screen, m_worldToClip, m_layoutFrame);
    }
}

// Returns the topmost target by walking canvases and nodes from last to first. On a miss
// `canvasOut` is left untouched, so callers must initialise it.
GameObject* UiSystem::Raycast(Vec2 pixel, Canvas** canvasOut) const {
    for (auto it = m_canvases.rbegin(); it != m_canvases.rend(); ++it) {
        Canvas* canvas = *it;
        Vec2 p;
        if (!canvas->isActiveAndEnabled() || !canvas->ScreenToCanvas(pixel, p)) continue;
        const auto& nodes = canvas->nodes();
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            const RectTransform* rt = *n;
            const Graphic* g = rt->graphic;
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled() || !rt->blocksRaycasts()) continue;
            // The clip is tested in canvas units, like `p`: a part hidden by a mask lets the
            // pointer through to what lies behind it.
            if (rt->clipped() && !rt->clip().Contains(p)) continue;
            if (!rt->ContainsCanvasPoint(p)) continue;
            if (canvasOut) *canvasOut = canvas;
            return &rt->gameObject();
        }
    }
    return nullptr;
}

void UiSystem::BeginFrame() {
    const PointerState p = ReadPointer();
    // Follows the renderer's size unless one was set explicitly; with no renderer the last size
    // stays.
    if (!m_screenSet)
        if (auto* r = Engine::Current().FindService<RenderSystem>())
            m_screen = Vec2(static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight()));
    UpdateLayout();
    ProcessPointer(p);
}

PointerState UiSystem::ReadPointer() {
    // A source callback wins over scripted state, which wins over the real input service.
    if (m_source) return m_source();
    if (m_useScripted) {
        const PointerState p = m_scripted;
        // Presses, releases and scroll last for one read, while position and held stay until
        // changed. Otherwise a single scripted press would start again every frame.
        m_scripted.pressed = m_scripted.released = false;
        m_scripted.scroll = Vec2(0.0f);
        return p;
    }
    PointerState p;
    const Input* in = Engine::Current().FindService<Input>();
    if (!in) return p;
    p.position = Vec2(in->mousePosition());
    p.held = in->GetMouseButton(0);
    p.pressed = in->GetMouseButtonDown(0);
    p.released = in->GetMouseButtonUp(0);
    // A touch screen has no pointer between touches; a mouse always has one.
    p.present = !in->touchSupported() || in->touchCount() > 0 || p.held || p.released;
    return p;
}

void UiSystem::UpdateHover(GameObject* hit) {
    // A null hit can match a target that was destroyed while its parents still sit in the hover
    // chain; those parents need their exit events, so only an empty chain may return early.
    if (hit == m_hoverTarget.Get() && (hit || m_hoverChain.empty())) return;
    m_newChain.clear();
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        m_newChain.emplace_back(&t->gameObject());
    // Only the difference between the chains gets events: moving between two children of one panel
    // exits the first and enters the second, and the panel hears nothing. Exits go out before
    // enters.
    for (const auto& old : m_hoverChain)
        if (GameObject* go = old.Get(); go && !InChain(m_newChain, go)) Send(go, POINTER_EXIT, m_data);
    for (const auto& now : m_newChain)
        if (GameObject* go = now.Get(); go && !InChain(m_hoverChain, go)) Send(go, POINTER_ENTER, m_data);
    // Swapping keeps both buffers' capacity, so hovering settles without allocations.
    std::swap(m_hoverChain, m_newChain);
    m_hoverTarget = hit;
}

void UiSystem::ProcessPointer(const PointerState& p) {
    Canvas* canvas = nullptr;
    GameObject* hit = p.present || p.held || p.released ? Raycast(p.position, &canvas) : nullptr;
    m_data.delta = p.position - m_data.position;
    m_data.position = p.position;
    m_data.hit = hit;
    // During a drag the event keeps the canvas where the press began, even when the pointer is
    // over another one or none.
    m_data.canvas = m_dragging && m_pressCanvas ? m_pressCanvas : canvas;
    m_data.scrollDelta = p.scroll;
    UpdateHover(hit);

    if (p.pressed) {
        m_data.pressPosition = p.position;
        // A new touch may land far from the last one; that jump is not movement and must not reach
        // the drag handlers.
        m_data.delta = Vec2(0.0f);
        m_pressCanvas = canvas;
        m_pressOnUi = hit != nullptr;
        m_eligibleForClick = true;
        m_dragging = false;
        m_rawPress = hit;
        GameObject* down = FindHandler(hit, POINTER_DOWN);
        // An object that handles only clicks must still be remembered as pressed, or the release
        // below could not match it.
        if (!down) down = FindHandler(hit, POINTER_CLICK);
        m_press = down;
        m_drag = FindHandler(hit, POINTER_DRAG);
        Send(down, POINTER_DOWN, m_data);
    }
    // Measured from the press point, not per frame, so slow movement adds up until it counts as a
    // drag.
    if ((p.held || p.released) && m_drag && !m_dragging &&
        glm::length(p.position - m_data.pressPosition) >= DRAG_THRESHOLD) {
        m_dragging = true;
        m_data.dragging = true;
        m_data.canvas = m_pressCanvas;
        Send(m_drag.Get(), POINTER_BEGIN_DRAG, m_data);
        // When one object takes both press and drag, the press survives, and releasing over it
        // still clicks.
        if (m_press.Get() != m_drag.Get()) {
            // A drag that another object took cancels the press: no click.
            Send(m_press.Get(), POINTER_UP, m_data);
            m_press.Reset();
            m_eligibleForClick = false;
        }
    }
    // Runs after the begin step, so the frame that starts a drag can send both events, begin
    // first.
    if (m_dragging && m_data.delta != Vec2(0.0f)) Send(m_drag.Get(), POINTER_DRAG, m_data);
    if (p.scroll != Vec2(0.0f)) Send(FindHandler(hit, POINTER_SCROLL), POINTER_SCROLL, m_data);

    // A press that began on the UI keeps the pointer claimed until its release, even after sliding
    // off every widget.
    m_overUi = hit != nullptr || (m_pressOnUi && (p.held || p.released));
    if (p.released) {
        GameObject* press = m_press.Get();
        Send(press, POINTER_UP, m_data);
        // A click needs the nearest click handler under the release to be the pressed object;
        // sliding off a button before letting go gives only the up event.
        if (press && m_eligibleForClick && FindHandler(hit, POINTER_CLICK) == press) Send(press, POINTER_CLICK, m_data);
        if (m_dragging) Send(m_drag.Get(), POINTER_END_DRAG, m_data);
        m_press.Reset();
        m_drag.Reset();
        m_rawPress.Reset();
        m_dragging = false;
        m_data.dragging = false;
        m_eligibleForClick = false;
        m_pressOnUi = false;
        m_pressCanvas = nullptr;
    }
}

void UiSystem::Render() {
    // Runs again after BeginFrame so that changes made by event handlers and game code in between
    // show in this frame.
    UpdateLayout();
    // The texture goes up first: the draw lists record its id, and a list built before the
    // upload would draw the first frame's widgets with no texture (black boxes).
    AttachOverlay();
    if (m_overlay) m_overlay->Prepare();
    BuildDrawLists();
}

void UiSystem::AttachOverlay() {
    // Tried again on each Render until a window exists, then done once.
    if (m_overlayHandle) return;
    auto* r = Engine::Current().FindService<RenderSystem>();
    if (!r || !r->hasWindow()) return;
    m_overlay = std::make_shared<UiGlOverlay>(resources());
    // Owned by the renderer's overlay: when the renderer goes, the GL context went with it.
    struct RendererLifetime {
        // Weak, so the callback held by the renderer does not keep the overlay alive once this
        // system is gone.
        std::weak_ptr<UiGlOverlay> overlay;
        ~RendererLifetime() {
            if (auto o = overlay.lock()) o->ContextLost();
        }
    };
    auto lifetime = std::make_shared<RendererLifetime>();
    lifetime->overlay = m_overlay;
    // The renderer draws overlays after this phase, so the lists built above go out this frame.
    m_overlayHandle = r->AddOverlay([lifetime, r, data = m_drawData.get()] {
        // This lock also guards the raw `data` pointer: when the overlay has gone with this
        // system, the callback returns before touching it.
        auto overlay = lifetime->overlay.lock();
        if (!overlay) return;
        if (!r->hasWindow()) {
            overlay->ContextLost();
            return;
        }
        overlay->Draw(*data);
    });
}

void UiSystem::BuildDrawLists() {
    UiResources& res = resources();
    // Builds the atlas if it is stale, so the UVs copied next belong to the current texture. They
    // are copied every frame because a rebuild can move them.
    ImFontAtlas& atlas = res.fontAtlas();
    m_shared->TexUvWhitePixel = atlas.TexUvWhitePixel;
    m_shared->TexUvLines = atlas.TexUvLines;
    m_shared->ClipRectFullscreen = ImVec4(0.0f, 0.0f, m_screen.x, m_screen.y);
    // The reset clears the texture and clip stacks, so both pushes must follow it.
    m_list->_ResetForNewFrame();
    m_list->PushTextureID(atlas.TexID);
    m_list->PushClipRectFullScreen();
    UiDrawContext ctx(*m_list, res);
    for (Canvas* c : m_canvases) {
        Transform* p = c->transform().parent();
        // A nested canvas is left to its root, as in UpdateLayout; drawing it here as well would
        // paint it twice.
        if (!c->isActiveAndEnabled() || (p && p->gameObject().GetComponentInParent<Canvas>())) continue;
        c->Draw(ctx);
    }
    // Removes a trailing command that no geometry was added to.
    m_list->_PopUnusedDrawCmd();
    ImDrawData& d = *m_drawData;
    // The overlay skips data that is not valid, so nothing is submitted before the first list is
    // built.
    d.Valid = true;
    d.CmdListsCount = 1;
    d.CmdLists = &m_listPtr;
    d.TotalVtxCount = m_list->VtxBuffer.Size;
    d.TotalIdxCount = m_list->IdxBuffer.Size;
    d.DisplayPos = ImVec2(0.0f, 0.0f);
    d.DisplaySize = ImVec2(m_screen.x, m_screen.y);
    // The display size is already in pixels, so no further scaling applies.
    d.FramebufferScale = ImVec2(1.0f, 1.0f);
}

} // namespace engine::ui
