#pragma once
// The entrance of a panel: each time it is enabled it starts off-screen, enlarged or unfilled
// and, after startDelay seconds of real time, eases back to where the screen placed it. The
// approach is exponential on real time, so it runs while the game is paused; a frame longer
// than a second (the game coming back from the background) is skipped rather than jumped.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

class UIAnimator : public engine::Component {
public:
    enum class AnimType { Position = 0, Scale = 1, Filler = 2 };
    enum class PosAnimType { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    // --- scene data
    AnimType animType = AnimType::Position;
    PosAnimType posAnimType = PosAnimType::Left;
    float animationSpeed = 2;
    float DesiredScale = 1.3f;
    float startDelay = 0;  // seconds of real time
    bool isHorizontalfiller = false;

    // --- run time
    bool isWaitOnStart = false;  // the delay is over and the panel is on its way
    engine::Vec2 initialPos;
    float maxAwayDist = 2000;
    engine::Ref<engine::RectTransform> myObj;
    engine::Ref<engine::Image> imageFiller;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Initialise();
    engine::Routine WaitForStart();

    // Where the panel comes to rest, taken the first time only: a panel enabled again before
    // its entrance finished must not take its half-way pose for its place.
    bool restTaken_ = false;
    engine::Vec3 initialScale_{1, 1, 1};
};
