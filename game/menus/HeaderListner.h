#pragma once
// The header bar: the strip over the menu screens with the coin balance and its "plus", and
// the back, settings, store, pause and profile buttons. It keeps the coin figure current
// (counting up or down to a new balance), shows the buttons each menu state calls for, and
// does the buttons' navigation, chiefly the back button's rules.
//
// The MenuManager shows one header per scene over the screens (screens/Header.json, its
// canvas drawn above theirs), so two screens alive at once never show two coin figures. While
// enabled it is where coin rewards fly to (the session's coinDisplay). A button whose screen
// this build does not have yet answers "COMING SOON" and leaves the screen in place.
//
// The header also carries the keys of the menus: its ButtonFocus moves between its own buttons
// and those of the current screen, and Esc (pad B) is its back button while that is shown.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/SessionTypes.h"

class ButtonFocus;

class HeaderListner : public engine::Component {
public:
    static constexpr const char* kLayout = "Header";
    // Seconds of real time the coin figure takes to count to a new balance, and a "COMING
    // SOON" pop-up's life.
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kPopupSeconds = 1;

    // --- scene data (set from the layout when the header is created)
    engine::Ref<engine::GameObject> settingBtn;
    engine::Ref<engine::GameObject> backBtn;
    engine::Ref<engine::GameObject> storeBtn;
    engine::Ref<engine::GameObject> pauseBtn;
    engine::Ref<engine::GameObject> playerProfileBtn;  // optional
    engine::Ref<engine::GameObject> coinPlus;
    engine::Ref<engine::GameObject> coinBase;  // optional
    engine::Ref<engine::Text> coins;           // optional
    engine::Ref<engine::GameObject> comingSoonPopup;

    // --- run time
    // This header's store button opened the store from a screen other than the main menu.
    bool notFromMainMenu = false;
    // The built layout below the root; absent when the file was bad (the error is logged).
    engine::Ref<engine::GameObject> screen;
    engine::Ref<ButtonFocus> focus;

    static engine::Ref<engine::Transform> CoinDisplayPos();
    // Counts the coin figure to the saved balance; at once while the header is hidden.
    void UpdateCoins();
    void OnMenuChange(MenuState state);

    // --- buttons
    void OnClick_BackBtn();
    void OnClick_SettingBtn();
    void OnClick_ShopBtn();
    void OnClick_PauseBtn();
    void OnClick_PlayerProfileBtn();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildScreen();
    void FollowCurrentScreen();
    // The current screen's own "BackBtn", shown, for Esc where the header shows no back.
    engine::Button* OwnBackButton() const;
    // Hides every button and shows the coins; nothing when one of the five buttons is missing.
    void Reset();
    // Destroys the current screen and opens state; "COMING SOON" when the build has no screen
    // for it. False when nothing was opened.
    bool Open(MenuState state);
    // One navigation a frame: a second press in the frame of the first would close the screen
    // the first just opened.
    bool FirstPressThisFrame();
    void ShowCoins(std::int64_t value);
    engine::Routine CountTo(std::int64_t target);
    engine::Routine HideAfter(engine::Ref<engine::GameObject> object, float seconds);

    std::int64_t shownCoins_ = 0;
    engine::RoutineId counting_{};
    std::uint64_t lastPressFrame_ = UINT64_MAX;
};
