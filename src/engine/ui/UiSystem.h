#pragma once

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/PointerState.h"

#include <functional>
#include <memory>
#include <vector>

struct ImDrawData;
struct ImDrawList;
struct ImDrawListSharedData;

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class UiGlOverlay;
class UiResources;

// Runs the UI each frame: after input it lays out every canvas and delivers pointer events to
// the top-most raycast target; in the drawing phase it lays out again and builds the draw lists
// that the renderer draws after its own (see drawData()).
class UiSystem final : public System {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f; // pixels

    UiSystem();
    ~UiSystem() override;
    int Order() const override { return 10; }
    void BeginFrame() override;
    void Render() override;

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return m_canvases; }

    // Follows the renderer's screen unless a size is set here (tests, off-screen layout).
    void SetScreenSize(Vec2 pixels) {
        m_screen = pixels;
        m_screenSet = true;
    }
    Vec2 screenSize() const { return m_screen; }
    // The camera that sees world-space canvases.
    void SetWorldCamera(const Mat4& worldToClip) { m_worldToClip = worldToClip; }

    // Where the pointer comes from: the engine's Input (mouse button 0 or the first touch) unless
    // a function is given, or a state is set here (whose pressed and released flags last one frame).
    void SetPointerSource(std::function<PointerState()> source) { m_source = std::move(source); }
    void SetPointer(const PointerState& state) {
        m_scripted = state;
        m_useScripted = true;
    }

    // True when the pointer is over a UI raycast target this frame, or a press that began on the
    // UI is still held (or ends this frame): the world's touch input should ignore the pointer.
    bool IsPointerOverUi() const { return m_overUi; }
    GameObject* hovered() const { return m_hoverTarget.Get(); }
    // The last pointer event data (position, press point, canvas of the hit).
    const PointerEventData& pointer() const { return m_data; }

    // The top-most raycast target under a pixel (origin bottom-left), and its canvas.
    GameObject* Raycast(Vec2 pixel, Canvas** canvas = nullptr) const;
    // Lays out every canvas now.
    void UpdateLayout();
    // The UI's draw lists of the last drawing phase; empty until then.
    ImDrawData* drawData() { return m_drawData.get(); }
    UiResources& resources();

private:
    void SortCanvases();
    void ProcessPointer(const PointerState& p);
    void UpdateHover(GameObject* hit);
    void BuildDrawLists();
    PointerState ReadPointer();
    void AttachOverlay();

    std::vector<Canvas*> m_canvases;
    Vec2 m_screen{1280.0f, 720.0f};
    Mat4 m_worldToClip{1.0f};
    std::function<PointerState()> m_source;
    PointerState m_scripted;
    bool m_useScripted = false;
    bool m_screenSet = false;
    PointerEventData m_data;
    bool m_overUi = false;
    bool m_pressOnUi = false;
    bool m_eligibleForClick = false;
    bool m_dragging = false;
    Ref<GameObject> m_hoverTarget;
    std::vector<Ref<GameObject>> m_hoverChain, m_newChain;
    Ref<GameObject> m_press, m_drag, m_rawPress;
    Canvas* m_pressCanvas = nullptr;
    long m_layoutFrame = 0;

    std::unique_ptr<ImDrawListSharedData> m_shared;
    std::unique_ptr<ImDrawList> m_list;
    std::unique_ptr<ImDrawData> m_drawData;
    ImDrawList* m_listPtr = nullptr;
    std::shared_ptr<UiGlOverlay> m_overlay;
    int m_overlayHandle = 0;
};

} // namespace engine::ui
