/*
 * Draws the scene once per frame through OpenGL. Render gathers the enabled mesh renderers into
 * draw and shadow lists, fits the sun's shadow box, uploads the matrices of both lists in one
 * buffer, and then draws the shadow map, the main pass and, when the scene has its own target, the
 * copy to the window. A position in the sorted lists is also a position in the instance buffer, so
 * neither list may change between UploadInstances and the last draw. Neighbours with equal state
 * become one instanced draw. If start-up fails, ready_ stays false and Render does nothing.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MipChain.h"
#include "engine/render/SceneShaders.h"

namespace engine {

// One mesh that passed the view test, with the state its draw call needs and the keys it is sorted
// by. Collect rebuilds the list in each frame, so the borrowed pointers are not carried over into
// the next one.
struct Renderer::DrawItem {
    const GpuMeshCache::GpuMesh* gpu = nullptr;
    // May be null: the item is then drawn with the white texture and a default colour.
    const Material* material = nullptr;
    const Surface* surface = nullptr;  // points into the MeshRenderer, valid during Render()
    unsigned texture = 0;
    // A sort key only. SameBatch compares the surfaces themselves, so a collision can cost an
    // extra draw call but never mixes two looks.
    std::uint64_t surfaceKey = 0;
    Mat4 model;
    // Squared distance from the camera to the centre of the world bounds; ordering needs no square
    // root.
    float distance = 0;
    int drawOrder = 0;
    bool transparent = false;
    bool mirrored = false;
};

// A shadow caster, kept apart from DrawItem because a mesh outside the view can still throw a
// shadow into it. The bounds stay in mesh space so that PrepareShadows can take them straight into
// light space, without first growing them into a world-aligned box.
struct Renderer::ShadowItem {
    const GpuMeshCache::GpuMesh* gpu = nullptr;
    Aabb localBounds;
    Mat4 model;
    bool mirrored = false;
};

namespace {

// Also compiled into the lit shaders as MAX_POINT_LIGHTS. A higher value needs more entries in
// both name tables, or the new ones are null pointers.
constexpr int kMaxPointLights = 4;
const char* const kPointPositionNames[kMaxPointLights] = {"uPointPosition[0]", "uPointPosition[1]",
                                                          "uPointPosition[2]", "uPointPosition[3]"};
const char* const kPointColourNames[kMaxPointLights] = {"uPointColour[0]", "uPointColour[1]",
                                                        "uPointColour[2]", "uPointColour[3]"};

// The standard sRGB curve, straight near black and a power above it: 0.5 becomes about 0.214.
float DecodeSrgb(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Scales after decoding, so doubling an intensity doubles the light. Results may exceed 1.
Vec3 Linear(Colour c, float scale = 1) {
    return Vec3{DecodeSrgb(c.r), DecodeSrgb(c.g), DecodeSrgb(c.b)} * scale;
}

// Writes the model matrix, then the nine normal matrix values column by column. What is written
// here must fit the layout that GpuMeshCache::BindInstances reads and the count in
// kInstanceFloats.
void AppendInstance(std::vector<float>& out, const Mat4& model) {
    out.insert(out.end(), model.m.begin(), model.m.end());
    const Mat4 n = model.NormalMatrix();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            out.push_back(n.at(r, c));
        }
    }
}

// Orders equal surfaces next to each other; equality is still checked when batching.
std::uint64_t SurfaceKey(const Surface& s) {
    // Xor and multiply over the bit patterns of the fields. A field added to Surface belongs here
    // as well, or surfaces that differ only in it get the same key and may alternate in the list,
    // which breaks up batches.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (float v : {s.roughness, s.emissive.r, s.emissive.g, s.emissive.b, s.emissiveIntensity,
                    s.uvScale.u, s.uvScale.v, s.uvOffset.u, s.uvOffset.v}) {
        mix(v);
    }
    // One bit for each switch, so unlit with fog gives 1 + 32 = 33 and no two combinations
    // coincide.
    const unsigned flags = (s.unlit ? 1u : 0u) | (s.transparent ? 2u : 0u) |
                           (s.additive ? 4u : 0u) | (s.doubleSided ? 8u : 0u) |
                           (s.receiveShadows ? 16u : 0u) | (s.fog ? 32u : 0u) |
                           (s.lowDetail ? 64u : 0u);
    return (h ^ flags) * 1099511628211ull;
}

}  // namespace

// Needs a current OpenGL context. Each early return leaves ready_ false, which turns Render into a
// no-op and lets the game go on without a picture.
Renderer::Renderer(gl::ProcLoader loader, int outputWidth, int outputHeight, RenderQuality quality)
    : outputWidth_(std::max(outputWidth, 1)),
      outputHeight_(std::max(outputHeight, 1)),
      quality_(quality),
      settings_(RenderQualitySettings::For(quality)) {
    std::string why;
    // The entry points are shared, so a second renderer finds them loaded and skips the loader.
    if (!gl::Loaded() && !gl::Load(loader, &why)) {
        Log::Error("renderer: " + why + "; the game runs without a picture");
        return;
    }
    glVersion_ = gl::VersionString();
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    if (!BuildShaders()) {
        Log::Error("renderer: the scene shaders do not build on " + glVersion_ +
                   "; the game runs without a picture");
        return;
    }
    // Bound for a material without a usable picture, so the lit shader always has a texture to
    // sample.
    gl::GenTextures(1, &whiteTexture_);
    gl::BindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with only level 0 the texture would be
    // incomplete and would not sample as white.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenBuffers(1, &instanceBuffer_);
    // Core OpenGL wants a vertex array bound even for draws without attributes, as the sky and
    // Present make.
    gl::GenVertexArrays(1, &emptyVao_);
    ready_ = gl::CheckErrors("renderer start-up");
    if (ready_) {
        Log::Debug("renderer: " + glVersion_);
    }
}

Renderer::~Renderer() {
    meshes_.Clear();
    // The cache gives back its texture ids instead of deleting them; that is left to the renderer,
    // which created them.
    const std::vector<std::uint32_t> textures = textures_.Clear();
    // After a failed load there are no entry points to call, and after a failed shader build the
    // ids are still 0, hence the tests.
    if (gl::Loaded()) {
        for (std::uint32_t t : textures) {
            gl::DeleteTextures(1, &t);
        }
        if (whiteTexture_ != 0)
            gl::DeleteTextures(1, &whiteTexture_);
        if (instanceBuffer_ != 0)
            gl::DeleteBuffers(1, &instanceBuffer_);
        if (emptyVao_ != 0)
            gl::DeleteVertexArrays(1, &emptyVao_);
    }
}

// Shadows that are switched off count as 0 taps, as in DrawMainPass, so this builds the variant
// the first frame asks for. The checks stop at the first failure.
bool Renderer::BuildShaders() {
    // The lit program the starting quality draws with now, the others when first needed.
    return Lit(settings_.shadowMapSize > 0 ? settings_.shadowFilterTaps : 0,
               settings_.cheapShading) != nullptr &&
           depth_.Build("depth", SceneShaders::kDepthVertex, SceneShaders::kDepthFragment) &&
           sky_.Build("sky", SceneShaders::kSkyVertex, SceneShaders::kSkyFragment) &&
           present_.Build("present", SceneShaders::kPresentVertex, SceneShaders::kPresentFragment);
}

// Finds or builds one variant of the lit shader. Slots 0 to 3 hold full shading with 0, 1, 4 and 9
// taps, slots 4 to 7 the same with cheap shading, and the last slot the per-vertex variant, which
// takes no shadows. Nine taps with cheap shading give t = 3 and slot 7. Returns null when the
// variant does not build.
ShaderProgram* Renderer::Lit(int taps, bool cheap, bool perVertex) {
    // Tap counts other than 1 and 4 take the 3x3 kernel.
    const int t = perVertex || taps <= 0 ? 0 : (taps == 1 ? 1 : (taps == 4 ? 2 : 3));
    const int slot = perVertex ? kLitPrograms - 1 : (cheap ? 4 : 0) + t;
    ShaderProgram& program = lit_[slot];
    if (program.valid()) {
        return &program;
    }
    // A failure is remembered, otherwise each frame would compile again and log the same error.
    if (litFailed_[slot]) {
        return nullptr;
    }
    static constexpr int kTaps[4] = {0, 1, 4, 9};
    const std::string defines =
        Str("#define MAX_POINT_LIGHTS ", kMaxPointLights, "\n#define SHADOW_TAPS ", kTaps[t],
            "\n#define CHEAP_SHADING ", cheap || perVertex ? 1 : 0, "\n#define VERTEX_LIGHTING ",
            perVertex ? 1 : 0, "\n");
    if (!program.Build("lit", SceneShaders::kLitVertex, SceneShaders::kLitFragment, defines)) {
        litFailed_[slot] = true;
        Log::Error(Str("renderer: a lit shader (", perVertex ? "per vertex" : "per pixel", ", ",
                       kTaps[t], " shadow taps", cheap ? ", cheap" : "",
                       ") does not build; nothing is drawn with it"));
        return nullptr;
    }
    return &program;
}

// Only stores the size; the next Render adapts to it. The minimum of 1 keeps a minimised window
// from giving a zero height in the aspect ratio.
void Renderer::SetOutputSize(int width, int height) {
    outputWidth_ = std::max(width, 1);
    outputHeight_ = std::max(height, 1);
}

void Renderer::SetQuality(RenderQuality quality) {
    quality_ = quality;
    // Replaces the whole set, including a shadow map size that PrepareShadows set to 0 after a
    // refusal, so a change of quality tries shadows again.
    settings_ = RenderQualitySettings::For(quality);
}

void Renderer::FrameEnd(float /*dt*/) {
    // With autoRender off, the caller decides when to call Render.
    if (autoRender) {
        Render();
    }
}

// The order of the steps matters. Collect fills the lists, PrepareShadows drops casters from one
// of them, and only then can UploadInstances fix the positions that both passes draw from.
void Renderer::Render() {
    if (!ready_ || !gl::Loaded()) {
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    ++frame_;
    stats_ = RenderStats{};
    stats_.outputWidth = outputWidth_;
    stats_.outputHeight = outputHeight_;

    // Scene size and target: straight to the window unless MSAA or a scale asks otherwise.
    const float scale = std::clamp(settings_.resolutionScale, 0.1f, 1.0f);
    // A window of 1280 x 720 at scale 0.75 gives a scene of 960 x 540.
    int sceneWidth = std::max(1, static_cast<int>(std::lround(outputWidth_ * scale)));
    int sceneHeight = std::max(1, static_cast<int>(std::lround(outputHeight_ * scale)));
    int samples = std::clamp(settings_.msaaSamples, 0, maxSamples_);
    // Multisampling needs the separate target even at full size, since its samples are resolved
    // there.
    bool offscreen = samples > 0 || sceneWidth != outputWidth_ || sceneHeight != outputHeight_;
    if (offscreen && !sceneTarget_.Resize(sceneWidth, sceneHeight, samples)) {
        // Without a target the scene goes straight to the window, at full size and without
        // multisampling.
        offscreen = false;
    }
    if (!offscreen) {
        sceneTarget_.Release();
        sceneWidth = outputWidth_;
        sceneHeight = outputHeight_;
        samples = 0;
    }
    stats_.sceneWidth = sceneWidth;
    stats_.sceneHeight = sceneHeight;
    stats_.msaaSamples = samples;

    // Clean state: whoever drew last (the interface layer) may have left anything set.
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // glClear obeys the write masks, so a depth mask left off would keep the old depth.
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::Enable(GL_CULL_FACE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);

    Camera* camera = Camera::main();
    stats_.hadCamera = camera != nullptr;
    if (camera == nullptr) {
        // Warns once per gap, not in each frame; the flag is reset when a camera is back.
        if (!warnedNoCamera_) {
            Log::Warning("renderer: no enabled Camera; drawing only the background");
            warnedNoCamera_ = true;
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, outputWidth_, outputHeight_);
        gl::ClearColor(0.1f, 0.1f, 0.12f, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    warnedNoCamera_ = false;
    const float aspect = static_cast<float>(sceneWidth) / static_cast<float>(sceneHeight);
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();

    Collect(*camera, viewProjection);
    Light* sun = Light::Sun();
    // PrepareShadows runs last in this chain, only when there is a sun that casts shadows and the
    // quality allows them. It may still refuse, and the frame is then lit without shadows.
    const bool shadows = sun != nullptr && sun->shadows && settings_.shadowMapSize > 0 &&
                         PrepareShadows(*camera, aspect, *sun);
    UploadInstances();
    if (shadows) {
        DrawShadowPass();
        stats_.shadowMapSize = shadowMap_.size();
    }

    // The shadow pass draws into its own map, so the target and viewport are chosen after it.
    if (offscreen) {
        sceneTarget_.Bind();
    } else {
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, sceneWidth, sceneHeight);
    }
    const Colour clear = camera->clearColour;
    gl::ClearColor(clear.r, clear.g, clear.b, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (samples > 0) {
        gl::Enable(GL_MULTISAMPLE);
    }
    DrawMainPass(*camera, viewProjection, sun, shadows);

    if (offscreen) {
        // Present samples a plain texture, so the target is resolved before it is shown.
        sceneTarget_.Resolve();
        Present();
    }
    // Leave a plain state for the interface drawn on top.
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, outputWidth_, outputHeight_);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
    gl::CheckErrors("scene drawing");

    // About every five seconds at 60 frames per second. It comes after drawing, when this frame no
    // longer needs what is dropped; the next Collect looks everything up anew.
    if (frame_ % 300 == 0) {
        PruneCaches();
    }
    // Time spent on the CPU issuing commands; the GPU may still be working on them.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
}

// Fills items_ with what the camera sees and shadowItems_ with whatever may cast a shadow, then
// sorts both so that equal state is adjacent. Meshes and textures are looked up here, and textures
// uploaded on first use, before any pass has begun.
void Renderer::Collect(const Camera& camera, const Mat4& viewProjection) {
    items_.clear();
    shadowItems_.clear();
    const Frustum frustum = Frustum::FromMatrix(viewProjection);
    const Vec3 eye = camera.transform().position();
    for (const Ref<MeshRenderer>& ref : MeshRenderer::Enabled()) {
        const MeshRenderer* r = ref.Get();
        if (r == nullptr || !r->visible || !r->mesh || r->IsDestroying() ||
            !r->gameObject().activeInHierarchy()) {
            continue;
        }
        const GpuMeshCache::GpuMesh* gpu = meshes_.Get(r->mesh);
        if (gpu == nullptr) {
            continue;
        }
        const Mat4 model = LocalToWorldMatrix(r->transform());
        const Aabb bounds = r->mesh->bounds().Transformed(model);
        // Scaling by -1 along one axis reverses the winding of the triangles, and the determinant
        // turns negative. Two mirrored axes cancel out: (-1, -1, 1) has determinant 1.
        const bool mirrored = model.Determinant3x3() < 0;
        // Recorded before the view test, since a caster behind the camera can still shade what is
        // in front of it.
        if (r->castShadows && !r->IsTransparent() && !r->surface.unlit) {
            shadowItems_.push_back({gpu, r->mesh->bounds(), model, mirrored});
        }
        if (!frustum.Intersects(bounds)) {
            ++stats_.culled;
            continue;
        }
        DrawItem item;
        item.gpu = gpu;
        item.material = r->material.get();
        item.surface = &r->surface;
        item.surfaceKey = SurfaceKey(r->surface);
        // The first use of a picture uploads it here, so the sort below already has the final id.
        item.texture = TextureFor(item.material);
        item.model = model;
        item.distance = (bounds.center() - eye).SqrLength();
        item.drawOrder = r->drawOrder;
        item.transparent = r->IsTransparent();
        item.mirrored = mirrored;
        items_.push_back(item);
    }
    // Opaque first, grouped so equal state is adjacent; transparent after, far to near.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.transparent != b.transparent)
            return !a.transparent;
        // Blending needs far before near, so distance alone decides and drawOrder has no say among
        // transparent items.
        if (a.transparent)
            return a.distance > b.distance;
        // Ids and pointers are compared only to bring equal ones together; which group comes first
        // has no meaning, and OrderOpaqueBatches settles that afterwards.
        if (a.texture != b.texture)
            return a.texture < b.texture;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.surface->doubleSided != b.surface->doubleSided)
            return !a.surface->doubleSided;
        if (a.mirrored != b.mirrored)
            return !a.mirrored;
        if (a.gpu != b.gpu)
            return a.gpu < b.gpu;
        return a.surfaceKey < b.surfaceKey;
    });
    OrderOpaqueBatches();
    // Casters are grouped by mesh, because the depth pass draws each stretch of one mesh as a
    // single call.
    std::sort(shadowItems_.begin(), shadowItems_.end(),
              [](const ShadowItem& a, const ShadowItem& b) {
                  if (a.mirrored != b.mirrored)
                      return !a.mirrored;
                  return a.gpu < b.gpu;
              });
}

// True when two items can share one instanced draw, that is, when they differ at most in matrix,
// distance and draw order. Transparent items never join, so each is drawn by itself and their
// far-to-near order holds.
bool Renderer::SameBatch(const DrawItem& a, const DrawItem& b) {
    return !a.transparent && !b.transparent && a.gpu == b.gpu && a.material == b.material &&
           a.texture == b.texture && a.mirrored == b.mirrored && *a.surface == *b.surface;
}

void Renderer::OrderOpaqueBatches() {
    // Whole batches move, so instancing is kept: by draw order, then nearest first.
    using Run = OpaqueRun;
    std::vector<Run>& runs = runs_;
    runs.clear();
    std::size_t i = 0;
    // The sort put the opaque items first, so this ends at the first transparent one and i then
    // marks where the tail begins.
    while (i < items_.size() && !items_[i].transparent) {
        Run run{items_[i].drawOrder, items_[i].distance, i, 1};
        while (i + run.count < items_.size() && SameBatch(items_[i], items_[i + run.count])) {
            // A batch takes the lowest draw order and the nearest distance among its members, so
            // one early member pulls the whole batch forward.
            run.order = std::min(run.order, items_[i + run.count].drawOrder);
            run.distance = std::min(run.distance, items_[i + run.count].distance);
            ++run.count;
        }
        i += run.count;
        runs.push_back(run);
    }
    // Runs with (order, squared distance) of (0, 25), (0, 4) and (-1, 100) come out as third,
    // second, first. Drawing near things first lets the depth test reject hidden pixels behind
    // them. Stability keeps ties in the grouped order.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.order != b.order ? a.order < b.order : a.distance < b.distance;
    });
    sortedItems_.clear();
    for (const Run& run : runs) {
        sortedItems_.insert(sortedItems_.end(),
                            items_.begin() + static_cast<std::ptrdiff_t>(run.first),
                            items_.begin() + static_cast<std::ptrdiff_t>(run.first + run.count));
    }
    // The transparent tail follows unchanged, still far to near.
    sortedItems_.insert(sortedItems_.end(), items_.begin() + static_cast<std::ptrdiff_t>(i),
                        items_.end());
    // Swapping keeps the memory of both vectors for the next frame.
    items_.swap(sortedItems_);
}

// Returns the GPU texture of a material, creating it on first use. Whatever has no usable picture
// gets the white one, so the result can be bound without a check.
unsigned Renderer::TextureFor(const Material* material) {
    if (material == nullptr || !material->mainTexture) {
        return whiteTexture_;
    }
    TextureCache::Entry* entry = textures_.Get(material->mainTexture);
    // Tested before the picture itself, whose pixels are gone after the first upload.
    if (entry != nullptr && entry->gpuTexture != 0) {
        return entry->gpuTexture;
    }
    if (entry == nullptr || !entry->image.valid()) {
        return whiteTexture_;
    }
    Bitmap& img = entry->image;
    const std::vector<Bitmap> mips = MipChain::Build(img);
    GLuint id = 0;
    gl::GenTextures(1, &id);
    gl::BindTexture(GL_TEXTURE_2D, id);
    const auto upload = [](int level, const Bitmap& b) {
        // The sRGB formats make the GPU decode texels to linear values as it samples. Rows are
        // packed, which relies on the unpack alignment of 1 set in Render: 5 RGB texels are 15
        // bytes, where the default alignment would step 16.
        gl::TexImage2D(GL_TEXTURE_2D, level, b.channels == 4 ? GL_SRGB8_ALPHA8 : GL_SRGB8, b.width,
                       b.height, 0, b.channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                       b.pixels.data());
    };
    upload(0, img);
    for (std::size_t level = 0; level < mips.size(); ++level) {
        upload(static_cast<int>(level + 1), mips[level]);
    }
    // Tells the driver where the chain ends. A 256 x 64 picture has 8 smaller levels, down to 1 x
    // 1; a 1 x 1 picture has none, and the limit is 0.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mips.size()));
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    entry->gpuTexture = id;
    // The driver holds the texels now; the cache keeps only what identifies the picture.
    img.pixels.clear();
    // clear alone keeps the memory reserved; this asks for its release.
    img.pixels.shrink_to_fit();
    return entry->gpuTexture;
}

// Fits an orthographic box along the sun's direction around the visible receivers and removes
// casters that cannot reach it. On success it leaves the light matrix and the texel size for the
// later passes; false means no shadows in this frame.
bool Renderer::PrepareShadows(const Camera& camera, float aspect, const Light& sun) {
    if (!shadowMap_.Resize(settings_.shadowMapSize) || !shadowMap_.valid()) {
        settings_.shadowMapSize = 0;  // refused by the driver: stop asking every frame
        return false;
    }
    if (shadowItems_.empty()) {
        return false;
    }
    // A sphere around the part of the view that receives shadows; its size does not change as
    // the camera turns, and snapping its centre to whole texels keeps shadow edges still.
    const float nearPlane = std::max(camera.nearClip, 0.01f);
    // Shadows end at the shadow distance or the far clip, whichever is nearer, but at least one
    // unit past the near plane. With a distance of 45 and a far clip of 30 the result is 30.
    const float farPlane = std::clamp(settings_.shadowDistance, nearPlane + 1.0f,
                                      std::max(camera.farClip, nearPlane + 1.0f));
    // Half the view's height at distance 1, about 0.577 for 60 degrees. The clamp keeps the half
    // angle below 90 degrees, where the tangent has no finite value.
    const float t = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    const Quat camRot = camera.transform().rotation();
    const Vec3 camPos = camera.transform().position();
    Vec3 centre;
    Vec3 corners[8];
    int n = 0;
    for (float d : {nearPlane, farPlane}) {
        for (float sy : {-1.0f, 1.0f}) {
            for (float sx : {-1.0f, 1.0f}) {
                // The camera looks along +Z, so d is the depth of the slice and the x and y
                // offsets grow with it.
                corners[n] = camPos + camRot * Vec3{sx * t * aspect * d, sy * t * d, d};
                centre += corners[n];
                ++n;
            }
        }
    }
    centre = centre / 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) {
        radius = std::max(radius, Distance(c, centre));
    }
    // Rounding up hides tiny differences in the computed radius, which would otherwise change the
    // texel size from frame to frame and make shadow edges crawl.
    radius = std::ceil(radius);

    const Vec3 dir = sun.transform().forward().Normalized();
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // sun uses Forward instead.
    const Quat lightRot =
        Quat::LookRotation(dir, std::abs(dir.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
    // A radius of 64 with a 2048 map gives 128 / 2048 = 0.0625 world units per texel.
    const float texel = 2.0f * radius / static_cast<float>(shadowMap_.size());
    // The snapping is done in the light's own axes, where the texel grid is aligned. With texels
    // of 0.0625, x = 10.13 becomes 162 * 0.0625 = 10.125.
    Vec3 local = lightRot.Inverse() * centre;
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    const Vec3 snapped = lightRot * local;
    const Mat4 view = Mat4::View(snapped, lightRot);

    // Depth range: everything that can throw a shadow into the sphere, however far up-sun.
    float zMin = -radius, zMax = radius;
    std::size_t kept = 0;
    for (const ShadowItem& item : shadowItems_) {
        const Aabb box = item.localBounds.Transformed(view * item.model);
        // There is no test for boxes that lie wholly in front of the sphere on the sun's side:
        // they can shade it from there, and zMin is moved out to take them in.
        if (box.max.x < -radius || box.min.x > radius || box.max.y < -radius ||
            box.min.y > radius || box.min.z > radius) {
            continue;  // beside the light box, or entirely behind the receivers
        }
        zMin = std::min(zMin, box.min.z);
        zMax = std::max(zMax, box.max.z);
        // Packs the kept casters to the front in their sorted order, so equal meshes stay adjacent
        // for the depth pass.
        shadowItems_[kept++] = item;
    }
    shadowItems_.resize(kept);
    if (shadowItems_.empty()) {
        return false;
    }
    // The extra unit at both ends keeps casters that touch the depth limits from being clipped.
    lightViewProjection_ =
        Mat4::Orthographic(-radius, radius, -radius, radius, zMin - 1.0f, zMax + 1.0f) * view;
    shadowTexelWorld_ = texel;
    return true;
}

// Puts the matrices of both passes in one buffer, draw items first and casters after them. With
// 100 draw items, the caster at index 5 is instance 105, which is the offset DrawShadowPass works
// out.
void Renderer::UploadInstances() {
    instanceData_.clear();
    instanceData_.reserve((items_.size() + shadowItems_.size()) * GpuMeshCache::kInstanceFloats);
    for (const DrawItem& item : items_) {
        AppendInstance(instanceData_, item.model);
    }
    for (const ShadowItem& item : shadowItems_) {
        // The depth pass reads only the model matrix, but the stride stays the same.
        AppendInstance(instanceData_, item.model);
    }
    if (instanceData_.empty()) {
        return;
    }
    const std::size_t bytes = instanceData_.size() * sizeof(float);
    gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each frame so the driver need not wait for last frame's draws.
    instanceCapacity_ = std::max(bytes, instanceCapacity_);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                   GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
    gl::BindBuffer(GL_ARRAY_BUFFER, 0);
}

// Stretches the scene texture over the window with a single triangle that needs no vertex buffer.
// It turns depth testing and depth writes off and leaves them so; Render restores the depth mask
// afterwards.
void Renderer::Present() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, outputWidth_, outputHeight_);
    gl::Disable(GL_DEPTH_TEST);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_BLEND);
    present_.Use();
    present_.Set("uScene", 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, sceneTarget_.colourTexture());
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    gl::BindTexture(GL_TEXTURE_2D, 0);
}

// Draws the depth of the kept casters as the sun sees them. Only meshes and matrices matter here,
// so batches form by mesh alone, whatever their materials.
void Renderer::DrawShadowPass() {
    shadowMap_.BeginPass();
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more so on steep surfaces, so that a surface
    // does not shade itself.
    gl::PolygonOffset(1.5f, 2.0f);
    // Both faces: thin open parts (nets, flags) must shadow too, and the bias handles acne.
    gl::Disable(GL_CULL_FACE);
    depth_.Use();
    depth_.Set("uLightViewProjection", lightViewProjection_);
    const std::size_t first = items_.size();
    for (std::size_t i = 0; i < shadowItems_.size();) {
        std::size_t j = i + 1;
        while (j < shadowItems_.size() && shadowItems_[j].gpu == shadowItems_[i].gpu) {
            ++j;
        }
        const auto* gpu = shadowItems_[i].gpu;
        GpuMeshCache::BindInstances(*gpu, instanceBuffer_, first + i);
        gl::DrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr,
                                  static_cast<GLsizei>(j - i));
        ++stats_.shadowDrawCalls;
        i = j;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // DrawMainPass starts from the assumption that culling is on.
    gl::Enable(GL_CULL_FACE);
}

// Fills the pixels nothing has covered with the sky gradient. It leaves its own program in use,
// culling on and depth writes on, and a caller in the middle of a pass has to allow for that.
void Renderer::DrawSky(const Camera& camera, const Mat4& viewProjection) {
    // At the far plane with the depth test on: pixels already covered are never shaded.
    gl::DepthMask(GL_FALSE);
    gl::Enable(GL_DEPTH_TEST);
    // The sky lies at the depth the buffer was cleared to, so a strict less-than test would reject
    // it everywhere.
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    gl::FrontFace(GL_CW);
    gl::Disable(GL_CULL_FACE);  // the covering triangle winds the other way
    sky_.Use();
    sky_.Set("uInverseViewProjection", viewProjection.Inverse());
    sky_.Set("uSkyTop", Linear(camera.skyTop));
    sky_.Set("uSkyHorizon", Linear(camera.skyHorizon));
    sky_.Set("uSkyGround", Linear(camera.skyGround));
    gl::BindVertexArray(emptyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    gl::Enable(GL_CULL_FACE);
    gl::DepthMask(GL_TRUE);
}

// Sets what stays the same for a whole frame. Uniforms belong to one program, so each lit program
// used in the frame needs its own call. The program is left in use.
void Renderer::SetFrameUniforms(ShaderProgram& program, const Camera& camera,
                                const Mat4& viewProjection, const Light* sun, bool shadows) {
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uLightViewProjection", shadows ? lightViewProjection_ : Mat4::Identity());
    // One and a half shadow texels in world units, about 0.094 when a texel is 0.0625, so the
    // offset follows the resolution of the map.
    program.Set("uNormalOffset", shadows ? shadowTexelWorld_ * 1.5f : 0.0f);
    // Texture units: 0 for the material's picture and 1 for the shadow map, as DrawMainPass binds
    // them.
    program.Set("uTexture", 0);
    program.Set("uShadowMap", 1);
    program.Set("uShadowTexel", shadows ? 1.0f / static_cast<float>(shadowMap_.size()) : 0.0f);
    program.Set("uCameraPosition", camera.transform().position());
    if (sun != nullptr) {
        // The shader gets the direction towards the sun, the reverse of the way its light travels.
        program.Set("uSunDirection", (-sun->transform().forward()).Normalized());
        program.Set("uSunColour", Linear(sun->colour, sun->intensity));
        program.Set("uAmbientSky", Linear(sun->ambientSky, sun->ambientIntensity));
        program.Set("uAmbientGround", Linear(sun->ambientGround, sun->ambientIntensity));
    } else {
        // Without a sun, a neutral ambient light keeps the scene visible.
        program.Set("uSunDirection", Vec3::Up());
        program.Set("uSunColour", Vec3{});
        program.Set("uAmbientSky", Vec3{0.8f, 0.8f, 0.8f});
        program.Set("uAmbientGround", Vec3{0.5f, 0.5f, 0.5f});
    }
    // Fog fades into the colour seen behind the scene, so distant objects merge with the
    // background.
    const Colour fogColour = camera.skyGradient ? camera.skyHorizon : camera.clearColour;
    program.Set("uFogColour", Linear(fogColour));

    // The nearest point lights.
    std::vector<std::pair<float, const Light*>>& points = points_;
    points.clear();
    const Vec3 eye = camera.transform().position();
    for (const Ref<Light>& ref : Light::Enabled()) {
        const Light* l = ref.Get();
        if (l != nullptr && l->type == LightType::Point && l->intensity > 0 && l->range > 0 &&
            l->gameObject().activeInHierarchy()) {
            points.emplace_back((l->transform().position() - eye).SqrLength(), l);
        }
    }
    // Lights are ranked by distance to the camera, not to the objects they light. With six in
    // range of the scene, the two farthest from the camera are left out.
    std::sort(points.begin(), points.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const int pointCount = std::min<int>(static_cast<int>(points.size()), kMaxPointLights);
    program.Set("uPointCount", pointCount);
    for (int i = 0; i < pointCount; ++i) {
        const Light& l = *points[static_cast<std::size_t>(i)].second;
        const Vec3 p = l.transform().position();
        // The range travels in the fourth component next to the position.
        program.Set(kPointPositionNames[i], p.x, p.y, p.z, l.range);
        program.Set(kPointColourNames[i], Linear(l.colour, l.intensity));
    }
}

// Draws opaque batches, then the sky, then transparent items. GL state is changed only where
// tracked values such as current and cullEnabled differ, so these must be kept in step with each
// call that touches the state.
void Renderer::DrawMainPass(const Camera& camera, const Mat4& viewProjection, const Light* sun,
                            bool shadows) {
    ShaderProgram* pixelLit =
        Lit(!shadows ? 0 : settings_.shadowFilterTaps, settings_.cheapShading);
    if (pixelLit == nullptr) {
        // The sky has its own program and can be drawn even when the lit one does not build.
        if (camera.skyGradient) {
            DrawSky(camera, viewProjection);
        }
        return;
    }
    SetFrameUniforms(*pixelLit, camera, viewProjection, sun, shadows);
    // Cheap shading lights low-detail surfaces per vertex. If that variant does not build, they
    // fall back to the per-pixel program.
    ShaderProgram* vertexLit = settings_.cheapShading ? Lit(0, true, true) : nullptr;
    if (vertexLit != nullptr) {
        SetFrameUniforms(*vertexLit, camera, viewProjection, sun, false);
    }
    // The minimum keeps the division below finite when fog starts and ends at the same distance. A
    // start of 20 and an end of 120 give a factor of 0.01.
    const float fogSpan = std::max(camera.fogEnd - camera.fogStart, 0.01f);
    // SetFrameUniforms leaves its program in use, so the one set up last is the current one.
    ShaderProgram* current = vertexLit != nullptr ? vertexLit : pixelLit;  // the last one used

    gl::ActiveTexture(GL_TEXTURE1);
    gl::BindTexture(GL_TEXTURE_2D, shadows ? shadowMap_.texture() : 0);
    // ApplyMaterial binds to whichever unit is active, so unit 0 must be selected again after the
    // shadow map.
    gl::ActiveTexture(GL_TEXTURE0);

    bool cullEnabled = true;
    bool blending = false;
    bool skyDrawn = false;
    for (std::size_t i = 0; i < items_.size();) {
        const DrawItem& first = items_[i];
        std::size_t j = i + 1;
        while (j < items_.size() && SameBatch(first, items_[j])) {
            ++j;
        }
        // Transparent items are last in the list, so this switch happens once at most.
        if (first.transparent && !blending) {
            // Transparent surfaces blend with what is behind them, so the sky must be there first.
            // They write no depth, and a later sky would paint over them.
            if (camera.skyGradient && !skyDrawn) {
                DrawSky(camera, viewProjection);
                skyDrawn = true;
                current->Use();
                cullEnabled = true;  // as the sky leaves it
            }
            gl::Enable(GL_BLEND);
            // Has to follow DrawSky, which turns depth writes back on.
            gl::DepthMask(GL_FALSE);
            blending = true;
        }
        if (blending) {
            // Additive surfaces add light and leave the target's alpha alone; the others cover
            // what is behind them in proportion to their alpha.
            if (first.surface->additive) {
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            } else {
                gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                      GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const Surface& s = *first.surface;
        ShaderProgram* wanted =
            vertexLit != nullptr && s.lowDetail && !s.doubleSided ? vertexLit : pixelLit;
        if (wanted != current) {
            wanted->Use();
            current = wanted;
        }
        ShaderProgram& program = *current;
        // Set for each batch, because fog is a choice of the surface and the program may have just
        // changed.
        program.Set("uFog", camera.fogStart, 1.0f / fogSpan, camera.fog && s.fog ? 1.0f : 0.0f,
                    0.0f);
        ApplyMaterial(first, cullEnabled);
        program.Set("uUnlit", s.unlit ? 1 : 0);
        program.Set("uReceiveShadows", s.receiveShadows ? 1 : 0);
        program.Set("uRoughness", std::clamp(s.roughness, 0.0f, 1.0f));
        program.Set("uFrontFacing", s.doubleSided ? 1 : 0);
        program.Set("uEmissive", Linear(s.emissive, s.emissiveIntensity));
        program.Set("uUvTransform", s.uvScale.u, s.uvScale.v, s.uvOffset.u, s.uvOffset.v);
        const Colour base = first.material != nullptr ? first.material->color : Colour{};
        const Vec3 lin = Linear(base);
        program.Set("uBaseColour", lin.x, lin.y, lin.z, base.a);
        // Mirrored models wind the other way, so the front side is swapped to keep culling on
        // their inside.
        gl::FrontFace(first.mirrored ? GL_CCW : GL_CW);

        // The index in items_ is also the first instance in the buffer, because UploadInstances
        // wrote the items in this order.
        GpuMeshCache::BindInstances(*first.gpu, instanceBuffer_, i);
        const auto count = static_cast<GLsizei>(j - i);
        gl::DrawElementsInstanced(GL_TRIANGLES, first.gpu->indexCount, first.gpu->indexType,
                                  nullptr, count);
        ++stats_.drawCalls;
        stats_.instances += count;
        // A mesh of 36 indices drawn 5 times counts as 12 * 5 = 60 triangles.
        stats_.triangles += static_cast<std::uint64_t>(first.gpu->indexCount / 3) *
                            static_cast<std::uint64_t>(count);
        i = j;
    }
    // With nothing transparent in view the sky has not been drawn yet, and it fills what the
    // opaque items left open.
    if (camera.skyGradient && !skyDrawn) {
        DrawSky(camera, viewProjection);
    }
    gl::FrontFace(GL_CW);
    gl::Disable(GL_BLEND);
    gl::DepthMask(GL_TRUE);
}

// Binds the picture and sets culling for one batch. cullEnabled has to match the real GL state on
// entry, since the call is skipped when the two agree.
void Renderer::ApplyMaterial(const DrawItem& item, bool& cullEnabled) {
    gl::BindTexture(GL_TEXTURE_2D, item.texture);
    const bool wantCull = !item.surface->doubleSided;
    if (wantCull != cullEnabled) {
        if (wantCull) {
            gl::Enable(GL_CULL_FACE);
        } else {
            gl::Disable(GL_CULL_FACE);
        }
        cullEnabled = wantCull;
    }
}

// Lets both caches drop what has gone unused. Texture ids come back to be deleted here, as in the
// destructor.
void Renderer::PruneCaches() {
    meshes_.Prune();
    // Pictures not looked up for a long while (about ten seconds of a busy scene).
    for (std::uint32_t t : textures_.Prune(200000)) {
        gl::DeleteTextures(1, &t);
    }
}

}  // namespace engine
