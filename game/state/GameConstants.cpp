#include "game/state/GameConstants.h"

#include <limits>

#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "game/state/GameSession.h"

using engine::Prefs;

namespace {

// Counts and progress only grow from their start; anything below is damage.
constexpr int kMax = std::numeric_limits<int>::max();

std::string Indexed(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

bool Flag(const std::string& key) {
    return Prefs::GetInt(key, 0) == 1;
}

void SetFlushed(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

void WriteCoins(int amount) {
    SetFlushed("Coins", amount);
    // Inside a group of writes the balance is told once it is kept.
    Prefs::Store().AfterCommit([] {
        if (GameSession* session = GameSession::Find()) {
            session->coinsAdded.Raise();
        }
    });
}

}  // namespace

bool GameConstants::WriteTogether(const std::function<void()>& writes) {
    engine::KeyValueStore::Transaction group(Prefs::Store());
    writes();
    return group.Commit();
}

// --- coins and profile

int GameConstants::GetCoins() {
    return Prefs::GetIntInRange("Coins", 50, 0, kMax);
}
void GameConstants::SetCoins(int amount) {
    WriteCoins(amount);
}
void GameConstants::AddCoinsInTotal(int amount) {
    WriteCoins(GetCoins() + amount);
}

void GameConstants::SetPlayerProfileName(const std::string& name) {
    Prefs::SetString("PlayerProfileName", name);
    Prefs::Save();
}
std::string GameConstants::GetPlayerProfileName() {
    return Prefs::GetString("PlayerProfileName", kDefaultProfileName);
}
void GameConstants::SetPlayerProfileImage(int index) {
    SetFlushed("PlayerProfileImage", index);
}
int GameConstants::GetPlayerProfileImage() {
    return Prefs::GetInt("PlayerProfileImage", 0);
}
void GameConstants::SetPlayerRank(int rank) {
    Prefs::SetInt("PlayerRank", rank);
}
int GameConstants::GetPlayerRank() {
    return Prefs::GetIntInRange("PlayerRank", 1, 1, kMax);
}

void GameConstants::SetOpponentName(const std::string& name) {
    Prefs::SetString("OpponentName", name);
    Prefs::Save();
}
std::string GameConstants::GetOpponenteName() {
    return Prefs::GetString("OpponentName", "LEFT");
}
void GameConstants::SetOpponentImage(int index) {
    SetFlushed("OpponentImage", index);
}
int GameConstants::GetOpponentImage() {
    return Prefs::GetInt("OpponentImage", 0);
}
void GameConstants::SetOpponentRank(int rank) {
    Prefs::SetInt("OpponentRank", rank);
}
int GameConstants::GetOpponentRank() {
    return Prefs::GetInt("OpponentRank", 1);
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
    return Prefs::GetInt("SelectedCard", 0);
}
void GameConstants::SetSelectedPlayerIndex(int index) {
    SetFlushed("SelectedPlayer", index);
}
int GameConstants::GetSelectedPlayer() {
    return Prefs::GetInt("SelectedPlayer", 0);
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
int GameConstants::GetMySelectedPowerIndex(int pointerIndex) {
    return Prefs::GetInt(Indexed("Power_", pointerIndex), -1);
}
void GameConstants::DeleteSelectedPowers() {
    for (int holder = 0; holder < 3; ++holder) {
        Prefs::DeleteKey(Indexed("Power_", holder));
    }
}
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
    return Prefs::GetInt("Power0", -1);
}
int GameConstants::GetAtPower1() {
    return Prefs::GetInt("Power1", -1);
}
int GameConstants::GetAtPower2() {
    return Prefs::GetInt("Power2", -1);
}
int GameConstants::GetAtPower3() {
    return Prefs::GetInt("Power3", -1);
}
void GameConstants::SetMaxPowerCollection(int maxIndex) {
    SetFlushed("MaxPowerCollection", maxIndex);
}
int GameConstants::GetMaxPowerCollection() {
    return Prefs::GetIntInRange("MaxPowerCollection", 2, 0, 9);
}
void GameConstants::SetPowerCollectionLevel(int levelNum) {
    Prefs::SetInt("PowerLevel", levelNum);
}
int GameConstants::GetPowerCollectionLevel() {
    return Prefs::GetInt("PowerLevel", -1);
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
    Prefs::SetInt("PlayedTutorial", value);
}
bool GameConstants::GetPlayedTutorial() {
    return Flag("PlayedTutorial");
}
void GameConstants::SetLevel(int level) {
    SetFlushed("Level", level);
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
int GameConstants::GetChallengeNo() {
    return Prefs::GetInt("ChallengeNo", 0);
}
void GameConstants::ChallengesCompleted() {
    Prefs::SetInt("ChallengesCompleted", 1);
}
bool GameConstants::GetChallengesCompleted() {
    return Flag("ChallengesCompleted");
}

// --- difficulty of the computer side

void GameConstants::UpdateDiffculty() {
    Prefs::SetInt("GameDifficulty", GetGameDifficulty() + 1);
    SetTimeToUsePowerAI(0.714f);
}
int GameConstants::GetGameDifficulty() {
    return Prefs::GetInt("GameDifficulty", 1);
}
void GameConstants::SetTimeToUsePowerAI(float reduce) {
    Prefs::SetFloat("TimeToUsePower", GetTimeToUsePowerAI() - reduce);
}
float GameConstants::GetTimeToUsePowerAI() {
    return Prefs::GetFloat("TimeToUsePower", 15.0f);
}
void GameConstants::SetAgentSpeed(float value) {
    Prefs::SetFloat("AgentSpeed", value);
}
float GameConstants::GetAgentSpeed() {
    return Prefs::GetFloat("AgentSpeed", 1.4f);
}
void GameConstants::SetAgentAcceleration(float value) {
    Prefs::SetFloat("AgentAcceleration", value);
}
float GameConstants::GetAgentAcceleration() {
    return Prefs::GetFloat("AgentAcceleration", 10.0f);
}
void GameConstants::SetAgentShootForce(float value) {
    Prefs::SetFloat("AgentShootForce", value);
}
float GameConstants::GetAgentShootForce() {
    return Prefs::GetFloat("AgentShootForce", 11.0f);
}
void GameConstants::SetGKSpeed(float value) {
    Prefs::SetFloat("GKSpeed", value);
}
float GameConstants::GetGKSpeed() {
    return Prefs::GetFloat("GKSpeed", 10.0f);
}

// --- teams and stadium

void GameConstants::SetPlayerSelectedTeam(int index) {
    SetFlushed("PlayerSelectedTeam", index);
}
int GameConstants::GetPlayerSelectedTeam() {
    return Prefs::GetInt("PlayerSelectedTeam", -1);
}
void GameConstants::SetOpponentTeam(int index) {
    Prefs::SetInt("OpponentTeam", index);
}
int GameConstants::GetOpponentTeam() {
    return Prefs::GetInt("OpponentTeam", -1);
}
void GameConstants::SetSelectedStadium(int index) {
    SetFlushed("Stadium", index);
}
int GameConstants::GetSelectedStadium() {
    return Prefs::GetInt("Stadium", -1);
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
int GameConstants::GetKORound() {
    return Prefs::GetInt("PlayerKORound", 1);
}
void GameConstants::SetTeamListIndex(int arrayIndex, int storedIndex) {
    SetFlushed(Indexed("Team_", arrayIndex), storedIndex);
}
int GameConstants::GetTeamListIndex(int arrayIndex) {
    return Prefs::GetInt(Indexed("Team_", arrayIndex), 0);
}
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
int GameConstants::GetSoundMute() {
    return Prefs::GetInt("IsMuted", 0);
}
void GameConstants::UpdateGameSession() {
    Prefs::SetInt("GameSession", GetGameSession() + 1);
}
int GameConstants::GetGameSession() {
    return Prefs::GetInt("GameSession", 1);
}
int GameConstants::GetRateKey() {
    return Prefs::GetInt("RATE_KEY", 1);
}
void GameConstants::SetRateKey(int value) {
    Prefs::SetInt("RATE_KEY", value);
    Prefs::Save();
}
int GameConstants::GetCPMenu() {
    return Prefs::GetInt("CP_Menu", 1);
}
int GameConstants::GetGameSessionCount() {
    return Prefs::GetInt("GameSession", 0);
}
void GameConstants::SetGameSessionCount(int count) {
    Prefs::SetInt("GameSession", count);
}
void GameConstants::SetSettingMenuCount(int count) {
    Prefs::SetInt("SettingMenuCount", count);
}
int GameConstants::GetSettingMenuCount() {
    return Prefs::GetInt("SettingMenuCount", 0);
}
void GameConstants::SetCustomizationMenuCount(int count) {
    Prefs::SetInt("CustomizationMenuCount", count);
}
int GameConstants::GetCustomizationMenuCount() {
    return Prefs::GetInt("CustomizationMenuCount", 0);
}
void GameConstants::SetKOMenuCount(int count) {
    Prefs::SetInt("KOMenuCount", count);
}
int GameConstants::GetKOMenuCount() {
    return Prefs::GetInt("KOMenuCount", 0);
}
void GameConstants::SetRewardAdCount(const std::string& name, int count) {
    Prefs::SetInt("AdCount_" + name, count);
}
int GameConstants::GetRewardAdCount(const std::string& name) {
    return Prefs::GetIntInRange("AdCount_" + name, 0, 0, kMax);
}
std::string GameConstants::GetRemoteSettingsCache() {
    return Prefs::GetString("RemoteSettings", "");
}
void GameConstants::SetRemoteSettingsCache(const std::string& document) {
    Prefs::SetString("RemoteSettings", document);
}
