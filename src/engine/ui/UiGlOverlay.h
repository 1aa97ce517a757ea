#pragma once

#include <memory>

struct ImDrawData;
struct ImFontAtlas;
struct ImGuiContext;

namespace engine::ui {

class UiResources;

// Draws the UI's draw lists with Dear ImGui's OpenGL 3 backend, in a context of its own whose
// font atlas is the UI texture. Registered as an overlay of the renderer when a window exists.
class UiGlOverlay {
public:
    explicit UiGlOverlay(UiResources& resources);
    ~UiGlOverlay();
    UiGlOverlay(const UiGlOverlay&) = delete;
    UiGlOverlay& operator=(const UiGlOverlay&) = delete;

    // Starts the backend and uploads the UI texture when it is new or was rebuilt. Called before
    // the frame's draw lists are built, since they record the texture's id.
    bool Prepare();
    void Draw(ImDrawData& data);
    // The GL context the backend objects live in is gone (the renderer closed or died): they are
    // forgotten, not released.
    void ContextLost() { m_contextLost = true; }

private:
    UiResources& m_resources;
    std::shared_ptr<ImFontAtlas> m_atlas; // the context points at it until it is destroyed
    ImGuiContext* m_context = nullptr;
    bool m_ready = false;
    bool m_contextLost = false;
    int m_uploadedVersion = -1;
};

} // namespace engine::ui
