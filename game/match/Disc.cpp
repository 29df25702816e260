#include "game/match/Disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/match/MatchEvents.h"

using engine::Vec3;

void Disc::OnEnable() {
    startYPos = transform().position().y;
    rb = gameObject().GetComponent<engine::Rigidbody>();
    myOwner = MyOwner::Null;
}

void Disc::NullBallOwner() {
    owner.Reset();
    myOwner = MyOwner::Null;
    if (MatchEvents* events = MatchEvents::Of()) {
        events->owenerIsNull.Raise();
    }
}

void Disc::NullDiscForces() {
    if (engine::Rigidbody* body = rb.Get()) {
        body->SetAngularVelocity({});
        body->SetVelocity({});
    }
}

float Disc::HolderSpeed(const engine::GameObject& holder) {
    if (&holder != holderObject_ || !holderComponent_) {
        holderObject_ = &holder;
        holder_ = holder.GetComponent<BallHolder>();
        holderComponent_ = dynamic_cast<engine::Component*>(holder_);
    }
    return holderComponent_ ? holder_->GetSpeed() : 0.0f;
}

bool Disc::ReturnIfOut() {
    const Vec3 p = transform().position();
    if (p.y > -2.0f && std::abs(p.x) < escapeHalfLength && std::abs(p.z) < escapeHalfWidth) {
        return false;
    }
    // Physics can squeeze a fast ball through a seam of the arena; a ball gone from the pitch
    // would leave the match unable to end, so it comes back to the centre spot.
    engine::Log::Warning(engine::Str("ball left the arena at (", p.x, ", ", p.y, ", ", p.z,
                                     "); back to the centre spot"));
    const Vec3 spot = homeSpot ? homeSpot->position() : Vec3{0, startYPos, 0};
    NullDiscForces();
    transform().SetPosition(spot);
    if (owner || myOwner != MyOwner::Null) {
        NullBallOwner();
    }
    return true;
}

engine::Vec3 Disc::CarryStep(Vec3 from, Vec3 step) const {
    auto* physics = engine::Engine::Current().GetSystem<engine::PhysicsWorld>();
    if (physics == nullptr) {
        return step;
    }
    // A wall met on the way takes the part of the step that would go into it, and the ball
    // slides along it; a corner can take a second part, and nothing needs more.
    for (int wall = 0; wall < 2; ++wall) {
        const float length = step.Length();
        if (length < 1e-6f) {
            return step;
        }
        const Vec3 along = step / length;
        const engine::RaycastHit* blocker = nullptr;
        const std::vector<engine::RaycastHit> hits =
            physics->RaycastAll(from, along, length + radius);
        for (const engine::RaycastHit& hit : hits) {
            if (!hit.rigidbody) {  // the boards, posts and nets; bodies give way themselves
                blocker = &hit;
                break;
            }
        }
        if (blocker == nullptr) {
            return step;
        }
        const Vec3 n = blocker->normal;  // faces the ball
        const float room = std::max(0.0f, engine::Dot(from - blocker->point, n) - radius);
        const float into = -engine::Dot(step, n);
        if (into <= room) {
            return step;
        }
        step += n * (into - room);
    }
    return step;
}

void Disc::Update() {
    if (ReturnIfOut()) {
        return;
    }
    const engine::GameObject* holder = owner.Get();
    if (holder == nullptr) {
        return;
    }
    const engine::Transform& h = holder->transform();
    const Vec3 o = h.position();
    const Vec3 f = h.forward();
    const Vec3 target{o.x + f.x * factor, startYPos + f.y * factor, o.z + f.z * factor};
    const Vec3 p = transform().position();
    const float t = engine::Clamp01(speedToFollow * engine::Time::deltaTime());
    transform().SetPosition(p + CarryStep(p, (target - p) * t));

    engine::Rigidbody* body = rb.Get();
    if (body == nullptr) {
        return;
    }
    // The carry alone moves a held ball: motion left over from a bounce, a clearance or the
    // rolling friction would otherwise push it off its carry point and into the next shot.
    body->SetVelocity({});
    body->SetMaxAngularVelocity(rotSpeed);
    const float speed = HolderSpeed(*holder);
    if (speed > 0) {
        body->AddTorque(h.right() * (rotSpeed * speed), engine::ForceMode::Force);
    } else {
        body->SetAngularVelocity({});
    }
}
