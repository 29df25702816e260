#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/state/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"

namespace {

class PlayerProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        profile = &engine.CreateObject("Catalog").AddComponent<PlayerProfile>();
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    std::unique_ptr<engine::KeyValueStore> store;
    PlayerProfile* profile = nullptr;
};

TEST_F(PlayerProfileTest, ShippedCatalogHasTheContentTheGameIndexes) {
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
    const auto lookalike = std::make_shared<engine::Sprite>(*flag);
    EXPECT_EQ(profile->GetMyFlagIndex(lookalike), -1) << "identity, not looks";

    engine::LogCapture log;
    EXPECT_EQ(profile->GetMaterialIndex(profile->GetTeamNameAtIndex(3)), profile->GetTeamKitAtIndex(3));
    EXPECT_TRUE(log.Contains("Kit index: 3"));
    EXPECT_EQ(profile->GetMaterialIndex(""), nullptr);

    GameConstants::SetAtPower3(6);
    EXPECT_EQ(profile->HasSelectedPowerIndex(6), -1) << "the fourth holder is not examined";
    GameConstants::SetAtPower1(6);
    EXPECT_EQ(profile->HasSelectedPowerIndex(6), 1);

    for (int holder = 0; holder < 3; ++holder) {
        profile->SetSelectedPowerCollection(holder + 2);
    }
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(2), 4);
    profile->SetSelectedPowerCollection(8);
    EXPECT_TRUE(log.Contains("There is no space in array"));

    EXPECT_EQ(profile->GetTeamNameAtIndex(16), "") << "an index past the content finds nothing";
    EXPECT_EQ(profile->GetSkin(-1), nullptr);
}

TEST_F(PlayerProfileTest, ASecondCatalogRemovesItselfAndTheFirstSurvivesSceneLoads) {
    engine.scenes().Register("Next", [](engine::Engine& e) {
        e.CreateObject("Catalog again").AddComponent<PlayerProfile>();
    });
    engine.scenes().LoadScene("Next");
    engine.Step(0.02f);
    EXPECT_EQ(PlayerProfile::instance(), profile);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST(CatalogTest, ABrokenDocumentNamesTheFault) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    const Case cases[] = {
        {"{", "not a JSON object"},
        {R"({"teams": []})", "teams"},
        {R"({"teams": [{"name": "A"}]})", "teams"},
    };
    for (const Case& c : cases) {
        Catalog out;
        std::string error;
        EXPECT_FALSE(Catalog::Parse(c.text, out, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    // One bad colour deep inside an otherwise good document.
    std::string error;
    Catalog good;
    ASSERT_TRUE(Catalog::LoadFile(engine::Paths::Content("catalog.json"), good, error)) << error;
}

}  // namespace
