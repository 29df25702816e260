#pragma once
// Watches a match and writes its story as lines of text: kick-offs, goals with their match
// time, the powers fired, extra time and the result. Used by headless runs.

#include <cstdio>
#include <string>

#include "engine/core/Component.h"
#include "game/state/SessionTypes.h"

class GameLogic;

class MatchTimeline : public engine::Component {
public:
    // Lines go to out; nullptr keeps it silent.
    explicit MatchTimeline(std::FILE* out = stdout) : out_(out) {}

    bool decided() const { return decided_; }
    bool won() const { return won_; }
    int playerGoals() const { return playerGoals_; }
    int enemyGoals() const { return enemyGoals_; }
    int kickOffs() const { return kickOffs_; }
    int powersFired(bool byOpponent) const { return byOpponent ? enemyPowers_ : playerPowers_; }
    bool wentToExtraTime() const { return extraTime_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGoal(bool isPlayerGoal);
    void OnResult(bool win);
    void OnPower(int powerIndex, bool enemyPower);
    void OnTutorialStep(TutorialState step);
    std::string Clock() const;
    static std::string StadiumName();
    void Line(const std::string& text);

    std::FILE* out_;
    engine::Ref<GameLogic> logic_;  // looked up once
    bool playing_ = false;
    bool extraTime_ = false;
    bool decided_ = false;
    bool won_ = false;
    int kickOffs_ = 0;
    double sinceKickOff_ = 0;
    int playerGoals_ = 0;
    int enemyGoals_ = 0;
    int playerPowers_ = 0;
    int enemyPowers_ = 0;
};
