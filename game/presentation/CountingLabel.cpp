/*
 * Steps index towards endingValue by one a frame and writes each value into the Text, then parks
 * index so that the finish runs once.
 */
#include "game/presentation/CountingLabel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"

void CountingLabel::Start() {
    Show(0);
}

void CountingLabel::Update() {
    if (index < endingValue) {
        ++index;
        Show(index);
    } else if (index == endingValue) {
        // With endingValue 3, three frames show 1, 2 and 3 and the fourth comes here.
        index = kStopped;
        if (endingAnimation) {
            Bounce();
        }
    }
}

void CountingLabel::Show(std::int32_t value) {
    if (engine::Text* label = gameObject().GetComponent<engine::Text>()) {
        label->text = std::to_string(value);
    }
}

void CountingLabel::Bounce() {
    // Read before the doubling, so the tween returns to the true size.
    const engine::Vec3 normal = transform().localScale();
    transform().SetLocalScale(normal * 2);
    engine::Tween::Scale(gameObject(), normal, 1)
        .SetEase(engine::Ease::OutBounce)
        .SetUnscaledTime();
}
