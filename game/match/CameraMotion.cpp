#include "game/match/CameraMotion.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"

using engine::Vec3;

const engine::Transform* CameraMotion::Viewpoint() const {
    if (currentCameraPtr < 0 || currentCameraPtr >= static_cast<int>(cameraPositions.size())) {
        return nullptr;
    }
    return cameraPositions[static_cast<std::size_t>(currentCameraPtr)].Get();
}

std::vector<const engine::Transform*> CameraMotion::Footballers() const {
    std::vector<const engine::Transform*> out;
    if (const GameLogic* logic = GameLogic::instance()) {
        for (const engine::GameObject* f : {logic->player.Get(), logic->enemy.Get()}) {
            if (f != nullptr && f->activeInHierarchy()) {
                out.push_back(&f->transform());
            }
        }
    }
    return out;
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
    followed_ = view != nullptr ? view->position() : initialCamPos;
    viewRotation_ = view != nullptr ? view->rotation() : transform().rotation();
    ShowNumber();
    Frame();
}

void CameraMotion::FixedUpdate() {
    if (!turnOnMotion) {
        return;
    }
    const Vec3 b = BallPosition();
    const Vec3 held{std::clamp(b.x, kMinX, kMaxX), b.y, std::clamp(b.z, kMinZ, kMaxZ)};
    const Vec3 target = held + offset;
    const float t = std::clamp(cameraSpeed * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    followed_ = followed_ + (target - followed_) * t;
}

void CameraMotion::LateUpdate() {
    if (lens) {
        Frame();
    }
}

namespace {

// How far along its line to the pitch's middle the framing may bring a view in (a share of
// the viewpoint's own distance).
constexpr float kNearestFraming = 0.2f;
// Room kept beside a footballer at the edge of what is framed: its body and a stride.
constexpr float kFootballerMargin = 0.8f;

engine::Vec2 ScreenSize() {
    const auto* ui = engine::Engine::HasCurrent()
                         ? engine::Engine::Current().GetSystem<engine::UISystem>()
                         : nullptr;
    return ui != nullptr ? ui->screenSize() : engine::Vec2{1920, 1080};
}

// The turn that takes direction a onto direction b.
engine::Quat FromTo(Vec3 a, Vec3 b) {
    const Vec3 axis = engine::Cross(a, b);
    if (axis.Length() < 1e-6f) {
        return engine::Quat::Identity();
    }
    return engine::Quat::AngleAxis(engine::Angle(a, b), axis);
}

}  // namespace

engine::Rect CameraMotion::FramingArea() {
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        return hud->Layout().PlayAreaOnScreen();
    }
    return {0.02f, 0.02f, 0.96f, 0.96f};
}

bool CameraMotion::Project(Vec3 world, float aspect, engine::Vec2& out) const {
    const Vec3 local = transform().rotation().Inverse() * (world - transform().position());
    if (local.z < 0.05f) {
        return false;
    }
    const float t = std::tan(fieldOfView * engine::kDeg2Rad * 0.5f);
    out = {0.5f + 0.5f * local.x / (local.z * t * aspect), 0.5f - 0.5f * local.y / (local.z * t)};
    return true;
}

void CameraMotion::Frame() {
    const engine::Vec2 screen = ScreenSize();
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const engine::Rect area = FramingArea();
    const float t = std::tan(fieldOfView * engine::kDeg2Rad * 0.5f);
    // The lens ray through the middle of the play area, in the camera's own axes.
    const engine::Vec2 middle{area.x + area.width / 2, area.y + area.height / 2};
    const Vec3 ray{(middle.x * 2 - 1) * t * aspect, (1 - middle.y * 2) * t, 1};
    // What must be seen: the pitch's width and, along it, the stretch around the followed ball
    // (the whole length when the span takes it all in). Framing less than the whole pitch
    // brings the view in: the footballers and the ball are drawn larger.
    Vec3 lo = keepInViewMin, hi = keepInViewMax;
    if (followSpan > 0 && hi.x - lo.x > 2 * followSpan) {
        const float held = std::clamp(followed_.x - offset.x, lo.x + followSpan, hi.x - followSpan);
        const float pitchLo = lo.x, pitchHi = hi.x;
        lo.x = held - followSpan;
        hi.x = held + followSpan;
        // Both footballers stay in the picture wherever the ball is.
        for (const engine::Transform* f : Footballers()) {
            const float x = f->position().x;
            lo.x = std::max(pitchLo, std::min(lo.x, x - kFootballerMargin));
            hi.x = std::min(pitchHi, std::max(hi.x, x + kFootballerMargin));
        }
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const Vec3 toCentre = centre - followed_;
    if (toCentre.Length() < 1e-3f) {
        return;
    }
    // Turn that ray onto the pitch's middle; levelling the horizon after each turn and turning
    // again settles in a few rounds.
    engine::Quat rotation = viewRotation_;
    for (int i = 0; i < 4; ++i) {
        rotation = FromTo(rotation * ray, toCentre) * rotation;
        rotation = engine::Quat::LookRotation(rotation * Vec3::Forward());
    }
    const Vec3 corners[8] = {
        {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z},
    };
    // The pose's rotation as the transform keeps it, and the lens's slope, once for all the
    // trial positions below.
    transform().SetRotation(rotation);
    const engine::Quat inverse = transform().rotation().Inverse();
    const auto fits = [&](float back) {
        const Vec3 position = centre - toCentre * back;
        for (const Vec3& corner : corners) {
            const Vec3 local = inverse * (corner - position);
            if (local.z < 0.05f) {
                return false;
            }
            const engine::Vec2 p{0.5f + 0.5f * local.x / (local.z * t * aspect),
                                 0.5f - 0.5f * local.y / (local.z * t)};
            if (p.x < area.x || p.y < area.y || p.x > area.x + area.width ||
                p.y > area.y + area.height) {
                return false;
            }
        }
        return true;
    };
    const auto place = [&](float back) { transform().SetPosition(centre - toCentre * back); };
    // The nearest point on the line to the middle that frames it, nearer than the viewpoint
    // or farther back: the pitch fills the play area, as large as the area lets it be.
    float nearest = kNearestFraming, farthest = 1;
    if (fits(nearest)) {
        place(nearest);
        return;
    }
    while (!fits(farthest) && farthest < 64) {
        nearest = farthest;
        farthest *= 2;
    }
    for (int i = 0; i < 20; ++i) {
        const float mid = (nearest + farthest) / 2;
        (fits(mid) ? farthest : nearest) = mid;
    }
    place(farthest);
}

void CameraMotion::OnClick_CameraSwitch() {
    if (cameraPositions.empty()) {
        return;
    }
    currentCameraPtr = (currentCameraPtr + 1) % static_cast<int>(cameraPositions.size());
    ShowNumber();
    if (const engine::Transform* view = Viewpoint()) {
        offset = view->position() - BallPosition();
        followed_ = view->position();
        viewRotation_ = view->rotation();
        Frame();
    }
}

void CameraMotion::OnClick_TurnOnCameraMotion() {
    turnOnMotion = true;
}
