// Game events whose reward lands a moment after the event itself (a versus result and its pot,
// a challenge's win and its coins, a coin pack's last ad and its coins), with the machine
// stopping at every write of the whole sequence. The next start must hold all of the event or
// none of it: a result kept without its reward is paid on that start.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/menus/ShopMenuListner.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/MatchEndListner.h"
#include "game/modes/ModeRules.h"
#include "game/presentation/RewardAdBtn.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "tests/engine/store/FaultVfs.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using store_test::Fault;

namespace {

using Values = std::map<std::string, std::string>;

struct Sequence {
    const char* name;
    std::function<void()> run;  // the event, then the payout its screen makes
};

RewardAdBtn& Pack() {
    engine::GameObject* found = engine::Engine::Current().Find("Pack2");
    RewardAdBtn* pack = found != nullptr ? found->GetComponent<RewardAdBtn>() : nullptr;
    if (pack == nullptr) {
        pack = &engine::CreateObject("Pack2").AddComponent<RewardAdBtn>();
        pack->name = "CoinShopPack2";
        pack->myAmount = 100;
        pack->totalAdRequire = 2;
    }
    return *pack;
}

const Sequence kSequences[] = {
    {"versus won, then its summary",
     [] {
         GameConstants::WriteTogether([] { ModeRules::For(GameMode::VSMode).AfterResult(true); });
         VersusRules::Settle(true);
     }},
    {"versus lost, then its summary",
     [] {
         GameConstants::WriteTogether([] { ModeRules::For(GameMode::VSMode).AfterResult(false); });
         VersusRules::Settle(false);
     }},
    {"challenge won, then its result screen",
     [] {
         ChallengeController::RecordWin(GameConstants::GetChallengeNo());
         MatchEndListner::PayResult(GameMode::Challenges);
     }},
    {"coin pack's last ad", [] { ShopMenuListner::PayPack(Pack()); }},
};

class RewardAfterKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModeRules::Install(session);
        auto store = engine::KeyValueStore::Open(base);
        engine::Prefs::Use(store.get());
        GameConstants::SetCoins(50);  // a versus stake just taken
        GameConstants::SetChallengeNo(2);
        GameConstants::SetLevel(3);
        Pack().SetAdCount(1);  // one ad of two watched
        engine::Prefs::Use(nullptr);
        store.reset();
        baseBytes = store_test::ReadBytes(base);
        before = store_test::DumpValues(base);
    }
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // The sequence on a copy of the base save, the machine stopping at write n (0: never),
    // then a start on what is left. The save's values after that start.
    Values RunThenStart(const Sequence& sequence, int n, bool& reached) {
        testing_support::TempDir dir;
        const fs::path file = dir / "save.db";
        store_test::WriteBytes(file, baseBytes);
        {
            engine::LogCapture quiet;
            store_test::FaultVfs vfs;
            if (n > 0) {
                vfs.Arm(Fault::Crash, n);
            }
            {
                auto store = engine::KeyValueStore::Open(file);
                engine::Prefs::Use(store.get());
                sequence.run();
                engine::Prefs::Use(nullptr);
            }
            reached = n == 0 || vfs.fired();
        }
        engine::LogCapture log;
        auto store = engine::KeyValueStore::Open(file);
        engine::Prefs::Use(store.get());
        MatchEndListner::PayOwed();  // what the game does at start
        engine::Prefs::Use(nullptr);
        store.reset();
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
        return store_test::DumpValues(file);
    }

    testing_support::TempDir baseDir;
    fs::path base = baseDir / "save.db";
    std::string baseBytes;
    Values before;
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
};

TEST_F(RewardAfterKillTest, AKillAtAnyWriteKeepsTheEventWithItsRewardOrNeither) {
    for (const Sequence& sequence : kSequences) {
        bool reached = false;
        const Values after = RunThenStart(sequence, 0, reached);
        ASSERT_NE(after, before) << sequence.name << " writes something";
        EXPECT_EQ(after.count("ResultOwed"), 0u) << sequence.name << " owes nothing once paid";
        int n = 1;
        for (; n < 200; ++n) {
            SCOPED_TRACE(std::string(sequence.name) + ", stopped at write " + std::to_string(n));
            const Values now = RunThenStart(sequence, n, reached);
            if (!reached) {
                break;
            }
            EXPECT_TRUE(now == before || now == after) << "all of the event or none of it";
        }
        EXPECT_GT(n, 2) << sequence.name << " writes more than once";
    }
}

}  // namespace
