/*
 * Turns a JSON document into a Catalog of teams, characters, avatars, stadiums, powers and player
 * names, rejecting it at the first required field that is missing or malformed. Shared loads the
 * content file once through LoadFile, which hands the text to Parse; Parse runs ParseTeams,
 * ParseCharacters and ParseRest in turn. They share one Reader, whose checks return false and
 * leave the field's path in the caller's error string. Entries gather in a temporary Catalog, so
 * the caller's object changes only when the whole document has passed.
 */
#include "game/state/Catalog.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

using nlohmann::json;

namespace {

// Small readers that fail with the path of the field, so a broken document says where.
struct Reader {
    std::string& error;

    // The first message wins, so the innermost failure is not overwritten as false travels up. The
    // constant result lets callers write `return Fail(...)`.
    bool Fail(const std::string& where, const std::string& what) {
        if (error.empty()) {
            error = where + ": " + what;
        }
        return false;
    }
    bool String(const json& j, const char* key, const std::string& where, std::string& out) {
        // contains() is false for anything but an object, so an entry of the wrong type fails here
        // too. It has to precede j[key]: on a const json, indexing a missing key is undefined
        // behaviour.
        if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty()) {
            return Fail(where + "." + key, "expected a non-empty text");
        }
        out = j[key].get<std::string>();
        return true;
    }
    bool Colour(const json& j, const std::string& where, engine::Colour& out) {
        if (!j.is_string() || !engine::Colour::Parse(j.get<std::string>(), out)) {
            return Fail(where, "expected a colour \"#rrggbb\"");
        }
        return true;
    }
    bool Colour(const json& j, const char* key, const std::string& where, engine::Colour& out) {
        if (!j.contains(key)) {
            return Fail(where + "." + key, "missing");
        }
        return Colour(j[key], where + "." + key, out);
    }
    bool Colours(const json& j, const char* key, const std::string& where, std::size_t minimum,
                 std::vector<engine::Colour>& out) {
        const std::string path = where + "." + key;
        if (!j.contains(key) || !j[key].is_array() || j[key].size() < minimum) {
            return Fail(path, "expected a list of at least " + std::to_string(minimum) + " colours");
        }
        out.clear();
        // Item paths carry the index: a bad second shade in the first stadium is reported under
        // `stadiums[0].grass[1]`. On such a failure `out` keeps the colours read so far.
        for (std::size_t i = 0; i < j[key].size(); ++i) {
            engine::Colour c;
            if (!Colour(j[key][i], path + "[" + std::to_string(i) + "]", c)) {
                return false;
            }
            out.push_back(c);
        }
        return true;
    }
    // The key alone serves as the path because these lists sit at the top level of the document.
    // Equal bounds demand an exact count.
    bool Array(const json& j, const char* key, std::size_t minimum, std::size_t maximum) {
        if (!j.contains(key) || !j[key].is_array()) {
            return Fail(key, "expected a list");
        }
        if (j[key].size() < minimum || j[key].size() > maximum) {
            return Fail(key, "expected " + (minimum == maximum ? std::to_string(minimum)
                                                                : "at least " + std::to_string(minimum)) +
                                 " entries, found " + std::to_string(j[key].size()));
        }
        return true;
    }
    // Pattern and glyph are optional, and a value that is not text falls back to the default
    // without an error; at least one colour is required. A null result means the reason is already
    // recorded, so callers just return false.
    engine::SpriteRef Picture(const json& j, const std::string& where, const std::string& name,
                              const std::string& defaultPattern) {
        auto texture = std::make_shared<engine::Texture>();
        texture->name = name;
        texture->pattern = j.contains("pattern") && j["pattern"].is_string()
                               ? j["pattern"].get<std::string>()
                               : defaultPattern;
        texture->glyph = j.contains("glyph") && j["glyph"].is_string() ? j["glyph"].get<std::string>()
                                                                       : "";
        if (!Colours(j, "colours", where, 1, texture->colours)) {
            return nullptr;
        }
        return std::make_shared<engine::Sprite>(engine::Sprite{name, texture});
    }
};

std::string Item(const char* list, std::size_t i) {
    return std::string(list) + "[" + std::to_string(i) + "]";
}

bool ParseTeams(const json& doc, Reader& r, Catalog& c) {
    if (!r.Array(doc, "teams", Catalog::kTeams, Catalog::kTeams)) {
        return false;
    }
    for (std::size_t i = 0; i < doc["teams"].size(); ++i) {
        const json& t = doc["teams"][i];
        const std::string where = Item("teams", i);
        TeamEntry team;
        if (!r.String(t, "name", where, team.name)) {
            return false;
        }
        if (!t.contains("flag") || !t.contains("kit")) {
            return r.Fail(where, "needs a flag and a kit");
        }
        team.flag = r.Picture(t["flag"], where + ".flag", team.name + " flag", "horizontal");
        team.kit = r.Picture(t["kit"], where + ".kit", team.name + " kit", "plain");
        if (!team.flag || !team.kit) {
            return false;
        }
        // Picture asks for only one colour, but a kit needs three. Two colours in the fourth team
        // give `teams[3].kit.colours: expected shirt, shorts and socks colours`.
        if (team.kit->texture->colours.size() < 3) {
            return r.Fail(where + ".kit.colours", "expected shirt, shorts and socks colours");
        }
        // The prefix sets kit patterns apart from flag patterns: a kit that names no pattern gets
        // `plain` from Picture and ends as `kit:plain`.
        team.kit->texture->pattern = "kit:" + team.kit->texture->pattern;
        c.teams.push_back(std::move(team));
    }
    return true;
}

bool ParseCharacters(const json& doc, Reader& r, Catalog& c) {
    if (!r.Array(doc, "characters", Catalog::kMinCharacters, 64)) {
        return false;
    }
    for (std::size_t i = 0; i < doc["characters"].size(); ++i) {
        const json& ch = doc["characters"][i];
        const std::string where = Item("characters", i);
        CharacterEntry entry;
        if (!r.String(ch, "name", where, entry.name) || !r.Colour(ch, "skin", where, entry.skin) ||
            !r.Colour(ch, "hair", where, entry.hair) || !r.Colour(ch, "boots", where, entry.boots)) {
            return false;
        }
        // The portrait takes the colours just read, in the order skin, hair, boots, so it must be
        // built before entry is moved into the list.
        auto texture = std::make_shared<engine::Texture>(
            engine::Texture{entry.name + " portrait", "portrait", {entry.skin, entry.hair, entry.boots}, ""});
        entry.portrait = std::make_shared<engine::Sprite>(engine::Sprite{entry.name, texture});
        c.characters.push_back(std::move(entry));
    }
    return true;
}

bool ParseRest(const json& doc, Reader& r, Catalog& c) {
    if (!r.Array(doc, "avatars", 1, 64)) {
        return false;
    }
    for (std::size_t i = 0; i < doc["avatars"].size(); ++i) {
        const json& a = doc["avatars"][i];
        std::string name;
        if (!r.String(a, "name", Item("avatars", i), name)) {
            return false;
        }
        // An avatar is its own picture: its colours, pattern and glyph sit beside the name in the
        // same object, whereas flags, kits and icons are nested.
        auto sprite = r.Picture(a, Item("avatars", i), name, "avatar");
        if (!sprite) {
            return false;
        }
        c.avatars.push_back(sprite);
    }
    if (!r.Array(doc, "stadiums", Catalog::kStadiums, Catalog::kStadiums)) {
        return false;
    }
    for (std::size_t i = 0; i < doc["stadiums"].size(); ++i) {
        const json& s = doc["stadiums"][i];
        const std::string where = Item("stadiums", i);
        StadiumEntry entry;
        if (!r.String(s, "name", where, entry.name) || !r.Colours(s, "grass", where, 2, entry.grass) ||
            !r.Colour(s, "stand", where, entry.stand) || !r.Colours(s, "seats", where, 1, entry.seats) ||
            !r.Colour(s, "sky", where, entry.sky)) {
            return false;
        }
        entry.lights = s.value("lights", false);
        c.stadiums.push_back(std::move(entry));
    }
    if (!r.Array(doc, "powers", Catalog::kPowers, Catalog::kPowers)) {
        return false;
    }
    for (std::size_t i = 0; i < doc["powers"].size(); ++i) {
        const json& p = doc["powers"][i];
        const std::string where = Item("powers", i);
        PowerEntry entry;
        if (!r.String(p, "name", where, entry.name) ||
            !r.String(p, "description", where, entry.description)) {
            return false;
        }
        if (!p.contains("icon")) {
            return r.Fail(where + ".icon", "missing");
        }
        entry.icon = r.Picture(p["icon"], where + ".icon", entry.name, "icon");
        if (!entry.icon) {
            return false;
        }
        c.powers.push_back(std::move(entry));
    }
    // Unlike the lists above, player names are optional, and entries that are not text are skipped
    // without failing the document.
    if (doc.contains("playerNames") && doc["playerNames"].is_array()) {
        for (const json& n : doc["playerNames"]) {
            if (n.is_string()) {
                c.playerNames.push_back(n.get<std::string>());
            }
        }
    }
    c.totalEnemy = doc.value("totalEnemy", 8);
    // The upper limit comes from the characters parsed earlier, so ParseCharacters has to run
    // first. With 12 characters, 12 is accepted and 13 rejected; a document without the field gets
    // 8.
    if (c.totalEnemy < Catalog::kMinCharacters ||
        c.totalEnemy > static_cast<int>(c.characters.size())) {
        return r.Fail("totalEnemy", "must be between 8 and the number of characters");
    }
    return true;
}

}  // namespace

bool Catalog::Parse(const std::string& text, Catalog& out, std::string& error) {
    // A message left from an earlier call would block Fail, which writes only into an empty
    // string.
    error.clear();
    // With exceptions off, malformed text yields a discarded value instead of a throw, and the
    // next test turns it into an error.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    Catalog parsed;
    Reader r{error};
    if (!ParseTeams(doc, r, parsed) || !ParseCharacters(doc, r, parsed) || !ParseRest(doc, r, parsed)) {
        return false;
    }
    out = std::move(parsed);
    return true;
}

bool Catalog::LoadFile(const std::filesystem::path& file, Catalog& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), out, error)) {
        // Parse knows only the field, so the file's path is put in front here.
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

const Catalog& Catalog::Shared() {
    // Initialised on the first call, once even if several threads arrive together, and not
    // retried. After a failed load the error is logged and a default-constructed Catalog is
    // returned for the rest of the run, so callers cannot count on the lists being filled.
    static const Catalog shared = [] {
        Catalog c;
        std::string error;
        if (!LoadFile(engine::Paths::Content("catalog.json"), c, error)) {
            engine::Log::Error("content catalog not loaded: " + error);
        }
        return c;
    }();
    return shared;
}
