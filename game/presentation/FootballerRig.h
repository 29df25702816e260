#pragma once
// A footballer (or keeper) built from simple parts - torso in the kit's shirt, shorts, legs
// in socks and boots, skin-coloured arms and head with hair - as child objects with their own
// MeshRenderers, posed every LateUpdate from the Animator's state and normalised time: running,
// shooting, sliding, falling, celebrating, hanging the head. Keepers have no Animator; they
// crouch ready and lean towards the ball.
//
// Added by the match view; headless it still poses (cheap transforms) but nothing is drawn.

#include <array>
#include <string_view>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Joint angles in degrees (pitch about the joint's x: positive swings a limb backwards) and
// offsets in metres. Index 0 is the left side, 1 the right.
struct RigPose {
    float hipsHeight = 0;  // added to the standing height
    float hipsPitch = 0;   // the whole body: positive leans forward
    float hipsRoll = 0;
    float spinYaw = 0;                // the whole body about the vertical
    float chestPitch = 0;             // torso over the hips
    float headPitch = 0;              // positive looks down
    std::array<float, 2> armSwing{};  // positive swings the arm back
    std::array<float, 2> armRaise{};  // outwards from the side, 180 straight up
    std::array<float, 2> legSwing{};  // positive swings the leg back
    std::array<float, 2> knee{};      // positive bends the shin back

    // Component-wise blend, a at 0 and b at 1.
    static RigPose Lerp(const RigPose& a, const RigPose& b, float t);
    // Largest difference of any angle or offset (offsets counted in centimetres).
    static float Difference(const RigPose& a, const RigPose& b);
};

class FootballerRig : public engine::Component {
public:
    struct Dress {
        engine::MaterialRef kit;  // "kit:" atlas: shirt, shorts, socks
        engine::MaterialRef skin;
        engine::Colour hair{0.2f, 0.14f, 0.08f, 1};
        engine::Colour boots{0.1f, 0.1f, 0.1f, 1};
        bool gloves = false;  // keepers
        engine::Colour gloveColour{0.95f, 0.95f, 0.2f, 1};
        float height = 1.8f;
    };

    // The pose of a state at a normalised time; an unknown state stands idle.
    static RigPose Evaluate(std::string_view state, float normalizedTime);

    // Builds the parts under owner (once; a second call only re-dresses).
    void Build(const Dress& dress);
    bool built() const { return static_cast<bool>(hips_); }
    const RigPose& current() const { return current_; }
    // For keepers: the ball they watch (null: stand ready).
    engine::Ref<engine::GameObject> watch;
    bool keeper = false;

    // Applies a pose to the parts now (LateUpdate does it from the Animator).
    void Apply(const RigPose& pose);

protected:
    void LateUpdate() override;

private:
    engine::Ref<engine::GameObject> hips_, chest_, head_;
    std::array<engine::Ref<engine::GameObject>, 2> shoulders_, hipJoints_, knees_;
    RigPose current_;
    float standHeight_ = 0.95f;
    float lean_ = 0;  // keepers: smoothed sideways lean
};
