/*
 * Reads and writes the game's saved state under named keys in engine::Prefs. Getters mostly check
 * a stored value against the range the game can use and fall back to a default, while the plain
 * integer setters write what they are given, so a bad value is caught on reading. Counters go
 * through Add, and the float settings of the computer side are clamped on writing as well. Coin
 * changes also raise an event on the GameSession. WriteTogether puts several of these calls into
 * one transaction.
 */
#include "game/state/GameConstants.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/Catalog.h"
#include "game/state/GameSession.h"

using engine::Prefs;

namespace {

// Counts and progress only grow from their start; anything below is damage.
constexpr int kMax = std::numeric_limits<int>::max();
// Used by StoredInt alone, as the lower bound that lets every integer through.
constexpr int kMin = std::numeric_limits<int>::min();

// The ranges the game can use of each saved value; anything outside is damage or an edited save
// and reads as the default (mended in the save).
constexpr int kLastTeam = Catalog::kTeams - 1;
// Constants are enough for teams, stadiums and powers because the catalog loader accepts only
// lists of exactly these lengths: 3 stadiums make 2 the last index, 9 powers make it 8.
constexpr int kLastStadium = Catalog::kStadiums - 1;
constexpr int kLastPower = Catalog::kPowers - 1;
constexpr int kLastChallenge = 8;  // 8: the whole set is won
constexpr int kLastKORound = 5;    // 5: after the final

// Last index of a catalog list; while the catalog cannot be read, any index is let through (the
// lookups then find nothing anyway).
int LastOf(std::size_t count) {
    // A list of 8 gives 7. An empty list must not give -1, which would put the upper bound below
    // the 0 that the getters use as their lower one.
    return count > 0 ? static_cast<int>(count) - 1 : kMax;
}
// The first call may load the catalog from disk. The bound follows the list loaded: with 10
// characters, a saved index of 11 reads as the default.
int LastCharacter() {
    return LastOf(Catalog::Shared().characters.size());
}
int LastAvatar() {
    return LastOf(Catalog::Shared().avatars.size());
}

// Flags keep whatever integer was stored (2 reads false); only the kind is checked.
int StoredInt(const std::string& key, int def) {
    return Prefs::GetIntInRange(key, def, kMin, kMax);
}

// One statement that cannot step over another game's step, saturating at the range.
int Add(const char* key, int delta, int def, int lo, int hi) {
    // def stands in for a missing key before delta is added, so def and the range should match
    // those of the getter for the same key. With def 0 and delta 1, the first call gives 1.
    return Prefs::Store().AddInt(key, delta, def, lo, hi);
}

// NaN and both infinities become lo, so even positive infinity ends at the bottom of the range.
// The test is needed because std::clamp would pass NaN through and it would be saved.
float Clamped(float value, float lo, float hi) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
}

// Builds keys such as "PlayerCard_3". The prefixes are part of the save format: changing one
// leaves the values players already have under the old key.
std::string Indexed(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// A missing key reads false, and so does any stored value other than 1.
bool Flag(const std::string& key) {
    return StoredInt(key, 0) == 1;
}

// For values that are saved at once. Setters that call Prefs::SetInt directly do not call Save
// themselves.
void SetFlushed(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void TellCoins() {
    // Inside a group of writes the balance is told once it is kept.
    Prefs::Store().AfterCommit([] {
        // The session is looked up when the callback runs, not when it is queued, so none is held
        // in between. Without a session the event is skipped and only the stored balance changes.
        if (GameSession* session = GameSession::Find()) {
            session->coinsAdded.Raise();
        }
    });
}

// A negative amount is stored as 0. The event comes last, so listeners that ask GetCoins find the
// new balance.
void WriteCoins(int amount) {
    SetFlushed("Coins", std::max(amount, 0));
    TellCoins();
}

}  // namespace

// Runs writes inside one transaction on the store that the setters here use, and returns whether
// Commit kept the group. A caller for whom a lost group matters has to check the result. Coin
// events raised inside wait for the commit.
bool GameConstants::WriteTogether(const std::function<void()>& writes) {
    engine::KeyValueStore::Transaction group(Prefs::Store());
    writes();
    return group.Commit();
}

// --- coins and profile

int GameConstants::GetCoins() {
    // A player without a stored balance has 50 coins. AddCoinsInTotal starts from the same number;
    // the two must change together.
    return Prefs::GetIntInRange("Coins", 50, 0, kMax);
}
void GameConstants::SetCoins(int amount) {
    WriteCoins(amount);
}
// Takes negative amounts for spending but does not refuse an overdraft: 50 with -80 ends at 0, not
// -30. A caller selling something must compare the price with GetCoins first.
void GameConstants::AddCoinsInTotal(int amount) {
    Add("Coins", amount, 50, 0, kMax);
    Prefs::Save();
    TellCoins();
}

void GameConstants::SetPlayerProfileName(const std::string& name) {
    Prefs::SetString("PlayerProfileName", name);
    Prefs::Save();
}
std::string GameConstants::GetPlayerProfileName() {
    return Prefs::GetStringChecked("PlayerProfileName", kDefaultProfileName);
}
void GameConstants::SetPlayerProfileImage(int index) {
    SetFlushed("PlayerProfileImage", index);
}
// An index past the end of the loaded avatar list reads as 0, the first avatar.
int GameConstants::GetPlayerProfileImage() {
    return Prefs::GetIntInRange("PlayerProfileImage", 0, 0, LastAvatar());
}
// Stored unchecked and without Save; a rank below 1 reads back as 1 in GetPlayerRank.
void GameConstants::SetPlayerRank(int rank) {
    Prefs::SetInt("PlayerRank", rank);
}
// Returns the new rank. A player with no stored rank counts as 1, so a first step of 1 gives 2,
// and a negative step stops at 1.
int GameConstants::AddPlayerRank(int delta) {
    return Add("PlayerRank", delta, 1, 1, kMax);
}
int GameConstants::GetPlayerRank() {
    return Prefs::GetIntInRange("PlayerRank", 1, 1, kMax);
}

void GameConstants::SetOpponentName(const std::string& name) {
    Prefs::SetString("OpponentName", name);
    Prefs::Save();
}
std::string GameConstants::GetOpponenteName() {
    return Prefs::GetStringChecked("OpponentName", "LEFT");
}

// Tests the key itself, because GetOpponenteName answers "LEFT" when no name is stored and so
// can't tell the two cases apart.
bool GameConstants::HasOpponent() {
    return Prefs::HasKey("OpponentName");
}
void GameConstants::SetOpponentImage(int index) {
    SetFlushed("OpponentImage", index);
}
int GameConstants::GetOpponentImage() {
    return Prefs::GetIntInRange("OpponentImage", 0, 0, LastCharacter());
}
void GameConstants::SetOpponentRank(int rank) {
    Prefs::SetInt("OpponentRank", rank);
}
int GameConstants::GetOpponentRank() {
    return Prefs::GetIntInRange("OpponentRank", 1, 1, kMax);
}

// --- characters

void GameConstants::SetPlayerCard(int cardIndex, int status) {
    SetFlushed(Indexed("PlayerCard_", cardIndex), status);
}
bool GameConstants::GetPlayerCard(int cardIndex) {
    return Flag(Indexed("PlayerCard_", cardIndex));
}
void GameConstants::SetSelectedCard(int cardIndex) {
    SetFlushed("SelectedCard", cardIndex);
}
int GameConstants::GetSelectedCard() {
    return Prefs::GetIntInRange("SelectedCard", 0, 0, LastCharacter());
}
void GameConstants::SetSelectedPlayerIndex(int index) {
    SetFlushed("SelectedPlayer", index);
}
// Kept under a key separate from SelectedCard, so choosing one leaves the other as it was.
int GameConstants::GetSelectedPlayer() {
    return Prefs::GetIntInRange("SelectedPlayer", 0, 0, LastCharacter());
}

// --- power cards

void GameConstants::SaveUnlockedPowerIndex(int powerIndex) {
    Prefs::SetInt(Indexed("UnlockPower_", powerIndex), 1);
}
bool GameConstants::GetUnlockedPowerIndex(int powerIndex) {
    return Flag(Indexed("UnlockPower_", powerIndex));
}
void GameConstants::SetCardAmountAtIndex(int powerIndex, int amount) {
    Prefs::SetInt(Indexed("CardAmount_", powerIndex), amount);
}
int GameConstants::GetCardAmountAtIndex(int powerIndex) {
    return Prefs::GetIntInRange(Indexed("CardAmount_", powerIndex), 0, 0, kMax);
}
void GameConstants::SetMySelectedPower(int pointer, int powerIndex) {
    Prefs::SetInt(Indexed("Power_", pointer), powerIndex);
}
// -1 means that the holder has no power, since 0 is a real one. Callers must test for it before
// using the result as an index.
int GameConstants::GetMySelectedPowerIndex(int pointerIndex) {
    return Prefs::GetIntInRange(Indexed("Power_", pointerIndex), -1, -1, kLastPower);
}
// Removes the keys Power_0 to Power_2, after which GetMySelectedPowerIndex gives -1 for them.
// Power0 to Power3, without the underscore, are separate keys and stay.
void GameConstants::DeleteSelectedPowers() {
    for (int holder = 0; holder < 3; ++holder) {
        Prefs::DeleteKey(Indexed("Power_", holder));
    }
}
// Writes "Power0", not the "Power_0" of SetMySelectedPower. The same goes for the three setters
// that follow, so the two sets have to be kept in step by the callers.
void GameConstants::SetAtPower0(int powerIndex) {
    Prefs::SetInt("Power0", powerIndex);
}
void GameConstants::SetAtPower1(int powerIndex) {
    Prefs::SetInt("Power1", powerIndex);
}
void GameConstants::SetAtPower2(int powerIndex) {
    Prefs::SetInt("Power2", powerIndex);
}
void GameConstants::SetAtPower3(int powerIndex) {
    Prefs::SetInt("Power3", powerIndex);
}
int GameConstants::GetAtPower0() {
    return Prefs::GetIntInRange("Power0", -1, -1, kLastPower);
}
int GameConstants::GetAtPower1() {
    return Prefs::GetIntInRange("Power1", -1, -1, kLastPower);
}
int GameConstants::GetAtPower2() {
    return Prefs::GetIntInRange("Power2", -1, -1, kLastPower);
}
int GameConstants::GetAtPower3() {
    return Prefs::GetIntInRange("Power3", -1, -1, kLastPower);
}
void GameConstants::SetMaxPowerCollection(int maxIndex) {
    SetFlushed("MaxPowerCollection", maxIndex);
}
// The upper bound is the number of powers, 9, not the last index, 8: a stored 9 is valid here,
// while 10 reads as the default 2.
int GameConstants::GetMaxPowerCollection() {
    return Prefs::GetIntInRange("MaxPowerCollection", 2, 0, Catalog::kPowers);
}
void GameConstants::SetPowerCollectionLevel(int levelNum) {
    Prefs::SetInt("PowerLevel", levelNum);
}
// -1 is the value before any level is stored, which keeps level 0 distinct from it. There is no
// upper limit here, so a caller indexing with the level must check it.
int GameConstants::GetPowerCollectionLevel() {
    return Prefs::GetIntInRange("PowerLevel", -1, -1, kMax);
}
void GameConstants::SetSlot1Unlocked(bool status) {
    Prefs::SetInt("Slot1Unlocked", status ? 1 : 0);
}
bool GameConstants::GetSlot1Unlocked() {
    return Flag("Slot1Unlocked");
}
void GameConstants::SetSlot2Unlocked(bool status) {
    Prefs::SetInt("Slot2Unlocked", status ? 1 : 0);
}
bool GameConstants::GetSlot2Unlocked() {
    return Flag("Slot2Unlocked");
}
void GameConstants::Set3rdSlotAdCount(int count) {
    Prefs::SetInt("AdCount_3rdSlot", count);
}
int GameConstants::Get3rdSlotAdCount() {
    return Prefs::GetIntInRange("AdCount_3rdSlot", 0, 0, kMax);
}
void GameConstants::Set4thSlotAdCount(int count) {
    Prefs::SetInt("AdCount_4thSlot", count);
}
int GameConstants::Get4thSlotAdCount() {
    return Prefs::GetIntInRange("AdCount_4thSlot", 0, 0, kMax);
}
void GameConstants::PowerShopTutrialCompleted() {
    Prefs::SetInt("PowerShopTutorial", 1);
}
bool GameConstants::GetPowerShopTutrialComp() {
    return Flag("PowerShopTutorial");
}

// --- progress, tutorial and challenges

void GameConstants::TutorialCompleted(int value) {
    // GetPlayedTutorial is true only for a value of exactly 1; passing 0 makes the tutorial count
    // as not played.
    Prefs::SetInt("PlayedTutorial", value);
}
bool GameConstants::GetPlayedTutorial() {
    return Flag("PlayedTutorial");
}
void GameConstants::SetLevel(int level) {
    SetFlushed("Level", level);
}
// Returns the level after the step and saves at once, unlike AddPlayerRank and AddChallengeNo,
// which leave Save to others.
int GameConstants::AddLevel(int delta) {
    const int level = Add("Level", delta, 0, 0, kMax);
    Prefs::Save();
    return level;
}
int GameConstants::GetLevel() {
    return Prefs::GetIntInRange("Level", 0, 0, kMax);
}
void GameConstants::SetWonLastMatch(int won) {
    Prefs::SetInt("WonLastMatch", won);
}
void GameConstants::SetVSWinCount(int count) {
    Prefs::SetInt("VSWinCount", count);
}
int GameConstants::GetVSWinCount() {
    return Prefs::GetIntInRange("VSWinCount", 0, 0, kMax);
}
void GameConstants::SetChallengeNo(int number) {
    Prefs::SetInt("ChallengeNo", number);
}
// Stops at 8, the value for a finished set, so a further win can't push the number out of the
// range that GetChallengeNo accepts; a 9 would read as 0 and start the set again.
int GameConstants::AddChallengeNo(int delta) {
    return Add("ChallengeNo", delta, 0, 0, kLastChallenge);
}
int GameConstants::GetChallengeNo() {
    return Prefs::GetIntInRange("ChallengeNo", 0, 0, kLastChallenge);
}
void GameConstants::ChallengesCompleted() {
    Prefs::SetInt("ChallengesCompleted", 1);
}
// None is stored as the absence of the key, which GetOwed reads back as 0. The HasKey test avoids
// a delete when nothing is owed.
void GameConstants::SetOwed(Owed owed) {
    if (owed == Owed::None) {
        if (Prefs::HasKey("ResultOwed")) {
            Prefs::DeleteKey("ResultOwed");
        }
        return;
    }
    Prefs::SetInt("ResultOwed", static_cast<int>(owed));
}
// The cast relies on None being 0 and VersusLoss the highest value of Owed. A value added after
// VersusLoss would read as 0 until this bound is raised.
GameConstants::Owed GameConstants::GetOwed() {
    return static_cast<Owed>(
        Prefs::GetIntInRange("ResultOwed", 0, 0, static_cast<int>(Owed::VersusLoss)));
}
bool GameConstants::GetChallengesCompleted() {
    return Flag("ChallengesCompleted");
}

// --- difficulty of the computer side

void GameConstants::UpdateDiffculty() {
    // The level and the power interval belong together, so they are written as one group;
    // otherwise a failure between them could leave a harder level with the old interval. At their
    // limits both simply stay put.
    WriteTogether([] {
        Add("GameDifficulty", 1, 1, 1, kMaxDifficulty);
        SetTimeToUsePowerAI(kPowerIntervalStep);
    });
}
int GameConstants::GetGameDifficulty() {
    return Prefs::GetIntInRange("GameDifficulty", 1, 1, kMaxDifficulty);
}
// Takes the amount to cut from the current interval, not a new interval. A negative amount
// lengthens it, and repeated cuts stop at kMinPowerInterval.
void GameConstants::SetTimeToUsePowerAI(float reduce) {
    Prefs::SetFloat("TimeToUsePower",
                    Clamped(GetTimeToUsePowerAI() - reduce, kMinPowerInterval, kPowerInterval));
}
float GameConstants::GetTimeToUsePowerAI() {
    return Prefs::GetFloatInRange("TimeToUsePower", kPowerInterval, kMinPowerInterval,
                                  kPowerInterval);
}
// Clamped to the same range that GetAgentSpeed checks, so what is written here is not rejected on
// reading. The other setters for the computer side follow this pattern; keep both ends of each
// pair equal.
void GameConstants::SetAgentSpeed(float value) {
    Prefs::SetFloat("AgentSpeed", Clamped(value, 0.0f, kMaxAgentSpeed));
}
float GameConstants::GetAgentSpeed() {
    return Prefs::GetFloatInRange("AgentSpeed", 1.4f, 0.0f, kMaxAgentSpeed);
}
void GameConstants::SetAgentAcceleration(float value) {
    Prefs::SetFloat("AgentAcceleration", Clamped(value, 0.0f, kMaxAgentAcceleration));
}
float GameConstants::GetAgentAcceleration() {
    return Prefs::GetFloatInRange("AgentAcceleration", 10.0f, 0.0f, kMaxAgentAcceleration);
}
void GameConstants::SetAgentShootForce(float value) {
    Prefs::SetFloat("AgentShootForce", Clamped(value, 0.0f, kMaxAgentShootForce));
}
float GameConstants::GetAgentShootForce() {
    return Prefs::GetFloatInRange("AgentShootForce", 11.0f, 0.0f, kMaxAgentShootForce);
}
void GameConstants::SetGKSpeed(float value) {
    Prefs::SetFloat("GKSpeed", Clamped(value, 0.0f, kMaxGKSpeed));
}
float GameConstants::GetGKSpeed() {
    return Prefs::GetFloatInRange("GKSpeed", 10.0f, 0.0f, kMaxGKSpeed);
}

// --- teams and stadium

void GameConstants::SetPlayerSelectedTeam(int index) {
    SetFlushed("PlayerSelectedTeam", index);
}
// -1 means that no team is chosen; valid teams run from 0 to 15. GetOpponentTeam and
// GetSelectedStadium use -1 the same way.
int GameConstants::GetPlayerSelectedTeam() {
    return Prefs::GetIntInRange("PlayerSelectedTeam", -1, -1, kLastTeam);
}
void GameConstants::SetOpponentTeam(int index) {
    Prefs::SetInt("OpponentTeam", index);
}
int GameConstants::GetOpponentTeam() {
    return Prefs::GetIntInRange("OpponentTeam", -1, -1, kLastTeam);
}
void GameConstants::SetSelectedStadium(int index) {
    SetFlushed("Stadium", index);
}
int GameConstants::GetSelectedStadium() {
    return Prefs::GetIntInRange("Stadium", -1, -1, kLastStadium);
}

// --- knockout tournament

void GameConstants::SetPlayerEnterKO(int value) {
    Prefs::SetInt("PlayerHasEnteredKO", value);
}
bool GameConstants::IsPlayerEnteredKO() {
    return Flag("PlayerHasEnteredKO");
}
void GameConstants::SetKORound(int round) {
    Prefs::SetInt("PlayerKORound", round);
}
// Rounds start at 1, so the first step of 1 gives 2. From 5, the state after the final, a further
// step changes nothing.
int GameConstants::AddKORound(int delta) {
    return Add("PlayerKORound", delta, 1, 1, kLastKORound);
}
int GameConstants::GetKORound() {
    return Prefs::GetIntInRange("PlayerKORound", 1, 1, kLastKORound);
}
void GameConstants::SetTeamListIndex(int arrayIndex, int storedIndex) {
    SetFlushed(Indexed("Team_", arrayIndex), storedIndex);
}
// A place that was never filled reads as 0, which is also a real team, so the result can't show
// whether the place was set.
int GameConstants::GetTeamListIndex(int arrayIndex) {
    return Prefs::GetIntInRange(Indexed("Team_", arrayIndex), 0, 0, kLastTeam);
}
// A win is stored as 1 under "Round1_" and the index. The later rounds do the same with their own
// prefix, and each round is cleared separately, one index at a time.
void GameConstants::SetFirstRoundWin(int index) {
    Prefs::SetInt(Indexed("Round1_", index), 1);
}
bool GameConstants::GetFirstRoundWin(int index) {
    return Flag(Indexed("Round1_", index));
}
void GameConstants::DeleteFirstRound(int index) {
    Prefs::DeleteKey(Indexed("Round1_", index));
}
void GameConstants::SetSecondRoundWin(int index) {
    Prefs::SetInt(Indexed("Round2_", index), 1);
}
bool GameConstants::GetSecondRoundWin(int index) {
    return Flag(Indexed("Round2_", index));
}
void GameConstants::DeleteSecondRound(int index) {
    Prefs::DeleteKey(Indexed("Round2_", index));
}
void GameConstants::SetThirdRoundWin(int index) {
    Prefs::SetInt(Indexed("Round3_", index), 1);
}
bool GameConstants::GetThirdRoundWin(int index) {
    return Flag(Indexed("Round3_", index));
}
void GameConstants::DeleteThirdRound(int index) {
    Prefs::DeleteKey(Indexed("Round3_", index));
}
void GameConstants::SetFourthRoundWin(int index) {
    Prefs::SetInt(Indexed("Round4_", index), 1);
}
bool GameConstants::GetFourthRoundWin(int index) {
    return Flag(Indexed("Round4_", index));
}
void GameConstants::DeleteFourthRound(int index) {
    Prefs::DeleteKey(Indexed("Round4_", index));
}
// Builds the same keys as the round setters: round 2, slot 3 gives "Round2_3". It asks whether the
// key exists, whatever its value, so a stored 0 counts here though the win getters read it as
// false.
bool GameConstants::HasRoundKey(int round, int slot) {
    return Prefs::HasKey("Round" + std::to_string(round) + "_" + std::to_string(slot));
}
void GameConstants::SetPlayerWin(int value) {
    Prefs::SetInt("PlayerWin", value);
}

// --- menus, sound and sessions

void GameConstants::SetSoundMute(bool isMuted) {
    Prefs::SetInt("IsMuted", isMuted ? 1 : 0);
}
// Returns the stored integer itself, not a bool; only 1 means muted, so callers should compare
// with 1 instead of testing for non-zero.
int GameConstants::GetSoundMute() {
    return StoredInt("IsMuted", 0);
}
// Shares the key "GameSession" with CountGameSession but starts from 1 when it is missing: the
// first call here gives 2, there 1. Once the key exists both add one to the same count.
void GameConstants::UpdateGameSession() {
    Add("GameSession", 1, 1, 0, kMax);
}
int GameConstants::GetGameSession() {
    return Prefs::GetIntInRange("GameSession", 1, 0, kMax);
}
int GameConstants::GetRateKey() {
    return StoredInt("RATE_KEY", 1);
}
void GameConstants::SetRateKey(int value) {
    Prefs::SetInt("RATE_KEY", value);
    Prefs::Save();
}
int GameConstants::GetCPMenu() {
    return StoredInt("CP_Menu", 1);
}
// Differs from GetGameSession only for a missing or damaged value, which reads as 0 here and 1
// there.
int GameConstants::GetGameSessionCount() {
    return Prefs::GetIntInRange("GameSession", 0, 0, kMax);
}
void GameConstants::CountGameSession() {
    Add("GameSession", 1, 0, 0, kMax);
}
void GameConstants::SetGameSessionCount(int count) {
    Prefs::SetInt("GameSession", count);
}
void GameConstants::SetSettingMenuCount(int count) {
    Prefs::SetInt("SettingMenuCount", count);
}
int GameConstants::GetSettingMenuCount() {
    return Prefs::GetIntInRange("SettingMenuCount", 0, 0, kMax);
}
void GameConstants::SetCustomizationMenuCount(int count) {
    Prefs::SetInt("CustomizationMenuCount", count);
}
int GameConstants::GetCustomizationMenuCount() {
    return Prefs::GetIntInRange("CustomizationMenuCount", 0, 0, kMax);
}
void GameConstants::AddKOMenuCount() {
    Add("KOMenuCount", 1, 0, 0, kMax);
}
void GameConstants::SetKOMenuCount(int count) {
    Prefs::SetInt("KOMenuCount", count);
}
int GameConstants::GetKOMenuCount() {
    return Prefs::GetIntInRange("KOMenuCount", 0, 0, kMax);
}
// The name becomes part of the key, so "3rdSlot" and "4thSlot" would reach the counters of
// Set3rdSlotAdCount and Set4thSlotAdCount.
void GameConstants::SetRewardAdCount(const std::string& name, int count) {
    Prefs::SetInt("AdCount_" + name, count);
}
int GameConstants::GetRewardAdCount(const std::string& name) {
    return Prefs::GetIntInRange("AdCount_" + name, 0, 0, kMax);
}
// Hands back the cached text as stored, without any check of its content, so whoever parses it has
// to deal with a damaged document.
std::string GameConstants::GetRemoteSettingsCache() {
    return Prefs::GetString("RemoteSettings", "");
}
void GameConstants::SetRemoteSettingsCache(const std::string& document) {
    Prefs::SetString("RemoteSettings", document);
}
