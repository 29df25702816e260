#pragma once
// What an Animator plays: parameters, states (one clip each, with its timing and events) and the
// transitions between them. Built in code or read from a JSON document, then shared read-only
// by every Animator that uses it (std::shared_ptr<const AnimatorController>): finish building
// before handing it out.
//
// JSON document (names are case-sensitive; unknown fields are refused so a typo cannot pass
// silently; every field is optional unless marked "required"):
//
// {
//   "name": "Footballer",                          // for messages only
//   "parameters": [
//     {"name": "running", "type": "bool", "default": false},   // name, type required
//     {"name": "shoot", "type": "trigger"}
//   ],
//   "states": [                                    // required, at least one
//     {"name": "Idle", "length": 1.2, "loop": true},           // name, length required
//     {"name": "Shoot", "length": 0.8, "speed": 1.5,
//      "events": [{"time": 0.4, "operation": "Kick"}]}         // time, operation required
//   ],
//   "defaultState": "Idle",                        // default: the first state
//   "transitions": [                               // evaluated in this order
//     {"from": "Idle", "to": "Run", "conditions": [{"if": "running"}], "duration": 0.15},
//     {"from": "Run", "to": "Idle", "conditions": [{"ifNot": "running"}]},
//     {"from": "Any State", "to": "Shoot", "conditions": [{"trigger": "shoot"}]},
//     {"from": "Shoot", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0.1}
//   ]
// }
//
// states:      length   seconds of the clip at speed 1, > 0
//              loop     false: the clip holds its last frame (normalised time stays at 1)
//              speed    multiplier >= 0 on top of Animator::speed
//              events   "time" normalised 0..1 within the clip; "operation" is sent to the
//                       animated object with GameObject::SendMessage once per play (once per
//                       cycle when looping)
// transitions: from     a state name or "Any State" (any state except the target itself,
//                       unless "canTransitionToSelf" is true)
//              to       a state name, required
//              conditions  all must hold: {"if": bool}, {"ifNot": bool}, {"trigger": trigger};
//                       a transition that fires consumes the triggers it tested
//              hasExitTime, exitTime   also wait for the source state to reach exitTime
//                       (normalised, default 1). On a looping clip an exitTime below 1 is
//                       checked once per cycle; otherwise it holds from that moment on.
//              duration cross-fade seconds the pose reports as a blend with the previous state

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // bools only
};

// A named operation called when the clip passes a moment.
struct AnimationEvent {
    float time = 0;  // normalised, 0..1 of the clip
    std::string operation;
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events;  // kept in time order
};

enum class AnimatorConditionMode { IfTrue, IfFalse, Trigger };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::IfTrue;
    std::string parameter;
};

// A transition as declared, by names.
struct AnimatorTransition {
    std::string from;  // a state name or AnimatorController::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
    bool canTransitionToSelf = false;  // "Any State" transitions only
};

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any State";
    static constexpr int kFromAnyState = -1;

    // A transition resolved to state and parameter indices, as the Animator evaluates it.
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;
    };
    struct Transition {
        int from;  // a state index or kFromAnyState
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        float duration;
        bool canTransitionToSelf;
    };

    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    // --- loading; a null result (with error set and logged) when the document is bad:
    // nothing half-built comes back and no exception escapes.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& document,
                                                        std::string& error);
    static std::shared_ptr<AnimatorController> LoadFile(const std::string& path,
                                                        std::string& error);

    // --- building in code. Each call checks its entry against what is already there; a bad
    // one changes nothing and returns false with the reason in *error (logged when error is
    // null). Declare states before the transitions that name them.
    bool AddParameter(AnimatorParameter parameter, std::string* error = nullptr);
    bool AddBool(std::string name, bool defaultValue = false, std::string* error = nullptr);
    bool AddTrigger(std::string name, std::string* error = nullptr);
    bool AddState(AnimatorState state, std::string* error = nullptr);
    bool AddTransition(const AnimatorTransition& transition, std::string* error = nullptr);
    // The first state added is the default until this names another.
    bool SetDefaultState(std::string_view name, std::string* error = nullptr);

    // --- reading
    const std::string& name() const { return name_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }  // -1 while there are no states
    int FindState(std::string_view name) const;         // -1 when absent
    int FindParameter(std::string_view name) const;     // -1 when absent

private:
    bool Refuse(std::string* error, const std::string& reason) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<Transition> transitions_;
    int defaultState_ = -1;
};

}  // namespace engine
