/*
 * Turns the JSON content document into a Catalog and refuses it as a whole if any field is bad.
 * Parse and LoadFile differ only in where the reader comes from; both end in Read, which runs the
 * section readers over one document and checks its error state once at the end. Shared keeps the
 * one catalog that the rest of the game looks things up in.
 */
#include "game/state/Catalog.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/DataReader.h"

using engine::DataReader;
using engine::Need;

namespace {

// What fits where the names and descriptions are shown (flags, cards, the shop).
constexpr std::size_t kMaxName = 24;
constexpr std::size_t kMaxDescription = 120;

// A flag, kit, avatar or icon: a pattern painted in its colours, with an optional glyph. Null
// when the entry is bad (the reader has the error).
engine::SpriteRef Picture(const DataReader& r, const std::string& name,
                          const std::string& defaultPattern, std::size_t minColours) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    // Set before reading, so an entry without a pattern of its own keeps the caller's default.
    texture->pattern = defaultPattern;
    if (!r.Text("pattern", texture->pattern) || !r.Text("glyph", texture->glyph) ||
        !r.Colours("colours", texture->colours, minColours, Need::Required)) {
        return nullptr;
    }
    return std::make_shared<engine::Sprite>(engine::Sprite{name, texture});
}

// Each reader below reads on past a failure (the reader then does nothing); what it collected
// is dropped unless the whole document is good.
void ReadTeams(const DataReader& doc, Catalog& c) {
    // Minimum and maximum are the same, so only a list of exactly 16 teams passes. Saved team
    // indices are checked against that fixed number.
    const DataReader teams = doc.List("teams", Catalog::kTeams, Catalog::kTeams, Need::Required);
    for (std::size_t i = 0; i < teams.size(); ++i) {
        const DataReader t = teams.Item(i);
        TeamEntry team;
        t.Text("name", team.name, kMaxName, Need::Required);
        team.flag = Picture(t.Object("flag", Need::Required), team.name + " flag", "horizontal", 1);
        // Shirt, shorts and socks, then an optional trim.
        team.kit = Picture(t.Object("kit", Need::Required), team.name + " kit", "plain", 3);
        // Picture gives null for a bad entry, so the kit is tested before use. The prefix marks
        // the pattern as a kit: "plain" becomes "kit:plain".
        if (team.kit) {
            team.kit->texture->pattern = "kit:" + team.kit->texture->pattern;
        }
        c.teams.push_back(std::move(team));
    }
}

void ReadCharacters(const DataReader& doc, Catalog& c) {
    const DataReader characters =
        doc.List("characters", Catalog::kMinCharacters, 64, Need::Required);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const DataReader ch = characters.Item(i);
        CharacterEntry entry;
        ch.Text("name", entry.name, kMaxName, Need::Required);
        ch.Colour("skin", entry.skin, Need::Required);
        ch.Colour("hair", entry.hair, Need::Required);
        ch.Colour("boots", entry.boots, Need::Required);
        // The portrait is not read from the document but built from the three colours, in the
        // order skin, hair, boots.
        auto texture = std::make_shared<engine::Texture>(engine::Texture{
            entry.name + " portrait", "portrait", {entry.skin, entry.hair, entry.boots}, ""});
        entry.portrait = std::make_shared<engine::Sprite>(engine::Sprite{entry.name, texture});
        c.characters.push_back(std::move(entry));
    }
}

void ReadRest(const DataReader& doc, Catalog& c) {
    const DataReader avatars = doc.List("avatars", 1, 64, Need::Required);
    for (std::size_t i = 0; i < avatars.size(); ++i) {
        const DataReader a = avatars.Item(i);
        std::string name;
        a.Text("name", name, kMaxName, Need::Required);
        // May add a null picture after an error; that does no harm, because Read then drops the
        // whole catalog.
        c.avatars.push_back(Picture(a, name, "avatar", 1));
    }
    const DataReader stadiums =
        doc.List("stadiums", Catalog::kStadiums, Catalog::kStadiums, Need::Required);
    for (std::size_t i = 0; i < stadiums.size(); ++i) {
        const DataReader s = stadiums.Item(i);
        StadiumEntry entry;
        s.Text("name", entry.name, kMaxName, Need::Required);
        s.Colours("grass", entry.grass, 2, Need::Required);  // alternating stripes
        s.Colour("stand", entry.stand, Need::Required);
        s.Colours("seats", entry.seats, 1, Need::Required);
        s.Colour("sky", entry.sky, Need::Required);
        s.Bool("lights", entry.lights);
        // The default hour depends on lights, so lights must be read first. A stadium with lights
        // and no hour gets 21, which timeOfDay calls Night; an hour of 18 in the document replaces
        // it and gives Evening.
        entry.hour = entry.lights ? 21 : 14;
        s.Int("hour", entry.hour, 0, 23);
        s.Bool("roof", entry.roof);
        s.Colour("trim", entry.trim);
        c.stadiums.push_back(std::move(entry));
    }
    const DataReader powers =
        doc.List("powers", Catalog::kPowers, Catalog::kPowers, Need::Required);
    for (std::size_t i = 0; i < powers.size(); ++i) {
        const DataReader p = powers.Item(i);
        PowerEntry entry;
        p.Text("name", entry.name, kMaxName, Need::Required);
        p.Text("description", entry.description, kMaxDescription, Need::Required);
        entry.icon = Picture(p.Object("icon", Need::Required), entry.name, "icon", 1);
        c.powers.push_back(std::move(entry));
    }
    doc.Texts("playerNames", c.playerNames);
    // Between the fewest characters a catalog has and the number this one has.
    doc.Int("totalEnemy", c.totalEnemy, Catalog::kMinCharacters,
            std::max(Catalog::kMinCharacters, static_cast<int>(c.characters.size())));
}

// Fills a local catalog first, so on failure out keeps what it held and error says why. On success
// error is emptied and out is replaced as a whole.
bool Read(const DataReader& doc, Catalog& out, std::string& error) {
    Catalog parsed;
    ReadTeams(doc, parsed);
    ReadCharacters(doc, parsed);
    // Must come after ReadCharacters, because the upper limit of totalEnemy is the number of
    // characters read: 12 characters allow 8 to 12, while an empty list would allow only 8.
    ReadRest(doc, parsed);
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    error.clear();
    out = std::move(parsed);
    return true;
}

}  // namespace

bool Catalog::Parse(const std::string& text, Catalog& out, std::string& error) {
    return Read(DataReader::Parse(text), out, error);
}

bool Catalog::LoadFile(const std::filesystem::path& file, Catalog& out, std::string& error) {
    return Read(DataReader::Load(file), out, error);
}

const Catalog& Catalog::Shared() {
    // A static local is initialised once, even when several threads arrive together, so the file
    // is read and a failure logged a single time. Later changes to the file are not picked up
    // while the game runs.
    static const Catalog shared = [] {
        Catalog c;
        std::string error;
        if (!LoadFile(engine::Paths::Content("catalog.json"), c, error)) {
            engine::Log::Error("content catalog not loaded: " + error);
        }
        // After a failed load c is still empty, since Read left it alone, and that is what makes
        // ok() false.
        return c;
    }();
    return shared;
}
