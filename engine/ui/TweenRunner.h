#pragma once
// The running tweens of one engine, owned by its UISystem (see Tween.h for the rules).

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Tween.h"

namespace engine {

class TweenRunner {
public:
    enum class Property { Scale, AnchoredPosition, Alpha, Value };

    struct Entry {
        TweenId id = 0;
        Property property = Property::Value;
        Ref<Component> target;  // Transform, RectTransform, Graphic, or the owner of a Value
        Vec3 from;
        Vec3 to;
        bool fromGiven = false;
        float duration = 0;
        float delay = 0;
        Ease ease = Ease::Linear;
        int loops = 1;  // -1: endless
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        std::function<void()> onComplete;
        std::function<void(float)> apply;  // Value tweens
        double elapsed = 0;
        bool started = false;
        bool killed = false;
        std::uint64_t madeInFrame = ~std::uint64_t{0};
    };

    // Takes a prepared entry (target, property, to, duration, ...) and returns its id.
    TweenId Add(Entry entry);
    Entry* Find(TweenId id);
    void Kill(TweenId id);
    void KillObject(const GameObject& object, bool complete);
    bool HasTweens(const GameObject& object) const;
    std::size_t Count() const;

    // One frame: scaledDt of game time and unscaledDt of real time in frame number frame.
    void Advance(float scaledDt, float unscaledDt, std::uint64_t frame);

private:
    static Vec3 Read(const Entry& e, Component& target);
    static void Write(const Entry& e, Component& target, Vec3 value);
    // Ends a tween at its last value and runs its callback.
    void Finish(Entry& e, Component& target);

    std::vector<std::unique_ptr<Entry>> entries_;
    TweenId nextId_ = 0;
};

}  // namespace engine
