#pragma once

#include <memory>

namespace engine {

class GlBackend;

// A picture drawn off screen: a colour texture with a depth buffer, multisampled when the driver
// can. The GL objects are made on the first draw into it (RenderSystem::DrawToTexture) and are
// freed with it; without a window none are ever made and `ready()` stays false.
class RenderTexture {
public:
    RenderTexture(int width, int height, int antiAliasing = 4);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int antiAliasing() const { return m_antiAliasing; }
    // A new size frees the GL objects; the next draw makes them again at that size.
    void Resize(int width, int height);
    void Release();

    // The GL name of the colour texture, 0 while there is none.
    unsigned textureId() const { return m_texture; }
    unsigned framebufferId() const { return m_fbo; }
    // Samples per pixel of the current objects; 0 when drawn without smoothing.
    int samples() const { return m_samples; }
    // True once something was drawn into the current GL objects, while their context lives.
    bool ready() const { return m_texture != 0 && m_drawn && !m_context.expired(); }

private:
    friend class GlBackend;
    // Makes the GL objects for the backend's context when missing; false (logged) when the driver
    // refuses the framebuffer.
    bool Ensure(GlBackend& backend);
    bool MakeMultisampled();
    // The GL objects went with their context: forget them, nothing to free.
    void Forget();

    int m_width = 1, m_height = 1, m_antiAliasing = 4;
    unsigned m_fbo = 0, m_texture = 0, m_depth = 0;
    unsigned m_msaaFbo = 0, m_msaaColor = 0, m_msaaDepth = 0;
    int m_samples = 0;
    bool m_drawn = false;
    bool m_refused = false;
    // Alive while the context the objects were made in is: they are freed only through it.
    std::weak_ptr<const int> m_context;
};

} // namespace engine
