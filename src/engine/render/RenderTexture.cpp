/*
 * Makes, reuses and frees the GL objects behind an off-screen picture. Ensure does the creation:
 * it keeps existing objects while they belong to the backend's context, otherwise builds a colour
 * texture with its framebuffer and then either a multisampled set or a plain depth buffer. Release
 * deletes through a live context, and Forget only clears the names. The weak context token decides
 * which of the two applies, and the refused flag stops creation from being repeated until the size
 * changes.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/GlBackend.h"

// Must stand before the include below: glcorearb.h declares callable function prototypes only when
// this is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <string>

namespace engine {

namespace {
// Far beyond any widget; keeps a bad layout from asking the driver for a giant texture.
constexpr int MAX_SIZE = 4096;
} // namespace

RenderTexture::RenderTexture(int width, int height, int antiAliasing)
    : m_width(std::clamp(width, 1, MAX_SIZE)), m_height(std::clamp(height, 1, MAX_SIZE)),
      m_antiAliasing(std::max(antiAliasing, 1)) {}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Resize(int width, int height) {
    width = std::clamp(width, 1, MAX_SIZE);
    height = std::clamp(height, 1, MAX_SIZE);
    // Compared after clamping, so asking for 5000 on a side already at 4096 changes nothing and
    // keeps the picture.
    if (width == m_width && height == m_height) return;
    Release();
    m_width = width;
    m_height = height;
    m_refused = false;
}

void RenderTexture::Release() {
    // GL names mean something only in the context that made them; in another one the same numbers
    // could belong to other objects. A token that was never set also counts as expired, so
    // releasing an unused target ends here.
    if (m_context.expired()) {
        Forget();
        return;
    }
    if (m_msaaFbo) glDeleteFramebuffers(1, &m_msaaFbo);
    if (m_msaaColor) glDeleteRenderbuffers(1, &m_msaaColor);
    if (m_msaaDepth) glDeleteRenderbuffers(1, &m_msaaDepth);
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_texture) glDeleteTextures(1, &m_texture);
    if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    Forget();
}

void RenderTexture::Forget() {
    m_fbo = m_texture = m_depth = 0;
    m_msaaFbo = m_msaaColor = m_msaaDepth = 0;
    m_samples = 0;
    m_drawn = false;
    m_context.reset();
}

bool RenderTexture::Ensure(GlBackend& backend) {
    // A name alone is not enough: after a context change the old number is still set, so the
    // tokens are compared too.
    if (m_texture && m_context.lock() == backend.contextToken().lock()) return true;
    // Objects of a context that is gone are not ours to free.
    Forget();
    if (m_refused) return false;
    // Stored before anything is created, because Release in the failure path below deletes the new
    // names only when this token is alive.
    m_context = backend.contextToken();

    // Creation binds other framebuffers, so the caller's binding is remembered and put back before
    // returning, whether it worked or not.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The picture is shown at its own size: no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);

    // With 4 samples wanted and a driver limit of 2 this gives 2; a limit of 1 or 0 leads to the
    // unsmoothed branch.
    m_samples = std::min(m_antiAliasing, backend.maxTargetSamples());
    if (m_samples >= 2 && !MakeMultisampled()) {
        Log::Warning("[RenderTexture] no multisampled picture target here; drawing without smoothing");
        m_samples = 0;
    }
    bool complete = true;
    // Only the unsmoothed target needs depth on the plain framebuffer; otherwise depth lives in
    // the multisampled one and this framebuffer holds just the texture.
    if (m_samples < 2) {
        m_samples = 0;
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, m_width, m_height);
        // MakeMultisampled changes the framebuffer binding whether it succeeds or fails, so the
        // plain one is bound again before attaching.
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Log::Warning("[RenderTexture] the driver refuses a " + std::to_string(m_width) + "x" +
                     std::to_string(m_height) + " picture target; nothing is drawn into it");
        Release();
        // Not asked again every frame; a new size tries again.
        m_refused = true;
        return false;
    }
    return true;
}

// Needs m_samples, m_width and m_height set beforehand. Colour and depth get the same sample
// count, which a complete framebuffer requires. On failure the names go back to 0, so a later
// Release does not delete them again.
bool RenderTexture::MakeMultisampled() {
    glGenFramebuffers(1, &m_msaaFbo);
    glGenRenderbuffers(1, &m_msaaColor);
    glGenRenderbuffers(1, &m_msaaDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_RGBA8, m_width, m_height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m_samples, GL_DEPTH_COMPONENT24, m_width, m_height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glDeleteFramebuffers(1, &m_msaaFbo);
    glDeleteRenderbuffers(1, &m_msaaColor);
    glDeleteRenderbuffers(1, &m_msaaDepth);
    m_msaaFbo = m_msaaColor = m_msaaDepth = 0;
    return false;
}

} // namespace engine
