/*
 * Keeps a fixed-angle view far enough back to show the whole pitch, while LateUpdate eases drift_
 * towards a share of the ball's x and hands it to Place, which works out position and aim afresh.
 */
#include "game/presentation/BroadcastCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

using engine::Vec3;

void BroadcastCamera::Start() { Place(drift_); }

void BroadcastCamera::Place(float drift) {
    drift_ = drift;
    float fov = 40;
    if (const auto* camera = gameObject().GetComponent<engine::Camera>()) {
        fov = camera->fieldOfView;
    }
    // Far enough that the pitch and its boards fit across a 16:9 view with a margin.
    const float halfFovX = std::atan(std::tan(fov * 0.5f * 3.14159265f / 180) * 16.0f / 9.0f);
    // With the defaults and a field of view of 40 this is 10.6 / 0.647 + 2.75, about 19.1.
    const float distance = (pitchLength * 0.5f + 1.6f) / std::tan(halfFovX) + pitchWidth * 0.25f;
    const float a = elevation * 3.14159265f / 180;
    const Vec3 target{drift, 0, 0.6f};
    transform().SetPosition(target + Vec3{0, std::sin(a) * distance, -std::cos(a) * distance});
    transform().LookAt(target);
}

void BroadcastCamera::LateUpdate() {
    float goal = 0;
    if (engine::GameObject* b = ball.Get()) {
        const float x = b->transform().position().x;
        // A NaN let through would stay in drift_ for good, since the next drift builds on it.
        if (std::isfinite(x)) {
            goal = std::clamp(x * follow, -pitchLength * 0.1f, pitchLength * 0.1f);
        }
    }
    const float dt = engine::Time::unscaledDeltaTime();
    Place(drift_ + (goal - drift_) * engine::Clamp01(dt * followRate));
}
