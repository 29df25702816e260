#pragma once
// The knockout tournament as saved: sixteen teams in first-row order (the user's team in slot
// 0), the round about to be played, and who won each pairing so far. Every row after the
// first follows from the results: the winner of pair k (slots 2k, 2k+1) moves to slot k of the
// next row. The user plays one match a round; every other pairing is a coin toss, made when
// the user's match of that round ends.
//
// A round is kept in one store transaction, so a process killed at any moment leaves either
// the bracket before the round or the bracket after it. A saved bracket that cannot be (two
// winners of one pairing, a round beyond the final, a result for a slot a row does not have,
// a team outside 0..15 or twice) is refused on load with the reason.

#include <array>
#include <string>

class KnockoutBracket {
public:
    static constexpr int kTeams = 16;
    static constexpr int kRounds = 4;
    // The saved round once the final is played.
    static constexpr int kFinalPlayed = kRounds + 1;
    // Slots in the row of round (1..4): 16, 8, 4, 2.
    static constexpr int RowSize(int round) { return kTeams >> (round - 1); }
    // "QUARTER FINAL", "SEMI FINAL", "FINAL", "RESULT" for rounds 2..5; the first round has
    // none ("" ), since the countdown stands there.
    static const char* RoundName(int round);

    int round = 1;
    // Team of each first-row slot; order[0] is the user's team.
    std::array<int, kTeams> order{};
    // won[r - 1][slot]: the side in that slot of round r's row won its round-r match.
    std::array<std::array<bool, kTeams>, kRounds> won{};

    // A new tournament: the other fifteen teams in random order behind the user's team.
    static KnockoutBracket Draw(int playerTeam);

    // The team in a slot of round r's row, or -1 while that row is not decided yet.
    int TeamAt(int r, int slot) const;
    // The user's opponent in the round about to be played.
    int Opponent() const { return TeamAt(round, 1); }
    // The user lost a round; the tournament is over.
    bool UserOut() const { return round > 1 && !won[round - 2][0]; }
    bool UserWonFinal() const { return round == kFinalPlayed && won[kRounds - 1][0]; }
    bool Over() const { return UserOut() || round == kFinalPlayed; }

    // The user's match of the current round ended: the user's side or the opponent's goes
    // through, every other pairing of the row is tossed, and the round moves on.
    void RecordRound(bool userWon);

    enum class Saved { None, Ok, Impossible };
    // The tournament in progress, if any; Impossible with problem set when the save holds a
    // bracket that cannot be.
    static Saved Load(KnockoutBracket& out, std::string& problem);
    // Writes the whole bracket as one transaction; false when the store kept nothing.
    bool Save() const;
    // The same writes for a caller that groups them with others (GameConstants::WriteTogether).
    void Write() const;
    // Ends the tournament in the save (one transaction): results, round and the entered flag.
    static void Clear();

private:
    static bool Check(const KnockoutBracket& b, std::string& problem);
};
