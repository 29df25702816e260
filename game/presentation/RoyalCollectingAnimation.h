#pragma once
// One coin of a coin burst (see RoyalCollectingController): it pops out of the burst's point,
// drifts up or scatters, then flies into the coin counter while shrinking. It steps on real
// time in fixed 0.02 s steps, so the burst plays the same at any frame rate and on screens
// shown while the game is paused. Needs a RectTransform on its object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

class RoyalCollectingController;

class RoyalCollectingAnimation : public engine::Component {
public:
    enum class PLAY_SOUND_MODE { None = 0, Start_Beginning = 1, End_The_Collect = 2 };
    enum class EXPANSION_MODE { Going_Up = 0, Explosive = 1 };

    // The length of one animation step, seconds of real time.
    static constexpr float kStep = 0.02f;
    // How long after its start a coin waits before it shows and moves.
    static constexpr float kStartDelay = 0.2f;

    // --- scene data
    float moveUpFactor = 8;
    float _moveHorizontalFactor = 3;
    float _scaleDiminutionFactor = 2;
    float _expansionDuration = 1;
    float _animationSpeed = 2;
    engine::Ref<engine::Image> _image;  // this object's image unless set

    // --- run time
    bool _animationRunning = false;

    // Places the coin at the burst's point (local position zero, scale one) and sets where
    // it flies and how it sounds and spreads.
    void Initialize(engine::Ref<engine::Transform> destination, engine::Transform& parent,
                    PLAY_SOUND_MODE soundMode, EXPANSION_MODE expansionMode);
    // Starts (or restarts) the coin's flight. The coin is destroyed lifetime seconds of real
    // time after it was first started, or at once at the end of its flight when the sound
    // plays at the end; never in the middle of a flight.
    void StartAnimation(float lifetime);

    // Where a rect's pivot lies on the canvas, and moving a rect so that it lies at point.
    static engine::Vec2 CanvasPoint(const engine::RectTransform& rect);
    static void PlaceAt(engine::RectTransform& rect, engine::Vec2 point);

protected:
    void Awake() override;

private:
    engine::Routine Run();
    // The whole steps of real time that have passed since the last call.
    int StepsDue();
    void ShowImage(bool shown);

    engine::Ref<engine::Transform> destination_;
    PLAY_SOUND_MODE soundMode_ = PLAY_SOUND_MODE::None;
    EXPANSION_MODE expansionMode_ = EXPANSION_MODE::Going_Up;
    double expiresAt_ = -1;
    float stepClock_ = 0;
};
