#pragma once
// Draws the power game: every live EffectLook (ice blocks, magnet rings, dizzy stars, flames on
// the ball, shield bubbles, tornadoes, bomb blasts, confetti, pick-up tokens), animated by its
// age and faded out towards the end of its lifetime. Gameplay creates and destroys the effect
// objects whenever it likes; the view holds only handles to them and drops a look the frame
// its object is gone.
//
// Each effect is up to five layered meshes rebuilt in world space every frame (solid, flat,
// glass, veil, glow), so a whole blast of smoke and sparks is a handful of draws. The renderers
// live under the view's own object, never under gameplay's, so gameplay's objects stay as
// gameplay built them.
//
//   matchViewObject.AddComponent<EffectView>();

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/EffectLook.h"

class EffectView : public engine::Component {
public:
    // Seconds an effect destroyed before its time takes to burst and fade instead of vanishing.
    static constexpr float kFarewellSeconds = 0.3f;

    // The effects being drawn now, those taking their leave included.
    int liveEffects() const { return static_cast<int>(effects_.size()); }
    // How many effects of this kind are drawn this frame.
    int Showing(EffectLook::Kind kind) const;
    // Triangles drawn for the effects in the last frame (zero while none shows).
    std::size_t triangles() const { return triangles_; }

    // How strongly an effect of this lifetime shows at this age: rises over the first moments,
    // falls to zero at the end (lifetime 0 never ends).
    static float Presence(float age, float lifetime, float fadeIn, float fadeOut);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    enum Layer { kSolid, kFlat, kGlass, kVeil, kGlow, kLayers };

    // What the effect looked like when last seen alive, so it can take its leave after
    // gameplay has destroyed it.
    struct Snapshot {
        EffectLook::Kind kind = EffectLook::Kind::Ice;
        float age = 0, lifetime = 0;
        engine::Vec3 position;
        engine::Quat rotation;
    };
    struct Tracked {
        engine::Ref<EffectLook> look;
        Snapshot last;
        float goneFor = -1;  // seconds since gameplay destroyed it; negative while it lives
        engine::Ref<engine::GameObject> root;
        std::array<engine::Ref<engine::MeshRenderer>, kLayers> layers;
        std::vector<engine::Vec3> trail;  // the ball's recent positions, newest first
        unsigned seed = 0;
        bool drawn = false;  // had something to draw this frame
    };

    void Discover();
    void Track(EffectLook& look);
    void Draw(Tracked& effect, const Snapshot& look, std::array<engine::MeshBuilder, kLayers>& b);
    void Drop(Tracked& effect);

    std::vector<Tracked> effects_;
    engine::Ref<engine::GameObject> root_;
    engine::Vec3 cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0}, cameraForward_{0, 0, 1};
    float halfLength_ = 9, halfWidth_ = 5.5f;
    unsigned nextSeed_ = 1;
    std::size_t triangles_ = 0;
};
