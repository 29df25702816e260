#pragma once
// The main menu: the hub of the game. It shows the current challenge level and one button
// per way of playing, plus customization, settings, shop and profile, and runs the run's
// once-only bookkeeping the first time it appears. Modes unlock in a fixed order: the
// challenges from the start, versus once every challenge is done, knockout after the first
// versus win; a locked mode answers with its "Locked" pop-up for a second of real time.
//
// The screen is data (screens/MainMenu.json); this controller sits on the screen's root,
// builds the layout below it and binds the buttons by name. A mode button leads along the
// screens on the way to a match, skipping those this build does not have yet, so that Play
// always reaches a match; the side screens that do not exist yet answer "COMING SOON". The
// character model of the menu is not drawn yet.

#include <functional>
#include <initializer_list>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/state/SessionTypes.h"

class AlertMsg;

class MainMenuListner : public engine::Component {
public:
    static constexpr const char* kLayout = "MainMenu";
    static constexpr const char* kNoInternetText = "NO INTERNET";
    // Seconds of real time a lock or "COMING SOON" pop-up stays.
    static constexpr float kPopupSeconds = 2;  // long enough to read why

    // --- scene data (set from the layout when the menu is created)
    engine::Ref<engine::GameObject> alertMsg;
    engine::Ref<engine::GameObject> VS_LockPopup;
    engine::Ref<engine::GameObject> KO_LockPopup;
    engine::Ref<engine::GameObject> challengeBtn;
    engine::Ref<engine::GameObject> vsMatchBtn;
    engine::Ref<engine::GameObject> koMatchBtn;
    engine::Ref<engine::GameObject> challengesThumb;
    engine::Ref<engine::GameObject> comingSoonPopup;
    engine::Ref<engine::Text> levelNoText;
    // The challenge button, and Play when there is no power shop to go through, go through the
    // stadium screen.
    bool ShowStadiumPanel = true;
    // Whether the device reaches a network; the versus search needs one.
    std::function<bool()> networkReachable;

    // The built layout below the root; absent when the file was bad (the error is logged).
    engine::Ref<engine::GameObject> screen;

    // --- buttons
    void OnClick_PlayBtn();
    void OnClick_VSModeBtn();
    void OnClick_KnockoutMode();
    void OnClick_ChallengesMode();
    // Two people on this machine: on to the join screen.
    void OnClick_TwoPlayers();
    void OnClick_CustomizationMenu();
    void OnClick_SettingBtn();
    void OnClick_ShopBtn();
    void OnClick_PlayerProfileBtn();
    // Bound to no control: a shortcut for trying the later modes.
    void OnClick_TurnOnVSMode();
    void CleanPowerShopData();

    void LoadAOA();
    // Deactivates object after seconds of real time.
    void DisableObjects(engine::Ref<engine::GameObject> object, float seconds);

protected:
    // Builds the layout and does the menu's opening work.
    void Awake() override;

private:
    void BuildScreen();
    void OnceARun();
    void StartAttentionPulse();
    void ShowLevel();
    void ShowThumb();
    // Leaves for the first of route's states this build has a screen for, then closes the
    // menu. Ignored once the menu is leaving, so a second press in the same frame loads
    // nothing more; a refused request leaves the menu in place.
    void LeaveFor(std::initializer_list<MenuState> route);
    // Destroys the current screen and opens state, or shows "COMING SOON" when the build has
    // no screen for it.
    void OpenSideScreen(MenuState state);
    void ShowLocked(const engine::Ref<engine::GameObject>& popup);
    void ShowNoInternet();
    engine::Routine HideAfter(engine::Ref<engine::GameObject> object, float seconds);

    bool leaving_ = false;
};
