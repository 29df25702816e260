#pragma once
// Depth texture the sun renders into, sampled with hardware depth comparison (each tap is
// already a 2x2 filtered lookup; the shader adds a 3x3 kernel on top at the higher level).

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)creates the map at size x size; 0 frees it. False when the driver refuses.
    bool Resize(int size);
    void Release();
    int size() const { return size_; }
    bool valid() const { return framebuffer_ != 0; }
    unsigned texture() const { return texture_; }
    // Binds the framebuffer and viewport for the depth pass.
    void BeginPass() const;

private:
    int size_ = 0;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
};

}  // namespace engine
