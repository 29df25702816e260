// The knockout bracket as saved: the draw, the coin tosses, the rows that follow from the
// results, the round a match records, and saves that cannot be a bracket.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/modes/KnockoutBracket.h"
#include "game/modes/ModeRules.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

// Fixture for the saved bracket: every test gets an empty in-memory store behind Prefs, a session
// in knockout mode and a fixed random seed. Brackets are drawn and played through the bracket
// class itself, then saved, and the tests either load them back or change single saved values
// first.
class KnockoutBracketTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::Prefs::Use(store.get());
        session = &engine.AddSystem<GameSession>();
        ModeRules::Install(*session);
        session->gameMode = GameMode::Knockout;
        // A fixed seed makes the draws and coin tosses the same on each run, so a failure can be
        // repeated.
        engine::Random::InitState(7);
    }
    // Prefs was given a plain pointer, so it lets go here, before the fixture's store is
    // destroyed.
    void TearDown() override { engine::Prefs::Use(nullptr); }

    // Draws a bracket for the team and records the user's results in order. Each result moves the
    // round on by one, so two wins leave round 3 to be played. The bracket is not saved.
    static KnockoutBracket Played(int team, std::initializer_list<bool> results) {
        KnockoutBracket b = KnockoutBracket::Draw(team);
        for (const bool won : results) {
            b.RecordRound(won);
        }
        return b;
    }
    static KnockoutBracket::Saved Reload(KnockoutBracket& out, std::string& problem) {
        return KnockoutBracket::Load(out, problem);
    }

    engine::Engine engine;
    std::unique_ptr<engine::KeyValueStore> store;
    // Belongs to the engine, which created it as a system; the fixture only borrows it.
    GameSession* session = nullptr;
};

TEST_F(KnockoutBracketTest, ADrawHoldsEveryTeamOnceWithTheUsersTeamInSlotZero) {
    // The lowest team, the highest and one between them.
    for (const int team : {0, 5, 15}) {
        for (int draw = 0; draw < 20; ++draw) {
            const KnockoutBracket b = KnockoutBracket::Draw(team);
            EXPECT_EQ(b.order[0], team);
            const std::set<int> teams(b.order.begin(), b.order.end());
            // Sixteen different numbers whose smallest is 0 and largest is 15 can only be 0 to 15,
            // each once.
            EXPECT_EQ(teams.size(), 16u);
            EXPECT_EQ(*teams.begin(), 0);
            EXPECT_EQ(*teams.rbegin(), 15);
            EXPECT_EQ(b.Opponent(), b.order[1]);
        }
    }
}

TEST_F(KnockoutBracketTest, EachRoundGivesEveryPairingOneWinnerAndTheWinnersMoveOn) {
    KnockoutBracket b = KnockoutBracket::Draw(3);
    std::set<int> firstRowSlotsWon;
    for (int round = 1; round <= 4; ++round) {
        // Read before the result is recorded, to show that the row of a round already holds its
        // teams when the round is about to be played.
        const int before = b.TeamAt(round, 1);
        b.RecordRound(true);
        EXPECT_EQ(b.round, round + 1);
        const auto& row = b.won[static_cast<std::size_t>(round - 1)];
        EXPECT_TRUE(row[0]) << "the user won round " << round;
        EXPECT_FALSE(row[1]);
        // Slots 2p and 2p + 1 play each other and the winner takes slot p of the next row: the
        // winner of slots 4 and 5 stands in slot 2.
        for (int pair = 0; pair < KnockoutBracket::RowSize(round) / 2; ++pair) {
            EXPECT_NE(row[static_cast<std::size_t>(2 * pair)],
                      row[static_cast<std::size_t>(2 * pair + 1)])
                << "round " << round << " pair " << pair;
            // The final has no row after it to move on to.
            if (round < 4) {
                const int winner = row[static_cast<std::size_t>(2 * pair)]
                                       ? b.TeamAt(round, 2 * pair)
                                       : b.TeamAt(round, 2 * pair + 1);
                EXPECT_EQ(b.TeamAt(round + 1, pair), winner);
            }
        }
        EXPECT_NE(before, -1);
    }
    EXPECT_TRUE(b.UserWonFinal());
    EXPECT_TRUE(b.Over());
    EXPECT_EQ(b.TeamAt(4, 0), 3);
    // Over the tosses of many tournaments both sides of a pairing go through.
    for (int t = 0; t < 40; ++t) {
        // Slots 2 and 3 are a pairing the user is not in, so its winner comes from a coin toss and
        // not from the recorded result.
        const KnockoutBracket other = Played(0, {true});
        firstRowSlotsWon.insert(other.won[0][2] ? 2 : 3);
    }
    EXPECT_EQ(firstRowSlotsWon, (std::set<int>{2, 3}));
}

TEST_F(KnockoutBracketTest, ALostRoundPutsTheOpponentThroughAndEndsTheTournament) {
    KnockoutBracket b = KnockoutBracket::Draw(0);
    // Taken while round 1 is still the current round, to be compared with the team that moves on.
    const int opponent = b.Opponent();
    b.RecordRound(false);
    EXPECT_TRUE(b.UserOut());
    EXPECT_TRUE(b.Over());
    EXPECT_FALSE(b.UserWonFinal());
    EXPECT_EQ(b.TeamAt(2, 0), opponent);
    b.RecordRound(true);
    EXPECT_EQ(b.round, 2) << "nothing is played after the user is out";
}

TEST_F(KnockoutBracketTest, RoundNames) {
    EXPECT_STREQ(KnockoutBracket::RoundName(1), "");
    EXPECT_STREQ(KnockoutBracket::RoundName(2), "QUARTER FINAL");
    EXPECT_STREQ(KnockoutBracket::RoundName(3), "SEMI FINAL");
    EXPECT_STREQ(KnockoutBracket::RoundName(4), "FINAL");
    // Round 5 is the state after the final, the value a bracket holds once four rounds are
    // recorded.
    EXPECT_STREQ(KnockoutBracket::RoundName(5), "RESULT");
}

TEST_F(KnockoutBracketTest, ASavedBracketLoadsAsItWasAndClearingEndsIt) {
    std::string problem;
    KnockoutBracket loaded;
    // An empty store is told apart from a damaged one: nothing saved is not an error.
    EXPECT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::None);
    const KnockoutBracket b = Played(9, {true, true});
    ASSERT_TRUE(b.Save());
    ASSERT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Ok) << problem;
    EXPECT_EQ(loaded.round, 3);
    EXPECT_EQ(loaded.order, b.order);
    EXPECT_EQ(loaded.won, b.won);
    // Saving also stores the user's team as the selected team.
    EXPECT_EQ(GameConstants::GetPlayerSelectedTeam(), 9);

    KnockoutBracket::Clear();
    EXPECT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::None);
    EXPECT_EQ(GameConstants::GetKORound(), 1);
    // Both slots were won in the saved bracket, so these checks show that the results are erased
    // and not only the round.
    EXPECT_FALSE(GameConstants::GetFirstRoundWin(0));
    EXPECT_FALSE(GameConstants::GetSecondRoundWin(0));
}

TEST_F(KnockoutBracketTest, TheFinalsKeysLeftByAnEarlierTournamentAreNotResults) {
    const KnockoutBracket b = Played(2, {true});
    ASSERT_TRUE(b.Save());
    // The bracket stands at round 2, so neither key can be a result. Marks like these in the
    // final's row are ignored, whereas in round 3 the same kind of mark makes the save impossible,
    // as a case below shows.
    GameConstants::SetFourthRoundWin(0);
    GameConstants::SetFourthRoundWin(1);
    std::string problem;
    KnockoutBracket loaded;
    ASSERT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Ok) << problem;
    EXPECT_FALSE(loaded.won[3][0]);
    ASSERT_TRUE(loaded.Save());
    EXPECT_FALSE(GameConstants::GetFourthRoundWin(1)) << "the next save drops them";
}

TEST_F(KnockoutBracketTest, ImpossibleSavedBracketsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        // Changes the stored values of a sound bracket; the refusal must then contain the reason
        // given with it.
        std::function<void()> damage;
        const char* reason;
    };
    // Every case starts from team 4 after two wins: round 3 is next, and rows 1 and 2 are
    // complete. Row 2 has slots 0 to 7, so a mark on slot 8 lies just outside it.
    const Case cases[] = {
        {"two winners of one pairing",
         [] {
             // The toss has already let one of these two through, and setting both gives two
             // winners whichever it was.
             GameConstants::SetFirstRoundWin(4);
             GameConstants::SetFirstRoundWin(5);
         },
         "two winners"},
        {"a pairing without a winner", [] { GameConstants::DeleteFirstRound(0); }, "no winner"},
        // A round or team outside its range is mended as it is read (with a warning); the
        // bracket it leaves is still refused.
        {"a round beyond the final", [] { engine::Prefs::SetInt("PlayerKORound", 6); },
         "not played yet"},
        {"no round at all", [] { engine::Prefs::SetInt("PlayerKORound", 0); }, "not played yet"},
        {"a result for a slot that does not exist", [] { GameConstants::SetSecondRoundWin(8); },
         "slot 8 of round 2"},
        {"a result far beyond the row", [] { GameConstants::SetFirstRoundWin(20); },
         "slot 20 of round 1"},
        {"a result of a round not played", [] { GameConstants::SetThirdRoundWin(0); },
         "not played yet"},
        {"a team outside 0..15", [] { engine::Prefs::SetInt("Team_4", 16); }, "twice"},
        {"a negative team", [] { GameConstants::SetPlayerSelectedTeam(-1); }, "team -1"},
        {"a team twice",
         [] { GameConstants::SetTeamListIndex(1, GameConstants::GetTeamListIndex(0)); }, "twice"},
        {"the user playing on after losing",
         [] {
             // The win moves from slot 0 to slot 1, so the pairing still has exactly one winner.
             // What gives the save away is that it stands at round 3 although the user lost round
             // 1.
             GameConstants::DeleteFirstRound(0);
             GameConstants::SetFirstRoundWin(1);
         },
         "went on"},
    };
    for (const Case& c : cases) {
        // Clears the marks of the previous case, which would otherwise decide this one.
        engine::Prefs::DeleteAll();
        ASSERT_TRUE(Played(4, {true, true}).Save());
        c.damage();
        std::string problem;
        KnockoutBracket loaded;
        EXPECT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Impossible) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
        // What the bracket screen does with it: cleared, and a new tournament drawn, which
        // then loads (a damage left behind would refuse it again on every visit).
        KnockoutBracket::Clear();
        ASSERT_TRUE(KnockoutBracket::Draw(4).Save());
        EXPECT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Ok) << c.what << ": " << problem;
    }
}

TEST_F(KnockoutBracketTest, AMatchEndRecordsItsRoundAndTheRankRisesOnEvenRounds) {
    KnockoutBracket b = KnockoutBracket::Draw(1);
    // AfterResult is told only whether the match was won, so the bracket it adds to has to be in
    // the store already.
    ASSERT_TRUE(b.Save());
    GameConstants::SetPlayerRank(4);
    const MatchRules& rules = MatchRules::Current();
    struct Step {
        bool win;
        int roundAfter;
        int rankAfter;
    };
    // Won round 1 (now 2: rank up), won round 2 (now 3: no change), won round 3 (now 4: up).
    for (const Step step : {Step{true, 2, 5}, Step{true, 3, 5}, Step{true, 4, 6}}) {
        // Reset on each pass, so the check below shows that this very call set it.
        session->fromKOMatch = false;
        rules.AfterResult(step.win);
        EXPECT_EQ(GameConstants::GetKORound(), step.roundAfter);
        // The rank follows the new round: 4 becomes 5 on reaching round 2, stays at round 3 and
        // becomes 6 at round 4.
        EXPECT_EQ(GameConstants::GetPlayerRank(), step.rankAfter);
        EXPECT_TRUE(session->fromKOMatch);
        EXPECT_TRUE(session->playerWonKOMatch);
        EXPECT_EQ(session->currentState, MenuState::KnockoutMenu);
    }
    std::string problem;
    KnockoutBracket loaded;
    ASSERT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Ok) << problem;
    // Recording results must leave the draw alone, or teams would change places in the middle of a
    // tournament.
    EXPECT_EQ(loaded.order, b.order);
    EXPECT_TRUE(loaded.won[2][0]);
    // A lost final: the opponent's slot wins, the rank stays.
    rules.AfterResult(false);
    ASSERT_EQ(Reload(loaded, problem), KnockoutBracket::Saved::Ok) << problem;
    EXPECT_EQ(loaded.round, KnockoutBracket::kFinalPlayed);
    // Index 3 is the final's row and slot 1 the user's opponent in it.
    EXPECT_TRUE(loaded.won[3][1]);
    EXPECT_FALSE(session->playerWonKOMatch);
    EXPECT_EQ(GameConstants::GetPlayerRank(), 6);
}

}  // namespace
