#pragma once

#include "engine/core/System.h"
#include "engine/math/Color.h"
#include "engine/render/DrawContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class Camera;
class Light;
class Renderer;
class RenderTexture;
class GlBackend;
struct OffscreenPass;

// Draws every camera's view each frame, then the overlays (the UI), then Dear ImGui's draw data
// when an ImGui context has a finished frame. Without a window it keeps the screen size and
// does the bookkeeping of a frame but issues nothing (the null backend).
class RenderSystem final : public System {
public:
    RenderSystem();
    ~RenderSystem() override;
    int Order() const override { return 300; }
    void Render() override;

    static RenderSystem& Get();
    static RenderSystem* Find();

    // An SDL window with an OpenGL 3.3 core context. False (with a log line) leaves the null backend.
    bool OpenWindow(const std::string& title, int width, int height, bool visible = true);
    void CloseWindow();
    bool hasWindow() const { return m_window != nullptr; }
    SDL_Window* window() const { return m_window; }
    void* glContext() const { return m_context; }

    int screenWidth() const { return m_width; }
    int screenHeight() const { return m_height; }
    // Width over height of the landscape picture the game is made for: a window taller than it is
    // wide shows it whole in a centred band, with bars above and below. 0 uses the whole window.
    float letterboxAspect = 0.0f;
    // The band of the window the cameras and screen canvases draw in, in pixels from the bottom left.
    struct Area {
        float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    };
    Area SceneArea() const;
    // The same for any screen size and aspect.
    static Area LetterboxArea(float width, float height, float aspect);
    // The size headless code sees; a window sets it from its drawable.
    void SetScreenSize(int width, int height);

    Color ambientLight{0.35f, 0.35f, 0.38f, 1.0f};

    // The UI calls this before ImGui::NewFrame: it readies the GL side of ImGui (shaders, font
    // texture) when there is a window. Headless it does nothing.
    void NewImGuiFrame();

    // Called after the 3D pass, in the order added, before ImGui's draw data.
    using Overlay = std::function<void()>;
    int AddOverlay(Overlay overlay);
    void RemoveOverlay(int handle);

    // Saves the next drawn frame as a PNG. Headless there is nothing to save: logged, no file.
    void CaptureScreenshot(std::string path);
    // The last drawn frame, rows bottom-up RGBA; false when headless.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;
    // Swapping is off for tests that read pixels after drawing.
    bool presentFrames = true;
    // Off, a window's frames are counted but not drawn: long stretches of scripted play draw only
    // the frames a test looks at.
    bool drawFrames = true;

    // Draws a picture into `target` now, whatever phase of the frame this is. Without a window
    // nothing is drawn and the answer is false.
    bool DrawToTexture(RenderTexture& target, const OffscreenPass& pass);

    int drawCallsLastFrame() const { return m_drawCalls; }
    // Samples per pixel of the window's framebuffer; 0 without multisampling.
    int multisamples() const;
    // Samples per pixel the scene is drawn with when the window itself has none.
    static constexpr int SCENE_SAMPLES = 4;
    long framesRendered() const { return m_frames; }

    void Register(Camera* c);
    void Unregister(Camera* c);
    void Register(Renderer* r);
    void Unregister(Renderer* r);
    void Register(Light* l);
    void Unregister(Light* l);
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    const std::vector<Light*>& lights() const { return m_lights; }

private:
    struct DrawItem {
        Renderer* renderer;
        int queue;
        float distance;
    };
    struct OverlayEntry {
        int handle;
        Overlay fn;
    };
    void DrawCamera(Camera& camera);
    void RenderImGui();
    bool EnsureImGuiBackend();
    void SaveCapture();

    SDL_Window* m_window = nullptr;
    int m_samples = 0;
    void* m_context = nullptr;
    std::unique_ptr<GlBackend> m_backend;
    bool m_imguiBackendReady = false;
    int m_width = 1280;
    int m_height = 720;
    std::vector<Camera*> m_cameras;
    std::vector<Camera*> m_sortedCameras;
    std::vector<Renderer*> m_renderers;
    std::vector<Light*> m_lights;
    std::vector<DrawItem> m_items;
    std::vector<OverlayEntry> m_overlays;
    int m_nextOverlay = 0;
    std::string m_capturePath;
    int m_drawCalls = 0;
    long m_frames = 0;
};

} // namespace engine
