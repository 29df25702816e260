/*
 * Draws each live EffectLook as a handful of layer meshes that are rebuilt every frame from the
 * effect's age, pose and seed. LateUpdate finds new looks, copies each one's state into a
 * snapshot, lets Draw fill one MeshBuilder per layer, and hands the results to renderers made on
 * first need. When a look disappears, its last snapshot plays on for a short farewell before the
 * visuals are destroyed. Draw keeps no animation state except the trail of the burning ball, so a
 * shape at a given age comes out the same each time. Start must have made the root object before
 * anything can be tracked.
 */
#include "game/presentation/EffectView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "game/match/GameLogic.h"
#include "game/match/PitchLook.h"
#include "game/presentation/EffectMeshes.h"

using engine::Colour;
using engine::GameObject;
using engine::MeshBuilder;
using engine::MeshRenderer;
using engine::Quat;
using engine::Vec3;
using Kind = EffectLook::Kind;

namespace {

constexpr float kPi = 3.14159265f;
constexpr std::size_t kTrailLength = 14;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Floor rounds down, so a negative input also lands in [0, 1): -0.25 gives 0.75. The effects use
// it as a looping phase.
float Frac(float v) {
    return v - std::floor(v);
}

// Overshoots a little before settling: effects pop in the way arcade effects do.
float Pop(float x) {
    // Without the clamp the cubic would run away once an effect is older than its pop time; with
    // it the result rests at 1.
    x = Clamp01(x);
    const float c1 = 1.70158f, c3 = c1 + 1;
    // Starts at 0, peaks at about 1.1 near x = 0.58 and comes back to 1 at x = 1.
    return 1 + c3 * std::pow(x - 1, 3.0f) + c1 * std::pow(x - 1, 2.0f);
}

Colour C(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}
// Scales the alpha already there instead of replacing it, so a faint colour stays faint in
// proportion.
Colour Alpha(Colour c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}
// Blends alpha along with the colour. Here t is not clamped, so callers keep it within 0 to 1.
Colour Mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The pick-up colours match the HUD's field power-up buttons.
Colour TokenColour(Kind kind) {
    switch (kind) {
        case Kind::PickUpFreezePlayer:
            return C(0.55f, 0.85f, 1);
        case Kind::PickUpFreezeGK:
            return C(0.16f, 0.4f, 0.95f);
        default:
            return C(1, 0.8f, 0.2f);
    }
}

// Shared white materials: every colour and fade is in the vertex colours.
engine::MaterialRef LayerMaterial() {
    // One material serves all layers of all effects, so a change to it would show everywhere. What
    // differs from layer to layer is set on each renderer's surface instead.
    static const engine::MaterialRef material = [] {
        auto m = std::make_shared<engine::Material>();
        m->name = "Effect";
        return m;
    }();
    return material;
}

const Vec3 kUp{0, 1, 0};

}  // namespace

// Strength from 0 to 1 at a given age, as the product of a fade in and a fade out. With a lifetime
// of 5, a fade in of 0.15 and a fade out of 0.6, age 0.075 gives 0.5 and age 4.7 gives 0.5 again.
float EffectView::Presence(float age, float lifetime, float fadeIn, float fadeOut) {
    // Written as a negation so that a NaN age also ends up here and shows nothing.
    if (!(age >= 0)) {
        return 0;
    }
    const float in = fadeIn > 0 ? Clamp01(age / fadeIn) : 1.0f;
    // A lifetime of zero or less means the effect has no end, so there is nothing to fade out
    // towards.
    if (lifetime <= 0) {
        return in;
    }
    // A fade out of zero becomes a hard cut at the lifetime, which also avoids the division.
    const float out =
        fadeOut > 0 ? Clamp01((lifetime - age) / fadeOut) : (age < lifetime ? 1.0f : 0.0f);
    return in * out;
}

// The drawn flag dates from the latest LateUpdate, so an effect found since is not counted yet,
// while one in its farewell still is.
int EffectView::Showing(EffectLook::Kind kind) const {
    int count = 0;
    for (const Tracked& effect : effects_) {
        count += effect.last.kind == kind && effect.drawn ? 1 : 0;
    }
    return count;
}

void EffectView::Start() {
    GameObject& root = engine::CreateObject("Effects");
    root.transform().SetParent(&transform(), false);
    // The meshes hold world positions, so the root has to sit at the world origin unrotated,
    // wherever this object stands. It is set once, so this object must not move afterwards.
    root.transform().SetPosition({0, 0, 0});
    root.transform().SetRotation({});
    root_ = root;
    // The pitch size is read once, for the spread of the confetti; without a Pitch that has a
    // PitchLook the earlier values stay.
    if (const GameObject* pitch = engine::Engine::Current().Find("Pitch")) {
        if (const auto* look = pitch->GetComponent<PitchLook>()) {
            halfLength_ = look->length * 0.5f;
            halfWidth_ = look->width * 0.5f;
        }
    }
}

void EffectView::OnDestroy() {
    for (Tracked& effect : effects_) {
        Drop(effect);
    }
    effects_.clear();
}

void EffectView::Track(EffectLook& look) {
    // Discover offers all live looks again every frame, so a look that is already tracked must be
    // turned away here or it would get a second visual.
    for (const Tracked& effect : effects_) {
        if (effect.look.Id() == look.Handle()) {
            return;
        }
    }
    GameObject* parent = root_.Get();
    // Without a root nothing is recorded, and the look is simply offered again on the next frame.
    if (parent == nullptr) {
        return;
    }
    Tracked effect;
    effect.look = look;
    // The seed makes two effects of one kind look different, yet stays fixed for the life of each,
    // so its random details do not jump from frame to frame.
    effect.seed = nextSeed_++;
    GameObject& o = engine::CreateObject("EffectVisual");
    o.transform().SetParent(&parent->transform(), false);
    effect.root = o;
    effects_.push_back(std::move(effect));
}

void EffectView::Discover() {
    for (const auto& ref : EffectLook::Live()) {
        // An object on its way out gets no new visual. If it was tracked before, its entry stays
        // and goes through the farewell.
        if (EffectLook* look = ref.Get(); look != nullptr && !look->gameObject().IsDestroying()) {
            Track(*look);
        }
    }
}

// Removes the visual but leaves the entry in effects_, so the caller has to erase or clear it. The
// reset reference makes a second call harmless.
void EffectView::Drop(Tracked& effect) {
    if (GameObject* o = effect.root.Get()) {
        engine::Destroy(*o);
    }
    effect.root = {};
}

void EffectView::LateUpdate() {
    Discover();
    // With no main camera the axes of the last frame that had one are kept, so billboards still
    // have a direction to face.
    if (const engine::Camera* camera = engine::Camera::main()) {
        cameraRight_ = camera->transform().right();
        cameraUp_ = camera->transform().up();
        cameraForward_ = camera->transform().forward();
    }
    triangles_ = 0;
    // One set of builders is reused for all effects, which is why it is cleared before each Draw.
    std::array<MeshBuilder, kLayers> builders;
    // The index moves on at the end of the body, not here: after an erase the next effect has slid
    // into slot i and must not be skipped.
    for (std::size_t i = 0; i < effects_.size();) {
        Tracked& effect = effects_[i];
        const EffectLook* look = effect.look.Get();
        GameObject* root = effect.root.Get();
        if (look != nullptr) {
            // Copied on every frame the look exists, because once it is gone this snapshot is all
            // that is left to draw from.
            effect.last = {look->kind, look->age(), look->lifetime, look->transform().position(),
                           look->transform().rotation()};
        } else if (effect.goneFor < 0) {
            // A negative goneFor means the look was still there last frame. The first frame
            // without it adds no time, so the farewell begins at full strength.
            effect.goneFor = 0;
        } else {
            // Unscaled time lets a farewell finish while the game is paused. The age advances too,
            // so the animation keeps moving as it goes.
            effect.goneFor += engine::Time::unscaledDeltaTime();
            effect.last.age += engine::Time::unscaledDeltaTime();
        }
        // Gone for good, or gone while showing nothing: let go at once.
        if (root == nullptr ||
            (look == nullptr && (!effect.drawn || effect.goneFor >= kFarewellSeconds))) {
            Drop(effect);
            effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        for (MeshBuilder& b : builders) {
            b.Clear();
        }
        // A hidden or disabled look stays tracked but adds no triangles, so its layers are
        // switched off below. If it goes away while hidden, it is dropped without a farewell.
        if (look == nullptr ||
            (look->gameObject().activeInHierarchy() && look->isActiveAndEnabled())) {
            Draw(effect, effect.last, builders);
        }
        // A farewell bursts outwards and fades; solid parts, which cannot fade, shrink away.
        const float farewell =
            look == nullptr ? 1 - Clamp01(effect.goneFor / kFarewellSeconds) : 1.0f;
        // Reset only now, because the removal test above needs the value from the previous frame.
        effect.drawn = false;
        for (int layer = 0; layer < kLayers; ++layer) {
            MeshBuilder& b = builders[static_cast<std::size_t>(layer)];
            MeshRenderer* r = effect.layers[static_cast<std::size_t>(layer)].Get();
            if (b.triangleCount() == 0) {
                // An empty layer is hidden and kept, ready for when the effect draws into it
                // again.
                if (r != nullptr) {
                    r->visible = false;
                }
                continue;
            }
            // Layers are made on first use, so an effect never carries objects for layers it does
            // not fill.
            if (r == nullptr) {
                GameObject& o = engine::CreateObject("EffectLayer");
                o.transform().SetParent(&root->transform(), false);
                r = &o.AddComponent<MeshRenderer>(std::make_shared<engine::Mesh>(),
                                                  LayerMaterial());
                r->mesh->SetName("Effect");
                r->castShadows = layer == kSolid;
                engine::Surface& s = r->surface;
                // Flat, veil and glow hold thin sheets: they show their vertex colours unshaded,
                // and from both sides, since a card may turn its back to the camera.
                s.unlit = layer == kFlat || layer == kVeil || layer == kGlow;
                s.doubleSided = layer == kFlat || layer == kVeil || layer == kGlow;
                // Glass and veil blend over what is behind them, while glow adds its light and so
                // can only brighten.
                s.transparent = layer == kGlass || layer == kVeil;
                s.additive = layer == kGlow;
                s.roughness = layer == kGlass ? 0.08f : 0.35f;
                s.receiveShadows = layer == kSolid || layer == kFlat;
                effect.layers[static_cast<std::size_t>(layer)] = r;
            }
            // Glass and tokens glow in their own colour so they read in shade and at night.
            const Kind kind = effect.last.kind;
            // Glass is filled by the ice block and the shield alone, so the test for one settles
            // the colour of the other.
            if (layer == kGlass) {
                r->surface.emissive =
                    kind == Kind::Shield ? C(1, 0.72f, 0.2f) : C(0.35f, 0.65f, 0.9f);
                r->surface.emissiveIntensity = 0.35f;
            } else if (layer == kSolid) {
                r->surface.emissive = TokenColour(kind);
                r->surface.emissiveIntensity = 0.4f;
            }
            triangles_ += b.triangleCount();
            effect.drawn = true;
            engine::Mesh built = b.BuildMesh();
            if (farewell < 1) {
                const Vec3 centre = built.bounds().center();
                const bool opaque = layer == kSolid || layer == kFlat;
                // Halfway through the farewell an opaque layer is at half size, while a blended
                // one has spread to 1.2 times its size at half its alpha. Both scale about the
                // centre of that layer's own bounds.
                const float spread = opaque ? farewell : 1 + 0.4f * (1 - farewell);
                for (engine::Vertex& v : built.EditVertices()) {
                    v.position = centre + (v.position - centre) * spread;
                    v.colour.a *= opaque ? 1.0f : farewell;
                }
            }
            // The renderer keeps its mesh object and gets new contents, so no object is created
            // per frame.
            r->mesh->Set(built.vertices(), built.indices());
            r->visible = true;
        }
        ++i;
    }
}

// Appends one effect at its current age to the builders, in world space. A case that returns early
// leaves them empty, which LateUpdate takes as a sign to hide the layers.
void EffectView::Draw(Tracked& effect, const Snapshot& look, std::array<MeshBuilder, kLayers>& b) {
    MeshBuilder& solid = b[kSolid];
    MeshBuilder& flat = b[kFlat];
    MeshBuilder& glass = b[kGlass];
    MeshBuilder& veil = b[kVeil];
    MeshBuilder& glow = b[kGlow];
    const float t = look.age;
    const float life = look.lifetime;
    const Vec3 p = look.position;
    // Most effects stand on the turf at y = 0 whatever the height of their object; the ball's fire
    // uses the full position, and confetti uses neither.
    const Vec3 ground{p.x, 0, p.z};
    const Quat facing = look.rotation;
    const Vec3 right = cameraRight_, up = cameraUp_;
    const unsigned seed = effect.seed;
    // Each piece takes its random numbers by index, and an added offset such as i + 10 gives the
    // same piece another number for another property.
    const auto hash = [seed](unsigned i) { return EffectMeshes::Hash(seed, i); };
    // Far to near, so blended puffs of one mesh overlap the right way.
    const auto byDepth = [this](const Vec3& a, const Vec3& c) {
        // A larger product with the view direction means farther away. The camera's own position
        // would shift both sides equally, so it is left out.
        return Dot(a, cameraForward_) > Dot(c, cameraForward_);
    };

    switch (look.kind) {
        case Kind::Ice: {
            const float show = Presence(t, life, 0.15f, 0.6f);
            if (show <= 0)
                return;
            const float grow = Pop(t / 0.3f);
            // The pop starts at 0, so the floor gives a first height of 0.105 instead of a box
            // with no height. At the peak of the pop the block is about 2.31 tall, then it settles
            // at 2.1.
            const float h = 2.1f * std::max(grow, 0.05f);
            static const engine::Mesh block = engine::Primitives::Box({1, 1, 1});
            const Quat turn = facing * Quat::Euler(0, 12, 0);
            glass.Add(block, ground + Vec3{0, h * 0.5f, 0}, turn, {1.05f, h, 1.0f},
                      C(0.62f, 0.86f, 1, 0.48f * show));
            // Crystals breaking out of the block's top and sides.
            for (unsigned i = 0; i < 6; ++i) {
                // Crystal i falls at random within its own sixth of the circle, so the six never
                // bunch on one side.
                const float a = 2 * kPi * (static_cast<float>(i) + hash(i)) / 6;
                const float s = 0.32f + 0.22f * hash(i + 10);
                const Vec3 at =
                    ground + Vec3{std::cos(a) * 0.45f, h * (0.55f + 0.42f * hash(i + 20)),
                                  std::sin(a) * 0.45f};
                // The angle is in radians and Euler takes degrees, hence the factor 57.3.
                glass.Add(block, at, turn * Quat::Euler(25 + 30 * hash(i + 30), a * 57.3f, 35),
                          {s, s * 1.6f * grow, s}, C(0.82f, 0.95f, 1, 0.5f * show));
            }
            // Bright edges and glints so the block reads as ice, not a blue box.
            for (int corner = 0; corner < 4; ++corner) {
                // The corners lie at 45, 135, 225 and 315 degrees. Radii of 0.73 and 0.7 put them
                // at about 0.52 and 0.49, just inside the block's half sizes of 0.525 and 0.5.
                const float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(corner);
                const Vec3 at =
                    ground + facing * (Quat::Euler(0, 12, 0) *
                                       Vec3{std::cos(a) * 0.73f, 0, std::sin(a) * 0.7f});
                EffectMeshes::Card(glow, at + Vec3{0, h * 0.5f, 0}, kUp * (h * 0.5f),
                                   right * 0.025f, C(0.75f, 0.92f, 1, 0.45f * show));
            }
            for (unsigned i = 0; i < 4; ++i) {
                // Cutting off the negative half of the sine leaves each glint dark for half its
                // cycle, and the hash sets them off at different moments.
                const float twinkle = std::max(0.0f, std::sin(t * 5 + 7 * hash(i + 40)));
                const Vec3 at =
                    ground + Vec3{(hash(i + 50) - 0.5f) * 0.9f, h * hash(i + 60), -0.55f};
                // The glint was placed as if the block faced straight ahead, at z = -0.55, just in
                // front of the face at -0.5. Turning its offset about the ground point carries it
                // round with the footballer.
                EffectMeshes::Star(glow, facing * (at - ground) + ground, 0.12f * twinkle, right,
                                   up, t * 90, C(1, 1, 1, show * twinkle));
            }
            // Raised slightly above the turf, as two surfaces at the same height would flicker
            // against each other.
            EffectMeshes::Disc(veil, ground + Vec3{0, 0.02f, 0}, 1.05f * grow,
                               C(0.92f, 0.98f, 1, 0.6f * show), C(0.85f, 0.95f, 1, 0), 24, 0.25f,
                               seed);
            break;
        }
        case Kind::Magnet: {
            const float show = Presence(t, life, 0.05f, 0.25f);
            if (show <= 0)
                return;
            for (unsigned i = 0; i < 4; ++i) {
                // Four rings run a quarter of a cycle apart, each taking about 0.56 seconds to
                // close from radius 2.6 to 0.3 while it climbs from 0.1 to 0.9.
                const float s = Frac(t * 1.8f + static_cast<float>(i) * 0.25f);
                const float radius = 0.3f + 2.3f * (1 - s);
                const float y = 0.1f + 0.8f * s;
                // The sine is zero at both ends of the cycle, so the jump from the small ring back
                // to the wide one is never seen.
                const float strength = std::sin(kPi * s) * show;
                const Colour colour = i % 2 == 0 ? C(1, 0.16f, 0.12f) : C(0.2f, 0.45f, 1);
                EffectMeshes::Ring(veil, ground + Vec3{0, y, 0}, radius, 0.22f,
                                   Alpha(colour, 0.9f * strength));
                EffectMeshes::Ring(glow, ground + Vec3{0, y, 0}, radius, 0.07f,
                                   Alpha(Mix(colour, C(1, 1, 1), 0.5f), 0.6f * strength));
                // Sparks riding each ring in towards the footballer.
                for (unsigned k = 0; k < 6; ++k) {
                    // Six sparks stand 60 degrees apart, and each ring is turned 30 degrees from
                    // the one before so the sparks do not line up in spokes.
                    const float a =
                        2 * kPi * (static_cast<float>(k) + 0.5f * static_cast<float>(i)) / 6;
                    EffectMeshes::Blob(
                        glow, ground + Vec3{std::cos(a) * radius, y, std::sin(a) * radius}, 0.1f,
                        right, up, Alpha(Mix(colour, C(1, 1, 1), 0.6f), strength),
                        Alpha(colour, 0));
                }
            }
            // Moved half a unit towards the camera so the glow lies in front of the footballer.
            EffectMeshes::Blob(glow, ground + Vec3{0, 1, 0} - cameraForward_ * 0.5f, 0.9f, right,
                               up, C(0.7f, 0.35f, 1, 0.35f * show), C(0.4f, 0.2f, 1, 0));
            break;
        }
        case Kind::Dizzy: {
            const float show = Presence(t, life, 0.15f, 0.4f);
            if (show <= 0)
                return;
            const Vec3 centre = ground + Vec3{0, 2.1f, 0};
            std::array<Vec3, 5> stars;
            for (std::size_t i = 0; i < stars.size(); ++i) {
                const float a = t * 4.5f + 2 * kPi * static_cast<float>(i) / 5;
                stars[i] = centre + Vec3{std::cos(a) * 0.48f,
                                         0.07f * std::sin(t * 7 + static_cast<float>(i)),
                                         std::sin(a) * 0.48f};
            }
            // The stars circle the head, so their depth order changes all the time and has to be
            // worked out afresh each frame.
            std::sort(stars.begin(), stars.end(), byDepth);
            const float size = 0.2f * Pop(t / 0.25f) * (0.6f + 0.4f * show);
            for (std::size_t i = 0; i < stars.size(); ++i) {
                // After the sort, i is the depth rank and not a fixed star. A step of 72 degrees
                // maps a five-pointed star onto itself, so a change of rank makes no visible jump.
                const float spin = t * 220 + 72 * static_cast<float>(i);
                EffectMeshes::Star(veil, stars[i], size * 1.25f, right, up, spin,
                                   C(0.95f, 0.45f, 0.05f, show));
                // The smaller yellow star sits just nearer the camera than the orange one, which
                // leaves an orange outline around it.
                EffectMeshes::Star(veil, stars[i] - cameraForward_ * 0.01f, size, right, up, spin,
                                   C(1, 0.93f, 0.25f, show));
                EffectMeshes::Blob(glow, stars[i] + cameraForward_ * 0.05f, size * 1.6f, right, up,
                                   C(1, 0.9f, 0.4f, 0.35f * show), C(1, 0.8f, 0.2f, 0));
            }
            break;
        }
        case Kind::BallFire: {
            const float show = Presence(t, life, 0.1f, 0.8f);
            // Recorded before the early return, so the path is already known when the fire becomes
            // visible. The newest position is at the front, and the list is never empty below.
            effect.trail.insert(effect.trail.begin(), p);
            if (effect.trail.size() > kTrailLength) {
                effect.trail.pop_back();
            }
            if (show <= 0)
                return;
            const std::vector<Vec3>& trail = effect.trail;
            // The floor keeps the speed finite on a paused frame, where the time step is 0.
            const float dt = std::max(engine::Time::deltaTime(), 1e-3f);
            const float speed = trail.size() > 1 ? Distance(trail[0], trail[1]) / dt : 0;
            // Flames climb 0.7 above a still ball, 0.475 at speed 4 and 0.25 from speed 8 on, so a
            // fast ball streaks backwards rather than upwards.
            const float rise = 0.25f + 0.45f * (1 - Clamp01(speed / 8));
            const auto along = [&trail](float s) {
                // Maps s from 0 at the ball to 1 at the oldest position. With 14 positions, s =
                // 0.5 gives 6.5, the midpoint between entries 6 and 7. With a single position both
                // ends are that one.
                const float at = s * static_cast<float>(trail.size() - 1);
                const auto i = static_cast<std::size_t>(at);
                const std::size_t j = std::min(i + 1, trail.size() - 1);
                return trail[i] + (trail[j] - trail[i]) * (at - static_cast<float>(i));
            };
            // Behind the ball so the ball itself stays in sight inside its halo.
            EffectMeshes::Blob(glow, p + cameraForward_ * 0.3f, 0.55f, right, up,
                               C(1, 0.6f, 0.15f, 0.55f * show), C(1, 0.3f, 0.05f, 0), 14);
            // Tongues of fire: saturated orange and red blended over the turf, a white-hot core
            // added on top where the flame is young.
            for (unsigned k = 0; k < 36; ++k) {
                // The 36 flames are spread evenly over one cycle of about 0.42 seconds, so there
                // are always young ones at the ball and old ones at the tail.
                const float s = Frac(t * 2.4f + static_cast<float>(k) / 36);
                const Vec3 jitter{hash(k) - 0.5f, hash(k + 100) - 0.5f, hash(k + 200) - 0.5f};
                // Rise and jitter both grow with s, so flames leave the ball together and scatter
                // as they age.
                const Vec3 at = along(s) + kUp * (rise * s) + jitter * (0.3f * s);
                const Colour flame =
                    s < 0.4f ? Mix(C(1, 0.72f, 0.12f), C(1, 0.32f, 0.05f), s / 0.4f)
                             : Mix(C(1, 0.32f, 0.05f), C(0.55f, 0.08f, 0.03f), (s - 0.4f) / 0.6f);
                const float radius = 0.34f * (1 - 0.55f * s);
                EffectMeshes::Blob(veil, at, radius, right, up,
                                   Alpha(flame, 0.85f * (1 - s) * show), Alpha(flame, 0));
                // The core's alpha of 1 - 2s reaches zero exactly at this limit, so it fades out
                // without a snap.
                if (s < 0.5f) {
                    EffectMeshes::Blob(glow, at - cameraForward_ * 0.05f, radius * 0.55f, right, up,
                                       C(1, 0.9f, 0.55f, (1 - 2 * s) * show), C(1, 0.6f, 0.1f, 0));
                }
            }
            for (unsigned k = 0; k < 8; ++k) {
                // Sparks start along the newer half of the trail and fly outwards and up, fading
                // to nothing as their cycle ends.
                const float s = Frac(t * 1.3f + hash(k + 300));
                const Vec3 dir = Vec3{hash(k + 400) - 0.5f, 0.6f, hash(k + 500) - 0.5f};
                EffectMeshes::Blob(glow, along(s * 0.5f) + dir * (s * 1.2f), 0.05f, right, up,
                                   C(1, 0.9f, 0.5f, (1 - s) * show), C(1, 0.6f, 0.2f, 0), 6);
            }
            break;
        }
        case Kind::Shield: {
            const float show = Presence(t, life, 0.2f, 0.6f);
            if (show <= 0)
                return;
            // Blinks as it runs out, the arcade warning that it is about to go.
            const float blink = life - t < 1.5f ? 0.6f + 0.4f * std::cos(t * 24) : 1.0f;
            // After the pop the shield breathes by 2.5 percent either way, between about 1.07 and
            // 1.13.
            const float size = 1.1f * Pop(t / 0.35f) * (1 + 0.025f * std::sin(t * 5));
            const Vec3 centre = ground + Vec3{0, 1.0f, 0};
            static const engine::Mesh sphere = engine::Primitives::Sphere(1, 28, 18);
            glass.Add(sphere, centre, Quat::Euler(0, t * 40, 0), {size, size, size},
                      C(1, 0.8f, 0.25f, 0.34f * show * blink));
            // Built on the camera's right and up axes, the ring outlines the sphere from whatever
            // direction it is seen.
            EffectMeshes::Ring(veil, centre - cameraForward_ * 0.2f, size * 0.96f, 0.16f,
                               C(1, 0.76f, 0.12f, 0.7f * show * blink), 48, right, up);
            EffectMeshes::Ring(glow, centre - cameraForward_ * 0.2f, size * 0.95f, 0.06f,
                               C(1, 0.9f, 0.5f, 0.6f * show * blink), 48, right, up);
            for (unsigned i = 0; i < 8; ++i) {
                const float a = t * 1.6f + 2 * kPi * static_cast<float>(i) / 8;
                // The latitude stays within 0.8 radians of the equator, about 46 degrees, so no
                // star circles tightly at a pole.
                const float lat = (hash(i) - 0.5f) * 1.6f;
                // The bracket is a point on the unit sphere, and scaling it by size keeps the
                // stars on the shield's surface as it pops and breathes.
                const Vec3 at = centre + Vec3{std::cos(a) * std::cos(lat), std::sin(lat),
                                              std::sin(a) * std::cos(lat)} *
                                             size;
                EffectMeshes::Star(glow, at, 0.09f, right, up, t * 120,
                                   C(1, 0.95f, 0.7f, show * blink));
            }
            EffectMeshes::Ring(veil, ground + Vec3{0, 0.03f, 0}, 1.0f * Pop(t / 0.35f), 0.16f,
                               C(1, 0.8f, 0.25f, 0.6f * show * blink));
            break;
        }
        case Kind::Tornado: {
            const float show = Presence(t, life, 0.3f, 0.7f);
            if (show <= 0)
                return;
            const float grow = Pop(t / 0.4f);
            // Three nested sheets, each wider and turned 2.1 radians further than the last. The
            // inner one is dark at alpha 0.75; the outer two are paler at 0.53 and 0.41.
            for (int k = 0; k < 3; ++k) {
                const float kf = static_cast<float>(k);
                EffectMeshes::Funnel(veil, ground, 2.6f * grow, 0.2f + 0.06f * kf,
                                     0.95f + 0.12f * kf, t * 10 + kf * 2.1f,
                                     k == 0 ? C(0.42f, 0.44f, 0.48f, 0.75f * show)
                                            : C(0.72f, 0.74f, 0.78f, (0.65f - 0.12f * kf) * show));
            }
            // Debris and dust whirled up the funnel.
            for (unsigned i = 0; i < 14; ++i) {
                const float s = Frac(t * (0.45f + 0.3f * hash(i)) + hash(i + 10));
                const float a = t * (6 + 3 * hash(i + 20)) + 2 * kPi * hash(i + 30);
                // Squaring s keeps debris close in while it is low and flings it wide near the
                // top, from radius 0.33 to 1.54.
                const float radius = (0.3f + 1.1f * s * s) * 1.1f;
                EffectMeshes::Blob(
                    veil,
                    ground + Vec3{std::cos(a) * radius, 2.6f * s * grow, std::sin(a) * radius},
                    0.07f, right, up, C(0.32f, 0.28f, 0.22f, 0.9f * show),
                    C(0.32f, 0.28f, 0.22f, 0.4f * show), 6);
            }
            EffectMeshes::Ring(veil, ground + Vec3{0, 0.03f, 0}, 0.9f + 0.1f * std::sin(t * 8),
                               0.9f, C(0.68f, 0.65f, 0.58f, 0.45f * show));
            break;
        }
        case Kind::Bomb: {
            // Scorch first: the blast and smoke draw over it.
            const float scorch = Presence(t, life, 0.08f, 1.5f);
            if (scorch <= 0)
                return;
            EffectMeshes::Disc(veil, ground + Vec3{0, 0.025f, 0}, 1.35f,
                               C(0.04f, 0.03f, 0.02f, 0.85f * scorch), C(0.12f, 0.09f, 0.05f, 0),
                               28, 0.35f, seed);
            // The shock ring grows from radius 0.4 to 4.6 in 0.6 seconds. The clamp holds it at 1
            // afterwards, and the test below then leaves it out.
            const float ring = Clamp01(t / 0.6f);
            if (ring < 1) {
                EffectMeshes::Ring(glow, ground + Vec3{0, 0.06f, 0}, 0.4f + 4.2f * ring, 0.45f,
                                   C(1, 0.75f, 0.35f, 1 - ring));
            }
            const float flash = Clamp01(t / 0.5f);
            if (flash < 1) {
                EffectMeshes::Blob(glow, ground + Vec3{0, 0.9f, 0}, 0.8f + 3.0f * flash, right, up,
                                   C(1, 0.97f, 0.8f, std::pow(1 - flash, 1.5f)),
                                   C(1, 0.6f, 0.2f, 0), 20);
            }
            const float fire = Clamp01(t / 0.9f);
            std::vector<Vec3> puffs;
            for (unsigned i = 0; i < 14; ++i) {
                const float a = 2 * kPi * (static_cast<float>(i) + hash(i)) / 14;
                // Quick at first and then slowing, never passing 1: at the slowest rate a puff has
                // covered about two thirds of its way after one second.
                const float g = 1 - std::exp(-t * (1.1f + 0.6f * hash(i + 10)));
                puffs.push_back(
                    ground + Vec3{std::cos(a), 0, std::sin(a)} * (0.3f + 1.7f * g * hash(i + 20)) +
                    kUp * (0.35f + (1.4f + 0.9f * hash(i + 30)) * g));
            }
            if (fire < 1) {
                for (std::size_t i = 0; i < puffs.size(); ++i) {
                    // The fireballs use the smoke's positions drawn in to 60 percent, so the fire
                    // burns inside the cloud that outlives it.
                    const Vec3 at = ground + (puffs[i] - ground) * 0.6f;
                    EffectMeshes::Blob(glow, at, 0.5f + 0.6f * fire, right, up,
                                       C(1, 0.6f, 0.15f, 0.9f * (1 - fire)), C(1, 0.25f, 0.05f, 0),
                                       12);
                }
            }
            // Smoke is blended within one mesh, so the order of the puffs in it matters. The fire
            // above is additive and looks the same in any order.
            std::sort(puffs.begin(), puffs.end(), byDepth);
            const float smoke = Presence(t, life, 0.15f, 2.8f);
            // One growth curve for the size of all puffs, from radius 0.35 towards 1.2, apart from
            // each puff's own rate of travel.
            const float g = 1 - std::exp(-t * 1.2f);
            for (std::size_t i = 0; i < puffs.size(); ++i) {
                const Colour grey =
                    Mix(C(0.3f, 0.28f, 0.27f), C(0.68f, 0.68f, 0.7f), Clamp01(t / 2.0f));
                EffectMeshes::Blob(veil, puffs[i], 0.35f + 0.85f * g, right, up,
                                   Alpha(grey, 0.8f * smoke), Alpha(grey, 0), 14);
            }
            // Testing the age in the loop condition skips all the sparks after 1.2 seconds, just
            // when their alpha reaches zero.
            for (unsigned i = 0; i < 16 && t < 1.2f; ++i) {
                const float a = 2 * kPi * hash(i + 40);
                const float v = 3 + 4 * hash(i + 50);
                const Vec3 at = ground + Vec3{std::cos(a) * v * t,
                                              0.5f + (3 + 3 * hash(i + 60)) * t - 4.9f * t * t,
                                              std::sin(a) * v * t};
                // The slowest sparks, with an upward speed of 3, are back at the turf after about
                // 0.75 seconds and are left out from then on. The fastest fade before they land.
                if (at.y > 0) {
                    EffectMeshes::Blob(glow, at, 0.07f, right, up, C(1, 0.85f, 0.4f, 1 - t / 1.2f),
                                       C(1, 0.5f, 0.1f, 0), 6);
                }
            }
            break;
        }
        case Kind::Confetti: {
            const float show = Presence(t, life, 0.01f, 0.8f);
            if (show <= 0)
                return;
            static const Colour kPalette[] = {C(0.95f, 0.2f, 0.25f), C(1, 0.85f, 0.15f),
                                              C(0.2f, 0.55f, 1),     C(0.25f, 0.85f, 0.35f),
                                              C(1, 0.45f, 0.8f),     C(1, 0.55f, 0.1f),
                                              C(0.97f, 0.97f, 0.97f)};
            for (unsigned i = 0; i < 320; ++i) {
                // The offsets are 1000 apart and there are 320 pieces, so no two properties of any
                // pieces share a random number.
                const float fall = 1.2f + 1.3f * hash(i + 1000);
                const float sway =
                    std::sin(t * (1.5f + hash(i + 2000)) + 6 * hash(i + 3000)) * 0.35f;
                // Pieces are spread over the whole pitch whatever the effect's own position,
                // starting between 3.5 and 10.5 high. The earliest can land after about 1.4
                // seconds, while the slowest may take nearly 9.
                Vec3 at{(hash(i) * 2 - 1) * halfLength_ + sway,
                        3.5f + 7 * hash(i + 4000) - fall * t,
                        (hash(i + 5000) * 2 - 1) * halfWidth_};
                Vec3 n;
                if (at.y <= 0.03f) {
                    at.y = 0.03f;  // landed: lies flat on the turf
                    n = kUp;
                } else {
                    const float th = t * (3 + 4 * hash(i + 6000)) + 6 * hash(i + 7000);
                    const float ps = t * (2 + 2 * hash(i + 8000));
                    // The two angles describe a direction of length 1, so the card tumbles without
                    // changing size.
                    n = Vec3{std::sin(th) * std::cos(ps), std::cos(th),
                             std::sin(th) * std::sin(ps)};
                }
                // The helper axis must not be nearly parallel to the normal, or the cross product
                // would shrink to zero and have no direction. The x axis serves until the normal
                // leans close to it.
                Vec3 a = engine::Cross(n, std::abs(n.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 0, 1})
                             .Normalized();
                const Vec3 c = engine::Cross(n, a).Normalized();
                // The flat layer is opaque and ignores alpha, so confetti leaves by shrinking.
                const float size = show;
                EffectMeshes::Card(flat, at, a * (0.09f * size), c * (0.055f * size),
                                   kPalette[i % (sizeof kPalette / sizeof kPalette[0])]);
            }
            break;
        }
        case Kind::PickUpFreezePlayer:
        case Kind::PickUpFreezeGK:
        case Kind::PickUpDash: {
            // A lifetime of 0 is passed on purpose: a token fades in and then stays at full
            // strength until it is taken away.
            const float show = Presence(t, 0, 0.35f, 0);
            const Colour colour = TokenColour(look.kind);
            float pop = Pop(t / 0.4f);
            const Vec3 centre = ground + Vec3{0, 0.8f + 0.12f * std::sin(t * 3), 0};
            const Quat spin = Quat::Euler(0, t * 100, 0);
            static const engine::Mesh coin = engine::Primitives::Cylinder(0.36f, 0.1f, 32);
            static const engine::Mesh rim = engine::Primitives::Torus(0.36f, 0.05f, 32, 8);
            EffectMeshes::Beam(glow, ground, 2.2f, 0.45f, right, Alpha(colour, 0.35f * show));
            static const engine::Mesh bar = engine::Primitives::Box({1, 1, 1});
            // The coin and rim are modelled lying flat, so they are first tipped on edge and then
            // spun about the vertical. The order matters: the other way round the coin would not
            // turn like a coin on its edge.
            const Quat upright = spin * Quat::Euler(90, 0, 0);
            pop *= 1.35f;  // a token big enough to spot across the pitch
            const Vec3 scale{pop, pop, pop};
            solid.Add(coin, centre, upright, scale, colour);
            solid.Add(rim, centre, upright, scale,
                      look.kind == Kind::PickUpDash ? C(1, 0.95f, 0.7f) : C(1, 1, 1));
            // The emblem through the coin, so it shows on both faces: the HUD buttons' glyphs.
            const Colour white = C(1, 1, 1);
            if (look.kind == Kind::PickUpDash) {
                // The emblem's bars are 0.13 deep against the coin's 0.1, so they stand out by
                // 0.015 on each face before scaling. Two slanted bars joined by a crossbar form a
                // zigzag.
                solid.Add(bar, centre + spin * Vec3{0.05f, 0.1f, 0} * pop,
                          spin * Quat::Euler(0, 0, -28), Vec3{0.09f, 0.3f, 0.13f} * pop, white);
                solid.Add(bar, centre + spin * Vec3{-0.05f, -0.1f, 0} * pop,
                          spin * Quat::Euler(0, 0, -28), Vec3{0.09f, 0.3f, 0.13f} * pop, white);
                solid.Add(bar, centre, spin * Quat::Euler(0, 0, 62),
                          Vec3{0.07f, 0.22f, 0.13f} * pop, white);
            } else {
                // Each bar runs through the centre and makes two arms, so three bars 60 degrees
                // apart give a six-armed snowflake.
                for (int k = 0; k < 3; ++k) {
                    const Quat arm = spin * Quat::Euler(0, 0, 60.0f * static_cast<float>(k));
                    solid.Add(bar, centre, arm, Vec3{0.05f, 0.48f, 0.13f} * pop, white);
                    if (look.kind == Kind::PickUpFreezeGK) {
                        for (float end : {-1.0f, 1.0f}) {
                            for (float side : {-1.0f, 1.0f}) {
                                // Each bar gets a pair of barbs at both ends. Multiplying side by
                                // end mirrors the tilt, so the pairs match at opposite ends of the
                                // bar.
                                solid.Add(bar,
                                          centre + arm * Vec3{side * 0.045f, end * 0.15f, 0} * pop,
                                          arm * Quat::Euler(0, 0, side * end * 45),
                                          Vec3{0.035f, 0.11f, 0.13f} * pop, white);
                            }
                        }
                    }
                }
                if (look.kind == Kind::PickUpFreezePlayer) {
                    // A small square turned on its corner fills the middle, which together with
                    // the missing barbs tells this token from the goalkeeper's.
                    solid.Add(bar, centre, spin * Quat::Euler(0, 0, 45),
                              Vec3{0.1f, 0.1f, 0.13f} * pop, white);
                }
            }
            const float pulse = 0.5f + 0.5f * std::sin(t * 4);
            // The ring lies a hair above the disc below it, at 0.04 against 0.035, so the two do
            // not share a plane.
            EffectMeshes::Ring(glow, ground + Vec3{0, 0.04f, 0}, (0.55f + 0.06f * pulse) * pop,
                               0.16f, Alpha(colour, (0.6f + 0.4f * pulse) * show));
            EffectMeshes::Disc(glow, ground + Vec3{0, 0.035f, 0}, 0.75f * pop,
                               Alpha(colour, 0.35f * show), Alpha(colour, 0), 24);
            for (unsigned i = 0; i < 6; ++i) {
                // Six motes a sixth of a cycle apart rise 1.5 in about 1.7 seconds. Their alpha
                // falls to zero at the top, which hides the jump back to the ground.
                const float s = Frac(t * 0.6f + static_cast<float>(i) / 6);
                const float a = 2 * kPi * hash(i) + t;
                EffectMeshes::Blob(
                    glow, ground + Vec3{std::cos(a) * 0.5f, 1.5f * s, std::sin(a) * 0.5f}, 0.06f,
                    right, up, Alpha(Mix(colour, C(1, 1, 1), 0.5f), (1 - s) * show),
                    Alpha(colour, 0), 6);
            }
            break;
        }
    }
}
