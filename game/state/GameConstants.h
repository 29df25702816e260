#pragma once
// The game's only gateway to saved state. Each operation fixes its key, its kind, its read
// default and the range the game can use; nothing is cached, every Get reads the store. A stored
// value outside its range or of another kind reads as the default, with one warning, and is
// mended in the save; counters step atomically (Add...) and stop at their range. Flags are stored
// as integers and read true only when the stored value is exactly 1. Setters marked "flushes" make
// the write durable at once; the others rely on the store committing every write (a crash loses
// nothing, a power cut may lose the last unflushed writes).

#include <cstdint>
#include <functional>
#include <string>

class GameConstants {
public:
    // A change of "Coins" raises the session's coinsAdded once it is flushed.

    static constexpr const char* kDefaultProfileName = "PLAYER";

    // The ranges the computer side's saved strength is kept within (reads outside them are
    // damage; setters saturate). Far above what the difficulty steps reach in play.
    static constexpr int kMaxDifficulty = 1000;
    static constexpr float kPowerInterval = 15.0f;
    static constexpr float kPowerIntervalStep = 0.714f;  // taken off with every difficulty step
    static constexpr float kMinPowerInterval = -1000.0f;
    static constexpr float kMaxAgentSpeed = 20.0f;
    static constexpr float kMaxAgentAcceleration = 200.0f;
    static constexpr float kMaxAgentShootForce = 100.0f;
    static constexpr float kMaxGKSpeed = 100.0f;

    // --- writes that belong together (a result and its reward, a purchase, a round)
    // Runs writes, calls of the setters below, as one store transaction: everything they write
    // is kept, or, when any write or the commit fails, none of it. Their flushes and coinsAdded
    // follow the commit and are dropped with a rollback. False when nothing was kept.
    static bool WriteTogether(const std::function<void()>& writes);

    // --- coins and profile
    static int GetCoins();
    static void SetCoins(int amount);                           // flushes, raises coinsAdded
    static void AddCoinsInTotal(int amount);                    // flushes, raises coinsAdded
    static void SetPlayerProfileName(const std::string& name);  // flushes
    static std::string GetPlayerProfileName();
    static void SetPlayerProfileImage(int index);  // flushes
    static int GetPlayerProfileImage();
    static void SetPlayerRank(int rank);
    static int GetPlayerRank();
    static int AddPlayerRank(int delta);  // atomic, saturating; returns the new rank
    static void SetOpponentName(const std::string& name);  // flushes
    static std::string GetOpponenteName();
    static bool HasOpponent();                // a versus search has drawn an opponent on this save
    static void SetOpponentImage(int index);  // flushes
    static int GetOpponentImage();
    static void SetOpponentRank(int rank);
    static int GetOpponentRank();

    // --- characters
    static void SetPlayerCard(int cardIndex, int status);  // flushes
    static bool GetPlayerCard(int cardIndex);
    static void SetSelectedCard(int cardIndex);  // flushes
    static int GetSelectedCard();
    static void SetSelectedPlayerIndex(int index);  // flushes
    static int GetSelectedPlayer();

    // --- power cards
    static void SaveUnlockedPowerIndex(int powerIndex);
    static bool GetUnlockedPowerIndex(int powerIndex);
    static void SetCardAmountAtIndex(int powerIndex, int amount);
    static int GetCardAmountAtIndex(int powerIndex);
    static void SetMySelectedPower(int pointer, int powerIndex);
    static int GetMySelectedPowerIndex(int pointerIndex);
    // Empties the carried powers of holders 0, 1 and 2; holder 3 keeps its value.
    static void DeleteSelectedPowers();
    static void SetAtPower0(int powerIndex);
    static void SetAtPower1(int powerIndex);
    static void SetAtPower2(int powerIndex);
    static void SetAtPower3(int powerIndex);
    static int GetAtPower0();
    static int GetAtPower1();
    static int GetAtPower2();
    static int GetAtPower3();
    static void SetMaxPowerCollection(int maxIndex);  // flushes
    static int GetMaxPowerCollection();
    static void SetPowerCollectionLevel(int levelNum);
    static int GetPowerCollectionLevel();
    static void SetSlot1Unlocked(bool status);
    static bool GetSlot1Unlocked();
    static void SetSlot2Unlocked(bool status);
    static bool GetSlot2Unlocked();
    static void Set3rdSlotAdCount(int count);
    static int Get3rdSlotAdCount();
    static void Set4thSlotAdCount(int count);
    static int Get4thSlotAdCount();
    static void PowerShopTutrialCompleted();
    static bool GetPowerShopTutrialComp();

    // --- progress, tutorial and challenges
    static void TutorialCompleted(int value);
    static bool GetPlayedTutorial();
    static void SetLevel(int level);  // flushes
    static int GetLevel();
    static int AddLevel(int delta);  // atomic, saturating, flushes; returns the new level
    static void SetWonLastMatch(int won);
    static void SetVSWinCount(int count);
    static int GetVSWinCount();
    static void SetChallengeNo(int number);
    static int GetChallengeNo();
    static int AddChallengeNo(int delta);  // atomic, saturating; returns the new number
    static void ChallengesCompleted();
    static bool GetChallengesCompleted();

    // --- a result written now and paid on its screen a moment later. The result's own commit
    // records what is owed, and the screen's payout clears it in the payout's commit, so a game
    // killed in between pays it on the next start instead of losing it.
    enum class Owed { None = 0, ChallengeWin = 1, VersusWin = 2, VersusLoss = 3 };
    static void SetOwed(Owed owed);  // Owed::None deletes the record
    static Owed GetOwed();

    // --- difficulty of the computer side
    // One step harder: "GameDifficulty" + 1 and the AI's power interval 0.714 s shorter.
    static void UpdateDiffculty();
    static int GetGameDifficulty();
    // Subtracts reduce from the AI's power interval; there is no lower bound.
    static void SetTimeToUsePowerAI(float reduce);
    static float GetTimeToUsePowerAI();
    static void SetAgentSpeed(float value);
    static float GetAgentSpeed();
    static void SetAgentAcceleration(float value);
    static float GetAgentAcceleration();
    static void SetAgentShootForce(float value);
    static float GetAgentShootForce();
    static void SetGKSpeed(float value);
    static float GetGKSpeed();

    // --- teams and stadium (-1: none chosen / random stadium)
    static void SetPlayerSelectedTeam(int index);  // flushes
    static int GetPlayerSelectedTeam();
    static void SetOpponentTeam(int index);
    static int GetOpponentTeam();
    static void SetSelectedStadium(int index);  // flushes
    static int GetSelectedStadium();

    // --- knockout tournament
    static void SetPlayerEnterKO(int value);
    static bool IsPlayerEnteredKO();
    static void SetKORound(int round);
    static int GetKORound();
    static int AddKORound(int delta);  // atomic, saturating at 5; returns the new round
    static void SetTeamListIndex(int arrayIndex, int storedIndex);  // flushes
    static int GetTeamListIndex(int arrayIndex);
    static void SetFirstRoundWin(int index);
    static bool GetFirstRoundWin(int index);
    static void DeleteFirstRound(int index);
    static void SetSecondRoundWin(int index);
    static bool GetSecondRoundWin(int index);
    static void DeleteSecondRound(int index);
    static void SetThirdRoundWin(int index);
    static bool GetThirdRoundWin(int index);
    static void DeleteThirdRound(int index);
    static void SetFourthRoundWin(int index);
    static bool GetFourthRoundWin(int index);
    static void DeleteFourthRound(int index);
    // Whether anything at all is stored under "Round<round>_<slot>" (a damaged save may hold
    // results for slots a row does not have).
    static bool HasRoundKey(int round, int slot);
    static void SetPlayerWin(int value);

    // --- menus, sound and sessions
    static void SetSoundMute(bool isMuted);
    static int GetSoundMute();  // the stored integer; muted when it is 1
    static void UpdateGameSession();
    static int GetGameSession();

    // --- the ad framework's keys (read through AdConstants): "RATE_KEY" (1 = the rating
    // prompt may be offered), "CP_Menu", and "GameSession" read with the framework's own
    // default of 0
    static int GetRateKey();
    static void SetRateKey(int value);  // flushes
    static int GetCPMenu();
    static int GetGameSessionCount();
    static void SetGameSessionCount(int count);
    static void CountGameSession();  // "GameSession" + 1 from the framework's default 0, atomic
    static void SetSettingMenuCount(int count);
    static int GetSettingMenuCount();
    static void SetCustomizationMenuCount(int count);
    static int GetCustomizationMenuCount();
    static void SetKOMenuCount(int count);
    static void AddKOMenuCount();  // + 1, atomic
    static int GetKOMenuCount();
    // A rewarded-ad offer's progress, "AdCount_" + name (0 when absent or damaged).
    static void SetRewardAdCount(const std::string& name, int count);
    static int GetRewardAdCount(const std::string& name);

    // --- the last remote settings document that was fetched and found good ("RemoteSettings"),
    // used when a later fetch fails; empty when there never was one
    static std::string GetRemoteSettingsCache();
    static void SetRemoteSettingsCache(const std::string& document);
};
