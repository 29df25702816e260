#include "app/PersonBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/UISystem.h"
#include "game/match/CameraMotion.h"
#include "game/match/GameLogic.h"

using engine::Vec2;

namespace {

// The picture it reasons in: a 1280-pixel-wide screen of the window's shape.
constexpr float kPictureWidth = 1280;
constexpr double kLookInterval = 0.1;  // an eye takes in the scene ten times a second at most
constexpr double kMemory = 2.0;        // seconds of looks it keeps
constexpr float kEyeError = 3.0f;      // pixels an eye misjudges a position by, either way
// The two goals' aim points stand 19 m apart: the picture's scale, as an eye reads it off the
// pitch's length.
constexpr float kPitchMetres = 19.0f;
constexpr float kAtFeetMetres = 0.6f;    // the ball counts as "at my feet" this close
constexpr float kAheadMetres = 2.2f;     // or this far ahead while it moves along with me
constexpr float kWithMetres = 0.5f;      // "along": its move between two looks differs by less
constexpr float kInTheWayMetres = 3.0f;  // an opponent this near ahead is gone round
constexpr float kReadingTime = 1.5f;     // seconds it takes in what the end of a match shows

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float AngleBetween(Vec2 a, Vec2 b) {
    const float la = Length(a), lb = Length(b);
    if (la < 1e-4f || lb < 1e-4f) {
        return 180.0f;
    }
    const float c = std::clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0f, 1.0f);
    return std::acos(c) * engine::kRad2Deg;
}

Vec2 Rotated(Vec2 v, float degrees) {
    const float r = degrees * engine::kDeg2Rad;
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

bool PersonBot::ParseStyle(const std::string& text, Style& out) {
    for (const Style s : {Style::Idle, Style::Rusher, Style::Casual}) {
        if (text == StyleName(s)) {
            out = s;
            return true;
        }
    }
    return false;
}

const char* PersonBot::StyleName(Style style) {
    switch (style) {
        case Style::Idle:
            return "idle";
        case Style::Rusher:
            return "rusher";
        case Style::Casual:
            return "casual";
    }
    return "idle";
}

void PersonBot::Setup(Style style, std::uint64_t seed) {
    style_ = style;
    // Its own dice: the match's random draws stay the match's, whatever the person does.
    rng_.seed(seed * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull);
    reaction_ = Uniform(0.25f, 0.4f);
    carryBeforeShot_ = Uniform(0.3f, 1.0f);
    cardWait_ = Uniform(6.0f, 12.0f);
}

float PersonBot::Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng_);
}

void PersonBot::Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) {
        e.key.windowID = SDL_GetWindowID(window);
    }
    SDL_PushEvent(&e);
}

void PersonBot::Tap(SDL_Keycode key, float seconds) {
    if (tapKey_ != 0) {
        return;  // one finger on the action keys at a time
    }
    Key(key, true);
    tapKey_ = key;
    tapLeft_ = seconds;
}

void PersonBot::Steer(Vec2 direction) {
    bool up = false, down = false, left = false, right = false;
    if (Length(direction) > 1e-3f) {
        // Keep the keys held while they still point within 30 degrees of the wanted way: a
        // person does not re-grip on every small change, so the footballer runs on a little.
        if (Length(heading_) > 0 && AngleBetween(direction, heading_) < 30.0f) {
            return;
        }
        // The nearest of the eight ways the four keys give (screen y grows downwards).
        const float angle = std::atan2(-direction.y, direction.x) * engine::kRad2Deg;
        const int octant = static_cast<int>(std::lround(angle / 45.0f) + 8) % 8;
        right = octant == 0 || octant == 1 || octant == 7;
        up = octant == 1 || octant == 2 || octant == 3;
        left = octant == 3 || octant == 4 || octant == 5;
        down = octant == 5 || octant == 6 || octant == 7;
    }
    const auto set = [this](bool& held, bool want, SDL_Keycode key) {
        if (held != want) {
            Key(key, want);
            held = want;
        }
    };
    set(up_, up, SDLK_w);
    set(down_, down, SDLK_s);
    set(left_, left, SDLK_a);
    set(right_, right, SDLK_d);
    heading_ = {static_cast<float>(right_) - static_cast<float>(left_),
                static_cast<float>(down_) - static_cast<float>(up_)};
}

bool PersonBot::Look(Sight& out) {
    const GameLogic* logic = GameLogic::instance();
    const CameraMotion* camera = camera_.Get();
    if (logic == nullptr || camera == nullptr || logic->GetPlayer() == nullptr ||
        logic->GetEnemy() == nullptr || logic->GetDisc() == nullptr ||
        logic->GetEnemyGoalPoint() == nullptr || logic->GetPlayerGoal() == nullptr) {
        return false;
    }
    const auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    const Vec2 screen = ui != nullptr ? ui->screenSize() : Vec2{1280, 720};
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const auto project = [&](engine::Vec3 world, Vec2& at) {
        Vec2 f;
        if (!camera->Project(world, aspect, f)) {
            return false;
        }
        at = {f.x * kPictureWidth + Uniform(-kEyeError, kEyeError),
              f.y * kPictureWidth / aspect + Uniform(-kEyeError, kEyeError)};
        return true;
    };
    out.seen = project(logic->GetDisc()->transform().position(), out.ball) &&
               project(logic->GetPlayer()->transform().position(), out.me) &&
               project(logic->GetEnemy()->transform().position(), out.them) &&
               project(logic->GetEnemyGoalPoint()->position(), out.theirGoal) &&
               project(logic->GetPlayerGoal()->transform().position(), out.ourGoal);
    return out.seen;
}

void PersonBot::OnDisable() {
    Steer({});
    if (tapKey_ != 0) {
        Key(tapKey_, false);
        tapKey_ = 0;
    }
}

void PersonBot::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const double now = engine::Time::unscaledTime();
    if (tapKey_ != 0) {
        tapLeft_ -= dt;
        if (tapLeft_ <= 0) {
            Key(tapKey_, false);
            tapKey_ = 0;
        }
    }
    const GameLogic* logic = GameLogic::instance();
    if (logic != nullptr && logic->phase() == GameLogic::Phase::Over) {
        if (!reported_) {
            reported_ = true;
            OnDisable();
            engine::Log::Debug(engine::Str("person ", StyleName(style_), ": ", shots_, " shots, ",
                                           slides_, " slides, ", cards_, " cards"));
            overFor_ = 0;
        }
        // Whatever the end shows (a chest of cards to collect), Enter takes it, as a person
        // presses it once they have read it.
        overFor_ += dt;
        if (style_ != Style::Idle && overFor_ >= kReadingTime) {
            Tap(SDLK_RETURN, 0.1f);
            overFor_ = 0;
        }
        return;
    }
    if (style_ == Style::Idle) {
        return;
    }
    if (!camera_) {
        camera_ = engine::Engine::Current().FindObjectOfType<CameraMotion>();
        // A person looks at the picture: without a window the rig still frames the view for
        // these eyes, as it would for the screen.
        if (CameraMotion* rig = camera_.Get(); rig != nullptr && !rig->lens) {
            rig->lens = *this;
        }
    }
    if (lastLook_ < 0 || now - lastLook_ >= kLookInterval - 1e-6) {
        Sight sight;
        sight.at = now;
        if (Look(sight)) {
            seen_.push_back(sight);
        }
        lastLook_ = now;
        while (!seen_.empty() && seen_.front().at < now - kMemory) {
            seen_.pop_front();
        }
    }
    if (lastDecide_ >= 0 && now - lastDecide_ < kLookInterval - 1e-6) {
        return;
    }
    const float since = lastDecide_ < 0 ? dt : static_cast<float>(now - lastDecide_);
    lastDecide_ = now;
    // Act on what was seen a reaction time ago, and on the look before that for the way
    // things were moving.
    const Sight* acted = nullptr;
    const Sight* earlier = nullptr;
    for (const Sight& s : seen_) {
        if (s.at <= now - reaction_ + 1e-6) {
            if (acted != nullptr && acted->at <= s.at - 0.2 + 1e-6) {
                earlier = acted;
            }
            acted = &s;
        }
    }
    if (acted == nullptr) {
        return;
    }
    Decide(*acted, earlier != nullptr ? *earlier : *acted, since);
}

void PersonBot::Decide(const Sight& s, const Sight& before, float dt) {
    const float perMetre = Length(s.theirGoal - s.ourGoal) / kPitchMetres;
    if (perMetre <= 0) {
        return;
    }
    const float toBall = Length(s.ball - s.me) / perMetre;
    const float theirToBall = Length(s.ball - s.them) / perMetre;
    const float toThem = Length(s.them - s.me) / perMetre;
    // A carried ball rides up to a couple of metres in front of its holder and moves with it;
    // a still one lies at the feet.
    const Vec2 ballMoved = s.ball - before.ball;
    const auto carries = [&](Vec2 holder, Vec2 holderBefore, float distance, float other) {
        const bool along = Length(ballMoved - (holder - holderBefore)) / perMetre < kWithMetres;
        return distance < other && (distance < kAtFeetMetres || (distance < kAheadMetres && along));
    };
    const bool mine = carries(s.me, before.me, toBall, theirToBall);
    const bool theirs = carries(s.them, before.them, theirToBall, toBall);
    const Vec2 toGoal = s.theirGoal - s.me;
    slideWait_ -= dt;
    carried_ = mine ? carried_ + dt : 0;

    if (style_ == Style::Rusher) {
        if (mine) {
            Steer(toGoal);
            if (carried_ >= carryBeforeShot_) {
                Tap(SDLK_j, Uniform(0.08f, 0.2f));
                ++shots_;
                carried_ = 0;
                carryBeforeShot_ = Uniform(0.3f, 1.0f);
            }
        } else {
            Steer(s.ball - s.me);
            if (theirs && toThem < 1.6f && slideWait_ <= 0) {
                Tap(SDLK_k, Uniform(0.1f, 0.25f));
                ++slides_;
                slideWait_ = Uniform(0.8f, 1.5f);
            }
        }
        return;
    }

    // Casual: drifts off the straight line now and then, as a thumb on keys does.
    wobbleWait_ -= dt;
    if (wobbleWait_ <= 0) {
        wobble_ = Uniform(-25.0f, 25.0f);
        wobbleWait_ = Uniform(1.0f, 2.0f);
    }
    if (mine) {
        // Goes round an opponent standing in the way, to the side it is not on, as anyone who
        // has played a little does; otherwise straight for the goal.
        const Vec2 toThemOnScreen = s.them - s.me;
        const bool inTheWay = toThem < kInTheWayMetres && AngleBetween(toThemOnScreen, toGoal) < 35;
        const float side =
            toGoal.x * toThemOnScreen.y - toGoal.y * toThemOnScreen.x > 0 ? -1.0f : 1.0f;
        Steer(Rotated(toGoal, inTheWay ? side * 60.0f : wobble_));
        const Vec2 middle = (s.theirGoal + s.ourGoal) * 0.5f;
        const Vec2 length = s.theirGoal - s.ourGoal;
        const Vec2 fromMiddle = s.me - middle;
        const bool theirHalf = fromMiddle.x * length.x + fromMiddle.y * length.y > 0;
        // Which way it is running, from how it moved between two looks.
        const Vec2 running = s.me - before.me;
        const bool facing = AngleBetween(Length(running) > 1.0f ? running : heading_, toGoal) < 35;
        if (theirHalf && facing && carried_ > 0.3f) {
            Tap(SDLK_j, Uniform(0.15f, 0.45f));
            ++shots_;
            carried_ = 0;
        }
    } else {
        Steer(s.ball - s.me);
        if (theirs && toThem < 1.3f && slideWait_ <= 0) {
            slideWait_ = Uniform(1.0f, 2.0f);
            if (Uniform(0, 1) < 0.6f) {
                Tap(SDLK_k, Uniform(0.15f, 0.3f));
                ++slides_;
            }
        }
    }
    cardWait_ -= dt;
    if (cardWait_ <= 0) {
        static constexpr SDL_Keycode kCards[] = {SDLK_1, SDLK_2, SDLK_3, SDLK_4};
        Tap(kCards[std::uniform_int_distribution<int>(0, 3)(rng_)], 0.1f);
        ++cards_;
        cardWait_ = Uniform(8.0f, 16.0f);
    }
}
