#include "game/match/CameraMotion.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/match/GameLogic.h"

using engine::Vec3;

const engine::Transform* CameraMotion::Viewpoint() const {
    if (currentCameraPtr < 0 || currentCameraPtr >= static_cast<int>(cameraPositions.size())) {
        return nullptr;
    }
    return cameraPositions[static_cast<std::size_t>(currentCameraPtr)].Get();
}

Vec3 CameraMotion::BallPosition() const {
    const engine::Transform* b = ball.Get();
    return b != nullptr ? b->position() : Vec3{};
}

void CameraMotion::ShowNumber() {
    if (engine::Text* label = camNumber.Get()) {
        label->text = std::to_string(currentCameraPtr + 1);
    }
}

void CameraMotion::Start() {
    if (cameraPositions.empty()) {
        engine::Log::Error("match camera: the scene gives no viewpoints");
    }
    currentCameraPtr =
        std::clamp(currentCameraPtr, 0, std::max(0, static_cast<int>(cameraPositions.size()) - 1));
    if (const engine::Transform* view = Viewpoint()) {
        transform().SetPositionAndRotation(view->position(), view->rotation());
    }
    const GameLogic* logic = GameLogic::instance();
    engine::GameObject* disc = logic != nullptr ? logic->disc.Get() : nullptr;
    if (disc == nullptr) {
        engine::Log::Error("Ball not found");
    } else {
        ball = disc->transform();
    }
    initialCamPos = transform().position();
    const engine::Transform* view = Viewpoint();
    offset = (view != nullptr ? view->position() : initialCamPos) - BallPosition();
    ShowNumber();
}

void CameraMotion::FixedUpdate() {
    if (!turnOnMotion) {
        return;
    }
    const Vec3 b = BallPosition();
    const Vec3 held{std::clamp(b.x, kMinX, kMaxX), b.y, std::clamp(b.z, kMinZ, kMaxZ)};
    const Vec3 target = held + offset;
    const float t = std::clamp(cameraSpeed * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    const Vec3 p = transform().position();
    transform().SetPosition(p + (target - p) * t);
}

void CameraMotion::OnClick_CameraSwitch() {
    if (cameraPositions.empty()) {
        return;
    }
    currentCameraPtr = (currentCameraPtr + 1) % static_cast<int>(cameraPositions.size());
    ShowNumber();
    if (const engine::Transform* view = Viewpoint()) {
        offset = view->position() - BallPosition();
        transform().SetPositionAndRotation(view->position(), view->rotation());
    }
}

void CameraMotion::OnClick_TurnOnCameraMotion() {
    turnOnMotion = true;
}
