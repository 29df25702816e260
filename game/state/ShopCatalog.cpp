/*
 * Reads the shop's prices from JSON and answers price lookups that cope with any index. Parse and
 * LoadFile differ just in where the text comes from; both hand a DataReader to Read, which fills a
 * temporary catalog and replaces the caller's one after every check has passed. Shared starts from
 * the built-in table and lays the file over it once, so a refused file leaves the built-in prices
 * in force.
 */
#include "game/state/ShopCatalog.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/data/DataReader.h"

using engine::DataReader;
using engine::Need;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

bool Read(const DataReader& doc, ShopCatalog& out, std::string& error) {
    ShopCatalog parsed;
    doc.Only({"version", "powerCards", "holderLocks", "characters"});
    // The same constant is passed as lower and upper bound, so the list must hold exactly kPowers
    // entries; the locks below are fixed to kLocks in the same way.
    const DataReader cards =
        doc.List("powerCards", ShopCatalog::kPowers, ShopCatalog::kPowers, Need::Required);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const DataReader c = cards.Item(i);
        c.Only({"price", "rewardedAd"});
        ShopCatalog::PowerCard card;
        c.Int("price", card.price, 0, kMax, Need::Required);
        c.Bool("rewardedAd", card.rewardedAd);
        parsed.powerCards.push_back(card);
    }
    const DataReader locks =
        doc.List("holderLocks", ShopCatalog::kLocks, ShopCatalog::kLocks, Need::Required);
    for (std::size_t i = 0; i < locks.size(); ++i) {
        const DataReader l = locks.Item(i);
        l.Only({"name", "adsRequired"});
        ShopCatalog::HolderLock lock;
        l.Text("name", lock.name, Need::Required);
        // A lock needs at least one ad, whereas a character below may ask for 0.
        l.Int("adsRequired", lock.adsRequired, 1, kMax, Need::Required);
        parsed.holderLocks.push_back(std::move(lock));
    }
    const DataReader characters = doc.List("characters", 1, 64, Need::Required);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const DataReader c = characters.Item(i);
        c.Only({"price", "adsRequired"});
        ShopCatalog::Character character;
        c.Int("price", character.price, 0, kMax, Need::Required);
        c.Int("adsRequired", character.adsRequired, 0, kMax, Need::Required);
        parsed.characters.push_back(character);
    }
    // The reader's state is tested once, after the whole document has been walked. Until then the
    // values sit in parsed, so a failure part of the way through cannot leave out half replaced.
    if (!doc.ok()) {
        error = doc.error();
        return false;
    }
    error.clear();
    out = std::move(parsed);
    return true;
}

}  // namespace

bool ShopCatalog::Parse(const std::string& text, ShopCatalog& out, std::string& error) {
    return Read(DataReader::Parse(text, "shop.json"), out, error);
}

bool ShopCatalog::LoadFile(const std::filesystem::path& file, ShopCatalog& out,
                           std::string& error) {
    return Read(DataReader::Load(file), out, error);
}

ShopCatalog ShopCatalog::BuiltIn() {
    ShopCatalog c;
    // The position is the power index, so the order matters and the count has to match kPowers.
    // Indices 4 and 8 are the two cards paid with an ad, which is why their price is 0.
    c.powerCards = {{25, false}, {40, false},  {60, false},  {50, false}, {0, true},
                    {80, false}, {100, false}, {120, false}, {0, true}};
    c.holderLocks = {{"3rdSlot", 2}, {"4thSlot", 3}};
    c.characters = {{0, 0}, {150, 2}, {200, 3}, {250, 3}, {300, 4}, {350, 4}, {400, 5}, {500, 5}};
    return c;
}

const ShopCatalog& ShopCatalog::Shared() {
    // The lambda runs on the first call and its result is kept for the life of the program, so a
    // later change to the file has no effect until a restart. The language makes this
    // initialisation run once even with several threads.
    static const ShopCatalog shared = [] {
        ShopCatalog c = BuiltIn();
        std::string error;
        // c already holds the built-in table, and a failed load leaves it untouched, so the error
        // path has nothing to restore.
        if (!LoadFile(engine::Paths::Content("shop.json"), c, error)) {
            engine::Log::Error("shop prices not loaded, the built-in ones stand: " + error);
        }
        return c;
    }();
    return shared;
}

const ShopCatalog::PowerCard& ShopCatalog::Power(int index) const {
    static const PowerCard none{kMax, false};  // never affordable
    if (index < 0 || index >= static_cast<int>(powerCards.size())) {
        return none;
    }
    return powerCards[static_cast<std::size_t>(index)];
}

const ShopCatalog::Character& ShopCatalog::CharacterAt(int index) const {
    static const Character first{};
    // The empty test must come before the size() - 1 below, which would wrap around to a huge
    // number for an empty list. A negative index gets the default entry, price 0 and one ad.
    if (characters.empty() || index < 0) {
        return first;
    }
    // With the eight built-in characters, index 20 is cut to 7 and costs 500 coins or 5 ads.
    const std::size_t i = std::min(static_cast<std::size_t>(index), characters.size() - 1);
    return characters[i];
}
