#pragma once
// Draws every enabled MeshRenderer from the main Camera once per frame (at the engine's frame
// end) into the current OpenGL context's window framebuffer: a depth pass from the sun into the
// shadow map, then one forward pass with the sun (3x3 PCF shadows at MEDIUM), hemisphere
// ambient, a few point lights, fog and the sky gradient, written as sRGB. Equal opaque objects
// (texture, material, mesh, surface) are one instanced call; the calls go in draw order, nearest
// first, so hidden pixels are rarely shaded; the sky fills what they left; transparent objects
// follow, far to near. Below MEDIUM shading is cheaper and low-detail surfaces are lit per vertex.
//
// Create it only when there is a context (after Window::Open): a headless game simply does not
// add this system, and nothing else in the engine needs it. If the context lacks OpenGL 3.3 or
// a shader fails, it logs why once and draws nothing; the game runs on.
//
//   engine.AddSystem<engine::Renderer>(engine::Window::GlProcLoader(), w, h);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/SceneTarget.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureCache.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
struct Material;
struct Surface;

// What the last frame cost and how it was drawn.
struct RenderStats {
    int drawCalls = 0;            // instanced draws in the main pass (sky included)
    int shadowDrawCalls = 0;      // draws in the shadow pass
    int instances = 0;            // objects drawn in the main pass
    int culled = 0;               // objects outside the view
    std::uint64_t triangles = 0;  // main pass
    int outputWidth = 0, outputHeight = 0;
    int sceneWidth = 0, sceneHeight = 0;  // after the resolution scale
    int msaaSamples = 0;                  // what is in use, after the driver's limit
    int shadowMapSize = 0;                // 0 when no shadows were drawn
    bool hadCamera = false;
    double cpuMilliseconds = 0;  // time spent in Render(), GPU work not waited for
};

class Renderer : public System {
public:
    Renderer(gl::ProcLoader loader, int outputWidth, int outputHeight,
             RenderQuality quality = RenderQuality::MEDIUM);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the context cannot be used; Render() is then a no-op.
    bool ready() const { return ready_; }

    void FrameEnd(float dt) override;
    // Draws the scene now. The engine's frame end calls it while autoRender is set.
    void Render();
    bool autoRender = true;

    // The window's drawable size in pixels; the window keeps this up to date.
    void SetOutputSize(int width, int height);
    int outputWidth() const { return outputWidth_; }
    int outputHeight() const { return outputHeight_; }

    void SetQuality(RenderQuality quality);
    RenderQuality quality() const { return quality_; }
    // The pictures are drawn on the CPU: every pixel costs the game's own cores.
    static bool Software() { return gl::SoftwareRenderer(); }
    // Fine-tuning beyond the three levels (keeps quality() as it was).
    void SetQualitySettings(const RenderQualitySettings& settings) { settings_ = settings; }
    const RenderQualitySettings& qualitySettings() const { return settings_; }

    const RenderStats& stats() const { return stats_; }
    int maxSamples() const { return maxSamples_; }
    const std::string& glVersion() const { return glVersion_; }
    TextureCache& textures() { return textures_; }
    const GpuMeshCache& meshes() const { return meshes_; }

private:
    struct DrawItem;
    struct ShadowItem;
    struct Batch;

    bool BuildShaders();
    // The lit program for a shadow filter (0 = no shadows, 1 or 9 taps) and shading cost, or
    // the per-vertex one (cheap, no shadows); built the first time it is asked for, nullptr
    // (logged once) if it does not build.
    ShaderProgram* Lit(int taps, bool cheap, bool perVertex = false);
    void SetFrameUniforms(ShaderProgram& program, const Camera& camera, const Mat4& viewProjection,
                          const Light* sun, bool shadows);
    void Collect(const Camera& camera, const Mat4& viewProjection);
    // Items that draw as one instanced call.
    static bool SameBatch(const DrawItem& a, const DrawItem& b);
    void OrderOpaqueBatches();
    bool PrepareShadows(const Camera& camera, float aspect, const Light& sun);
    void DrawShadowPass();
    // After the opaque objects, behind them: only the sky that shows is shaded.
    void DrawSky(const Camera& camera, const Mat4& viewProjection);
    // Opaque objects, then the sky (when the camera has one), then transparent ones.
    void DrawMainPass(const Camera& camera, const Mat4& viewProjection, const Light* sun,
                      bool shadows);
    void ApplyMaterial(const DrawItem& item, bool& cullEnabled);
    unsigned TextureFor(const Material* material);
    void UploadInstances();
    // The off-screen picture over the whole window.
    void Present();
    void PruneCaches();

    bool ready_ = false;
    std::string glVersion_;
    int outputWidth_ = 1, outputHeight_ = 1;
    RenderQuality quality_ = RenderQuality::MEDIUM;
    RenderQualitySettings settings_;
    RenderStats stats_;
    int maxSamples_ = 0;
    std::uint64_t frame_ = 0;

    // Exact then cheap shading, each without shadows, with one, four and nine taps; then per
    // vertex.
    static constexpr int kLitPrograms = 9;
    ShaderProgram lit_[kLitPrograms];
    bool litFailed_[kLitPrograms] = {};
    ShaderProgram depth_;
    ShaderProgram sky_;
    ShaderProgram present_;
    ShadowMap shadowMap_;
    SceneTarget sceneTarget_;
    GpuMeshCache meshes_;
    TextureCache textures_;
    unsigned whiteTexture_ = 0;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned emptyVao_ = 0;

    // Per frame, kept to reuse their memory.
    struct OpaqueRun {
        int order;
        float distance;
        std::size_t first, count;
    };
    std::vector<DrawItem> items_, sortedItems_;
    std::vector<OpaqueRun> runs_;
    std::vector<ShadowItem> shadowItems_;
    std::vector<float> instanceData_;
    std::vector<std::pair<float, const Light*>> points_;
    Mat4 lightViewProjection_;
    float shadowTexelWorld_ = 0;
    bool warnedNoCamera_ = false;
};

}  // namespace engine
