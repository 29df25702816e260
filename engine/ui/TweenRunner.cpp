/*
 * Stores the running tweens and moves them forward once per frame. Advance adds the frame's time
 * to an entry, waits out its delay, captures the start value, then writes the eased value to the
 * target, and Finish handles the last value and the callback. Killing sets a flag, and entries are
 * erased only at the end of Advance, so indexes hold while callbacks run. Each entry has its own
 * heap allocation, so a reference to it stays valid when a callback adds tweens and the vector
 * grows.
 */
#include "engine/ui/TweenRunner.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Summed frame times land a hair short of a duration; this much counts as there.
constexpr double kTimeEpsilon = 1e-5;

// A component still in memory but already being destroyed counts as gone.
bool Live(const Component* c) {
    return c != nullptr && !c->IsDestroying();
}

}  // namespace

TweenId TweenRunner::Add(Entry entry) {
    // Incremented first, so ids start at 1 and 0 stays free to mean no tween.
    entry.id = ++nextId_;
    if (entry.loops == 0) {
        entry.loops = 1;
    }
    // Outside a frame the field keeps its largest-value default, which does not hold the tween
    // back at the next Advance.
    if (Engine::HasCurrent() && Engine::Current().inFrame()) {
        entry.madeInFrame = Engine::Current().time().frameCount;
    }
    entries_.push_back(std::make_unique<Entry>(std::move(entry)));
    return entries_.back()->id;
}

TweenRunner::Entry* TweenRunner::Find(TweenId id) {
    for (const auto& e : entries_) {
        // Killed entries stay in the list until the sweep but can no longer be found, so handles
        // see them as over at once.
        if (e->id == id && !e->killed) {
            return e.get();
        }
    }
    return nullptr;
}

void TweenRunner::Kill(TweenId id) {
    if (Entry* e = Find(id)) {
        e->killed = true;
    }
}

void TweenRunner::KillObject(const GameObject& object, bool complete) {
    // Index loop: a completion callback may start new tweens.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        Component* target = e.target.Get();
        if (e.killed || target == nullptr || &target->gameObject() != &object) {
            continue;
        }
        if (complete) {
            Finish(e, *target);
        }
        e.killed = true;
    }
}

bool TweenRunner::HasTweens(const GameObject& object) const {
    for (const auto& e : entries_) {
        const Component* target = e->target.Get();
        if (!e->killed && Live(target) && &target->gameObject() == &object) {
            return true;
        }
    }
    return false;
}

std::size_t TweenRunner::Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) {
        n += (!e->killed && Live(e->target.Get())) ? 1 : 0;
    }
    return n;
}

Vec3 TweenRunner::Read(const Entry& e, Component& target) {
    switch (e.property) {
        case Property::Scale:
            return static_cast<Transform&>(target).localScale();
        case Property::AnchoredPosition: {
            const Vec2 p = static_cast<RectTransform&>(target).anchoredPosition;
            return {p.x, p.y, 0};
        }
        case Property::Alpha:
            return {static_cast<Graphic&>(target).color.a, 0, 0};
        case Property::Value:
            break;
    }
    // Reached for Value tweens, which have nothing to read back.
    return e.from;
}

void TweenRunner::Write(const Entry& e, Component& target, Vec3 value) {
    switch (e.property) {
        case Property::Scale:
            static_cast<Transform&>(target).SetLocalScale(value);
            break;
        case Property::AnchoredPosition:
            static_cast<RectTransform&>(target).anchoredPosition = {value.x, value.y};
            break;
        case Property::Alpha:
            static_cast<Graphic&>(target).color.a = value.x;
            break;
        case Property::Value:
            // Calling an empty std::function would throw.
            if (e.apply) {
                e.apply(value.x);
            }
            break;
    }
}

void TweenRunner::Finish(Entry& e, Component& target) {
    // A tween completed during its delay has not captured its start value yet, and the yoyo case
    // below may need to write it.
    if (!e.started) {
        e.started = true;
        if (!e.fromGiven) {
            e.from = Read(e, target);
        }
    }
    // A yoyo with an even number of plays ends where it began.
    const bool endsBack = e.loopType == LoopType::Yoyo && e.loops > 0 && e.loops % 2 == 0;
    Write(e, target, endsBack ? e.from : e.to);
    // Set before the callback runs, so code in the callback already sees this tween as over.
    e.killed = true;
    if (e.onComplete) {
        const std::function<void()> callback = std::move(e.onComplete);
        e.onComplete = nullptr;
        callback();
    }
}

void TweenRunner::Advance(float scaledDt, float unscaledDt, std::uint64_t frame) {
    // Tweens made by callbacks during this pass wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        // A callback earlier in this pass may have killed it.
        if (e.killed) {
            continue;
        }
        Component* target = e.target.Get();
        if (!Live(target)) {
            e.killed = true;  // its object is gone: stop quietly
            continue;
        }
        if (e.madeInFrame == frame) {
            continue;
        }
        e.elapsed += e.unscaled ? unscaledDt : scaledDt;
        if (e.elapsed + kTimeEpsilon < e.delay) {
            continue;
        }
        if (!e.started) {
            e.started = true;
            if (!e.fromGiven) {
                e.from = Read(e, *target);
            }
        }
        // Time past the end of the delay carries over into the first play.
        const double t = e.elapsed - e.delay;
        // A zero duration ends here even when endless, which also guards the divisions below.
        // Otherwise the end is all plays together: 0.5 s with 3 loops finishes at t = 1.5.
        if (e.duration <= 0 || (e.loops > 0 && t + kTimeEpsilon >= double(e.duration) * e.loops)) {
            Finish(e, *target);
            continue;
        }
        // With duration 0.5, t = 0.7 is cycle 1 at fraction 0.4. Odd cycles of a yoyo run
        // backwards, so the ease then gets 0.6.
        const double cycle = std::floor(t / e.duration);
        const float fraction = static_cast<float>((t - cycle * e.duration) / e.duration);
        const bool back = e.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0;
        const float eased = Tween::Evaluate(e.ease, back ? 1 - fraction : fraction);
        Write(e, *target, Lerp(e.from, e.to, eased));
    }
    // The one place where entries leave the list, after the loop has let go of its references.
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->killed; });
}

}  // namespace engine
