#pragma once
// One run of the game: the state that outlives a scene. The app adds it to its engine before
// the first scene loads; it survives every scene load and goes with the engine. Nothing else in
// the game keeps process-wide state, so a test starts from a fresh engine with a fresh session.
//
// It holds the current way of playing, the flags that carry a result from one scene to the
// next (each set and cleared by the class named beside it, whose name it keeps), the menu
// requests of the match and the modes (the menus listen to them; the match never calls the
// menus), and the one live instance of each component that publishes itself.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/state/SessionTypes.h"

class MatchRules;

class GameSession : public engine::System {
public:
    // The session of the current engine. Every engine that runs game code has one; a missing
    // one is a setup fault and stops the process with a message.
    static GameSession& Current();
    // The same, or nullptr when the current engine has none (tools and engine-only tests).
    static GameSession* Find();

    // --- the way of playing (GameModeManager.gameMode) and the rules the match asks for it;
    // the modes install rulesFor, and without it a match plays by the single match's rules.
    GameMode gameMode = GameMode::Match;
    std::function<const MatchRules&(GameMode)> rulesFor;
    // Two people on this machine: the second plays the opponent (a match by the single
    // match's rules that pays and records nothing).
    bool twoPlayer = false;
    // Played in a window on a computer: keys and pads as well as fingers, so the game's
    // instructions name the keys.
    bool keysAndPad = false;

    // --- results carried across a scene load
    bool isPlayerWon = false;           // HudButtonListener: the user won the last match
    bool fromKOMatch = false;           // HudButtonListener: a knockout match has just ended
    bool playerWonKOMatch = false;      // HudButtonListener: ... and the user won it
    bool fromGamePlay = false;          // MenuManager: the menus open after a match
    bool afterVsMatch = false;          // MenuManager: the versus summary is due
    bool VSModeRematch = false;         // MenuManager: a versus rematch was asked for
    bool loadKOScene = false;           // MenuManager: the knockout bracket is due
    bool resumingKO = false;            // KOAlertMsg: the next match resumes a tournament
    bool fromPowerCardManager = false;  // PowerCardManager: it opened the shop before a round
    bool fromTutorial = false;          // TutorialManger: the tutorial has just ended
    bool tutorialFirst = false;         // SceneLoader: the save has no finished tutorial yet
    bool fromMatchChallenge = false;    // ChallengeController: a challenge match has just ended
    bool playerWinTrophy = false;       // KnockoutModeListner: the user won the knockout final
    bool replayKO = false;              // KnockoutModeListner: a new tournament was asked for
    // TutorialManger.state: the tutorial's step; outside the tutorial, where it last stopped.
    TutorialState tutorialState = TutorialState::Idle;

    // --- GameConstants.coinsAdded: "Coins" changed and was flushed
    engine::Event<> coinsAdded;
    // The profile's picture changed (the profile screen, or a character applied).
    engine::Event<> playerImageUpdate;
    // A shop sold something: one line for the run's story ("buy Magnet 40 coins -> 3 owned").
    engine::Event<const std::string&> purchaseMade;

    // --- the menus' shared points
    // HeaderListner.coinDisplay: the coin display of the most recently enabled header, where
    // coin rewards fly to; absent while no header is alive.
    engine::Ref<engine::Transform> coinDisplay;
    // HeaderListner.fromAlertMsg: the store was opened from an alert's store button.
    bool fromAlertMsg = false;
    // VSModeListner.rwWatchForVsMode: the versus coins alert paid its rewarded ad.
    engine::Event<> rwWatchForVsMode;
    // The network check versus asks before it searches for an opponent (the app installs the
    // device's; absent: reachable). Each refusal for want of a network is counted, and the
    // main menu it sends the player back to says "NO INTERNET" once (noInternetNotice).
    std::function<bool()> networkReachable;
    int versusRefusedOffline = 0;
    bool noInternetNotice = false;
    // MainMenuListner.sessionStartFlag: 0 until the first main menu of the run has done its
    // once-per-run work.
    int sessionStartFlag = 0;
    // GameConstants.shouldLoadAOA: a mode button asked for an app-open ad to be ready for the
    // player's return.
    bool shouldLoadAOA = false;

    // --- menu requests (MenuManager.LoadMenu): the state shown now and the one before, and how
    // many requests there were. The menus install screenExists; a state without a screen yet
    // (or outside the enumeration) is refused with an error and nothing changes.
    engine::Event<MenuState> menuRequested;
    MenuState currentState = MenuState::MainMenu;
    MenuState previousState = MenuState::MainMenu;
    int menuRequests = 0;
    std::function<bool(MenuState)> screenExists;
    // The menus' pause screen, when the menus run: opens it over a match that is playing, or
    // resumes from it when it is up. A match on its own (no menus) pauses in its HUD.
    std::function<void()> pauseScreen;
    // False when the state was refused.
    bool RequestMenu(MenuState state);

    // --- the window went to the background (true) or came back (false): focus lost or gained,
    // or the system's background and foreground events. Raised by the app's window.
    engine::Event<bool> applicationPause;

    // --- records owned by the run: a layer above this one keeps its run-wide state here (the
    // ad framework's switchboard, for one), made on first use and gone with the session.
    template <class T>
    T& Own() {
        for (const auto& [type, record] : owned_) {
            if (type == &typeid(T)) {
                return *static_cast<T*>(record.get());
            }
        }
        auto record = std::make_shared<T>();
        T& ref = *record;
        owned_.emplace_back(&typeid(T), std::move(record));
        return ref;
    }

    // --- published instances
    // Makes component the instance of its type; false when a live one is there already (the
    // caller, a second copy, then removes itself).
    template <class T>
    bool Publish(T& component) {
        engine::Ref<engine::Component>& slot = Slot(typeid(T));
        if (slot && slot.Get() != &component) {
            return false;
        }
        slot = engine::Ref<engine::Component>(&component);
        return true;
    }
    // The live instance of T, or nullptr (never published, or destroyed since).
    template <class T>
    T* Instance() const {
        for (const auto& [type, ref] : instances_) {
            if (type == &typeid(T)) {
                return static_cast<T*>(ref.Get());
            }
        }
        return nullptr;
    }
    // Withdraws component if it is the instance of its type.
    template <class T>
    void Withdraw(const T& component) {
        engine::Ref<engine::Component>& slot = Slot(typeid(T));
        if (slot.Get() == &component) {
            slot.Reset();
        }
    }

private:
    engine::Ref<engine::Component>& Slot(const std::type_info& type);

    // Few types publish themselves; a short list beats a map here.
    std::vector<std::pair<const std::type_info*, engine::Ref<engine::Component>>> instances_;
    std::vector<std::pair<const std::type_info*, std::shared_ptr<void>>> owned_;
};
