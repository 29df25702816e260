#pragma once
// Plays an AnimatorController on its object: the state machine and clock that game code drives
// through parameters, and that the renderer samples through pose().
//
// Each Update, with dt = Time::deltaTime * speed (so a time scale of 0 freezes it):
//  1. Transitions are evaluated in declared order; the first whose conditions (and exit time)
//     hold fires, consumes the triggers it tested and enters its target at time 0.
//  2. The current state's clock advances by dt * state speed / clip length. It stops at each
//     exit-time moment on the way so a transition leaves exactly there, and the rest of the
//     frame plays in the new state.
//  3. Animation events whose moment the clock passed in the state that was playing at the time
//     are sent to the object (GameObject::SendMessage) after the whole update, in time order.
//     An event fires once per play (per cycle when looping); leaving the state before its
//     moment means it does not fire. A handler may change or destroy the animator: delivery
//     stops once the object is being destroyed, the animator is disabled, or the handler
//     switched state (the later events belonged to a play that has been left).
//
// Parameters and states are addressed by name; an unknown name logs a warning once per name
// and per animator, and changes nothing. Triggers stay set until a transition consumes them or
// ResetTrigger clears them.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

// What the renderer needs to sample the clips this frame.
struct AnimatorPose {
    std::string state;  // empty without a controller
    int stateIndex = -1;
    float normalizedTime = 0;  // 0..1 within the clip: looping clips wrap, others hold at 1
    // During a cross-fade: the state being left, still playing, and its share 1 - blend.
    std::string previousState;
    int previousStateIndex = -1;
    float previousNormalizedTime = 0;
    float blend = 1;  // weight of state
    bool crossFading() const { return previousStateIndex >= 0; }
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Playback rate of the whole animator, on top of each state's own speed; below 0 reads as 0.
    float speed = 1;

    // Starts the controller's default state with every parameter at its default. Setting the
    // controller already in use changes nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // --- parameters
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // false when unknown
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // --- states
    // Jumps to a state at time 0, without a cross-fade; the same state restarts.
    void Play(std::string_view state);
    const std::string& currentState() const;  // empty without a controller
    int currentStateIndex() const { return state_; }
    // Clip cycles played by the current play: beyond 1 on loops, held at 1 for other clips.
    float normalizedTime() const { return static_cast<float>(time_); }
    bool IsInState(std::string_view name) const;
    bool IsInTransition() const { return previous_ >= 0; }
    AnimatorPose pose() const;

protected:
    void Update() override;

private:
    struct DueEvent {
        const std::string* operation;  // owned by the controller, kept alive during delivery
    };

    // Parameter index of the given type, or -1 after a (once per name) warning.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    void WarnOnce(const std::string& key, const std::string& message) const;
    void SyncParameters();
    const AnimatorState& State(int index) const;

    void Advance(double seconds, std::vector<DueEvent>& due);
    // Fires the first transition that holds; after is the clock before a stop at an exit-time
    // moment (nullptr at the start of the update, when only lasting conditions are checked).
    bool TryTransition(const double* after);
    bool ExitTimeHolds(const AnimatorController::Transition& t, const double* after) const;
    bool Applies(const AnimatorController::Transition& t) const;
    // The first exit-time moment of the current state in (from, to]; false when none.
    bool NextExitMoment(double from, double to, double& moment) const;
    void CollectEvents(double from, double to, std::vector<DueEvent>& due);
    void Enter(int state);
    void AdvancePrevious(double seconds);
    static void Deliver(Animator& animator, const std::vector<DueEvent>& due);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<char> values_;  // per parameter: the bool, or whether the trigger is set
    int state_ = -1;
    double time_ = 0;              // normalised clock of the current play
    bool startEventsDue_ = false;  // events at time 0 fire once the clock first moves
    std::uint64_t play_ = 0;       // counts plays, so delivery notices a handler switching state
    int previous_ = -1;            // state being cross-faded out, -1 when none
    double previousTime_ = 0;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    bool eventCapWarned_ = false;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
