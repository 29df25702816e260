#pragma once
// The game's content as read from data/catalog.json: teams, characters, avatars, stadiums and
// power cards. Read once; PlayerProfile hands it out by the indices kept in saved state.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Assets.h"

struct TeamEntry {
    std::string name;
    engine::SpriteRef flag;
    engine::SpriteRef kit;  // pattern "kit": shirt, shorts, socks, trim
};

struct CharacterEntry {
    std::string name;
    engine::Colour skin, hair, boots;
    engine::SpriteRef portrait;
};

// When a stadium's matches kick off, which sets its light.
enum class TimeOfDay { Day, Evening, Night };

// "day", "evening" or "night": for the run's story and the stadium pictures.
inline const char* TimeOfDayName(TimeOfDay time) {
    return time == TimeOfDay::Evening ? "evening" : time == TimeOfDay::Night ? "night" : "day";
}

struct StadiumEntry {
    std::string name;
    std::vector<engine::Colour> grass;  // alternating mowing stripes
    engine::Colour stand;
    std::vector<engine::Colour> seats;  // also the home crowd's colours
    engine::Colour sky;
    bool lights = false;  // floodlight towers
    int hour = 14;        // kick-off hour, 0..23; without one: 21 under lights, else 14
    bool roof = false;    // roofs over the far and end stands
    engine::Colour trim{0.92f, 0.92f, 0.9f, 1};  // fascia along the stands (lit after dark)

    TimeOfDay timeOfDay() const {
        return hour >= 7 && hour < 17    ? TimeOfDay::Day
               : hour >= 17 && hour < 20 ? TimeOfDay::Evening
                                         : TimeOfDay::Night;
    }
};

struct PowerEntry {
    std::string name;
    std::string description;
    engine::SpriteRef icon;
};

struct Catalog {
    static constexpr int kTeams = 16;
    static constexpr int kStadiums = 3;
    static constexpr int kPowers = 9;
    static constexpr int kMinCharacters = 8;

    int totalEnemy = 8;
    std::vector<TeamEntry> teams;
    std::vector<CharacterEntry> characters;
    std::vector<engine::SpriteRef> avatars;
    std::vector<StadiumEntry> stadiums;
    std::vector<PowerEntry> powers;
    std::vector<std::string> playerNames;

    // Parses and checks a catalog document; on failure error names the offending field.
    static bool Parse(const std::string& text, Catalog& out, std::string& error);
    static bool LoadFile(const std::filesystem::path& file, Catalog& out, std::string& error);

    // The catalog of data/catalog.json, read on first use. When it cannot be read, an error is
    // logged once and the result is empty (ok() false): lookups then find nothing.
    static const Catalog& Shared();
    bool ok() const { return !teams.empty(); }
};
