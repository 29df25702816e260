/*
 * Checks the player profile component and the catalogue it reads its content from. The fixture
 * builds an engine, a session system and one profile over an in-memory preference store, then
 * looks up flags, kits, powers and skins through it and tests that a second profile does not
 * displace the first. The catalogue tests need no engine: they take the shipped JSON, damage or
 * trim a copy, and feed it to the parser as text or through a temporary file. Together they hold
 * the parser to naming the exact faulty field and to leaving no half-read result.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"
#include "tests/support/TestSupport.h"

namespace {

// Members are built in declaration order and destroyed in reverse, so the engine outlives the
// session reference and the profile pointer, neither of which owns anything. The profile belongs
// to the engine object it was added to.
class PlayerProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        // The in-memory store is installed before the profile is created, so a preference read
        // while the component starts already goes to it and not to a player's real settings.
        engine::Prefs::Use(store.get());
        profile = &engine.CreateObject("Catalog").AddComponent<PlayerProfile>();
    }
    // TearDown runs before the fixture's members are destroyed, so the raw pointer held by Prefs
    // is cleared while the store still exists.
    void TearDown() override { engine::Prefs::Use(nullptr); }
    engine::Engine engine;
    // This initialiser calls into the engine member, so it must stay declared below it.
    GameSession& session = engine.AddSystem<GameSession>();
    std::unique_ptr<engine::KeyValueStore> store;
    PlayerProfile* profile = nullptr;
};

TEST_F(PlayerProfileTest, ShippedCatalogHasTheContentTheGameIndexes) {
    // An assertion, not an expectation: the checks below index into the content and mean nothing
    // if the catalogue did not load.
    ASSERT_TRUE(Catalog::Shared().ok());
    EXPECT_EQ(profile->teamName.size(), 16u);
    EXPECT_EQ(profile->teamFlag.size(), 16u);
    EXPECT_EQ(profile->teamKit.size(), 16u);
    EXPECT_GE(profile->skin.size(), 8u);
    EXPECT_EQ(profile->mainOpponentSprite.size(), profile->skin.size());
    EXPECT_GE(profile->TotalEnemy(), 8);
    EXPECT_EQ(profile->powerName.size(), 9u);
    EXPECT_EQ(Catalog::Shared().stadiums.size(), 3u);
    for (int p = 0; p < 9; ++p) {
        EXPECT_FALSE(profile->GetPowerName(p).empty());
        EXPECT_TRUE(profile->GetPowerImage(p));
    }
    EXPECT_EQ(PlayerProfile::instance(), profile);
}

TEST_F(PlayerProfileTest, LookupsByIdentityNameAndHolder) {
    const engine::SpriteRef flag = profile->GetFlagAtIndex(5);
    EXPECT_EQ(profile->GetMyFlagIndex(flag), 5);
    // Copying the sprite gives equal contents at another address. The expected -1 shows that the
    // lookup compares pointers, so callers must pass back the very reference they were given.
    const auto lookalike = std::make_shared<engine::Sprite>(*flag);
    EXPECT_EQ(profile->GetMyFlagIndex(lookalike), -1) << "identity, not looks";

    engine::LogCapture log;
    EXPECT_EQ(profile->GetMaterialIndex(profile->GetTeamNameAtIndex(3)),
              profile->GetTeamKitAtIndex(3));
    EXPECT_TRUE(log.Contains("Kit index: 3"));
    EXPECT_EQ(profile->GetMaterialIndex(""), nullptr);

    // The holder numbers start at 0, so this is the fourth. Value 6 sits there and is still
    // reported as -1; once holder 1 has it too, the answer is 1, the number of the holder and not
    // the power.
    GameConstants::SetAtPower3(6);
    EXPECT_EQ(profile->HasSelectedPowerIndex(6), -1) << "the fourth holder is not examined";
    GameConstants::SetAtPower1(6);
    EXPECT_EQ(profile->HasSelectedPowerIndex(6), 1);

    // The three calls pass 2, 3 and 4, and the third value is expected at index 2. The further
    // call with 8 finds no place left and is answered by a log line.
    for (int holder = 0; holder < 3; ++holder) {
        profile->SetSelectedPowerCollection(holder + 2);
    }
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(2), 4);
    profile->SetSelectedPowerCollection(8);
    EXPECT_TRUE(log.Contains("There is no space in array"));

    // Sixteen teams have indices 0 to 15, so 16 is the first one past the end. A text lookup falls
    // back to an empty string and a sprite lookup to null.
    EXPECT_EQ(profile->GetTeamNameAtIndex(16), "") << "an index past the content finds nothing";
    EXPECT_EQ(profile->GetSkin(-1), nullptr);
}

TEST_F(PlayerProfileTest, ASecondCatalogRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine.scenes().Register("Next", [](engine::Engine& e) {
        e.CreateObject("Catalog again").AddComponent<PlayerProfile>();
    });
    engine.scenes().LoadScene("Next");
    // The expectations are checked after a step, when the scene change and the removal have taken
    // effect. The count of 1 matters as much as the pointer: the instance could be right while the
    // duplicate object was still alive.
    engine.Step(0.02f);
    EXPECT_EQ(PlayerProfile::instance(), profile);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

using nlohmann::json;

// Reads the file afresh on each call, so a caller can damage its copy without affecting the next.
// A missing or malformed file makes the parse throw, which fails the calling test.
json ShippedCatalog() {
    std::ifstream in(engine::Paths::Content("catalog.json"));
    return json::parse(in);
}

// Each document is the shipped one broken in one place; the error must name that place.
TEST(CatalogTest, ABrokenDocumentNamesTheFault) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*breakIt)(json&);
        const char* fragment;
    };
    // The faults reach both ends of the lists, such as teams[15] and powers[8]. Some messages
    // depend on the shipped counts: removing one of 8 characters leaves 7, below the minimum, and
    // the upper limit for totalEnemy is the number of characters, which is why its range reads 8
    // to 8. Changing the shipped content can therefore change these texts.
    const Case cases[] = {
        {"no teams", [](json& j) { j["teams"] = json::array(); },
         "teams: expected 16 entries, found 0"},
        {"a team without a name", [](json& j) { j["teams"][3].erase("name"); },
         "teams[3].name: missing"},
        {"a team that is a text", [](json& j) { j["teams"][3] = "Brazil"; },
         "teams[3]: expected an object"},
        {"a kit without socks",
         [](json& j) {
             j["teams"][0]["kit"]["colours"] = {"#ffffff", "#000000"};
         },
         "teams[0].kit.colours: expected a list of at least 3 colours"},
        {"no flag", [](json& j) { j["teams"][15].erase("flag"); }, "teams[15].flag: missing"},
        {"a bad colour deep inside",
         [](json& j) { j["teams"][7]["flag"]["colours"][1] = "#12345"; },
         "teams[7].flag.colours[1]: expected a colour"},
        {"too few characters", [](json& j) { j["characters"].erase(0); },
         "characters: expected between 8 and 64 entries, found 7"},
        {"hair as a number", [](json& j) { j["characters"][2]["hair"] = 3; },
         "characters[2].hair: expected a colour"},
        {"one stripe of grass", [](json& j) { j["stadiums"][1]["grass"] = {"#00ff00"}; },
         "stadiums[1].grass: expected a list of at least 2 colours"},
        {"lights as text", [](json& j) { j["stadiums"][2]["lights"] = "on"; },
         "stadiums[2].lights: expected true or false"},
        {"a power without an icon", [](json& j) { j["powers"][8].erase("icon"); },
         "powers[8].icon: missing"},
        {"an empty description", [](json& j) { j["powers"][0]["description"] = ""; },
         "powers[0].description: expected a non-empty text"},
        {"no avatars", [](json& j) { j.erase("avatars"); }, "avatars: missing"},
        {"more enemies than characters", [](json& j) { j["totalEnemy"] = 9; },
         "totalEnemy: expected a whole number between 8 and 8, found 9"},
        {"enemies as text", [](json& j) { j["totalEnemy"] = "8"; },
         "totalEnemy: expected a whole number"},
        {"a player name that is a number", [](json& j) { j["playerNames"][1] = 7; },
         "playerNames[1]: expected a non-empty text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json j = ShippedCatalog();
        c.breakIt(j);
        // A new catalogue for each case, so that ok() being false speaks for this parse alone.
        Catalog out;
        std::string error;
        EXPECT_FALSE(Catalog::Parse(j.dump(), out, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        EXPECT_FALSE(out.ok()) << "nothing half-read comes back";
    }
    // Two failures above the level of fields: text that ends too early is a syntax error, while an
    // empty list is valid JSON with the wrong kind of root, and each has its own message.
    Catalog out;
    std::string error;
    EXPECT_FALSE(Catalog::Parse("{", out, error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(Catalog::Parse("[]", out, error));
    EXPECT_NE(error.find("document: expected an object"), std::string::npos) << error;
}

TEST(CatalogTest, FilesAreNamedInTheirErrorsAndOptionalFieldsHaveDefaults) {
    testing_support::TempDir dir;
    json j = ShippedCatalog();
    j.erase("totalEnemy");
    j.erase("playerNames");
    j["stadiums"][0].erase("lights");
    j["avatars"][0].erase("glyph");
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before LoadFile opens it.
    std::ofstream(dir / "catalog.json") << j.dump();
    Catalog c;
    std::string error;
    ASSERT_TRUE(Catalog::LoadFile(dir / "catalog.json", c, error)) << error;
    EXPECT_EQ(c.totalEnemy, 8);
    EXPECT_TRUE(c.playerNames.empty());
    EXPECT_FALSE(c.stadiums[0].lights);
    EXPECT_EQ(c.avatars[0]->texture->pattern, "avatar");
    EXPECT_EQ(c.avatars[0]->texture->glyph, "");
    EXPECT_EQ(c.teams[0].kit->texture->pattern.rfind("kit:", 0), 0u);

    // The document still lacks the optional fields removed above, which the first load accepted,
    // so the empty colour list is its one fault. Finding the path at position 0 proves that the
    // message starts with the file name.
    j["powers"][4]["icon"]["colours"] = json::array();
    std::ofstream(dir / "broken.json") << j.dump();
    EXPECT_FALSE(Catalog::LoadFile(dir / "broken.json", c, error));
    EXPECT_EQ(error.rfind((dir / "broken.json").string() + ": powers[4].icon.colours:", 0), 0u)
        << error;
    EXPECT_FALSE(Catalog::LoadFile(dir / "missing.json", c, error));
    EXPECT_EQ(error.rfind((dir / "missing.json").string(), 0), 0u) << error;
    // The same catalogue object went through one good and two failed loads, so its teams can only
    // come from the first.
    EXPECT_EQ(c.teams.size(), static_cast<std::size_t>(Catalog::kTeams))
        << "a failed load keeps the old";
}

}  // namespace
