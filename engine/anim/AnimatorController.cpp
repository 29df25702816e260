/*
 * Turns a JSON document, or a series of Add calls made in code, into the checked parameters,
 * states and transitions that an Animator plays. FromJson and LoadFile go through Read and Build,
 * which read each entry and then hand it to the same Add methods that code calls. Parameters and
 * states have to come before transitions, because AddTransition resolves names to indices at once.
 * Parameters and states are only ever appended, so those indices stay valid. When a document
 * fails, the partly built controller is dropped and the reason is reported once.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/DataReader.h"

namespace engine {
namespace {

// False for NaN and both infinities. The range checks need this beside them: an infinite length is
// greater than 0, and NaN compares false with everything.
bool Finite(float v) {
    return std::isfinite(v);
}

std::string Quoted(std::string_view text) {
    return Str('"', text, '"');
}

// Builder refusals read "field: what"; place them under the entry's path.
bool Refused(const DataReader& entry, const std::string& reason) {
    // Splits at the first colon and space only, so later ones stay in the message. For example
    // "events[0].time: event of state ..." becomes the field events[0].time and the text after it.
    // A reason without a separator is reported against the entry itself.
    const std::size_t colon = reason.find(": ");
    if (colon == std::string::npos) {
        return entry.Fail(reason);
    }
    return entry.Fail(std::string_view(reason).substr(0, colon), reason.substr(colon + 2));
}

// The readers below check types only; the builder checks values and names, so that a
// controller made in code meets the same rules.
bool ReadParameter(const DataReader& r, AnimatorParameter& out) {
    std::string type;
    if (!r.Only({"name", "type", "default"}) || !r.Text("name", out.name, Need::Required) ||
        !r.Text("type", type, Need::Required)) {
        return false;
    }
    if (type == "bool") {
        out.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
        out.type = AnimatorParameterType::Trigger;
    } else {
        return r.Fail("type", "expected \"bool\" or \"trigger\", found " + Quoted(type));
    }
    // AddParameter would quietly clear a trigger's default, so the field is refused here, while it
    // is still known that the document wrote it.
    if (out.type == AnimatorParameterType::Trigger && r.Has("default")) {
        return r.Fail("default", "a trigger has no default; it starts unset");
    }
    return r.Bool("default", out.defaultValue);
}

// The reads are chained so that the first failure ends them. out may then be partly filled, which
// is harmless because Build discards it.
bool ReadState(const DataReader& r, AnimatorState& out) {
    if (!r.Only({"name", "length", "loop", "speed", "events"}) ||
        !r.Text("name", out.name, Need::Required) ||
        !r.Float("length", out.length, Need::Required) || !r.Bool("loop", out.loop) ||
        !r.Float("speed", out.speed)) {
        return false;
    }
    const DataReader events = r.List("events");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const DataReader e = events.Item(i);
        AnimationEvent event;
        if (!e.Only({"time", "operation"}) || !e.Float("time", event.time, Need::Required) ||
            !e.Text("operation", event.operation, Need::Required)) {
            return false;
        }
        out.events.push_back(std::move(event));
    }
    // List gives back a reader instead of a success flag, so the result comes from ok() and not
    // from a plain true.
    return r.ok();
}

bool ReadTransition(const DataReader& r, AnimatorTransition& out) {
    if (!r.Only({"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                 "canTransitionToSelf"}) ||
        !r.Text("from", out.from, Need::Required) || !r.Text("to", out.to, Need::Required) ||
        !r.Bool("hasExitTime", out.hasExitTime) || !r.Float("exitTime", out.exitTime) ||
        !r.Float("duration", out.duration) ||
        !r.Bool("canTransitionToSelf", out.canTransitionToSelf)) {
        return false;
    }
    // out.exitTime starts at 1, so its value cannot tell whether the document gave one; Has can.
    if (r.Has("exitTime") && !out.hasExitTime) {
        // An exit time that is never waited for is a mistake worth hearing about.
        return r.Fail("exitTime", "set without \"hasExitTime\": true");
    }
    const DataReader conditions = r.List("conditions");
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const DataReader c = conditions.Item(i);
        if (!c.Only({"if", "ifNot", "trigger"})) {
            return false;
        }
        // Pairs each condition key with its mode. A new kind of condition needs an entry here, a
        // place in the Only list above and a mention in the message below.
        static constexpr struct {
            const char* key;
            AnimatorConditionMode mode;
        } kModes[] = {{"if", AnimatorConditionMode::IfTrue},
                      {"ifNot", AnimatorConditionMode::IfFalse},
                      {"trigger", AnimatorConditionMode::Trigger}};
        AnimatorCondition condition;
        const char* key = nullptr;
        // Keys are counted instead of stopping at the first match: {"if": "a", "trigger": "b"}
        // reaches 2 and an empty object stays at 0, and both are refused.
        int given = 0;
        for (const auto& m : kModes) {
            if (c.Has(m.key)) {
                key = m.key;
                condition.mode = m.mode;
                ++given;
            }
        }
        if (given != 1) {
            return c.Fail("expected exactly one of \"if\", \"ifNot\", \"trigger\"");
        }
        // With exactly one key given, key is non-null here and condition.mode belongs to it.
        if (!c.Text(key, condition.parameter, Need::Required)) {
            return false;
        }
        out.conditions.push_back(std::move(condition));
    }
    return r.ok();
}

// Returns null at the first failure, which releases the controller along with all that was added
// to it.
std::shared_ptr<AnimatorController> Build(const DataReader& doc) {
    std::string name;
    if (!doc.Only({"name", "parameters", "states", "defaultState", "transitions"}) ||
        !doc.Text("name", name)) {
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(name);
    // Passing this to the Add methods makes Refuse store its reason instead of logging it, so that
    // Read can log the failure once with its place in the document.
    std::string reason;

    const DataReader parameters = doc.List("parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const DataReader at = parameters.Item(i);
        AnimatorParameter parameter;
        if (!ReadParameter(at, parameter)) {
            return nullptr;
        }
        if (!controller->AddParameter(std::move(parameter), &reason)) {
            Refused(at, reason);
            return nullptr;
        }
    }

    // At least one state is required, so a controller read from a document has a default state
    // even when the document names none.
    const DataReader states = doc.List("states", 1, DataReader::kAnySize, Need::Required);
    for (std::size_t i = 0; i < states.size(); ++i) {
        const DataReader at = states.Item(i);
        AnimatorState state;
        if (!ReadState(at, state)) {
            return nullptr;
        }
        if (!controller->AddState(std::move(state), &reason)) {
            Refused(at, reason);
            return nullptr;
        }
    }

    std::string defaultState;
    if (!doc.Text("defaultState", defaultState)) {
        return nullptr;
    }
    // A missing or empty name keeps the default that AddState chose.
    if (!defaultState.empty() && !controller->SetDefaultState(defaultState, &reason)) {
        // This reason carries no field prefix, so the field is given directly. Refused could split
        // it wrongly at a colon inside the quoted state name.
        doc.Fail("defaultState", reason);
        return nullptr;
    }

    const DataReader transitions = doc.List("transitions");
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const DataReader at = transitions.Item(i);
        AnimatorTransition transition;
        if (!ReadTransition(at, transition)) {
            return nullptr;
        }
        if (!controller->AddTransition(transition, &reason)) {
            Refused(at, reason);
            return nullptr;
        }
    }
    // The List calls above are not tested where they are made, so the reader is asked once more
    // before the controller is handed out.
    return doc.ok() ? controller : nullptr;
}

// Reads a document without logging; FromJson and LoadFile log the outcome once.
std::shared_ptr<AnimatorController> Read(const DataReader& doc, std::string& error) {
    std::shared_ptr<AnimatorController> controller;
    try {
        controller = Build(doc);
    } catch (const std::exception& e) {
        // The reader checks every type first; this only guards against running out of memory.
        doc.Fail(e.what());
        controller = nullptr;
    }
    if (!controller) {
        doc.Fail("not a controller");  // kept only when nothing more precise was said
        error = doc.error();
        Log::Error(Str("animator controller: ", error));
    } else {
        // Clears a message left in the caller's string by an earlier load, so that error never
        // contradicts a non-null result.
        error.clear();
    }
    return controller;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& document,
                                                                 std::string& error) {
    return Read(DataReader(document), error);
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string& error) {
    auto controller = Read(DataReader::Load(path), error);
    // An unnamed controller takes its path as name, so that later messages quoting the name still
    // tell which one is meant. FromJson has no path and leaves the name empty.
    if (controller && controller->name_.empty()) {
        controller->name_ = path;
    }
    return controller;
}

// --- building

bool AnimatorController::Refuse(std::string* error, const std::string& reason) const {
    // The reason goes either to the caller or to the log, not to both. The result is false in both
    // cases, so a method can refuse in a single return statement.
    if (error != nullptr) {
        *error = reason;
    } else {
        Log::Error(Str("animator controller '", name_, "': ", reason));
    }
    return false;
}

bool AnimatorController::AddParameter(AnimatorParameter parameter, std::string* error) {
    if (parameter.name.empty()) {
        return Refuse(error, "name: a parameter needs a name");
    }
    // Bools and triggers share one set of names, since lookups compare the name alone.
    if (FindParameter(parameter.name) >= 0) {
        return Refuse(error,
                      "name: a parameter named " + Quoted(parameter.name) + " is already declared");
    }
    // A trigger starts unset whatever the caller passed, so code that reads defaultValue need not
    // look at the type first.
    if (parameter.type == AnimatorParameterType::Trigger) {
        parameter.defaultValue = false;
    }
    parameters_.push_back(std::move(parameter));
    return true;
}

bool AnimatorController::AddBool(std::string name, bool defaultValue, std::string* error) {
    return AddParameter({std::move(name), AnimatorParameterType::Bool, defaultValue}, error);
}

bool AnimatorController::AddTrigger(std::string name, std::string* error) {
    return AddParameter({std::move(name), AnimatorParameterType::Trigger, false}, error);
}

bool AnimatorController::AddState(AnimatorState state, std::string* error) {
    if (state.name.empty()) {
        return Refuse(error, "name: a state needs a name");
    }
    // AddTransition tests for this name before it looks up states, so a state called this could
    // not be named as a transition's source.
    if (state.name == kAnyState) {
        return Refuse(error, "name: " + Quoted(kAnyState) + " is reserved for transitions");
    }
    if (FindState(state.name) >= 0) {
        return Refuse(error, "name: a state named " + Quoted(state.name) + " is already declared");
    }
    // The finite test catches NaN, which length <= 0 would let through. Zero is refused because
    // the Animator's clock divides by the length.
    if (!Finite(state.length) || state.length <= 0) {
        return Refuse(error, "length: state " + Quoted(state.name) +
                                 " needs a clip length in seconds greater than 0");
    }
    // Zero is allowed and holds the clip still, since the clock advances in proportion to speed.
    if (!Finite(state.speed) || state.speed < 0) {
        return Refuse(error, "speed: state " + Quoted(state.name) + " needs a speed of 0 or more");
    }
    // Events are checked before they are sorted, so the index in a message is the position the
    // caller gave. Both ends of the range, 0 and 1, are accepted.
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const AnimationEvent& e = state.events[i];
        if (!Finite(e.time) || e.time < 0 || e.time > 1) {
            return Refuse(error, Str("events[", i, "].time: event of state ", Quoted(state.name),
                                     " must be between 0 and 1"));
        }
        if (e.operation.empty()) {
            return Refuse(error, Str("events[", i, "].operation: event of state ",
                                     Quoted(state.name), " needs an operation name"));
        }
    }
    // The animator walks events in time order; equal times keep their declared order.
    std::stable_sort(
        state.events.begin(), state.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    states_.push_back(std::move(state));
    // Only the first state arrives with defaultState_ still at -1. It has just been appended, so
    // its index is 0.
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return true;
}

// Fills a local Transition and appends it after the last check, so a refusal leaves the controller
// as it was. With states Idle and Run at 0 and 1 and the bool running at 0, a transition from Idle
// to Run if running is stored as from 0, to 1, condition {IfTrue, 0}.
bool AnimatorController::AddTransition(const AnimatorTransition& transition, std::string* error) {
    Transition t{};
    // kFromAnyState is -1, the same value FindState returns for an unknown name. The special name
    // must therefore be tested first, and the check for a negative index applies only to the
    // lookup.
    if (transition.from == kAnyState) {
        t.from = kFromAnyState;
    } else if ((t.from = FindState(transition.from)) < 0) {
        return Refuse(error, "from: no state named " + Quoted(transition.from));
    }
    if ((t.to = FindState(transition.to)) < 0) {
        return Refuse(error, "to: no state named " + Quoted(transition.to));
    }
    for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
        const AnimatorCondition& c = transition.conditions[i];
        const int p = FindParameter(c.parameter);
        // Names the condition by its index, so a document error lands on conditions[1], say, and
        // not on the whole transition.
        const std::string field = Str("conditions[", i, "]");
        if (p < 0) {
            return Refuse(error, field + ": no parameter named " + Quoted(c.parameter));
        }
        const bool wantsTrigger = c.mode == AnimatorConditionMode::Trigger;
        // Comparing the two flags catches both mistakes at once: "trigger" on a bool, and "if" or
        // "ifNot" on a trigger.
        if (wantsTrigger !=
            (parameters_[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)) {
            return Refuse(error, field + ": parameter " + Quoted(c.parameter) + " is " +
                                     (wantsTrigger ? "a bool; test it with \"if\"/\"ifNot\""
                                                   : "a trigger; test it with \"trigger\""));
        }
        t.conditions.push_back({c.mode, p});
    }
    // There is no upper bound, because a looping state's clock runs past 1: an exit time of 2.5
    // lies halfway through the third cycle.
    if (!Finite(transition.exitTime) || transition.exitTime < 0) {
        return Refuse(error, "exitTime: must be 0 or more");
    }
    if (!Finite(transition.duration) || transition.duration < 0) {
        return Refuse(error, "duration: must be 0 or more seconds");
    }
    if (!transition.hasExitTime && t.conditions.empty()) {
        // It would fire on every update and the source state could never play.
        return Refuse(error, "conditions: a transition needs conditions or an exit time");
    }
    t.hasExitTime = transition.hasExitTime;
    t.exitTime = transition.exitTime;
    t.duration = transition.duration;
    t.canTransitionToSelf = transition.canTransitionToSelf;
    transitions_.push_back(std::move(t));
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name, std::string* error) {
    // The lookup comes first, so an unknown name leaves the earlier default in place. The state
    // must already have been added.
    const int index = FindState(name);
    if (index < 0) {
        return Refuse(error, "no state named " + Quoted(name));
    }
    defaultState_ = index;
    return true;
}

// --- reading

int AnimatorController::FindState(std::string_view name) const {
    // The result is the position in states_, which is what Transition stores. Names must match
    // exactly, including case. AddState relies on the -1 to detect duplicates.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
