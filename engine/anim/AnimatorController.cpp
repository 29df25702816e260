/*
 * Builds animation controllers from JSON or from direct calls, and refuses bad input with a
 * message that names the field. LoadFile and FromJson both go through Parse, where Build checks
 * the shape of each entry with Reader and hands it to the same Add methods that code can call.
 * Those methods check ranges and uniqueness and turn names into indices, so playback does not look
 * up names for its transitions. Parameters and states therefore have to be added before the
 * transitions that mention them. The first failure ends the parse, and the partly built controller
 * is discarded.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::json;

namespace engine {
namespace {

// Needed beside the range checks below, because a NaN compares false with everything and would
// pass a test such as length <= 0.
bool Finite(float v) {
    return std::isfinite(v);
}

std::string Quoted(std::string_view text) {
    return Str('"', text, '"');
}

// Strict readers for one JSON object: each failure names the field it met, and the first
// failure is the one reported.
struct Reader {
    // Refers to the caller's string, which must outlive the reader and start out empty: text
    // already in it counts as the first failure.
    std::string& error;

    // Returns false in every case, so a reader can report and give up in one return statement.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) {
            error = where + ": " + what;
        }
        return false;
    }
    bool Object(const json& j, const std::string& where) {
        return j.is_object() || Fail(where, "expected an object");
    }
    // Expects an object; callers run Object first. Unknown fields are refused so that a misspelt
    // optional field does not silently fall back to its default.
    bool OnlyKeys(const json& j, const std::string& where,
                  std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : j.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                return Fail(where, "unknown field " + Quoted(key));
            }
        }
        return true;
    }
    // An absent optional field succeeds and leaves out as it was. A field that is present but
    // empty fails even when optional, so an out that is still empty after success means the field
    // was absent.
    bool Text(const json& j, const char* key, const std::string& where, bool required,
              std::string& out) {
        // Presence is tested first because operator[] on a const json object must not be given a
        // missing key.
        if (!j.contains(key)) {
            return !required || Fail(Field(where, key), "missing");
        }
        if (!j[key].is_string() || j[key].get_ref<const std::string&>().empty()) {
            return Fail(Field(where, key), "expected a non-empty text");
        }
        out = j[key].get<std::string>();
        return true;
    }
    bool Number(const json& j, const char* key, const std::string& where, bool required,
                float& out) {
        if (!j.contains(key)) {
            return !required || Fail(Field(where, key), "missing");
        }
        // The finite check is made on the double and says nothing about the range of a float, so
        // the Add methods test the stored value again.
        if (!j[key].is_number() || !std::isfinite(j[key].get<double>())) {
            return Fail(Field(where, key), "expected a number");
        }
        out = j[key].get<float>();
        return true;
    }
    // Flags are optional: when absent, out keeps the default its struct gave it. The numbers 0 and
    // 1 are refused, as is the text "true".
    bool Flag(const json& j, const char* key, const std::string& where, bool& out) {
        if (!j.contains(key)) {
            return true;
        }
        if (!j[key].is_boolean()) {
            return Fail(Field(where, key), "expected true or false");
        }
        out = j[key].get<bool>();
        return true;
    }
    // An optional list; absent reads as empty.
    bool List(const json& j, const char* key, const std::string& where, const json*& out) {
        // Static so that the pointer handed out for an absent list stays valid after the call.
        static const json kEmpty = json::array();
        out = &kEmpty;
        if (!j.contains(key)) {
            return true;
        }
        if (!j[key].is_array()) {
            return Fail(Field(where, key), "expected a list");
        }
        // Points into the document rather than copying, so j must outlive the use of out.
        out = &j[key];
        return true;
    }
    // Builder refusals read "field: what"; place them under the entry's path.
    bool Refused(const std::string& where, const std::string& reason) {
        // For the entry transitions[1], the refusal "conditions[0]: no parameter named ..."
        // becomes "transitions[1].conditions[0]: no parameter named ...". Splitting at the first
        // ": " is enough because the field comes first, so a colon inside a quoted name does no
        // harm.
        const std::size_t colon = reason.find(": ");
        if (colon == std::string::npos) {
            return Fail(where, reason);
        }
        return Fail(where + "." + reason.substr(0, colon), reason.substr(colon + 2));
    }
    static std::string Field(const std::string& where, const char* key) {
        // Top-level fields pass an empty where and appear without a leading dot.
        return where.empty() ? std::string(key) : where + "." + key;
    }
    static std::string Item(const char* list, std::size_t i) { return Str(list, '[', i, ']'); }
};

bool ReadParameter(Reader& r, const json& j, const std::string& where, AnimatorParameter& out) {
    if (!r.Object(j, where) || !r.OnlyKeys(j, where, {"name", "type", "default"}) ||
        !r.Text(j, "name", where, true, out.name)) {
        return false;
    }
    std::string type;
    if (!r.Text(j, "type", where, true, type)) {
        return false;
    }
    if (type == "bool") {
        out.type = AnimatorParameterType::Bool;
    } else if (type == "trigger") {
        out.type = AnimatorParameterType::Trigger;
    } else {
        return r.Fail(where + ".type", "expected \"bool\" or \"trigger\", found " + Quoted(type));
    }
    // Refused even when the value is false. AddParameter, which code calls directly, quietly
    // resets the default instead.
    if (out.type == AnimatorParameterType::Trigger && j.contains("default")) {
        return r.Fail(where + ".default", "a trigger has no default; it starts unset");
    }
    return r.Flag(j, "default", where, out.defaultValue);
}

// Checks names and types of fields only; AddState judges the ranges. The || chain stops at the
// first failure, and absent optional fields keep the initial values of AnimatorState.
bool ReadState(Reader& r, const json& j, const std::string& where, AnimatorState& out) {
    if (!r.Object(j, where) ||
        !r.OnlyKeys(j, where, {"name", "length", "loop", "speed", "events"}) ||
        !r.Text(j, "name", where, true, out.name) ||
        !r.Number(j, "length", where, true, out.length) || !r.Flag(j, "loop", where, out.loop) ||
        !r.Number(j, "speed", where, false, out.speed)) {
        return false;
    }
    const json* events = nullptr;
    if (!r.List(j, "events", where, events)) {
        return false;
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        // Gives paths such as states[0].events[2], to which the readers add the field name.
        const std::string at = where + "." + Reader::Item("events", i);
        AnimationEvent event;
        if (!r.Object(e, at) || !r.OnlyKeys(e, at, {"time", "operation"}) ||
            !r.Number(e, "time", at, true, event.time) ||
            !r.Text(e, "operation", at, true, event.operation)) {
            return false;
        }
        out.events.push_back(std::move(event));
    }
    return true;
}

bool ReadTransition(Reader& r, const json& j, const std::string& where, AnimatorTransition& out) {
    if (!r.Object(j, where) ||
        !r.OnlyKeys(j, where,
                    {"from", "to", "conditions", "hasExitTime", "exitTime", "duration",
                     "canTransitionToSelf"}) ||
        !r.Text(j, "from", where, true, out.from) || !r.Text(j, "to", where, true, out.to) ||
        !r.Flag(j, "hasExitTime", where, out.hasExitTime) ||
        !r.Number(j, "exitTime", where, false, out.exitTime) ||
        !r.Number(j, "duration", where, false, out.duration) ||
        !r.Flag(j, "canTransitionToSelf", where, out.canTransitionToSelf)) {
        return false;
    }
    // Tested after both fields are read, so their order in the file does not matter. A hasExitTime
    // that is written out as false is refused here too.
    if (j.contains("exitTime") && !out.hasExitTime) {
        // An exit time that is never waited for is a mistake worth hearing about.
        return r.Fail(where + ".exitTime", "set without \"hasExitTime\": true");
    }
    const json* conditions = nullptr;
    if (!r.List(j, "conditions", where, conditions)) {
        return false;
    }
    for (std::size_t i = 0; i < conditions->size(); ++i) {
        const json& c = (*conditions)[i];
        const std::string at = where + "." + Reader::Item("conditions", i);
        if (!r.Object(c, at) || !r.OnlyKeys(c, at, {"if", "ifNot", "trigger"})) {
            return false;
        }
        // OnlyKeys has passed, so a single key must be one of the three; this is what lets the
        // last branch below mean "trigger" without testing for it. An empty object fails here as
        // well.
        if (c.size() != 1) {
            return r.Fail(at, "expected exactly one of \"if\", \"ifNot\", \"trigger\"");
        }
        AnimatorCondition condition;
        const std::string key = c.begin().key();
        condition.mode = key == "if"      ? AnimatorConditionMode::IfTrue
                         : key == "ifNot" ? AnimatorConditionMode::IfFalse
                                          : AnimatorConditionMode::Trigger;
        if (!r.Text(c, key.c_str(), at, true, condition.parameter)) {
            return false;
        }
        out.conditions.push_back(std::move(condition));
    }
    return true;
}

// Returns null with error set by the reader. The steps follow the needs of the Add methods, not
// the order of fields in the file, so a document may list its transitions first.
std::shared_ptr<AnimatorController> Build(const json& document, std::string& error) {
    Reader r{error};
    if (!r.Object(document, "document") ||
        !r.OnlyKeys(document, "document",
                    {"name", "parameters", "states", "defaultState", "transitions"})) {
        return nullptr;
    }
    std::string name;
    if (!r.Text(document, "name", "", false, name)) {
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>(name);
    std::string reason;

    const json* list = nullptr;
    if (!r.List(document, "parameters", "", list)) {
        return nullptr;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = Reader::Item("parameters", i);
        AnimatorParameter parameter;
        if (!ReadParameter(r, (*list)[i], at, parameter)) {
            return nullptr;
        }
        // Passing a place for the reason keeps Refuse from logging, which leaves logging to the
        // public entry points.
        if (!controller->AddParameter(std::move(parameter), &reason)) {
            r.Refused(at, reason);
            return nullptr;
        }
    }

    // Tested apart from List, which treats an absent list as an empty one; the two cases get
    // different messages.
    if (!document.contains("states")) {
        r.Fail("states", "missing; a controller needs at least one state");
        return nullptr;
    }
    if (!r.List(document, "states", "", list)) {
        return nullptr;
    }
    if (list->empty()) {
        r.Fail("states", "empty; a controller needs at least one state");
        return nullptr;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = Reader::Item("states", i);
        AnimatorState state;
        if (!ReadState(r, (*list)[i], at, state)) {
            return nullptr;
        }
        if (!controller->AddState(std::move(state), &reason)) {
            r.Refused(at, reason);
            return nullptr;
        }
    }

    std::string defaultState;
    if (!r.Text(document, "defaultState", "", false, defaultState)) {
        return nullptr;
    }
    // When the field is absent, the first state stays the default, as AddState set it.
    if (!defaultState.empty() && !controller->SetDefaultState(defaultState, &reason)) {
        // Uses Fail rather than Refused: this reason has no field prefix, and a colon in the
        // quoted name would be taken for one.
        r.Fail("defaultState", reason);
        return nullptr;
    }

    // Comes last because AddTransition resolves names at once; with all states present, a
    // transition may lead to a state listed later than its source.
    if (!r.List(document, "transitions", "", list)) {
        return nullptr;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = Reader::Item("transitions", i);
        AnimatorTransition transition;
        if (!ReadTransition(r, (*list)[i], at, transition)) {
            return nullptr;
        }
        if (!controller->AddTransition(transition, &reason)) {
            r.Refused(at, reason);
            return nullptr;
        }
    }
    return controller;
}

}  // namespace

// Keeps one rule for its callers: a null result comes with a non-empty error, and a controller
// with an empty one. It does not log.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const json& document,
                                                              std::string& error) {
    error.clear();
    std::shared_ptr<AnimatorController> controller;
    try {
        controller = Build(document, error);
    } catch (const std::exception& e) {
        // The readers check every type first; this only guards against running out of memory.
        error = Str("document: ", e.what());
        controller = nullptr;
    }
    // Upholds that rule should a failure have left no message.
    if (!controller && error.empty()) {
        error = "document: not a controller";
    }
    return controller;
}

// Differs from Parse in logging the failure; the caller still receives the same text in error.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& document,
                                                                 std::string& error) {
    auto controller = Parse(document, error);
    if (!controller) {
        Log::Error(Str("animator controller: ", error));
    }
    return controller;
}

// Calls Parse rather than FromJson, so a failure is logged once, at the end, with the path in
// front of it.
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string& error) {
    error.clear();
    std::shared_ptr<AnimatorController> controller;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = Str(path, ": cannot be opened");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions turned off, malformed text yields a discarded value, which is tested
        // next.
        const json document = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded()) {
            error = Str(path, ": not valid JSON");
        } else if (controller = Parse(document, error); !controller) {
            error = Str(path, ": ", error);
        } else if (controller->name_.empty()) {
            // An unnamed controller takes its path as its name, which later log messages then
            // show.
            controller->name_ = path;
        }
    }
    if (!controller) {
        Log::Error(Str("animator controller: ", error));
    }
    return controller;
}

// --- building

bool AnimatorController::Refuse(std::string* error, const std::string& reason) const {
    // A caller that passes error takes over the reporting; one that passes null gets the refusal
    // in the log. The result is false both ways, so the Add methods can return it directly.
    if (error != nullptr) {
        *error = reason;
    } else {
        Log::Error(Str("animator controller '", name_, "': ", reason));
    }
    return false;
}

// Parameters are appended and not reordered, so indices held by transitions and by the animators'
// value slots stay valid.
bool AnimatorController::AddParameter(AnimatorParameter parameter, std::string* error) {
    if (parameter.name.empty()) {
        return Refuse(error, "name: a parameter needs a name");
    }
    // Names must be unique because FindParameter returns the first match and a second one could
    // not be reached.
    if (FindParameter(parameter.name) >= 0) {
        return Refuse(error,
                      "name: a parameter named " + Quoted(parameter.name) + " is already declared");
    }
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

// All checks come before the state is stored, so a refusal leaves the controller as it was.
bool AnimatorController::AddState(AnimatorState state, std::string* error) {
    if (state.name.empty()) {
        return Refuse(error, "name: a state needs a name");
    }
    // AddTransition compares its source with this name before looking up states, so a state that
    // bore it could not be named as a source.
    if (state.name == kAnyState) {
        return Refuse(error, "name: " + Quoted(kAnyState) + " is reserved for transitions");
    }
    if (FindState(state.name) >= 0) {
        return Refuse(error, "name: a state named " + Quoted(state.name) + " is already declared");
    }
    // The animator divides speed by length, so a length of 0 would break its clock.
    if (!Finite(state.length) || state.length <= 0) {
        return Refuse(error, "length: state " + Quoted(state.name) +
                                 " needs a clip length in seconds greater than 0");
    }
    // A speed of 0 is allowed and freezes the clip on its current frame. Negative speeds are
    // refused because the animator's clock and its search for events run forward only.
    if (!Finite(state.speed) || state.speed < 0) {
        return Refuse(error, "speed: state " + Quoted(state.name) + " needs a speed of 0 or more");
    }
    for (std::size_t i = 0; i < state.events.size(); ++i) {
        const AnimationEvent& e = state.events[i];
        // Event times are fractions of the clip: 0.5 in a clip of 2 seconds is due after 1 second
        // at speed 1. Both ends are allowed.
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
    // The first state added becomes the default, and later ones leave it alone, so a controller
    // with states has a valid default.
    if (defaultState_ < 0) {
        defaultState_ = 0;
    }
    return true;
}

// Fills a local transition and stores it at the very end, so a refusal at any step adds nothing.
bool AnimatorController::AddTransition(const AnimatorTransition& transition, std::string* error) {
    Transition t{};
    if (transition.from == kAnyState) {
        t.from = kFromAnyState;
    } else if ((t.from = FindState(transition.from)) < 0) {
        return Refuse(error, "from: no state named " + Quoted(transition.from));
    }
    // The any-state name fails here, since no state can bear it: it works as a source but not as a
    // target.
    if ((t.to = FindState(transition.to)) < 0) {
        return Refuse(error, "to: no state named " + Quoted(transition.to));
    }
    for (std::size_t i = 0; i < transition.conditions.size(); ++i) {
        const AnimatorCondition& c = transition.conditions[i];
        const int p = FindParameter(c.parameter);
        const std::string field = Str("conditions[", i, "]");
        if (p < 0) {
            return Refuse(error, field + ": no parameter named " + Quoted(c.parameter));
        }
        const bool wantsTrigger = c.mode == AnimatorConditionMode::Trigger;
        // Refuses a mismatch in both directions. The animator clears a parameter only through a
        // trigger condition, so a trigger tested as a bool would stay set, and a bool tested as a
        // trigger would be reset.
        if (wantsTrigger !=
            (parameters_[static_cast<std::size_t>(p)].type == AnimatorParameterType::Trigger)) {
            return Refuse(error, field + ": parameter " + Quoted(c.parameter) + " is " +
                                     (wantsTrigger ? "a bool; test it with \"if\"/\"ifNot\""
                                                   : "a trigger; test it with \"trigger\""));
        }
        t.conditions.push_back({c.mode, p});
    }
    // Counted in clip cycles, so values above 1 are valid: 2.5 on a loop leaves halfway through
    // the third cycle, and a clip that does not loop treats it as 1. The check applies even when
    // hasExitTime is false.
    if (!Finite(transition.exitTime) || transition.exitTime < 0) {
        return Refuse(error, "exitTime: must be 0 or more");
    }
    // A duration of 0 means a cut without a cross-fade.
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
    // The position in this list is the priority: the animator takes the first transition that
    // holds, so adding them in another order can change behaviour.
    transitions_.push_back(std::move(t));
    return true;
}

// Animators read the default when the controller is set on them, so those already playing do not
// move to the new one.
bool AnimatorController::SetDefaultState(std::string_view name, std::string* error) {
    const int index = FindState(name);
    if (index < 0) {
        return Refuse(error, "no state named " + Quoted(name));
    }
    defaultState_ = index;
    return true;
}

// --- reading

int AnimatorController::FindState(std::string_view name) const {
    // A linear search for an exact, case-sensitive match; the position found is what transitions
    // store.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    // Callers test for a negative result, so this must stay below 0.
    return -1;
}

// The index returned is also the parameter's slot in each animator's values, and AddTransition
// stores it in the conditions.
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace engine
