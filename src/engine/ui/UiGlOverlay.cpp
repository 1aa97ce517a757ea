#include "engine/ui/UiGlOverlay.h"

#include "engine/core/Log.h"
#include "engine/ui/UiResources.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

namespace engine::ui {

namespace {
// Keeps whichever context the developer panels use current outside our calls.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* ours) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ours); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
};
} // namespace

UiGlOverlay::UiGlOverlay(UiResources& resources) : m_resources(resources), m_atlas(resources.sharedFontAtlas()) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_context = ImGui::CreateContext(m_atlas.get());
    // No window layout to keep: without this ImGui writes imgui.ini into the working folder.
    ImGui::SetCurrentContext(m_context);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::SetCurrentContext(previous);
}

UiGlOverlay::~UiGlOverlay() {
    if (!m_context) return;
    {
        ContextScope scope(m_context);
        // The GL objects can only be released while a GL context is current.
        if (m_ready && !m_contextLost && SDL_GL_GetCurrentContext()) {
            ImGui_ImplOpenGL3_Shutdown();
        } else if (m_ready) {
            // The GL objects went with their context; the backend's own record is still ours to free.
            ImGuiIO& io = ImGui::GetIO();
            IM_FREE(io.BackendRendererUserData);
            io.BackendRendererUserData = nullptr;
            io.BackendRendererName = nullptr;
        }
    }
    ImGui::DestroyContext(m_context);
}

bool UiGlOverlay::Prepare() {
    if (!m_context || m_contextLost) return false;
    ContextScope scope(m_context);
    if (!m_ready) {
        m_ready = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (!m_ready) {
            Log::Error("[UiGlOverlay] OpenGL backend failed to start; the UI is not drawn");
            ImGui::DestroyContext(m_context);
            m_context = nullptr;
            return false;
        }
    }
    if (m_uploadedVersion != m_resources.version()) {
        // A rebuilt UI texture (sprites added late) is uploaded again.
        if (m_uploadedVersion >= 0) ImGui_ImplOpenGL3_DestroyDeviceObjects();
        ImGui_ImplOpenGL3_NewFrame();
        m_uploadedVersion = m_resources.version();
    }
    return true;
}

void UiGlOverlay::Draw(ImDrawData& data) {
    if (!data.Valid || !Prepare()) return;
    ContextScope scope(m_context);
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

} // namespace engine::ui
