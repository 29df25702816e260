/*
 * Keeps a sixteen-team knockout as a plain value and moves it in and out of the GameConstants
 * store. It holds the first-row order, the win flags and the round number; teams in later rows are
 * worked out on request by walking back through the flags. Loading fills a scratch bracket from
 * the stored keys, runs the consistency check on it and hands it over only when that passes.
 * Saving and clearing group their key changes in one WriteTogether call. Recording a round changes
 * memory alone, so its caller has to save afterwards.
 */
#include "game/modes/KnockoutBracket.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/state/GameConstants.h"

using engine::Str;

namespace {

// Slots looked at beyond a row's end when a save is checked: enough to catch a damaged
// index, few enough to stay quick.
constexpr int kSlotsChecked = 32;

bool GetWin(int round, int slot) {
    switch (round) {
        case 1:
            return GameConstants::GetFirstRoundWin(slot);
        case 2:
            return GameConstants::GetSecondRoundWin(slot);
        case 3:
            return GameConstants::GetThirdRoundWin(slot);
        default:
            return GameConstants::GetFourthRoundWin(slot);
    }
}

// A win is stored as a key and anything else deletes it, so writing a bracket also removes results
// that an earlier one left in the same slots. Rounds other than 1 to 3 all fall to the final's
// keys; callers pass 1..4.
void PutWin(int round, int slot, bool won) {
    switch (round) {
        case 1:
            won ? GameConstants::SetFirstRoundWin(slot) : GameConstants::DeleteFirstRound(slot);
            break;
        case 2:
            won ? GameConstants::SetSecondRoundWin(slot) : GameConstants::DeleteSecondRound(slot);
            break;
        case 3:
            won ? GameConstants::SetThirdRoundWin(slot) : GameConstants::DeleteThirdRound(slot);
            break;
        default:
            won ? GameConstants::SetFourthRoundWin(slot) : GameConstants::DeleteFourthRound(slot);
            break;
    }
}

}  // namespace

const char* KnockoutBracket::RoundName(int round) {
    switch (round) {
        case 2:
            return "QUARTER FINAL";
        case 3:
            return "SEMI FINAL";
        case 4:
            return "FINAL";
        case kFinalPlayed:
            return "RESULT";
        default:
            return "";
    }
}

// playerTeam indexes taken without a check, so it must already lie in 0..15. Each other slot
// redraws until it hits a free team, which ends only because Random::Int can return both of its
// bounds.
KnockoutBracket KnockoutBracket::Draw(int playerTeam) {
    KnockoutBracket b;
    b.order[0] = playerTeam;
    std::array<bool, kTeams> taken{};
    taken[static_cast<std::size_t>(playerTeam)] = true;
    for (int slot = 1; slot < kTeams; ++slot) {
        int team;
        do {
            team = engine::Random::Int(0, kTeams - 1);
        } while (taken[static_cast<std::size_t>(team)]);
        taken[static_cast<std::size_t>(team)] = true;
        b.order[static_cast<std::size_t>(slot)] = team;
    }
    return b;
}

// Walks back one row per call until it reaches order. Slot 1 of round 3 is fed by slots 2 and 3 of
// round 2: if won[1][2] is set the answer is TeamAt(2, 2), which in turn looks at slots 4 and 5 of
// round 1.
int KnockoutBracket::TeamAt(int r, int slot) const {
    if (r < 1 || r > kRounds || slot < 0 || slot >= RowSize(r)) {
        return -1;
    }
    if (r == 1) {
        return order[static_cast<std::size_t>(slot)];
    }
    if (round < r) {
        return -1;  // the round before is not played yet
    }
    const auto& before = won[static_cast<std::size_t>(r - 2)];
    const int left = 2 * slot;
    return TeamAt(r - 1, before[static_cast<std::size_t>(left)] ? left : left + 1);
}

void KnockoutBracket::RecordRound(bool userWon) {
    // This also keeps round at 4 or less below, so round - 1 stays inside won.
    if (Over()) {
        return;
    }
    auto& row = won[static_cast<std::size_t>(round - 1)];
    // The user's pairing is slots 0 and 1, and one flag is set in every pairing, which is what
    // Check demands of a played round. In round 2 the row has 8 slots, so pairs 1 to 3 are tossed;
    // in the final the loop does not run.
    row.fill(false);
    row[userWon ? 0 : 1] = true;
    for (int pair = 1; pair < RowSize(round) / 2; ++pair) {
        row[static_cast<std::size_t>(2 * pair + engine::Random::Int(0, 1))] = true;
    }
    ++round;
}

bool KnockoutBracket::Check(const KnockoutBracket& b, std::string& problem) {
    if (b.round < 1 || b.round > kFinalPlayed) {
        problem =
            Str("round ", b.round, " is not a round of the tournament (1..", kFinalPlayed, ")");
        return false;
    }
    std::array<bool, kTeams> seen{};
    for (int slot = 0; slot < kTeams; ++slot) {
        const int team = b.order[static_cast<std::size_t>(slot)];
        if (team < 0 || team >= kTeams) {
            problem = Str("slot ", slot, " holds team ", team, ", outside 0..", kTeams - 1);
            return false;
        }
        if (seen[static_cast<std::size_t>(team)]) {
            problem = Str("team ", team, " is drawn twice");
            return false;
        }
        seen[static_cast<std::size_t>(team)] = true;
    }
    for (int r = 1; r <= kRounds; ++r) {
        const auto& row = b.won[static_cast<std::size_t>(r - 1)];
        for (int pair = 0; pair < RowSize(r) / 2; ++pair) {
            const int winners = int{row[static_cast<std::size_t>(2 * pair)]} +
                                int{row[static_cast<std::size_t>(2 * pair + 1)]};
            if (r < b.round && winners != 1) {
                problem = Str("pairing ", pair, " of round ", r,
                              winners == 0 ? " has no winner" : " has two winners");
                return false;
            }
            if (r >= b.round && winners != 0) {
                problem = Str("round ", r, " has a result but is not played yet");
                return false;
            }
        }
        // The user's side is slot 0 of each row it reaches; past a lost round nothing is
        // played.
        if (r < b.round - 1 && !row[0]) {
            // With round at 4, rounds 1 and 2 must be wins; round 3 may be lost, since that is how
            // a finished tournament looks until it is cleared.
            problem = Str("the user lost round ", r, " but the tournament went on");
            return false;
        }
    }
    return true;
}

// out is written only for Saved::Ok; with None or Impossible the caller's bracket keeps its old
// contents. problem is set only for Impossible.
KnockoutBracket::Saved KnockoutBracket::Load(KnockoutBracket& out, std::string& problem) {
    if (!GameConstants::IsPlayerEnteredKO()) {
        return Saved::None;
    }
    KnockoutBracket b;
    b.round = GameConstants::GetKORound();
    b.order[0] = GameConstants::GetPlayerSelectedTeam();
    // The stored list leaves out the user's team, so list entry i belongs to slot i + 1.
    for (int i = 0; i < kTeams - 1; ++i) {
        b.order[static_cast<std::size_t>(i + 1)] = GameConstants::GetTeamListIndex(i);
    }
    for (int r = 1; r <= kRounds; ++r) {
        for (int slot = RowSize(r); slot < kSlotsChecked; ++slot) {
            if (GameConstants::HasRoundKey(r, slot)) {
                problem = Str("a result for slot ", slot, " of round ", r, ", which has only ",
                              RowSize(r), " slots");
                return Saved::Impossible;
            }
        }
        // The final's keys were left behind by earlier tournaments' clean-up: before the
        // final is played they are leftovers, not results.
        if (r == kRounds && b.round < kFinalPlayed) {
            continue;
        }
        for (int slot = 0; slot < RowSize(r); ++slot) {
            b.won[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(slot)] =
                GetWin(r, slot);
        }
    }
    if (!Check(b, problem)) {
        return Saved::Impossible;
    }
    out = b;
    return Saved::Ok;
}

// Has to run inside WriteTogether: on its own the keys are set one by one, and a stop half way
// could leave a round number that does not match the results.
void KnockoutBracket::Write() const {
    GameConstants::SetPlayerSelectedTeam(order[0]);
    for (int i = 0; i < kTeams - 1; ++i) {
        GameConstants::SetTeamListIndex(i, order[static_cast<std::size_t>(i + 1)]);
    }
    for (int r = 1; r <= kRounds; ++r) {
        for (int slot = 0; slot < RowSize(r); ++slot) {
            PutWin(r, slot, won[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(slot)]);
        }
    }
    GameConstants::SetKORound(round);
    GameConstants::SetPlayerEnterKO(1);
}

bool KnockoutBracket::Save() const {
    return GameConstants::WriteTogether([this] { Write(); });
}

void KnockoutBracket::Clear() {
    GameConstants::WriteTogether([] {
        // The final's keys go too: left behind, they would stand in the next tournament. So do
        // stray keys past a row's slots, which make a save impossible: kept, every load would
        // refuse it again and start one more new tournament.
        for (int r = 1; r <= kRounds; ++r) {
            for (int slot = 0; slot < kSlotsChecked; ++slot) {
                PutWin(r, slot, false);
            }
        }
        GameConstants::SetKORound(1);
        GameConstants::SetPlayerSelectedTeam(0);
        GameConstants::SetPlayerEnterKO(0);
    });
}
