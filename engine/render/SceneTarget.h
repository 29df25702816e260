#pragma once
// Where the 3-D scene is drawn when it cannot go straight to the window: a multisampled
// framebuffer (MSAA) and/or one smaller than the window (resolution scale). After drawing,
// Resolve() leaves the picture in a single-sampled texture the renderer stretches over the
// window with a textured triangle (cheaper for a software renderer than a framebuffer blit
// followed by the interface).

namespace engine {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Sizes the target; samples 0 means single-sampled. False when the driver refuses (the
    // caller then draws straight to the window).
    bool Resize(int width, int height, int samples);
    void Release();
    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

    void Bind() const;
    // Multisampled: resolves the samples into the texture. Single-sampled: nothing to do.
    void Resolve() const;
    // The picture as a texture (linear filtering, clamped at the edges).
    unsigned colourTexture() const { return samples_ > 0 ? resolveColour_ : colour_; }

private:
    // Multisampled targets keep colour in a renderbuffer, single-sampled ones in a texture.
    bool MakeColourDepth(unsigned& framebuffer, unsigned& colour, unsigned& depth, int samples,
                         bool withDepth);

    int width_ = 0, height_ = 0, samples_ = 0;
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    // Single-sampled copy an MSAA target resolves into before it can be stretched.
    unsigned resolveFramebuffer_ = 0, resolveColour_ = 0, resolveDepth_ = 0;
};

}  // namespace engine
