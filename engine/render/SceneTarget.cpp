/*
 * Creates, binds, resolves and frees the off-screen framebuffers the scene is drawn into. Resize
 * builds them through MakeColourDepth, Bind directs drawing into the main one, and Resolve copies
 * a multisampled picture into a second framebuffer whose texture can be sampled. The GL names and
 * samples_ form one state: samples_ tells whether colour_ names a renderbuffer or a texture, so
 * they have to change together.
 */
#include "engine/render/SceneTarget.h"

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"

namespace engine {

SceneTarget::~SceneTarget() {
    Release();
}

void SceneTarget::Release() {
    // Without GL loaded nothing can be deleted, but the fields below are still zeroed.
    if (gl::Loaded()) {
        unsigned fbs[] = {framebuffer_, resolveFramebuffer_};
        for (unsigned& f : fbs) {
            if (f != 0)
                gl::DeleteFramebuffers(1, &f);
        }
        // The single-sampled colour is a texture; everything else a renderbuffer.
        if (colour_ != 0) {
            // Renderbuffers and textures are numbered separately, so samples_ must still be the
            // value colour_ was created with, or another object with the same number would be
            // deleted.
            if (samples_ > 0) {
                gl::DeleteRenderbuffers(1, &colour_);
            } else {
                gl::DeleteTextures(1, &colour_);
            }
        }
        if (resolveColour_ != 0)
            gl::DeleteTextures(1, &resolveColour_);
        unsigned rbs[] = {depth_, resolveDepth_};
        for (unsigned& r : rbs) {
            if (r != 0)
                gl::DeleteRenderbuffers(1, &r);
        }
    }
    framebuffer_ = colour_ = depth_ = 0;
    resolveFramebuffer_ = resolveColour_ = resolveDepth_ = 0;
    width_ = height_ = samples_ = 0;
}

bool SceneTarget::MakeColourDepth(unsigned& framebuffer, unsigned& colour, unsigned& depth,
                                  int samples, bool withDepth) {
    gl::GenFramebuffers(1, &framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (samples > 0) {
        gl::GenRenderbuffers(1, &colour);
        gl::BindRenderbuffer(GL_RENDERBUFFER, colour);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width_, height_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    } else {
        gl::GenTextures(1, &colour);
        gl::BindTexture(GL_TEXTURE_2D, colour);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
        // Only level 0 exists and GL's default minifying filter expects mipmaps, so without this
        // the texture would be incomplete.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    }
    if (withDepth) {
        gl::GenRenderbuffers(1, &depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
        // With samples 0 this is ordinary single-sampled storage; the count has to match the
        // colour attachment's or the framebuffer is incomplete.
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width_,
                                           height_);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool SceneTarget::Resize(int width, int height, int samples) {
    if (width == width_ && height == height_ && samples == samples_ && valid()) {
        return true;
    }
    Release();
    // Set before building, because MakeColourDepth reads the size from the fields and Release
    // reads samples_ to clean up after a failure.
    width_ = width;
    height_ = height;
    samples_ = samples;
    bool ok = MakeColourDepth(framebuffer_, colour_, depth_, samples, true);
    if (ok && samples > 0) {
        // The resolve side gets no depth, since Resolve copies colour only.
        ok = MakeColourDepth(resolveFramebuffer_, resolveColour_, resolveDepth_, 0, false);
    }
    if (!ok) {
        Log::Warning(Str("an off-screen target of ", width, "x", height, " with ", samples,
                         " samples is not supported here"));
        // Frees whatever part was made; valid() is then false, so the same request is tried afresh
        // on the next call.
        Release();
        return false;
    }
    return true;
}

void SceneTarget::Bind() const {
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl::Viewport(0, 0, width_, height_);
}

void SceneTarget::Resolve() const {
    if (samples_ > 0) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        // The two rectangles are equal because a multisampled blit cannot scale.
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

}  // namespace engine
