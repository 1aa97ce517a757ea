/*
 * Owns the window, the GL context and the drawing of a frame. Cameras, renderers and lights
 * register as raw pointers that the lists don't own, so each must be unregistered before it dies.
 * Render sorts the active cameras by depth; for each, DrawCamera gathers the lights and renderers
 * its culling mask lets through, orders the renderers and lets them draw, and the overlays and
 * ImGui's data follow. The backend exists only while a window is open; without it the sorting and
 * the Draw calls still run.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenPass.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>

namespace engine {

RenderSystem::RenderSystem() {
    m_items.reserve(256);
    m_sortedCameras.reserve(8);
}

RenderSystem::~RenderSystem() {
    CloseWindow();
}

RenderSystem& RenderSystem::Get() {
    return Engine::Current().Service<RenderSystem>();
}

RenderSystem* RenderSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<RenderSystem>() : nullptr;
}

bool RenderSystem::OpenWindow(const std::string& title, int width, int height, bool visible) {
    // With a window already open the new title, size and visibility are ignored.
    if (m_window) return true;
    // Without a display SDL quietly falls back to an invisible offscreen window: the program would
    // run with nothing on screen. An invisible window is only made when it was asked for.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    // A driver named in the environment counts as asked for, so it skips both display checks, even
    // when it is an invisible one.
    const bool driverChosen = chosen && *chosen;
    const auto hasEnv = [](const char* name) {
        const char* v = SDL_getenv(name);
        return v && *v;
    };
    if (!driverChosen && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
        Log::Error("[RenderSystem] no display to open a window on (DISPLAY is not set); run with --headless");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("[RenderSystem] no video: ") + SDL_GetError());
        return false;
    }
    // SDL reads these when it makes the window and the context, so they must be set before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The variables may be set and the display still out of reach; only after the video start can
    // SDL tell which driver it settled on.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!driverChosen && (driver == "offscreen" || driver == "dummy")) {
        Log::Error("[RenderSystem] can't reach the display; run with --headless");
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    // The window itself is single-sampled: the scene is smoothed in a multisampled target of the
    // backend's, which works the same on every driver that has one.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!m_window) {
        Log::Error(std::string("[RenderSystem] can't open a window: ") + SDL_GetError());
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context) {
        Log::Error(std::string("[RenderSystem] no OpenGL 3.3 context: ") + SDL_GetError());
        // Leaves no half-open state behind: hasWindow stays false and a later call can try again.
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(m_window, m_context);
    // Reads back what the driver really gave, which may differ from the 0 asked for.
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &m_samples) != 0) m_samples = 0;
    // Swapping doesn't wait for the display's refresh, so nothing here limits the frame rate.
    SDL_GL_SetSwapInterval(0);
    m_backend = std::make_unique<GlBackend>();
    if (!m_backend->ok()) {
        CloseWindow();
        return false;
    }
    int dw = width, dh = height;
    // On high-density displays the drawable has more pixels than the window's nominal size, and
    // the screen size is kept in pixels.
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    SetScreenSize(dw, dh);
    return true;
}

void RenderSystem::CloseWindow() {
    // The UI may have torn its ImGui context down already; then there is nothing of ours left in it.
    if (m_imguiBackendReady && ImGui::GetCurrentContext() && ImGui::GetIO().BackendRendererUserData)
        ImGui_ImplOpenGL3_Shutdown();
    m_imguiBackendReady = false;
    // GL objects have to be released while their context still exists, so the order is ImGui's,
    // the backend's, the context, then the window. Each step checks its own handle, so a second
    // call finds nothing to do.
    m_backend.reset();
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    m_context = nullptr;
    m_window = nullptr;
}

RenderSystem::Area RenderSystem::LetterboxArea(float width, float height, float aspect) {
    Area a{0.0f, 0.0f, std::max(width, 1.0f), std::max(height, 1.0f)};
    if (aspect <= 0.0f || a.width >= a.height) return a;
    // For a 1080 x 1920 window and an aspect of 1.8 the band is 600 high and starts at (1920 -
    // 600) / 2 = 660. Windows at least as wide as they are tall have returned above with their
    // full area.
    const float band = a.width / aspect;
    a.y = std::floor((a.height - band) * 0.5f);
    a.height = band;
    return a;
}

RenderSystem::Area RenderSystem::SceneArea() const {
    return LetterboxArea(static_cast<float>(m_width), static_cast<float>(m_height), letterboxAspect);
}

int RenderSystem::multisamples() const {
    // The window's own count wins when it is above one; otherwise the backend's scene target
    // answers.
    if (m_samples > 1 || !m_backend) return m_samples;
    return m_backend->sceneSamples();
}

void RenderSystem::SetScreenSize(int width, int height) {
    // At least one pixel each way, so ratios of the two never divide by zero.
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
}

int RenderSystem::AddOverlay(Overlay overlay) {
    // Handles count up from 1 and aren't reused, so a stale one can't remove a later overlay.
    m_overlays.push_back({++m_nextOverlay, std::move(overlay)});
    return m_nextOverlay;
}

void RenderSystem::RemoveOverlay(int handle) {
    std::erase_if(m_overlays, [&](const OverlayEntry& o) { return o.handle == handle; });
}

void RenderSystem::CaptureScreenshot(std::string path) {
    // Only notes the path; a second request before the next drawn frame replaces the first.
    m_capturePath = std::move(path);
}

bool RenderSystem::ReadPixels(std::vector<uint8_t>& rgba) const {
    if (!m_backend) return false;
    m_backend->ReadPixels(m_width, m_height, rgba);
    return true;
}

void RenderSystem::Register(Camera* c) {
    // Duplicates aren't looked for: registering twice lists the camera twice, while Unregister
    // takes out every copy. The renderer and light lists work the same way.
    m_cameras.push_back(c);
}
void RenderSystem::Unregister(Camera* c) {
    std::erase(m_cameras, c);
}
void RenderSystem::Register(Renderer* r) {
    m_renderers.push_back(r);
}
void RenderSystem::Unregister(Renderer* r) {
    std::erase(m_renderers, r);
}
void RenderSystem::Register(Light* l) {
    m_lights.push_back(l);
}
void RenderSystem::Unregister(Light* l) {
    std::erase(m_lights, l);
}

void RenderSystem::Render() {
    ++m_frames;
    m_drawCalls = 0;
    // A skipped frame runs no overlays and leaves a pending screenshot waiting for the next drawn
    // one.
    if (m_backend && !drawFrames) return;
    if (m_backend) {
        int dw = m_width, dh = m_height;
        // Read every frame so that a resize is known before any camera works out its viewport.
        SDL_GL_GetDrawableSize(m_window, &dw, &dh);
        SetScreenSize(dw, dh);
        m_backend->BeginFrame(m_width, m_height, SCENE_SAMPLES);
    }
    m_sortedCameras.clear();
    for (Camera* c : m_cameras)
        if (c->IsAlive() && c->isActiveAndEnabled()) m_sortedCameras.push_back(c);
    // Insertion sort: stable like stable_sort, without its scratch buffer each frame.
    for (size_t i = 1; i < m_sortedCameras.size(); ++i)
        for (size_t j = i; j > 0 && m_sortedCameras[j]->depth < m_sortedCameras[j - 1]->depth; --j)
            std::swap(m_sortedCameras[j], m_sortedCameras[j - 1]);
    // Lower depths come first, so a camera with a higher depth draws over them; equal depths keep
    // their registration order.
    for (Camera* c : m_sortedCameras)
        DrawCamera(*c);
    if (m_backend) m_backend->EndScene();

    // An overlay must not add or remove overlays from inside its call, since that changes the
    // vector being walked.
    for (auto& o : m_overlays)
        o.fn();
    if (m_backend) {
        RenderImGui();
        // After ImGui, so the UI is in the picture, and before the swap, which leaves the back
        // buffer's contents undefined.
        if (!m_capturePath.empty()) SaveCapture();
        if (presentFrames) SDL_GL_SwapWindow(m_window);
        if (m_frames % 600 == 0) m_backend->Collect();
    } else if (!m_capturePath.empty()) {
        Log::Warning("[RenderSystem] headless: nothing drawn, no screenshot for '" + m_capturePath + "'");
        // Dropping the request makes the warning appear once, not on every headless frame.
        m_capturePath.clear();
    }
}

void RenderSystem::DrawCamera(Camera& camera) {
    DrawContext ctx;
    ctx.camera = &camera;
    ctx.backend = m_backend.get();
    const Transform& t = camera.transform();
    ctx.view = camera.worldToCameraMatrix();
    ctx.projection = camera.projectionMatrix();
    ctx.cameraPosition = t.position();
    ctx.cameraForward = t.forward();
    ctx.cameraRight = t.right();
    ctx.cameraUp = t.up();

    if (m_backend) {
        const Area area = SceneArea();
        const int x = static_cast<int>(area.x + camera.rect.x * area.width);
        // The camera's rect is a fraction of the scene band, not of the window: with a band 600
        // high from 660, a rect.y of 0.5 starts at pixel 960.
        const int y = static_cast<int>(area.y + camera.rect.y * area.height);
        const bool clearColor =
            camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor;
        // Depth is cleared even in modes that keep the colour, so such a camera draws on top of
        // the earlier ones without being hidden by their depth.
        const bool clearDepth = camera.clearFlags != CameraClearFlags::Nothing;
        m_backend->BeginCamera(x, y, camera.pixelWidth(), camera.pixelHeight(), clearColor, clearDepth,
                               camera.backgroundColor);
        LightSet lights;
        lights.ambient = Vec3(ambientLight.r, ambientLight.g, ambientLight.b);
        for (Light* l : m_lights) {
            // The mask is tested against the layer of the light's own object, so a light can shine
            // for one camera and not for another.
            if (!l->isActiveAndEnabled() || !(camera.cullingMask & Layers::MaskOf(l->gameObject().layer()))) continue;
            const Vec3 c = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            // Lights beyond the set's capacity are left out, so registration order decides which
            // ones count.
            if (l->type == LightType::Directional && lights.directionalCount < LightSet::kDirectional) {
                lights.directionalDir[lights.directionalCount] = l->transform().forward();
                lights.directionalColor[lights.directionalCount++] = c;
            } else if (l->type == LightType::Point && lights.pointCount < LightSet::kPoint) {
                lights.pointPos[lights.pointCount] = l->transform().position();
                lights.pointColor[lights.pointCount] = c;
                lights.pointRange[lights.pointCount++] = std::max(l->range, 1e-3f);
            }
        }
        m_backend->SetPass(ctx.view, ctx.projection, ctx.cameraPosition, lights);
    }

    m_items.clear();
    for (Renderer* r : m_renderers) {
        if (!r->IsAlive() || !r->isActiveAndEnabled() || !r->drawMaterial()) continue;
        if (!(camera.cullingMask & Layers::MaskOf(r->gameObject().layer()))) continue;
        const int queue = r->drawMaterial()->effectiveRenderQueue();
        // Depth along the view direction, not straight-line distance; it is negative behind the
        // camera.
        const float d = glm::dot(r->sortPosition() - ctx.cameraPosition, ctx.cameraForward);
        // Packs queue and sorting order into one key, the order taking 0 to 15 so it can't spill
        // into the next queue. Queue 3000 with order 2 gives 48010; order 20 is clamped to 7 and
        // gives 48015, still below queue 3001 at 48016.
        m_items.push_back({r, queue * 16 + std::clamp(r->sortingOrder, -8, 7) + 8, d});
    }
    // Opaque things near to far (cheap depth rejection); blended things far to near.
    std::sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // 40015 is the highest key queue 2500 can have, so blending starts at queue 2501. Both
        // items share the key here, so testing one is enough.
        const bool blended = a.queue > 2500 * 16 + 15;
        return blended ? a.distance > b.distance : a.distance < b.distance;
    });
    for (const DrawItem& item : m_items)
        item.renderer->Draw(ctx);
    // Added up over the frame's cameras; DrawToTexture goes straight to the backend and isn't
    // counted.
    m_drawCalls += ctx.drawCalls;
}

bool RenderSystem::DrawToTexture(RenderTexture& target, const OffscreenPass& pass) {
    if (!m_backend || !m_backend->BeginTarget(target, pass.background)) return false;
    LightSet lights;
    lights.ambient = pass.ambient;
    lights.directionalCount = 1;
    // Normalizing a zero vector would give NaNs, so a missing direction becomes -Z.
    lights.directionalDir[0] =
        glm::length(pass.lightDirection) > 0.0f ? glm::normalize(pass.lightDirection) : Vec3(0.0f, 0.0f, -1.0f);
    lights.directionalColor[0] = pass.lightColor;
    m_backend->SetPass(pass.view, pass.projection, pass.cameraPosition, lights);
    // Nothing is sorted or culled here, so the caller has to list see-through items after what
    // should show behind them.
    for (const OffscreenItem& item : pass.items)
        if (item.mesh && item.material) m_backend->DrawMesh(*item.mesh, item.model, *item.material);
    m_backend->EndTarget(target);
    return true;
}

bool RenderSystem::EnsureImGuiBackend() {
    if (!m_backend || !ImGui::GetCurrentContext()) return false;
    // This pointer belongs to the ImGui context, so a newly made context is set up afresh even if
    // an earlier one was ready. The flag records only a setup made here, which is what CloseWindow
    // has to undo.
    if (!ImGui::GetIO().BackendRendererUserData) {
        m_imguiBackendReady = ImGui_ImplOpenGL3_Init("#version 330 core");
        if (m_imguiBackendReady) ImGui_ImplOpenGL3_NewFrame(); // makes the shaders and the font texture
    }
    return ImGui::GetIO().BackendRendererUserData != nullptr;
}

void RenderSystem::NewImGuiFrame() {
    if (EnsureImGuiBackend()) ImGui_ImplOpenGL3_NewFrame();
}

void RenderSystem::RenderImGui() {
    if (!ImGui::GetCurrentContext()) return;
    ImDrawData* data = ImGui::GetDrawData();
    // The draw data is valid only between ImGui::Render and the next NewFrame; outside that there
    // is no finished UI to draw.
    if (!data || !data->Valid || !EnsureImGuiBackend()) return;
    ImGui_ImplOpenGL3_RenderDrawData(data);
}

void RenderSystem::SaveCapture() {
    std::vector<uint8_t> pixels;
    m_backend->ReadPixels(m_width, m_height, pixels);
    ScreenCapture::SavePng(m_capturePath, m_width, m_height, pixels);
    // One request saves one frame, and a failed write isn't tried again.
    m_capturePath.clear();
}

} // namespace engine
