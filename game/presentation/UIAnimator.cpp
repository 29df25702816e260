/*
 * Plays a panel's entrance by moving its position, scale or image fill from a start pose to its
 * rest pose. OnEnable finds the components, lets Initialise set the start pose and starts the
 * delay. Update stays idle until WaitForStart sets isWaitOnStart, then closes part of the
 * remaining gap each frame.
 */
#include "game/presentation/UIAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void UIAnimator::OnEnable() {
    myObj = gameObject().GetComponent<engine::RectTransform>();
    imageFiller = gameObject().GetComponent<engine::Image>();
    // Cleared on each enable, or Update would ease the panel in before the new delay is over.
    isWaitOnStart = false;
    if (myObj) {
        Initialise();
        StartCoroutine(WaitForStart());
    }
}

engine::Routine UIAnimator::WaitForStart() {
    co_await engine::WaitForSecondsRealtime(startDelay);
    isWaitOnStart = true;
}

// Needs myObj to be set, since it is dereferenced here unchecked; OnEnable tests it first.
void UIAnimator::Initialise() {
    engine::RectTransform& rect = *myObj;
    if (!restTaken_) {
        initialScale_ = transform().localScale();
        initialPos = rect.anchoredPosition;
        restTaken_ = true;
    }
    switch (animType) {
        case AnimType::Filler:
            if (engine::Image* image = imageFiller.Get()) {
                image->type = engine::Image::Type::Filled;
                image->fillMethod = isHorizontalfiller ? engine::Image::FillMethod::Horizontal
                                                       : engine::Image::FillMethod::Vertical;
                // A horizontal fill grows from the left, a vertical one from the top.
                image->fillOrigin = isHorizontalfiller ? static_cast<int>(engine::Image::Left)
                                                       : static_cast<int>(engine::Image::Top);
                image->fillAmount = 0;
            }
            break;
        case AnimType::Scale:
            // DesiredScale is the scale the entrance starts from, not its goal: with 1.3 the panel
            // shrinks towards initialScale_.
            transform().SetLocalScale({DesiredScale, DesiredScale, DesiredScale});
            break;
        case AnimType::Position: {
            // Canvas y grows downwards: off the top is a negative y.
            engine::Vec2 away = initialPos;
            // Only one axis is replaced, with an absolute position: a rest place of (100, 50) and
            // Left give (-2000, 50).
            switch (posAnimType) {
                case PosAnimType::Left:
                    away.x = -maxAwayDist;
                    break;
                case PosAnimType::Right:
                    away.x = maxAwayDist;
                    break;
                case PosAnimType::Top:
                    away.y = -maxAwayDist;
                    break;
                case PosAnimType::Bottom:
                    away.y = maxAwayDist;
                    break;
            }
            rect.anchoredPosition = away;
            break;
        }
    }
}

void UIAnimator::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    engine::RectTransform* rect = myObj.Get();
    if (!isWaitOnStart || rect == nullptr || dt > 1) {
        return;
    }
    // The share of the gap closed this frame: 0.02 s at speed 2 gives 0.04. The clamp stops
    // overshoot, as 0.6 s would give 1.2.
    const float k = std::clamp(dt * animationSpeed, 0.0f, 1.0f);
    switch (animType) {
        case AnimType::Scale:
            transform().SetLocalScale(engine::Lerp(transform().localScale(), initialScale_, k));
            break;
        case AnimType::Position:
            rect->anchoredPosition = engine::Lerp(rect->anchoredPosition, initialPos, k);
            break;
        case AnimType::Filler:
            if (engine::Image* image = imageFiller.Get()) {
                // The same easing towards a full image: 0.5 with k 0.1 becomes 0.55.
                image->fillAmount += (1 - image->fillAmount) * k;
            }
            break;
    }
}
