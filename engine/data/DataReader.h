#pragma once
// Strict reading of the game's JSON data files (scene layouts, the content catalog, animator
// controllers, ...). A DataReader stands at one object of a document; each call reads one field
// of it, checks type and range, and stores the value. The first failure is kept, with the file
// and the field's path, and every later call then does nothing:
//
//     DataReader doc = DataReader::Load(file);
//     DataReader keeper = doc.Object("keepers", Need::Required).Object("player", Need::Required);
//     keeper.Float("minZ", k.minZ, -5, 5);
//     ...
//     if (!doc.ok()) Log::Error(doc.error());
//     // "scenes/match.json: keepers.player.minZ: expected a number between -5 and 5, found 7"
//
// An optional field that is absent keeps the value already in `out`, so defaults are simply the
// values the caller starts with. An optional object or list that is absent reads as empty: its
// fields keep their defaults, required ones too (they are required only where it is given).
// Unknown fields are ignored unless Only() says which are allowed.
//
// Readers made from one document share its state (and keep a document read by Parse or Load
// alive); those made from a json the caller holds must not outlive that json.

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FileText.h"
#include "engine/core/Math.h"

namespace engine {

enum class Need { Optional, Required };

class DataReader {
public:
    static constexpr std::size_t kAnySize = std::numeric_limits<std::size_t>::max();

    // --- a document. source names it in error texts (a file name; empty for none). A document
    // that is not valid JSON, or not an object, is the first error.
    explicit DataReader(const nlohmann::json& document, std::string source = {});
    static DataReader Parse(std::string_view text, std::string source = {});
    // source: the file's path. Only a regular file of at most maxBytes is read.
    static DataReader Load(const std::filesystem::path& file,
                           std::size_t maxBytes = kDataFileMaxBytes);

    // --- outcome
    bool ok() const;
    // "source: path: what" for the first failure; empty while ok().
    const std::string& error() const;
    // Records a failure at this object ("path: what") or at one of its fields ("path.key:
    // what"); only the first failure is kept. Returns false, for `return r.Fail(...)`.
    bool Fail(std::string_view what) const;
    bool Fail(std::string_view key, std::string_view what) const;

    // --- the object this reader stands at
    bool Has(std::string_view key) const;  // present (an absent object has nothing)
    // Refuses any field not named here, so that a misspelt optional field cannot pass silently.
    bool Only(std::initializer_list<std::string_view> keys) const;

    // --- fields. Each returns false on failure (or after an earlier one) and then leaves out
    // unchanged; an absent optional field returns true and leaves out unchanged.
    bool Float(std::string_view key, float& out, Need need = Need::Optional) const;
    bool Float(std::string_view key, float& out, float min, float max,
               Need need = Need::Optional) const;
    bool Int(std::string_view key, int& out, int min, int max, Need need = Need::Optional) const;
    bool Bool(std::string_view key, bool& out, Need need = Need::Optional) const;
    bool Text(std::string_view key, std::string& out,
              Need need = Need::Optional) const;  // non-empty
    // Non-empty and at most maxLength bytes (a name that has to fit where it is shown).
    bool Text(std::string_view key, std::string& out, std::size_t maxLength,
              Need need = Need::Optional) const;
    bool Vector(std::string_view key, engine::Vec3& out,
                Need need = Need::Optional) const;  // [x, y, z]
    bool Colour(std::string_view key, engine::Colour& out,
                Need need = Need::Optional) const;  // "#rrggbb"
    bool Colours(std::string_view key, std::vector<engine::Colour>& out, std::size_t minCount,
                 Need need = Need::Optional) const;
    bool Texts(std::string_view key, std::vector<std::string>& out,
               Need need = Need::Optional) const;
    // Exactly out.size() numbers, each between min and max: sizes [w, h], insets [l, t, r, b].
    bool Floats(std::string_view key, std::span<float> out, float min, float max,
                Need need = Need::Optional) const;

    // --- nested objects and lists of objects. A failure gives an empty reader.
    DataReader Object(std::string_view key, Need need = Need::Optional) const;
    DataReader List(std::string_view key, Need need = Need::Optional) const;
    DataReader List(std::string_view key, std::size_t minCount, std::size_t maxCount,
                    Need need = Need::Optional) const;
    // On a list: its length, and the object at index i ("path[i]").
    std::size_t size() const;
    DataReader Item(std::size_t i) const;

private:
    struct State;
    DataReader(std::shared_ptr<State> state, const nlohmann::json* node, std::string path);

    // The present field key, or null: absent (a failure when required) or after a failure.
    const nlohmann::json* Field(std::string_view key, Need need) const;
    std::string PathOf(std::string_view key) const;
    bool FailAt(const std::string& path, std::string_view what) const;

    std::shared_ptr<State> state_;
    const nlohmann::json* node_ = nullptr;  // null: absent or failed
    std::string path_;
};

}  // namespace engine
