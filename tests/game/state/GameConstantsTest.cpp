/*
 * Checks how the game's saved values behave, from the accessor down to the store file. Each test
 * gets a fresh directory, an engine with a session, and a store that Prefs points at, so a value
 * written through GameConstants can be read raw from the store and the other way round. Two large
 * tables cover first-run values and key names; the tests after them cover rules that span several
 * keys or calls: flags, coin notices, grouped writes and difficulty steps. The last ones close,
 * damage or reopen the file, and they have to detach Prefs and drop the store before doing so.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// Every test runs on its own real store file.
class GameConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    // Runs before the fixture's members are destroyed, so Prefs lets go of the store while it
    // still exists.
    void TearDown() override { engine::Prefs::Use(nullptr); }
    // Opens the save in dir and puts it behind Prefs. Prefs is detached first because the
    // assignment destroys the store held until then. That old store goes only after the new one
    // has opened, so a test that reopens the file resets store beforehand, or two stores would
    // briefly share it.
    void Open() {
        engine::Prefs::Use(nullptr);
        store = engine::KeyValueStore::Open(dir / "save.db");
        // A failed assertion here returns from Open only, which leaves Prefs detached rather than
        // pointing at nothing usable.
        ASSERT_TRUE(store);
        engine::Prefs::Use(store.get());
    }
    // Members are destroyed in reverse order: the store closes first, then the engine goes, and
    // the directory outlives both.
    testing_support::TempDir dir;
    engine::Engine engine;
    // Initialised from engine, so it has to stay declared below it. The reference is valid as long
    // as the engine is.
    GameSession& session = engine.AddSystem<GameSession>();
    std::unique_ptr<engine::KeyValueStore> store;
};

TEST_F(GameConstantsTest, EmptyStoreReadsEveryDefault) {
    // One row per accessor. Every result is widened to double so that ints, flags and floats fit
    // one table; an int converts to double exactly.
    struct Default {
        const char* what;
        std::function<double()> read;
        double expected;
    };
    using G = GameConstants;
    // Expected values must have the accessor's own precision. AgentSpeed is written 1.4f because
    // the accessor's float widens to about 1.39999998; a plain 1.4 would differ by far more than
    // the few last places the comparison allows.
    const Default defaults[] = {
        {"Coins", [] { return G::GetCoins(); }, 50},
        {"PlayerProfileImage", [] { return G::GetPlayerProfileImage(); }, 0},
        {"PlayerRank", [] { return G::GetPlayerRank(); }, 1},
        {"OpponentImage", [] { return G::GetOpponentImage(); }, 0},
        {"OpponentRank", [] { return G::GetOpponentRank(); }, 1},
        {"PlayerCard_0", [] { return G::GetPlayerCard(0); }, 0},
        {"SelectedCard", [] { return G::GetSelectedCard(); }, 0},
        {"SelectedPlayer", [] { return G::GetSelectedPlayer(); }, 0},
        {"UnlockPower_4", [] { return G::GetUnlockedPowerIndex(4); }, 0},
        {"CardAmount_8", [] { return G::GetCardAmountAtIndex(8); }, 0},
        {"Power_0", [] { return G::GetMySelectedPowerIndex(0); }, -1},
        {"Power_3", [] { return G::GetMySelectedPowerIndex(3); }, -1},
        {"Power0", [] { return G::GetAtPower0(); }, -1},
        {"Power1", [] { return G::GetAtPower1(); }, -1},
        {"Power2", [] { return G::GetAtPower2(); }, -1},
        {"Power3", [] { return G::GetAtPower3(); }, -1},
        {"MaxPowerCollection", [] { return G::GetMaxPowerCollection(); }, 2},
        {"PowerLevel", [] { return G::GetPowerCollectionLevel(); }, -1},
        {"Slot1Unlocked", [] { return G::GetSlot1Unlocked(); }, 0},
        {"Slot2Unlocked", [] { return G::GetSlot2Unlocked(); }, 0},
        {"AdCount_3rdSlot", [] { return G::Get3rdSlotAdCount(); }, 0},
        {"AdCount_4thSlot", [] { return G::Get4thSlotAdCount(); }, 0},
        {"PowerShopTutorial", [] { return G::GetPowerShopTutrialComp(); }, 0},
        {"PlayedTutorial", [] { return G::GetPlayedTutorial(); }, 0},
        {"Level", [] { return G::GetLevel(); }, 0},
        {"VSWinCount", [] { return G::GetVSWinCount(); }, 0},
        {"ChallengeNo", [] { return G::GetChallengeNo(); }, 0},
        {"ChallengesCompleted", [] { return G::GetChallengesCompleted(); }, 0},
        {"GameDifficulty", [] { return G::GetGameDifficulty(); }, 1},
        {"TimeToUsePower", [] { return G::GetTimeToUsePowerAI(); }, 15.0},
        {"AgentSpeed", [] { return G::GetAgentSpeed(); }, 1.4f},
        {"AgentAcceleration", [] { return G::GetAgentAcceleration(); }, 10.0},
        {"AgentShootForce", [] { return G::GetAgentShootForce(); }, 11.0},
        {"GKSpeed", [] { return G::GetGKSpeed(); }, 10.0},
        {"PlayerSelectedTeam", [] { return G::GetPlayerSelectedTeam(); }, -1},
        {"OpponentTeam", [] { return G::GetOpponentTeam(); }, -1},
        {"Stadium", [] { return G::GetSelectedStadium(); }, -1},
        {"PlayerHasEnteredKO", [] { return G::IsPlayerEnteredKO(); }, 0},
        {"PlayerKORound", [] { return G::GetKORound(); }, 1},
        {"Team_5", [] { return G::GetTeamListIndex(5); }, 0},
        {"Round1_15", [] { return G::GetFirstRoundWin(15); }, 0},
        {"Round2_7", [] { return G::GetSecondRoundWin(7); }, 0},
        {"Round3_3", [] { return G::GetThirdRoundWin(3); }, 0},
        {"IsMuted", [] { return G::GetSoundMute(); }, 0},
        {"GameSession", [] { return G::GetGameSession(); }, 1},
        {"SettingMenuCount", [] { return G::GetSettingMenuCount(); }, 0},
        {"CustomizationMenuCount", [] { return G::GetCustomizationMenuCount(); }, 0},
        {"KOMenuCount", [] { return G::GetKOMenuCount(); }, 0},
    };
    // EXPECT rather than ASSERT, so one wrong default does not hide the rows after it; the label
    // tells which row failed.
    for (const Default& d : defaults) {
        EXPECT_DOUBLE_EQ(d.read(), d.expected) << d.what;
    }
    EXPECT_EQ(G::GetPlayerProfileName(), "PLAYER");
    EXPECT_EQ(G::GetOpponenteName(), "LEFT");
    // The fallback 7 differs from the accessor's default of -1. Had GetPlayerSelectedTeam saved
    // its default when the table read it, this would return -1.
    EXPECT_EQ(store->GetInt("PlayerSelectedTeam", 7), 7) << "reading a default writes nothing";
}

// Saves on players' devices hold these names: each key is written and read back by its raw name
// in the store, never through the accessor alone, so renaming a key fails here.
TEST_F(GameConstantsTest, EveryPersistedKeyKeepsItsNameInTheStore) {
    using G = GameConstants;
    // Chooses which typed store call checks and plants the value.
    enum class Kind { Int, Float, Text };
    // A row drives two separate halves: write through the accessor and look under the raw name,
    // then plant a raw value and read it through the accessor. A null function skips its half, as
    // for WonLastMatch, which is only written, and CP_Menu, which is only read.
    struct Key {
        const char* name;
        Kind kind;
        std::function<void()> write;   // through the accessor; null: nothing in the game writes it
        double written;                // what then lies under the raw name
        std::function<double()> read;  // through the accessor; null: nothing reads it back
        double stored;                 // written raw, the accessor must read it
        const char* text = "";         // Text keys: written and read back as text
        const char* storedText = "";
    };
    // Where the range allows, stored differs from written, so the second half cannot pass on what
    // the first left behind: Coins is written as 321, then planted as 77. Rows share one store and
    // run in order, and some writes build on what is there. TimeToUsePower expects 15 - 1 = 14 and
    // so must come before GameDifficulty, whose UpdateDiffculty also lowers that time by 0.714;
    // the other way round it would find 13.286. GameDifficulty and GameSession expect 2 because
    // they step up from their default of 1.
    const Key keys[] = {
        {"Coins", Kind::Int, [] { G::SetCoins(321); }, 321, [] { return G::GetCoins(); }, 77},
        {"PlayerProfileImage", Kind::Int, [] { G::SetPlayerProfileImage(3); }, 3,
         [] { return G::GetPlayerProfileImage(); }, 4},
        {"PlayerRank", Kind::Int, [] { G::SetPlayerRank(9); }, 9, [] { return G::GetPlayerRank(); },
         12},
        {"OpponentImage", Kind::Int, [] { G::SetOpponentImage(2); }, 2,
         [] { return G::GetOpponentImage(); }, 5},
        {"OpponentRank", Kind::Int, [] { G::SetOpponentRank(4); }, 4,
         [] { return G::GetOpponentRank(); }, 6},
        {"PlayerCard_2", Kind::Int, [] { G::SetPlayerCard(2, 1); }, 1,
         [] { return G::GetPlayerCard(2); }, 1},
        {"SelectedCard", Kind::Int, [] { G::SetSelectedCard(3); }, 3,
         [] { return G::GetSelectedCard(); }, 2},
        {"SelectedPlayer", Kind::Int, [] { G::SetSelectedPlayerIndex(3); }, 3,
         [] { return G::GetSelectedPlayer(); }, 1},
        {"UnlockPower_4", Kind::Int, [] { G::SaveUnlockedPowerIndex(4); }, 1,
         [] { return G::GetUnlockedPowerIndex(4); }, 1},
        {"CardAmount_8", Kind::Int, [] { G::SetCardAmountAtIndex(8, 5); }, 5,
         [] { return G::GetCardAmountAtIndex(8); }, 6},
        {"Power_1", Kind::Int, [] { G::SetMySelectedPower(1, 3); }, 3,
         [] { return G::GetMySelectedPowerIndex(1); }, 2},
        {"Power0", Kind::Int, [] { G::SetAtPower0(2); }, 2, [] { return G::GetAtPower0(); }, 5},
        {"Power1", Kind::Int, [] { G::SetAtPower1(3); }, 3, [] { return G::GetAtPower1(); }, 6},
        {"Power2", Kind::Int, [] { G::SetAtPower2(4); }, 4, [] { return G::GetAtPower2(); }, 7},
        {"Power3", Kind::Int, [] { G::SetAtPower3(8); }, 8, [] { return G::GetAtPower3(); }, 0},
        {"MaxPowerCollection", Kind::Int, [] { G::SetMaxPowerCollection(5); }, 5,
         [] { return G::GetMaxPowerCollection(); }, 4},
        {"PowerLevel", Kind::Int, [] { G::SetPowerCollectionLevel(3); }, 3,
         [] { return G::GetPowerCollectionLevel(); }, 2},
        {"Slot1Unlocked", Kind::Int, [] { G::SetSlot1Unlocked(true); }, 1,
         [] { return G::GetSlot1Unlocked(); }, 1},
        {"Slot2Unlocked", Kind::Int, [] { G::SetSlot2Unlocked(true); }, 1,
         [] { return G::GetSlot2Unlocked(); }, 1},
        {"AdCount_3rdSlot", Kind::Int, [] { G::Set3rdSlotAdCount(2); }, 2,
         [] { return G::Get3rdSlotAdCount(); }, 1},
        {"AdCount_4thSlot", Kind::Int, [] { G::Set4thSlotAdCount(3); }, 3,
         [] { return G::Get4thSlotAdCount(); }, 1},
        {"PowerShopTutorial", Kind::Int, [] { G::PowerShopTutrialCompleted(); }, 1,
         [] { return G::GetPowerShopTutrialComp(); }, 1},
        {"PlayedTutorial", Kind::Int, [] { G::TutorialCompleted(1); }, 1,
         [] { return G::GetPlayedTutorial(); }, 1},
        {"Level", Kind::Int, [] { G::SetLevel(7); }, 7, [] { return G::GetLevel(); }, 8},
        {"WonLastMatch", Kind::Int, [] { G::SetWonLastMatch(1); }, 1, nullptr, 0},
        {"VSWinCount", Kind::Int, [] { G::SetVSWinCount(3); }, 3, [] { return G::GetVSWinCount(); },
         4},
        {"ChallengeNo", Kind::Int, [] { G::SetChallengeNo(5); }, 5,
         [] { return G::GetChallengeNo(); }, 6},
        {"ChallengesCompleted", Kind::Int, [] { G::ChallengesCompleted(); }, 1,
         [] { return G::GetChallengesCompleted(); }, 1},
        {"TimeToUsePower", Kind::Float, [] { G::SetTimeToUsePowerAI(1); }, 14,
         [] { return G::GetTimeToUsePowerAI(); }, 9.5},
        {"GameDifficulty", Kind::Int, [] { G::UpdateDiffculty(); }, 2,
         [] { return G::GetGameDifficulty(); }, 7},
        {"AgentSpeed", Kind::Float, [] { G::SetAgentSpeed(2.5f); }, 2.5,
         [] { return G::GetAgentSpeed(); }, 1.75},
        {"AgentAcceleration", Kind::Float, [] { G::SetAgentAcceleration(12); }, 12,
         [] { return G::GetAgentAcceleration(); }, 13},
        {"AgentShootForce", Kind::Float, [] { G::SetAgentShootForce(15); }, 15,
         [] { return G::GetAgentShootForce(); }, 16},
        {"GKSpeed", Kind::Float, [] { G::SetGKSpeed(11); }, 11, [] { return G::GetGKSpeed(); },
         12.5},
        {"PlayerSelectedTeam", Kind::Int, [] { G::SetPlayerSelectedTeam(4); }, 4,
         [] { return G::GetPlayerSelectedTeam(); }, 6},
        {"OpponentTeam", Kind::Int, [] { G::SetOpponentTeam(5); }, 5,
         [] { return G::GetOpponentTeam(); }, 7},
        {"Stadium", Kind::Int, [] { G::SetSelectedStadium(2); }, 2,
         [] { return G::GetSelectedStadium(); }, 1},
        {"PlayerHasEnteredKO", Kind::Int, [] { G::SetPlayerEnterKO(1); }, 1,
         [] { return G::IsPlayerEnteredKO(); }, 1},
        {"PlayerKORound", Kind::Int, [] { G::SetKORound(3); }, 3, [] { return G::GetKORound(); },
         2},
        {"Team_5", Kind::Int, [] { G::SetTeamListIndex(5, 9); }, 9,
         [] { return G::GetTeamListIndex(5); }, 11},
        {"Round1_15", Kind::Int, [] { G::SetFirstRoundWin(15); }, 1,
         [] { return G::GetFirstRoundWin(15); }, 1},
        {"Round2_7", Kind::Int, [] { G::SetSecondRoundWin(7); }, 1,
         [] { return G::GetSecondRoundWin(7); }, 1},
        {"Round3_3", Kind::Int, [] { G::SetThirdRoundWin(3); }, 1,
         [] { return G::GetThirdRoundWin(3); }, 1},
        {"Round4_1", Kind::Int, [] { G::SetFourthRoundWin(1); }, 1, nullptr, 0},
        {"PlayerWin", Kind::Int, [] { G::SetPlayerWin(1); }, 1, nullptr, 0},
        {"IsMuted", Kind::Int, [] { G::SetSoundMute(true); }, 1, [] { return G::GetSoundMute(); },
         1},
        {"GameSession", Kind::Int, [] { G::UpdateGameSession(); }, 2,
         [] { return G::GetGameSession(); }, 5},
        {"RATE_KEY", Kind::Int, [] { G::SetRateKey(0); }, 0, [] { return G::GetRateKey(); }, 0},
        {"CP_Menu", Kind::Int, nullptr, 0, [] { return G::GetCPMenu(); }, 0},
        {"SettingMenuCount", Kind::Int, [] { G::SetSettingMenuCount(2); }, 2,
         [] { return G::GetSettingMenuCount(); }, 3},
        {"CustomizationMenuCount", Kind::Int, [] { G::SetCustomizationMenuCount(2); }, 2,
         [] { return G::GetCustomizationMenuCount(); }, 3},
        {"KOMenuCount", Kind::Int, [] { G::SetKOMenuCount(2); }, 2,
         [] { return G::GetKOMenuCount(); }, 3},
        {"AdCount_Coins100", Kind::Int, [] { G::SetRewardAdCount("Coins100", 2); }, 2,
         [] { return G::GetRewardAdCount("Coins100"); }, 1},
        {"PlayerProfileName", Kind::Text, [] { G::SetPlayerProfileName("ALEX"); }, 0,
         [] { return G::GetPlayerProfileName() == "SAM" ? 1.0 : 0.0; }, 0, "ALEX", "SAM"},
        {"OpponentName", Kind::Text, [] { G::SetOpponentName("RIGHT"); }, 0,
         [] { return G::GetOpponenteName() == "NORTH" ? 1.0 : 0.0; }, 0, "RIGHT", "NORTH"},
        {"RemoteSettings", Kind::Text, [] { G::SetRemoteSettingsCache("{}"); }, 0,
         [] { return G::GetRemoteSettingsCache() == R"({"a":1})" ? 1.0 : 0.0; }, 0, "{}",
         R"({"a":1})"},
    };
    // An ASSERT that fails in this loop ends the test, and with it the remaining rows. The trace
    // names the key in any message.
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        if (k.write) {
            k.write();
            // Checked apart from the value, since a written value may equal a common fallback:
            // RATE_KEY is written as 0.
            ASSERT_TRUE(store->HasKey(k.name)) << "written under its own name";
            switch (k.kind) {
                case Kind::Int:
                    // The fallback -12345 is a value no row writes, so an absent entry cannot pass
                    // for a written one.
                    EXPECT_EQ(store->GetInt(k.name, -12345), static_cast<int>(k.written));
                    break;
                case Kind::Float:
                    // Compared as floats, because the table holds doubles and the store returns a
                    // float.
                    EXPECT_FLOAT_EQ(store->GetFloat(k.name, -12345), static_cast<float>(k.written));
                    break;
                case Kind::Text:
                    EXPECT_EQ(store->GetString(k.name), k.text);
                    break;
            }
        }
        // The second half goes round the accessor's writer. Prefs points at this same store, so
        // the accessor sees the planted value at once.
        if (k.read) {
            switch (k.kind) {
                case Kind::Int:
                    // The planting itself must succeed; otherwise the read below would be judged
                    // against a value that never reached the store.
                    ASSERT_TRUE(store->SetInt(k.name, static_cast<int>(k.stored)));
                    EXPECT_DOUBLE_EQ(k.read(), k.stored) << "read from its own name";
                    break;
                case Kind::Float:
                    ASSERT_TRUE(store->SetFloat(k.name, static_cast<float>(k.stored)));
                    // Both sides are narrowed to float, the precision in which the value was
                    // stored.
                    EXPECT_FLOAT_EQ(static_cast<float>(k.read()), static_cast<float>(k.stored));
                    break;
                case Kind::Text:
                    ASSERT_TRUE(store->SetString(k.name, k.storedText));
                    // A text row cannot return its string as a double, so its read function
                    // compares with storedText's value itself and gives 1.0 for a match. The text
                    // in that lambda and in storedText must be changed together.
                    EXPECT_EQ(k.read(), 1.0) << "read from its own name";
                    break;
            }
        }
    }
}

// A flag is true for a stored 1 and for nothing else. A test for non-zero would wrongly accept the
// 2 and -1 used here.
TEST_F(GameConstantsTest, FlagsReadTrueOnlyForExactlyOne) {
    for (const int stored : {0, 1, 2, -1}) {
        SCOPED_TRACE(stored);
        // Planted through Prefs and not through the setters, since the point is to store numbers
        // such as 2 that a bool argument cannot express.
        engine::Prefs::SetInt("PlayerCard_3", stored);
        engine::Prefs::SetInt("Slot1Unlocked", stored);
        engine::Prefs::SetInt("IsMuted", stored);
        EXPECT_EQ(GameConstants::GetPlayerCard(3), stored == 1);
        EXPECT_EQ(GameConstants::GetSlot1Unlocked(), stored == 1);
        EXPECT_EQ(GameConstants::GetSoundMute() == 1, stored == 1) << "callers compare with 1";
    }
    // Guards against treating 0 as unset: the first team has index 0, and the default of -1 stands
    // for no choice.
    GameConstants::SetPlayerSelectedTeam(0);
    EXPECT_EQ(GameConstants::GetPlayerSelectedTeam(), 0) << "team 0 is a team, only -1 is none";
}

// The balance starts at its default of 50, so setting 50 changes nothing and must still notify.
// Then 50 + 25 = 75, and 75 - 100 would be -25 but is held at 0. Three calls give three notices.
TEST_F(GameConstantsTest, CoinsFlushAndNotifyEvenWhenUnchanged) {
    int notified = 0;
    // Declared after the counter it captures by reference, so it is destroyed before the counter
    // is.
    testing_support::ScopedListener counting(session.coinsAdded, [&] { ++notified; });
    GameConstants::SetCoins(50);
    GameConstants::AddCoinsInTotal(25);
    GameConstants::AddCoinsInTotal(-100);
    EXPECT_EQ(notified, 3);
    // Reads the raw key, so the floor at 0 is shown to be in the save and not just applied when
    // the accessor reads it.
    EXPECT_EQ(engine::Prefs::GetInt("Coins"), 0) << "a balance never goes below nothing";
}

// WriteTogether either keeps all writes made in its function or none, and holds the coin notice
// back until the outcome is known. The first payout succeeds and the second fails halfway; only
// the pair shows both rules.
TEST_F(GameConstantsTest, WritesTogetherAreKeptWholeAndTheBalanceIsToldOnlyOfKeptCoins) {
    // Set before the listener is attached, so this notice is not counted.
    GameConstants::SetCoins(100);
    GameConstants::SetLevel(4);
    int notified = 0;
    testing_support::ScopedListener counting(session.coinsAdded, [&] {
        ++notified;
        EXPECT_EQ(GameConstants::GetCoins(), 300) << "told of the kept balance";
    });
    // Coins are written first and the level second. The order matters to the failing run: the
    // coins must already have been changed when the level is refused, or there would be nothing to
    // take back.
    const auto payout = [] {
        GameConstants::AddCoinsInTotal(200);
        GameConstants::SetLevel(GameConstants::GetLevel() + 1);
    };
    // From 100 coins and level 4 this leaves 100 + 200 = 300 coins and level 4 + 1 = 5, with one
    // notice.
    EXPECT_TRUE(GameConstants::WriteTogether(payout));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(GameConstants::GetLevel(), 5);

    // From here the store refuses writes to Level alone, so in the next payout the coins go to 500
    // and the step to level 6 fails.
    ASSERT_TRUE(store_test::RefuseWritesOf(dir / "save.db", "Level"));
    // Started after the successful payout, so the error counted below belongs to the refused one.
    engine::LogCapture log;
    EXPECT_FALSE(GameConstants::WriteTogether(payout));
    // 300 and not 500: the coin write that had worked is undone with the rest.
    EXPECT_EQ(GameConstants::GetCoins(), 300) << "the coins went back with the failed level";
    EXPECT_EQ(GameConstants::GetLevel(), 5);
    EXPECT_EQ(notified, 1) << "nobody is told of coins that were not kept";
    EXPECT_GE(log.CountAt(engine::LogLevel::Error), 1);
}

TEST_F(GameConstantsTest, CompositeOperationsTouchExactlyTheirKeys) {
    // Holders 0 to 3 get powers 4 to 7. All of these differ from the default of -1, so a deleted
    // entry can be told from a kept one.
    for (int holder = 0; holder < 4; ++holder) {
        GameConstants::SetMySelectedPower(holder, holder + 4);
    }
    // Clears holders 0 to 2; reading the first and last of them and then holder 3 marks both ends
    // of that range.
    GameConstants::DeleteSelectedPowers();
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(0), -1);
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(2), -1);
    EXPECT_EQ(GameConstants::GetMySelectedPowerIndex(3), 7) << "holder 3 keeps its power";

    // One call moves two keys: difficulty goes from 1 to 2 and the time from 15 to 14.286.
    GameConstants::UpdateDiffculty();
    EXPECT_EQ(GameConstants::GetGameDifficulty(), 2);
    EXPECT_FLOAT_EQ(GameConstants::GetTimeToUsePowerAI(), 15.0f - 0.714f);
    // Steps 2 to 21 make 20 more calls, 21 in all. 21 x 0.714 = 14.994, which leaves about 0.006,
    // just above zero.
    for (int step = 2; step <= 21; ++step) {
        GameConstants::UpdateDiffculty();
    }
    EXPECT_GT(GameConstants::GetTimeToUsePowerAI(), 0.0f);
    EXPECT_LT(GameConstants::GetTimeToUsePowerAI(), 0.01f);
    // The 22nd call takes another 0.714 and ends near -0.708. The accessor hands this back as it
    // is, so callers must cope with a negative time.
    GameConstants::UpdateDiffculty();
    EXPECT_LT(GameConstants::GetTimeToUsePowerAI(), 0.0f) << "there is no lower bound";

    GameConstants::UpdateGameSession();
    EXPECT_EQ(GameConstants::GetGameSession(), 2);

    // The win is set first so that the delete has something to remove; the flag would read false
    // on an empty store anyway.
    GameConstants::SetFirstRoundWin(4);
    GameConstants::DeleteFirstRound(4);
    EXPECT_FALSE(GameConstants::GetFirstRoundWin(4));
}

// The parent saves the coins and closes, a child process saves three more values and ends
// abruptly, and the parent then reopens the file. All four values must be there, so a write may
// not depend on a later flush or on the store's destructor.
TEST_F(GameConstantsTest, SavedStateSurvivesAProcessThatDiesWithoutClosing) {
    GameConstants::SetCoins(321);
    // The parent's store is closed before the fork: its worker may be inside the database
    // library at that moment, and the child would inherit that library's lock held and wait on
    // it for ever (seen once in a loaded run).
    store.reset();
    // Prefs still refers to the store just destroyed. It is cleared before the fork so that
    // neither process starts on a dead store.
    engine::Prefs::Use(nullptr);
    // A child writes through the same gateway and dies without flushing or closing.
    const pid_t child = fork();
    // fork returns -1 on failure. Going on would pass that to waitpid, which takes it to mean any
    // child.
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens a store of its own, because nothing opened before the fork may be shared
        // between the two processes.
        auto own = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(own.get());
        GameConstants::SetLevel(9);
        GameConstants::SetAgentSpeed(2.4f);
        // The quote, the semicolon and the accented letter show that text is stored as data: it
        // must come back unchanged and not act as part of a statement.
        GameConstants::SetPlayerProfileName("Zoé 'O; DROP");
        // _exit skips destructors and exit handlers, so own is never closed. It also keeps the
        // child from returning into the test runner and running the remaining tests a second time.
        _exit(0);
    }
    int status = 0;
    // Blocks until the child has ended, so the file is not reopened while the child may still be
    // writing.
    waitpid(child, &status, 0);
    // False if a signal killed the child, in which case the values below would say nothing about
    // saving.
    ASSERT_TRUE(WIFEXITED(status));

    // The store is already empty here, so this has no effect; it keeps to the rule of closing
    // before Open.
    store.reset();
    Open();
    EXPECT_EQ(GameConstants::GetCoins(), 321);
    EXPECT_EQ(GameConstants::GetLevel(), 9);
    EXPECT_FLOAT_EQ(GameConstants::GetAgentSpeed(), 2.4f);
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Zoé 'O; DROP");
}

TEST_F(GameConstantsTest, ACorruptSaveIsSetAsideAndPlayGoesOnFromDefaults) {
    // The file must be closed before it is overwritten, or the open store could write into the
    // damaged bytes.
    store.reset();
    engine::Prefs::Use(nullptr);
    {
        // The inner block ends the stream's life, which flushes and closes it before Open reads
        // the file. trunc drops the good save that SetUp created.
        std::ofstream bad(dir / "save.db", std::ios::binary | std::ios::trunc);
        bad << "this is not a save file, just some bytes that happen to be here";
    }
    // Capturing starts before Open, because the error is logged while the file is being opened.
    engine::LogCapture log;
    Open();
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_EQ(GameConstants::GetCoins(), 50);
    // The replacement save has to take writes too, not just answer with defaults.
    GameConstants::SetCoins(70);
    EXPECT_EQ(GameConstants::GetCoins(), 70);
    // movedAside gives the path of the damaged file under its new name; it must exist, so nothing
    // of the player's is deleted.
    EXPECT_FALSE(store->movedAside().empty());
    EXPECT_TRUE(std::filesystem::exists(store->movedAside()));
}

}  // namespace

// A hand-edited or damaged save: values outside what the game can use, or of another kind, read
// as the first run's value, each with one warning however often it is read, and the save is
// mended to that value.
TEST_F(GameConstantsTest, ValuesOutOfRangeReadAsTheirDefaultWithOneWarningAndAreMended) {
    // The accessors are called as plain functions returning int, so most rows name them directly;
    // the one that takes an index needs a lambda.
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    };
    // Bad values lie on either side of the range: negative counts, and numbers too high for their
    // list. Stadium 3 is refused, while the key test above stores 2 and reads 1 without trouble.
    // The expected column repeats the first-run defaults.
    const Case cases[] = {
        {"Level", -5, GameConstants::GetLevel, 0},
        {"Coins", -1, GameConstants::GetCoins, 50},
        {"VSWinCount", -2, GameConstants::GetVSWinCount, 0},
        {"MaxPowerCollection", 12, GameConstants::GetMaxPowerCollection, 2},
        {"CardAmount_3", -4, [] { return GameConstants::GetCardAmountAtIndex(3); }, 0},
        {"Stadium", 3, GameConstants::GetSelectedStadium, -1},
        {"PlayerSelectedTeam", 16, GameConstants::GetPlayerSelectedTeam, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Prefs stores the number unchecked; the range is applied when the accessor reads it.
        ASSERT_TRUE(engine::Prefs::SetInt(c.key, c.stored));
        // A new capture for each row, so the count of one warning is not mixed with the rows
        // before.
        engine::LogCapture log;
        EXPECT_EQ(c.read(), c.expected);
        // The second read finds the mended value. For Level, -5 was replaced by 0 during the first
        // read, so there is nothing left to warn about.
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(c.key));
        // Reads past the accessor. The fallback -12345 shows that the default was really written
        // and the key not merely removed.
        EXPECT_EQ(engine::Prefs::GetInt(c.key, -12345), c.expected) << "mended in the save";
    }
}
