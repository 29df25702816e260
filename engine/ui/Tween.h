#pragma once
// Tweens for the interface: scale, anchored position, colour alpha, or any float, eased over
// a duration after an optional delay, looping if asked, on game time (frozen at time scale 0)
// or on real time (menus that animate while the game is paused).
//
//   engine::Tween::Scale(panel, 1.1f, 0.3f).SetEase(engine::Ease::OutBack)
//       .SetLoops(-1, engine::LoopType::Yoyo).SetUnscaledTime();
//
// The start value is read when the tween starts (after its delay). Tweens advance at the end
// of each frame (UISystem::FrameEnd), the first time on the frame after the one they were
// made in. A tween stops without its callback when its object is destroyed; Tween::Kill
// stops the tweens of an object. Tweens need a UISystem in the current engine.

#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Component;
class GameObject;
class Graphic;
class RectTransform;

enum class Ease { Linear, OutQuad, OutBack, InOutSine, OutBounce };
enum class LoopType {
    Restart,  // every cycle runs from the start value to the end value
    Yoyo,     // cycles alternate forwards and back
};

using TweenId = std::uint64_t;

// Names one tween; the setters do nothing once the tween is over.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    bool IsActive() const;

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    // count plays in all (a yoyo's way back is a play); -1 loops until killed.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetUnscaledTime(bool unscaled = true);
    // After the last play; never for endless loops or killed tweens.
    TweenHandle& OnComplete(std::function<void()> callback);
    void Kill();

private:
    TweenId id_ = 0;
};

class Tween {
public:
    // The object's local scale.
    static TweenHandle Scale(GameObject& object, Vec3 to, float duration);
    static TweenHandle Scale(GameObject& object, float to, float duration) {
        return Scale(object, Vec3{to, to, to}, duration);
    }
    // The rect's anchoredPosition.
    static TweenHandle Move(RectTransform& rect, Vec2 to, float duration);
    // The graphic's color.a.
    static TweenHandle Alpha(Graphic& graphic, float to, float duration);
    // Any value: apply gets each eased value from..to; the tween lives as long as owner.
    static TweenHandle Value(Component& owner, float from, float to, float duration,
                             std::function<void(float)> apply);

    // Stops every tween of the object (not of its children). With complete, each jumps to its
    // end value and runs its callback first.
    static void Kill(GameObject& object, bool complete = false);
    static bool IsTweening(const GameObject& object);

    // The eased fraction for t in 0..1.
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
