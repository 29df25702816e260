// Every game event that writes the save, run through every failure point a disk can have: the
// n-th read, write, sync or lock failing, and the machine stopping at the n-th write or sync
// (with and without the unsynced writes lost). After each, the save must open as it is (never
// moved aside), hold all of the event or none of it, and keep everything committed before.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/modes/ModeRules.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using store_test::Fault;

namespace {

using Snapshot = std::map<std::string, std::string>;

// Every key with its value and kind, read past the shim.
Snapshot Dump(const fs::path& file) {
    return store_test::DumpValues(file);
}

struct GameEvent {
    const char* name;
    std::function<void()> run;
};

// The events as the game writes them, each one store transaction.
const GameEvent kEvents[] = {
    {"match won, power kind unlocked",
     [] {
         GameConstants::WriteTogether([] {
             const int level = GameConstants::AddLevel(1);
             GameConstants::SetMaxPowerCollection(GameConstants::GetMaxPowerCollection() + 1);
             GameConstants::SetPowerCollectionLevel(level + 5);
         });
     }},
    {"knockout round won",
     [] {
         GameConstants::WriteTogether([] { ModeRules::For(GameMode::Knockout).AfterResult(true); });
     }},
    {"result paid out",
     [] {
         GameConstants::WriteTogether([] {
             GameConstants::SetWonLastMatch(1);
             GameConstants::SetPlayerRank(3);
             GameConstants::AddCoinsInTotal(200);
         });
     }},
    {"power card bought",
     [] {
         GameConstants::WriteTogether([] {
             GameConstants::AddCoinsInTotal(-100);
             GameConstants::SetCardAmountAtIndex(4, GameConstants::GetCardAmountAtIndex(4) + 1);
             GameConstants::SaveUnlockedPowerIndex(4);
             GameConstants::SetMySelectedPower(1, 4);
         });
     }},
    {"difficulty stepped up",
     [] {
         GameConstants::WriteTogether([] {
             GameConstants::SetAgentSpeed(GameConstants::GetAgentSpeed() + 0.1f);
             GameConstants::SetGKSpeed(GameConstants::GetGKSpeed() + 0.5f);
             GameConstants::UpdateDiffculty();
         });
     }},
    {"challenge set completed",
     [] {
         GameConstants::WriteTogether([] {
             GameConstants::ChallengesCompleted();
             GameConstants::SetChallengeNo(0);
         });
     }},
};

class SaveFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModeRules::Install(session);
        // A save with some history, closed cleanly: the state every faulted run starts from.
        {
            auto store = engine::KeyValueStore::Open(base);
            engine::Prefs::Use(store.get());
            GameConstants::SetCoins(750);
            GameConstants::SetKORound(2);
            GameConstants::SetChallengeNo(5);
            for (int i = 0; i < 3; ++i) {
                kEvents[i].run();
            }
            engine::Prefs::Use(nullptr);
        }
        baseBytes = store_test::ReadBytes(base);
        before = Dump(base);
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // Runs event on a fresh copy of the base save with the fault armed; false once the fault
    // was never reached (every point of that kind has been tried).
    bool RunFaulted(const GameEvent& event, Fault fault, int n, const Snapshot& after) {
        testing_support::TempDir dir;
        const fs::path file = dir / "save.db";
        store_test::WriteBytes(file, baseBytes);
        bool fired = false;
        {
            engine::LogCapture quiet;  // a failing disk is loud; what matters is checked below
            store_test::FaultVfs vfs;
            vfs.Arm(fault, n);
            {
                auto store = engine::KeyValueStore::Open(file);
                engine::Prefs::Use(store.get());
                event.run();
                engine::Prefs::Use(nullptr);
            }
            fired = vfs.fired();
            if (fault == Fault::PowerLoss) {
                vfs.LoseUnsyncedWrites();
            }
        }
        engine::LogCapture log;
        {
            auto reopened = engine::KeyValueStore::Open(file);
            EXPECT_FALSE(reopened->inMemory()) << "the save opens";
            EXPECT_TRUE(reopened->movedAside().empty()) << "a good save is never moved aside";
        }
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
        const Snapshot now = Dump(file);
        EXPECT_TRUE(now == before || now == after) << "all of the event or none of it";
        return fired;
    }

    testing_support::TempDir baseDir;
    fs::path base = baseDir / "save.db";
    std::string baseBytes;
    Snapshot before;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
};

TEST_F(SaveFaultTest, EveryEventAtEveryFailurePointKeepsAllOrNoneAndLosesNothingCommitted) {
    const std::pair<Fault, const char*> faults[] = {
        {Fault::Read, "read"}, {Fault::Write, "write"}, {Fault::Sync, "sync"},
        {Fault::Lock, "lock"}, {Fault::Crash, "crash"}, {Fault::PowerLoss, "power loss"},
    };
    int points = 0;
    for (const GameEvent& event : kEvents) {
        // What the event leaves when nothing fails.
        testing_support::TempDir cleanDir;
        const fs::path clean = cleanDir / "save.db";
        store_test::WriteBytes(clean, baseBytes);
        {
            auto store = engine::KeyValueStore::Open(clean);
            engine::Prefs::Use(store.get());
            event.run();
            engine::Prefs::Use(nullptr);
        }
        const Snapshot after = Dump(clean);
        ASSERT_NE(after, before) << event.name << " writes something";

        for (const auto& [fault, faultName] : faults) {
            int n = 1;
            for (; n < 500; ++n) {
                SCOPED_TRACE(std::string(event.name) + ", " + faultName + " #" + std::to_string(n));
                if (!RunFaulted(event, fault, n, after) || HasFailure()) {
                    break;
                }
                ++points;
            }
            ASSERT_FALSE(HasFailure());
            EXPECT_GT(n, 1) << event.name << " reaches no " << faultName;
        }
    }
    std::printf("%d failure points\n", points);
    EXPECT_GT(points, 100);
}

// A read failing during the open check is tried again, and a file that still cannot be read
// is kept where it is, byte for byte, while the game runs from memory and says so.
TEST_F(SaveFaultTest, AnUnreadableSaveIsKeptAndTheGameRunsFromMemoryWithAProblemToShow) {
    testing_support::TempDir dir;
    const fs::path file = dir / "save.db";
    store_test::WriteBytes(file, baseBytes);
    store_test::FaultVfs vfs;
    int unreadable = 0;
    for (const bool lasting : {false, true}) {
        for (int n = 1; n <= 30; ++n) {
            SCOPED_TRACE(std::to_string(n) + (lasting ? " and on" : " once"));
            // A save that opens is the game's to write (its log starts); one that stays
            // unreadable must come through untouched.
            const std::string bytes = store_test::ReadBytes(file);
            vfs.Arm(Fault::Read, n, lasting);
            engine::LogCapture log;
            auto store = engine::KeyValueStore::Open(file);
            EXPECT_TRUE(store->movedAside().empty());
            if (!lasting) {
                EXPECT_FALSE(store->inMemory()) << "one failed read is overcome";
            } else if (store->inMemory()) {
                ++unreadable;
                EXPECT_NE(store->saveProblem(), "");
                EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
                EXPECT_EQ(store_test::ReadBytes(file), bytes);
            }
        }
    }
    vfs.Disarm();
    EXPECT_GT(unreadable, 0);
    EXPECT_EQ(store_test::DumpValues(file), before) << "and no value changed";
}

}  // namespace
