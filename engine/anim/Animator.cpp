/*
 * Runs a state machine over animation clips, turning each frame's time into clock movement, state
 * changes and events to send. Update first brings the parameter slots up to date, then Advance
 * cuts the frame into sub-steps that end at exit-time moments, with NextExitMoment choosing the
 * stop and TryTransition deciding whether to leave. CollectEvents notes what each sub-step passed,
 * and Deliver sends it once the clock has settled, since a handler may replace or destroy the
 * animator. Clip clocks count cycles while fades count seconds, so sub-steps are converted between
 * the two by speed / length.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Bounds on the work of one update, so a degenerate controller (a clip of a microsecond, a
// chain of transitions that always hold) slows nothing down; normal controllers never meet them.
constexpr int kMaxTransitionsPerUpdate = 8;
// Past either limit Advance stops looking for exit moments and plays the rest of the frame in the
// current state.
constexpr int kMaxStopsPerUpdate = 64;
// Events beyond this are dropped, not postponed to the next update.
constexpr std::size_t kMaxEventsPerUpdate = 256;

using Transition = AnimatorController::Transition;

// A looping clip checks an exit time below 1 once per cycle; otherwise it holds once reached.
bool ExitTimeLasts(const Transition& t, const AnimatorState& s) {
    // On a loop, 0.25 holds just at 0.25, 1.25, 2.25 and so on, while 1.5 holds from one and a
    // half cycles onward.
    return !s.loop || t.exitTime >= 1;
}

float LastingMoment(const Transition& t, const AnimatorState& s) {
    // A clip that holds its last frame never passes 1.
    return s.loop ? t.exitTime : std::min(t.exitTime, 1.0f);
}

// The first moment k + exitTime (k a whole cycle) strictly after `after`.
double CycleMoment(double after, float exitTime) {
    // With after = 1.3 and exitTime = 0.25 this gives floor(1.05) + 1 + 0.25 = 2.25. With after =
    // 1.25 it is also 2.25, because a moment already reached must not be returned again.
    double moment = std::floor(after - exitTime) + 1 + exitTime;
    // Rounding in the subtraction can leave the sum at or before after; one more cycle keeps the
    // result strictly later.
    if (moment <= after) {
        moment += 1;
    }
    return moment;
}

float ClipTime(const AnimatorState& s, double time) {
    // A looping clock of 2.25 samples at 0.25, and one of exactly 1 samples at 0; a clip that does
    // not loop stays at 1.
    return static_cast<float>(s.loop ? time - std::floor(time) : std::min(time, 1.0));
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    SetController(std::move(controller));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    // Compares pointers, so handing over the same controller again keeps the running state and the
    // parameter values.
    if (controller == controller_) {
        return;
    }
    controller_ = std::move(controller);
    // Must be emptied before the sync, which appends only the missing slots and would otherwise
    // keep the old controller's values.
    values_.clear();
    SyncParameters();
    previous_ = -1;
    state_ = -1;
    time_ = 0;
    // Counted even when no state is entered, so that a delivery in progress stops if a handler
    // swaps the controller for none.
    ++play_;
    if (controller_ && controller_->defaultState() >= 0) {
        Enter(controller_->defaultState());
    }
}

// --- parameters

void Animator::SyncParameters() {
    // Parameters added to a controller after it was handed out start at their defaults.
    if (!controller_) {
        return;
    }
    const auto& parameters = controller_->parameters();
    // Slot i belongs to parameter i. Starting at the current size leaves values that were already
    // set untouched.
    for (std::size_t i = values_.size(); i < parameters.size(); ++i) {
        values_.push_back(parameters[i].defaultValue ? 1 : 0);
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The key carries a prefix for the kind of problem, so one name can still warn once for each
    // kind.
    if (warned_.insert(key).second) {
        Log::Warning(Str("Animator on '", gameObject().name(), "': ", message));
    }
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    if (!controller_) {
        WarnOnce(Str("parameter:", name), Str("no controller; ", use, "(\"", name, "\") ignored"));
        return -1;
    }
    const int index = controller_->FindParameter(name);
    if (index < 0) {
        WarnOnce(Str("parameter:", name), Str("no parameter named '", name, "'"));
        return -1;
    }
    const auto actual = controller_->parameters()[static_cast<std::size_t>(index)].type;
    if (actual != type) {
        WarnOnce(Str("type:", name), Str("parameter '", name, "' is a ",
                                         actual == AnimatorParameterType::Bool ? "bool" : "trigger",
                                         "; ", use, " ignored"));
        return -1;
    }
    // A const caller cannot sync, so a parameter added since the last sync may have no slot yet;
    // it reads as not found, without a warning.
    return static_cast<std::size_t>(index) < values_.size() ? index : -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    SyncParameters();
    if (const int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value ? 1 : 0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetTrigger(std::string_view name) {
    SyncParameters();
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) {
        // The trigger is a flag, not a count: setting it twice before a transition consumes it
        // fires one transition.
        values_[static_cast<std::size_t>(i)] = 1;
    }
}

void Animator::ResetTrigger(std::string_view name) {
    SyncParameters();
    if (const int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = 0;
    }
}

// --- states

const AnimatorState& Animator::State(int index) const {
    return controller_->states()[static_cast<std::size_t>(index)];
}

void Animator::Play(std::string_view state) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        WarnOnce(Str("state:", state), controller_
                                           ? Str("no state named '", state, "'")
                                           : Str("no controller; Play(\"", state, "\") ignored"));
        return;
    }
    // Also drops a fade already in progress, which Enter by itself would leave running.
    previous_ = -1;
    Enter(index);
}

void Animator::Enter(int state) {
    // Leaves previous_ alone: callers decide on the cross-fade before entering. Entering the
    // current state again counts as a new play.
    state_ = state;
    time_ = 0;
    startEventsDue_ = true;
    ++play_;
}

const std::string& Animator::currentState() const {
    static const std::string kNone;
    return state_ >= 0 ? State(state_).name : kNone;
}

bool Animator::IsInState(std::string_view name) const {
    if (!controller_ || state_ < 0) {
        return false;
    }
    if (controller_->FindState(name) < 0) {
        WarnOnce(Str("state:", name), Str("no state named '", name, "'"));
        return false;
    }
    return State(state_).name == name;
}

AnimatorPose Animator::pose() const {
    AnimatorPose pose;
    if (!controller_ || state_ < 0) {
        return pose;
    }
    pose.state = State(state_).name;
    pose.stateIndex = state_;
    pose.normalizedTime = ClipTime(State(state_), time_);
    if (previous_ >= 0) {
        pose.previousState = State(previous_).name;
        pose.previousStateIndex = previous_;
        pose.previousNormalizedTime = ClipTime(State(previous_), previousTime_);
        // The divisor is above 0 here, since TryTransition sets previous_ only for a positive
        // duration. At 0.1 s into a 0.4 s fade the new state weighs 0.25.
        pose.blend = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
    }
    return pose;
}

// --- the clock

void Animator::Update() {
    if (!controller_ || state_ < 0) {
        return;
    }
    const double seconds = static_cast<double>(Time::deltaTime()) * (speed > 0 ? speed : 0);
    // Written as a negation so that a NaN also ends the update here.
    if (!(seconds > 0)) {
        return;  // paused (time scale or speed 0): nothing moves, nothing transitions
    }
    SyncParameters();
    // Kept on the stack rather than in a member, so the list survives if a handler destroys the
    // animator.
    std::vector<DueEvent> due;
    Advance(seconds, due);
    if (!due.empty()) {
        Deliver(*this, due);  // may destroy or reconfigure this animator: nothing after it
    }
}

// Example: a looping 2 s clip at speed 1 stands at 0.72 with an exit time of 0.75 and a 0.1 s
// frame. The rate is 0.5 cycles per second, so the clock would reach 0.77; it stops at 0.75 after
// 0.06 s, and the remaining 0.04 s plays in the new state.
void Animator::Advance(double seconds, std::vector<DueEvent>& due) {
    int transitions = TryTransition(nullptr) ? 1 : 0;
    int stops = 0;
    double remaining = seconds;
    while (remaining > 0) {
        const AnimatorState& s = State(state_);
        const double rate = static_cast<double>(s.speed) / s.length;
        if (rate <= 0 || (!s.loop && time_ >= 1)) {
            break;
        }
        const double from = time_;
        double to = from + remaining * rate;
        bool partial = false;  // the sub-step ends before the frame's time runs out
        if (!s.loop && to > 1) {
            to = 1;
            partial = true;
        }
        double moment = 0;
        // A stop also applies to a non-looping clip already cut back to 1, and replaces that end
        // with the earlier moment.
        const bool stopping = transitions < kMaxTransitionsPerUpdate &&
                              stops < kMaxStopsPerUpdate && NextExitMoment(from, to, moment);
        if (stopping) {
            to = moment;
            partial = true;
            ++stops;
        }
        // The min keeps rounding from using more time than is left. A full sub-step takes
        // remaining itself, so the loop ends at exactly 0.
        const double used = partial ? std::min(remaining, (to - from) / rate) : remaining;
        // Has to run before TryTransition, because it reads the events of state_, the clip that
        // played this stretch.
        CollectEvents(from, to, due);
        time_ = to;
        // The old fade gets this stretch before a transition can replace it with a new one that
        // starts at 0.
        AdvancePrevious(used);
        remaining -= used;
        if (stopping && TryTransition(&from)) {
            ++transitions;
        }
    }
    if (remaining > 0) {
        AdvancePrevious(remaining);  // a held or stopped clip still finishes its cross-fade
    }
}

void Animator::AdvancePrevious(double seconds) {
    if (previous_ < 0) {
        return;
    }
    fadeElapsed_ += static_cast<float>(seconds);
    if (fadeElapsed_ >= fadeDuration_) {
        previous_ = -1;
        return;
    }
    const AnimatorState& s = State(previous_);
    // The outgoing clip moves at its own speed, while the fade above runs in seconds scaled by the
    // animator's speed alone.
    previousTime_ += seconds * s.speed / s.length;
    if (!s.loop) {
        previousTime_ = std::min(previousTime_, 1.0);
    }
}

bool Animator::Applies(const Transition& t) const {
    if (t.from == AnimatorController::kFromAnyState) {
        // The self check applies to any-state transitions; one that names its source may lead back
        // to it without the flag.
        return t.to != state_ || t.canTransitionToSelf;
    }
    return t.from == state_;
}

bool Animator::ExitTimeHolds(const Transition& t, const double* after) const {
    if (!t.hasExitTime) {
        return true;
    }
    const AnimatorState& s = State(state_);
    if (ExitTimeLasts(t, s)) {
        return time_ >= LastingMoment(t, s);
    }
    // Once per cycle: only when the clock has just stopped at this transition's moment.
    return after != nullptr && CycleMoment(*after, t.exitTime) == time_;
}

bool Animator::TryTransition(const double* after) {
    for (const Transition& t : controller_->transitions()) {
        // Conditions do not change within an update, so past its start only a newly reached
        // exit time can make a transition hold.
        if (!Applies(t) || (after != nullptr && !t.hasExitTime) || !ExitTimeHolds(t, after)) {
            continue;
        }
        bool holds = true;
        for (const auto& c : t.conditions) {
            const bool value = values_[static_cast<std::size_t>(c.parameter)] != 0;
            holds = holds && (c.mode == AnimatorConditionMode::IfFalse ? !value : value);
        }
        if (!holds) {
            continue;
        }
        // Consumed only once all conditions hold, so a transition that fails leaves its triggers
        // set for later ones.
        for (const auto& c : t.conditions) {
            if (c.mode == AnimatorConditionMode::Trigger) {
                values_[static_cast<std::size_t>(c.parameter)] = 0;
            }
        }
        if (t.duration > 0) {
            // The outgoing state and clock must be saved before Enter overwrites them. There is
            // room for one outgoing state, so a transition during a fade drops the older clip.
            previous_ = state_;
            previousTime_ = time_;
            fadeDuration_ = t.duration;
            fadeElapsed_ = 0;
        } else {
            previous_ = -1;
        }
        Enter(t.to);
        return true;
    }
    return false;
}

bool Animator::NextExitMoment(double from, double to, double& moment) const {
    bool found = false;
    const AnimatorState& s = State(state_);
    for (const Transition& t : controller_->transitions()) {
        if (!t.hasExitTime || !Applies(t)) {
            continue;
        }
        // A transition whose conditions fail now cannot fire at its moment either.
        bool holds = true;
        for (const auto& c : t.conditions) {
            const bool value = values_[static_cast<std::size_t>(c.parameter)] != 0;
            holds = holds && (c.mode == AnimatorConditionMode::IfFalse ? !value : value);
        }
        if (!holds) {
            continue;
        }
        const double m = ExitTimeLasts(t, s) ? LastingMoment(t, s) : CycleMoment(from, t.exitTime);
        // Excluding from guarantees progress: after a stop where nothing fired, the same moment is
        // not found again.
        if (m > from && m <= to && (!found || m < moment)) {
            moment = m;
            found = true;
        }
    }
    return found;
}

// --- events

void Animator::CollectEvents(double from, double to, std::vector<DueEvent>& due) {
    // Returning before the flag is cleared keeps events at time 0 due until the clock moves.
    if (!(to > from)) {
        return;
    }
    // The clock starts at exactly 0, so events at 0 are due once it first moves.
    const bool withStart = startEventsDue_;
    startEventsDue_ = false;
    const AnimatorState& s = State(state_);
    auto take = [&](double moment) {
        // Leaving out from and including to makes an event on the border of two sub-steps fire
        // once.
        return (moment > from || (withStart && moment == from)) && moment <= to;
    };
    const double lastCycle = s.loop ? std::floor(to) : 0;
    // A loop going from 0.9 to 1.2 visits cycles 0 and 1: an event at 0.95 is due at 0.95 and one
    // at 0.1 at 1.1, in that order.
    for (double cycle = s.loop ? std::floor(from) : 0; cycle <= lastCycle; ++cycle) {
        for (const AnimationEvent& e : s.events) {
            if (!take(cycle + e.time)) {
                continue;
            }
            if (due.size() >= kMaxEventsPerUpdate) {
                if (!eventCapWarned_) {
                    eventCapWarned_ = true;
                    Log::Warning(Str("Animator on '", gameObject().name(), "': more than ",
                                     kMaxEventsPerUpdate, " events in one update; clip '", s.name,
                                     "' is too short for its events"));
                }
                return;
            }
            due.push_back({&e.operation});
        }
    }
}

void Animator::Deliver(Animator& animator, const std::vector<DueEvent>& due) {
    // Handlers run game code: re-check the animator through its handle before each call.
    const Ref<Animator> self(animator);
    // Taken after Advance, so events from states left during this update are still sent; only a
    // change made by a handler stops the rest.
    const std::uint64_t play = animator.play_;
    const std::shared_ptr<const AnimatorController> keep = animator.controller_;
    for (const DueEvent& event : due) {
        Animator* a = self.Get();
        if (a == nullptr || a->play_ != play || !a->isActiveAndEnabled() ||
            a->gameObject().destroyPending()) {
            return;
        }
        // A handler may have destroyed the animator alone; that shows only as its absence here.
        const auto present = a->gameObject().GetComponents<Animator>();
        if (std::find(present.begin(), present.end(), a) == present.end()) {
            return;
        }
        if (!a->gameObject().SendMessage(*event.operation)) {
            // Fetched again because the call may have destroyed the animator even though no
            // component took the operation.
            if (Animator* still = self.Get()) {
                still->WarnOnce(Str("operation:", *event.operation),
                                Str("no component defines operation '", *event.operation,
                                    "' for an animation event"));
            }
        }
    }
}

}  // namespace engine
