/*
 * Owns a square depth texture and the framebuffer that renders into it. Resize builds both,
 * BeginPass directs the depth pass into them, and texture() is then sampled with depth comparison.
 * size_ is nonzero only while a complete map exists.
 */
#include "engine/render/ShadowMap.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (gl::Loaded()) {
        if (framebuffer_ != 0)
            gl::DeleteFramebuffers(1, &framebuffer_);
        if (texture_ != 0)
            gl::DeleteTextures(1, &texture_);
    }
    framebuffer_ = texture_ = 0;
    size_ = 0;
}

bool ShadowMap::Resize(int size) {
    // After a failure size_ is 0, so asking for the same size again makes a new attempt.
    if (size == size_ && (size == 0 || valid())) {
        return true;
    }
    Release();
    if (size <= 0) {
        return true;
    }
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_INT, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map counts as lit: border depth 1 is never closer than a receiver.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A lookup gives 1 where the receiver's depth is at most the stored one: 0.4 against 0.5 is
    // lit, 0.6 is in shadow.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl::BindTexture(GL_TEXTURE_2D, 0);

    gl::GenFramebuffers(1, &framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment, and older GL rules call such a framebuffer incomplete unless
    // colour drawing and reading are off. The framebuffer remembers both settings.
    gl::DrawBuffer(GL_NONE);
    gl::ReadBuffer(GL_NONE);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error(Str("shadow map of ", size, " texels is not supported here; shadows are off"));
        Release();
        return false;
    }
    size_ = size;
    return true;
}

void ShadowMap::BeginPass() const {
    // Clearing the depth, and restoring framebuffer and viewport afterwards, are left to the
    // caller.
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, size_, size_);
}

}  // namespace engine
