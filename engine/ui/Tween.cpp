/*
 * Starts tweens and adjusts them afterwards through handles. Each factory fills in an entry with a
 * target, a property, an end value and a duration, and Start hands it to the TweenRunner of the
 * current engine's UISystem. The handle that comes back holds only an id, so its setters look the
 * entry up afresh and do nothing when it is not found. Evaluate stands apart: it turns a fraction
 * of time into an eased one and touches no shared state.
 */
#include "engine/ui/Tween.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenRunner.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// Looked up on every call, so it follows whichever engine is current; null without an engine or
// without a UISystem in it.
TweenRunner* Runner() {
    if (!Engine::HasCurrent()) {
        return nullptr;
    }
    UISystem* ui = Engine::Current().GetSystem<UISystem>();
    return ui != nullptr ? &ui->tweens() : nullptr;
}

TweenHandle Start(TweenRunner::Entry entry) {
    TweenRunner* runner = Runner();
    if (runner == nullptr) {
        Log::Error("a tween needs a UISystem in the running engine; nothing animates");
        // The empty handle keeps chained setters callable: its id is 0, which Find turns away.
        return {};
    }
    // Written as a negation so that NaN is caught along with negative durations; a plain duration
    // < 0 would let it through.
    if (!(entry.duration >= 0)) {
        Log::Error(Str("tween duration ", entry.duration, " is not valid; it ends at once"));
        entry.duration = 0;
    }
    return TweenHandle(runner->Add(std::move(entry)));
}

TweenRunner::Entry* Find(TweenId id) {
    TweenRunner* runner = Runner();
    return runner != nullptr && id != 0 ? runner->Find(id) : nullptr;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Find(id_) != nullptr;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* e = Find(id_)) {
        e->delay = seconds > 0 ? seconds : 0;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* e = Find(id_)) {
        e->ease = ease;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (auto* e = Find(id_)) {
        // Any negative count becomes -1 and 0 becomes one play: -5 gives -1, 0 gives 1, 3 stays 3.
        e->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
        e->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
    if (auto* e = Find(id_)) {
        e->unscaled = unscaled;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    if (auto* e = Find(id_)) {
        e->onComplete = std::move(callback);
    }
    return *this;
}

void TweenHandle::Kill() {
    if (auto* e = Find(id_)) {
        e->killed = true;
    }
}

TweenHandle Tween::Scale(GameObject& object, Vec3 to, float duration) {
    TweenRunner::Entry e;
    e.property = TweenRunner::Property::Scale;
    e.target = Ref<Component>(&object.transform());
    e.to = to;
    e.duration = duration;
    return Start(std::move(e));
}

TweenHandle Tween::Move(RectTransform& rect, Vec2 to, float duration) {
    TweenRunner::Entry e;
    e.property = TweenRunner::Property::AnchoredPosition;
    e.target = Ref<Component>(&rect);
    e.to = {to.x, to.y, 0};
    e.duration = duration;
    return Start(std::move(e));
}

TweenHandle Tween::Alpha(Graphic& graphic, float to, float duration) {
    TweenRunner::Entry e;
    e.property = TweenRunner::Property::Alpha;
    e.target = Ref<Component>(&graphic);
    e.to = {to, 0, 0};
    e.duration = duration;
    return Start(std::move(e));
}

TweenHandle Tween::Value(Component& owner, float from, float to, float duration,
                         std::function<void(float)> apply) {
    TweenRunner::Entry e;
    e.property = TweenRunner::Property::Value;
    e.target = Ref<Component>(&owner);
    e.from = {from, 0, 0};
    // A Value tween has no property to read a start from, so the caller's number is marked as
    // given.
    e.fromGiven = true;
    e.to = {to, 0, 0};
    e.duration = duration;
    e.apply = std::move(apply);
    return Start(std::move(e));
}

void Tween::Kill(GameObject& object, bool complete) {
    if (TweenRunner* runner = Runner()) {
        runner->KillObject(object, complete);
    }
}

bool Tween::IsTweening(const GameObject& object) {
    const TweenRunner* runner = Runner();
    return runner != nullptr && runner->HasTweens(object);
}

float Tween::Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::OutBack: {
            // Overshoots by about 10% before settling.
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            // u runs from -1 to 0, so the curve starts at 0 and ends at 1; at t = 0.5 it is
            // already about 1.09.
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::OutBounce: {
            // Falls to the end value and bounces three times, each bounce lower.
            constexpr float n1 = 7.5625f;
            constexpr float d1 = 2.75f;
            // The arcs meet at 1: the first reaches it at t = 1/2.75, and the second, centred on
            // 1.5/2.75, dips to 0.75 and is back at 1 at 2/2.75. Changing one constant alone would
            // make the value jump.
            if (t < 1 / d1) {
                return n1 * t * t;
            }
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace engine
