/*
 * Builds the view and projection matrices from the camera's pose and lens, converts between world
 * points and window pixels, and picks the main camera. Enabled cameras sit in one shared list that
 * OnEnable and OnDisable keep up to date, and main() searches it on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/EnabledList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Built on first use, so it does not depend on the order in which other files' statics start.
EnabledList<Camera>& Registry() {
    static EnabledList<Camera> list;
    return list;
}

}  // namespace

Mat4 Camera::ViewMatrix() const {
    return Mat4::View(transform().position(), transform().rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClip, 1e-3f);
    // Far stays at least 1% beyond near, as equal planes would divide by zero in the projection:
    // near 0.1 with far 0.05 uses 0.101.
    const float farPlane = std::max(farClip, nearPlane * 1.01f);
    return Mat4::Perspective(std::clamp(fieldOfView, 1.0f, 179.0f), aspect, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    const Vec3 view = ViewMatrix().MultiplyPoint3x4(world);
    const Vec4 clip =
        ProjectionMatrix(height > 0 ? width / height : 1.0f) * Vec4{view.x, view.y, view.z, 1};
    // A point level with the eye has w near 0; the substitute keeps the division finite.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {(clip.x / w * 0.5f + 0.5f) * width, (0.5f - clip.y / w * 0.5f) * height, view.z};
}

void Camera::ScreenPointToRay(float x, float y, float width, float height, Vec3& origin,
                              Vec3& direction) const {
    const float aspect = height > 0 ? width / height : 1.0f;
    const float t = std::tan(std::clamp(fieldOfView, 1.0f, 179.0f) * kDeg2Rad * 0.5f);
    const float nx = width > 0 ? x / width * 2 - 1 : 0;
    const float ny = height > 0 ? 1 - y / height * 2 : 0;
    // A point on the plane one unit ahead, where t is half the visible height. In an 800 by 600
    // window, pixel (400, 300) gives (0, 0, 1), which is straight forward.
    const Vec3 local{nx * t * aspect, ny * t, 1};
    origin = transform().position();
    direction = (transform().rotation() * local).Normalized();
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& ref : Registry().items()) {
        Camera* c = ref.Get();
        if (c == nullptr || c->IsDestroying()) {
            continue;
        }
        if (c->gameObject().CompareTag("MainCamera")) {
            return c;
        }
        // Strictly greater, so on equal depth the camera earlier in the list wins.
        if (best == nullptr || c->depth > best->depth) {
            best = c;
        }
    }
    return best;
}

const std::vector<Ref<Camera>>& Camera::Enabled() {
    return Registry().items();
}

void Camera::OnEnable() {
    Registry().Add(this);
}

void Camera::OnDisable() {
    Registry().Remove(this);
}

}  // namespace engine
