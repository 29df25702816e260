/*
 * Turns a JSON document into checked values by walking light cursors, each a node pointer and a
 * path, that share one State holding the first error. Parse, Load and the public constructor place
 * a cursor at the root; Object, List and Item derive further ones from it. The field readers go
 * through Field, which yields null once an error is recorded, so a long run of reads needs a
 * single check of ok() at the end. Values are validated before the caller's variable is assigned,
 * which is how a failed read leaves it untouched.
 */
#include "engine/data/DataReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

using nlohmann::json;

namespace engine {

// Held through a shared_ptr, so a failure recorded by a nested reader shows at once in the reader
// it came from, and parsed keeps its address while readers are copied or moved.
struct DataReader::State {
    std::string source;
    std::string error;
    json parsed;  // the document read by Parse and Load

    // Keeps the first text and drops later ones; a non-empty error is also what ok() tests.
    void Record(std::string_view what) {
        if (error.empty()) {
            error = source.empty() ? std::string(what) : Str(source, ": ", what);
        }
    }
};

namespace {

// Stands for no limit: Float without a range passes minus and plus this, and its message then
// leaves out the bounds.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Whole numbers without a fraction or an exponent; others as a stream writes them.
std::string Number(double v) {
    // The finite test comes first because casting an infinity or NaN to long long is undefined;
    // below 1e15 the cast is exact. So 7.0 gives "7", while 0.5 goes on to Str.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        return std::to_string(static_cast<long long>(v));
    }
    return Str(v);
}

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
    return Str(n, ' ', n == 1 ? one : many);
}

// With 2 and 2 this gives "expected 2 entries", with 1 and kAnySize "expected at least 1 entry",
// and with 2 and 5 "expected between 2 and 5 entries".
std::string SizeWanted(std::size_t minCount, std::size_t maxCount) {
    if (minCount == maxCount) {
        return Str("expected ", Count(minCount, "entry", "entries"));
    }
    if (maxCount == DataReader::kAnySize) {
        return Str("expected at least ", Count(minCount, "entry", "entries"));
    }
    return Str("expected between ", minCount, " and ", maxCount, " entries");
}

// The type test must come first, as get<float> throws on a string or a list. A number beyond float
// range, such as 1e39, becomes infinite and is refused.
bool IsFiniteFloat(const json& v) {
    return v.is_number() && std::isfinite(v.get<float>());
}

}  // namespace

DataReader::DataReader(std::shared_ptr<State> state, const json* node, std::string path)
    : state_(std::move(state)), node_(node), path_(std::move(path)) {}

// Points at the caller's document instead of copying it, and leaves parsed unused. When the root
// is a list or a plain value, node_ stays null and reads find nothing.
DataReader::DataReader(const json& document, std::string source)
    : state_(std::make_shared<State>()) {
    state_->source = std::move(source);
    if (document.is_object()) {
        node_ = &document;
    } else {
        state_->Record("document: expected an object");
    }
}

DataReader DataReader::Parse(std::string_view text, std::string source) {
    auto state = std::make_shared<State>();
    state->source = std::move(source);
    // The parser stops at a NUL as at the end of the text, so whatever follows one would pass
    // unread; no JSON text holds a NUL byte (inside a string it must be written \u0000).
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        state->Record(Str("not valid JSON: a NUL byte at offset ", nul));
        return DataReader(std::move(state), nullptr, {});
    }
    try {
        state->parsed = json::parse(text);
    } catch (const json::exception& e) {
        // Syntax errors and numbers too large for a double (1e999) alike; the parser's own text
        // says where: "... parse error at line 3, column 9: ...".
        const std::string_view what = e.what();
        // Cuts the library's prefix so that the message starts with the position; a text without
        // this phrase is quoted whole.
        const std::size_t at = what.find("parse error at ");
        state->Record(
            Str("not valid JSON: ", at == std::string_view::npos
                                        ? what
                                        : what.substr(at + std::strlen("parse error at "))));
        return DataReader(std::move(state), nullptr, {});
    }
    if (!state->parsed.is_object()) {
        state->Record("document: expected an object");
        return DataReader(std::move(state), nullptr, {});
    }
    // Taken before the call: the order in which arguments are evaluated is unspecified, so state
    // could already be moved from if it were read there.
    const json* root = &state->parsed;
    return DataReader(std::move(state), root, {});
}

DataReader DataReader::Load(const std::filesystem::path& file, std::size_t maxBytes) {
    std::string text, error;
    // A file that cannot be read becomes an ordinary first error, so callers handle it just as
    // they do a syntax error.
    if (!ReadFileText(file, maxBytes, text, error)) {
        auto state = std::make_shared<State>();
        state->source = file.string();
        state->Record(error);
        return DataReader(std::move(state), nullptr, {});
    }
    return Parse(text, file.string());
}

// --- outcome

bool DataReader::ok() const {
    return state_->error.empty();
}

const std::string& DataReader::error() const {
    return state_->error;
}

// Can be const because it writes through state_, not to the reader itself. The root has an empty
// path, hence the word "document" in its place.
bool DataReader::FailAt(const std::string& path, std::string_view what) const {
    state_->Record(Str(path.empty() ? "document" : path, ": ", what));
    return false;
}

bool DataReader::Fail(std::string_view what) const {
    return FailAt(path_, what);
}

bool DataReader::Fail(std::string_view key, std::string_view what) const {
    return FailAt(PathOf(key), what);
}

// --- the object

std::string DataReader::PathOf(std::string_view key) const {
    // At the root the key stands alone, without a leading dot; below it "keepers.player" and
    // "minZ" join as "keepers.player.minZ".
    return path_.empty() ? std::string(key) : Str(path_, '.', key);
}

// Does not look at ok(), so it still answers for the node after a failure elsewhere. A field whose
// value is null counts as present.
bool DataReader::Has(std::string_view key) const {
    return node_ != nullptr && node_->is_object() && node_->contains(key);
}

bool DataReader::Only(std::initializer_list<std::string_view> keys) const {
    // An absent optional object passes, having no fields to refuse; after an earlier failure the
    // answer is false.
    if (!ok() || node_ == nullptr) {
        return ok();
    }
    for (const auto& [key, value] : node_->items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            return Fail(Str("unknown field \"", key, '"'));
        }
    }
    return true;
}

// Null has three causes: an earlier failure, an absent optional field, or a missing required one,
// which is recorded here. Callers need not tell them apart: they return ok(), which is true just
// for the absent optional field.
const json* DataReader::Field(std::string_view key, Need need) const {
    if (!ok() || node_ == nullptr || !node_->is_object()) {
        return nullptr;
    }
    const auto it = node_->find(key);
    // A field written as null is found, so it goes on to the caller's type check and fails there
    // instead of keeping the default.
    if (it == node_->end()) {
        if (need == Need::Required) {
            Fail(key, "missing");
        }
        return nullptr;
    }
    return &*it;
}

// --- fields

bool DataReader::Float(std::string_view key, float& out, Need need) const {
    return Float(key, out, -kInfinity, kInfinity, need);
}

bool DataReader::Float(std::string_view key, float& out, float min, float max, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // The wanted range is spelt out only for a failure: the screens' layouts read thousands of
    // numbers at start-up, and building the text for each was most of their reading.
    const auto wanted = [&] {
        const bool bounded = min > -kInfinity || max < kInfinity;
        return bounded ? Str("expected a number between ", Number(min), " and ", Number(max))
                       : std::string("expected a number");
    };
    if (!v->is_number()) {
        return Fail(key, wanted());
    }
    // The range is compared in float, so 0.1 in the file meets a minimum of 0.1f, which as a
    // double lies slightly above 0.1. The message prints the double, so that 1e39 is not reported
    // as infinity.
    const float f = v->get<float>();
    if (!std::isfinite(f) || f < min || f > max) {
        return Fail(key, Str(wanted(), ", found ", Number(v->get<double>())));
    }
    out = f;
    return true;
}

bool DataReader::Int(std::string_view key, int& out, int min, int max, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    const auto wanted = [&] { return Str("expected a whole number between ", min, " and ", max); };
    if (!v->is_number()) {
        return Fail(key, wanted());
    }
    const double d = v->get<double>();
    // Tested as a double before the cast, since casting a value outside int's range is undefined.
    // 3.0 passes as 3, 3.5 fails the floor test, and NaN fails it too because it never equals
    // itself.
    if (d != std::floor(d) || d < min || d > max) {
        return Fail(key, Str(wanted(), ", found ", Number(d)));
    }
    out = static_cast<int>(d);
    return true;
}

bool DataReader::Bool(std::string_view key, bool& out, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    if (!v->is_boolean()) {
        return Fail(key, "expected true or false");
    }
    out = v->get<bool>();
    return true;
}

bool DataReader::Text(std::string_view key, std::string& out, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // The type test guards get_ref, which throws on another type.
    if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
        return Fail(key, "expected a non-empty text");
    }
    out = v->get<std::string>();
    return true;
}

bool DataReader::Text(std::string_view key, std::string& out, std::size_t maxLength,
                      Need need) const {
    // Read into a local, so that a text which proves too long has not yet replaced out.
    std::string text = out;
    if (!Text(key, text, need)) {
        return false;
    }
    if (text.size() > maxLength) {
        return Fail(
            key, Str("expected a text of at most ", maxLength, " characters, found ", text.size()));
    }
    out = std::move(text);
    return true;
}

bool DataReader::Vector(std::string_view key, engine::Vec3& out, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // The length is settled before the elements are indexed below; one infinite or non-numeric
    // element refuses the whole vector.
    if (!v->is_array() || v->size() != 3 || !std::all_of(v->begin(), v->end(), IsFiniteFloat)) {
        return Fail(key, "expected [x, y, z]");
    }
    out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    return true;
}

bool DataReader::Colour(std::string_view key, engine::Colour& out, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // A local target, so whatever Parse does with a malformed string cannot reach out.
    engine::Colour c;
    if (!v->is_string() || !engine::Colour::Parse(v->get_ref<const std::string&>(), c)) {
        return Fail(key, "expected a colour \"#rrggbb\"");
    }
    out = c;
    return true;
}

bool DataReader::Colours(std::string_view key, std::vector<engine::Colour>& out,
                         std::size_t minCount, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // With a minCount of 0 an empty list is accepted, and it then empties out.
    if (!v->is_array() || v->size() < minCount) {
        return Fail(key, Str("expected a list of at least ", Count(minCount, "colour", "colours")));
    }
    std::vector<engine::Colour> colours(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_string() ||
            !engine::Colour::Parse(item.get_ref<const std::string&>(), colours[i])) {
            // Names the element and not just the list, as in "tints[2]: expected a colour".
            return FailAt(Str(PathOf(key), '[', i, ']'), "expected a colour \"#rrggbb\"");
        }
    }
    out = std::move(colours);
    return true;
}

bool DataReader::Texts(std::string_view key, std::vector<std::string>& out, Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    if (!v->is_array()) {
        return Fail(key, "expected a list of texts");
    }
    // Collected apart and moved in at the end: the list replaces what out held instead of adding
    // to it, and a bad element halfway leaves the old texts in place.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& item = (*v)[i];
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            return FailAt(Str(PathOf(key), '[', i, ']'), "expected a non-empty text");
        }
        texts.push_back(item.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

bool DataReader::Floats(std::string_view key, std::span<float> out, float min, float max,
                        Need need) const {
    const json* v = Field(key, need);
    if (v == nullptr) {
        return ok();
    }
    // The span's length is the demand: four slots accept a list of exactly four numbers, so the
    // final copy fills out completely.
    if (!v->is_array() || v->size() != out.size()) {
        return Fail(key, Str("expected a list of ", Count(out.size(), "number", "numbers")));
    }
    std::vector<float> values(out.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const json& item = (*v)[i];
        const auto wanted = [&] {
            return Str("expected a number between ", Number(min), " and ", Number(max));
        };
        if (!item.is_number()) {
            return FailAt(Str(PathOf(key), '[', i, ']'), wanted());
        }
        values[i] = item.get<float>();
        if (!std::isfinite(values[i]) || values[i] < min || values[i] > max) {
            return FailAt(Str(PathOf(key), '[', i, ']'),
                          Str(wanted(), ", found ", Number(item.get<double>())));
        }
    }
    std::copy(values.begin(), values.end(), out.begin());
    return true;
}

// --- objects and lists

DataReader DataReader::Object(std::string_view key, Need need) const {
    // An absent or wrongly typed object gives a reader with a null node, from which Object can be
    // called again without a check in between; it still carries its path.
    const json* v = Field(key, need);
    if (v != nullptr && !v->is_object()) {
        Fail(key, "expected an object");
        v = nullptr;
    }
    return DataReader(state_, v, PathOf(key));
}

DataReader DataReader::List(std::string_view key, Need need) const {
    return List(key, 0, kAnySize, need);
}

DataReader DataReader::List(std::string_view key, std::size_t minCount, std::size_t maxCount,
                            Need need) const {
    const json* v = Field(key, need);
    if (v != nullptr && !v->is_array()) {
        Fail(key, "expected a list");
        v = nullptr;
    }
    // Skipped when the type check has already cleared v. Both limits are inclusive, so 2 and 5
    // admit lists of two to five entries.
    if (v != nullptr && (v->size() < minCount || v->size() > maxCount)) {
        Fail(key, Str(SizeWanted(minCount, maxCount), ", found ", v->size()));
        v = nullptr;
    }
    return DataReader(state_, v, PathOf(key));
}

// Drops to 0 as soon as a failure is recorded, so a loop that tests i < size() ends after the item
// that failed.
std::size_t DataReader::size() const {
    return ok() && node_ != nullptr && node_->is_array() ? node_->size() : 0;
}

DataReader DataReader::Item(std::size_t i) const {
    std::string path = Str(path_, '[', i, ']');
    // An index past the end gives an empty reader without recording an error; after a failure this
    // holds for index 0 as well, because size() is then 0.
    if (i >= size()) {
        return DataReader(state_, nullptr, std::move(path));
    }
    const json& item = (*node_)[i];
    if (!item.is_object()) {
        FailAt(path, "expected an object");
        return DataReader(state_, nullptr, std::move(path));
    }
    return DataReader(state_, &item, std::move(path));
}

}  // namespace engine
