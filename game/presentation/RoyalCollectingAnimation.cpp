/*
 * Drives one coin through a coroutine: a wait, an outward push, a flight to the destination, then
 * hiding and destruction. Initialize must come before StartAnimation, since Run reads the
 * destination and the sound and expansion modes it stores. Both movement phases take their step
 * count from StepsDue and work in canvas points, so the coin and its destination may sit under
 * different parents.
 */
#include "game/presentation/RoyalCollectingAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/presentation/GameSFX.h"

void RoyalCollectingAnimation::Awake() {
    if (!_image) {
        _image = gameObject().GetComponent<engine::Image>();
    }
    ShowImage(false);
}

engine::Vec2 RoyalCollectingAnimation::CanvasPoint(const engine::RectTransform& rect) {
    return rect.WorldRect().PointAt(rect.pivot);
}

// Moves the rect by a difference, whatever its anchors are: under a parent scaled by 2, a canvas
// move of 10 changes anchoredPosition by 5.
void RoyalCollectingAnimation::PlaceAt(engine::RectTransform& rect, engine::Vec2 point) {
    // anchoredPosition lives in the parent's space, before the parent's scales.
    rect.anchoredPosition +=
        engine::DivideSafe(point - CanvasPoint(rect), rect.ParentFrame().scale);
}

void RoyalCollectingAnimation::Initialize(engine::Ref<engine::Transform> destination,
                                          engine::Transform& parent, PLAY_SOUND_MODE soundMode,
                                          EXPANSION_MODE expansionMode) {
    destination_ = destination;
    soundMode_ = soundMode;
    expansionMode_ = expansionMode;
    transform().SetParent(&parent, false);
    transform().SetLocalPosition({});
    transform().SetLocalScale({1, 1, 1});
    engine::RectTransform::Of(gameObject()).anchoredPosition = {};
}

void RoyalCollectingAnimation::StartAnimation(float lifetime) {
    if (expiresAt_ < 0) {
        expiresAt_ = engine::Time::unscaledTime() + lifetime;
    }
    // A Run still in progress is dropped, so two flights never move one coin. It can no longer
    // clear the flag itself, hence the reset here.
    StopAllCoroutines();
    _animationRunning = false;
    StartCoroutine(Run());
}

int RoyalCollectingAnimation::StepsDue() {
    stepClock_ += engine::Time::unscaledDeltaTime();
    // The small addend saves a step that rounding would lose: 0.0399999 / 0.02 is just under 2 and
    // still counts as 2. The rest of the time stays on the clock for the next frame.
    const int steps = static_cast<int>(std::floor(stepClock_ / kStep + 1e-4f));
    stepClock_ -= static_cast<float>(steps) * kStep;
    return steps;
}

void RoyalCollectingAnimation::ShowImage(bool shown) {
    if (engine::Image* image = _image.Get()) {
        image->SetEnabled(shown);
    }
}

engine::Routine RoyalCollectingAnimation::Run() {
    co_await engine::WaitForSecondsRealtime(kStartDelay);
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    _animationRunning = true;
    ShowImage(true);
    if (soundMode_ == PLAY_SOUND_MODE::Start_Beginning) {
        GameSFX::PlayCoinSound();
    }
    const bool explosive = expansionMode_ == EXPANSION_MODE::Explosive;
    const float dx = (engine::Random::Value() - 0.5f) * _moveHorizontalFactor;
    const float up = explosive ? (engine::Random::Value() - 0.5f) * moveUpFactor : moveUpFactor;

    // Expansion: a push that dies away; canvas y grows downwards, so up is -y.
    stepClock_ = 0;
    // With the default speed each step adds 0.02 * 2 = 0.04 to t, so a duration of 1 takes about
    // 25 steps, half a second.
    float t = 0;
    float s = 1;
    while (t < _expansionDuration) {
        co_await engine::NextFrame();
        for (int n = StepsDue(); n > 0 && t < _expansionDuration; --n) {
            t += kStep * _animationSpeed;
            PlaceAt(rect, CanvasPoint(rect) + engine::Vec2{explosive ? dx * s : dx, -up * s});
            s = std::exp(-4 * t / _expansionDuration);
        }
    }

    // Collection: straight into the counter, shrinking on the way.
    const engine::Vec2 from = CanvasPoint(rect);
    const engine::Vec3 targetScale = transform().localScale() * (1 / _scaleDiminutionFactor);
    t = 0;
    while (t < 1) {
        co_await engine::NextFrame();
        for (int n = StepsDue(); n > 0 && t < 1; --n) {
            t = std::min(1.0f, t + kStep * _animationSpeed);
            // Looked up on each step, so the coin follows a counter that moves; if the counter is
            // gone, the coin stays put and only shrinks.
            const engine::Transform* target = destination_.Get();
            const engine::RectTransform* to =
                target != nullptr ? target->gameObject().GetComponent<engine::RectTransform>()
                                  : nullptr;
            if (to != nullptr) {
                PlaceAt(rect, engine::Lerp(from, CanvasPoint(*to), t));
            }
            transform().SetLocalScale(engine::Lerp(transform().localScale(), targetScale, t));
        }
    }

    _animationRunning = false;
    ShowImage(false);
    if (soundMode_ == PLAY_SOUND_MODE::End_The_Collect) {
        GameSFX::PlayCoinSound();
        engine::Destroy(gameObject());
        co_return;
    }
    // A coin reused after its deadline has a negative remainder, which becomes no wait at all.
    co_await engine::WaitForSecondsRealtime(
        std::max(0.0, expiresAt_ - engine::Time::unscaledTime()));
    engine::Destroy(gameObject());
}
