#pragma once
// Everything a match announces, for the match's own components and for whoever presents it
// (sound, effects, the timeline). It lives on the first object of the match scene, so it exists
// before any component subscribes and goes with the scene; outside a match Of() is nullptr.
// Events keep the names of the components that raise them.

#include "engine/core/Component.h"
#include "engine/core/EnabledList.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/state/SessionTypes.h"

class EffectLook;
class MatchDriver;
class UserInput;

// A moment of the match with a sound of its own.
enum class MatchCue {
    Kick,
    Slide,
    EnemyHit,
    GoalHit,
    Whistle,
    PowerSnatch,
    Freeze,
    Tornado,
    Bomb,
    Shield,
    ClockTickOn,
    ClockTickOff,
    Ambience,
    CrowdCheering,
    CrowdDisappointed,
    CardRefused,  // a power card tapped while the rules refuse powers
};

class MatchEvents : public engine::Component {
public:
    // The events of the match being played, or nullptr outside a match.
    static MatchEvents* Of();

    // --- kick-off, goals and the result
    engine::Event<> kickedOff;   // GameLogic: the whistle after a countdown (the HUD shows)
    engine::Event<bool> isGoal;  // GameLogic: true when the user's side scored (goal triggers)
    engine::Event<bool> goalReaction;  // PlayerController: the user's side reacted to a goal
    engine::Event<bool> playerWon;     // HudButtonListener: true only for a user win
    engine::Event<> vsmodeEnd;         // HudButtonListener: a versus match is over

    // --- the HUD's buttons
    engine::Event<> shootButtonDown, shootButtonUp, slideBtnDown, slideBtnUp;
    engine::Event<> jsMoved;  // HudButtonListener: its joystick was dragged, the first time only

    // --- possession and actions
    engine::Event<> owenerIsNull;   // Disc: the ball was released
    engine::Event<> playerGotBall;  // PlayerController: the user's footballer took the ball
    engine::Event<> ballHasShot;    // PlayerController: a shot left the foot
    engine::Event<> slided;         // PlayerController: a slide tackle started
    engine::Event<> enemyGotBall;   // AIControl: the opponent took the ball by reaching it
    engine::Event<> enemyHit;       // AIControl: a tackle hit the opponent
    engine::Event<engine::GameObject*> getEnemy;       // AIControl: raised on enable
    engine::Event<engine::GameObject*> getPlayerGoal;  // PlayerGoalBoundary: raised on enable

    // --- the guided first match
    engine::Event<TutorialState> tutorialStep;  // TutorialManger: the tutorial moved on a step

    // --- powers
    engine::Event<> powerCardUsed;            // PowerCard: the user fired a card
    engine::Event<int> powerIsFull;           // PowerCard: a card refilled (its power kind)
    engine::Event<int, bool> powerInitiated;  // GameLogic: kind, and whether the opponent fired it
    engine::Event<> powerUpUsed;          // GameLogic: the field power-up went (the HUD hides it)
    engine::Event<int> freeCardSelected;  // FreeTryPowerCard: a card (its power) lent for the match

    // --- the challenges (ChallengeController and the props of its levels)
    engine::Event<> endPoint;          // FinishArea: the user's footballer reached it
    engine::Event<> callEndChallenge;  // ChallengeController: every box pile of the level is down
    engine::Event<int> spawnCard;      // ChallengeController: one card of this power for the user

    // --- who serves the match: the driver and the user's controls (MatchDriver::Of() and
    // UserInput::Of() read them); absent once their component is gone
    template <class C>
    void SetDriver(C& component) {
        driverComponent_ = &component;
        driver_ = &component;
    }
    template <class C>
    void SetUserInput(C& component) {
        inputComponent_ = &component;
        input_ = &component;
    }
    MatchDriver* driver() const { return driverComponent_ ? driver_ : nullptr; }
    const UserInput* userInput() const { return inputComponent_ ? input_ : nullptr; }

    // --- presentation
    engine::Event<MatchCue> cue;
    // Every effect and pick-up that is active now, wherever it hangs, so the view never has
    // to search the scene for them.
    engine::EnabledList<EffectLook> liveEffects;
    void Cue(MatchCue what) { cue.Raise(what); }
    // Cues the match being played, if any.
    static void CueNow(MatchCue what) {
        if (MatchEvents* events = Of()) {
            events->Cue(what);
        }
    }

protected:
    void Awake() override;

private:
    engine::Ref<engine::Component> driverComponent_, inputComponent_;
    MatchDriver* driver_ = nullptr;
    const UserInput* input_ = nullptr;
};
