#pragma once
// The menu state machine: one per run, it survives scene loads, and creates the screen of each
// state it is asked for. Every request goes through the session (LoadMenu), so the match and
// the modes, which sit below the menus, ask for screens the same way the screens do.
//
// A screen is the template registered at "Menus/<State name>" (e.g. "Menus/MainMenu"), created
// at the root of the active scene. A screen closes itself by destroying its root, or the caller
// destroys currentScreen first (CleanMenus); a new screen never removes the last one.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "game/state/GameSession.h"
#include "game/state/SessionTypes.h"

class MenuManager : public engine::Component {
public:
    using MenuState = ::MenuState;

    // The live menu state machine, or nullptr (a match started on its own has none).
    static MenuManager* instance();
    // The one way to change screens. States without a screen in this build are refused with an
    // error, and so are values outside the enumeration; GamePlay creates no screen. False when
    // refused, so a caller that was about to close its own screen can stay instead.
    static bool LoadMenu(MenuState state) { return GameSession::Current().RequestMenu(state); }
    static const char* Name(MenuState state) { return MenuStateName(state); }
    // The resource path of a state's screen template.
    static std::string ScreenPath(MenuState state);
    static bool HasScreen(MenuState state);

    // Raised once per accepted request, after its screen was created, with the new state.
    engine::Event<MenuState> menuChanged;
    // The screen the last request that created one created; absent once it closed.
    engine::Ref<engine::GameObject> currentScreen;
    // The header bar over the screens (template kHeaderPath, when registered): one per scene,
    // made with the first screen of a scene and gone with the scene, so that two screens
    // alive at once still share one coin figure and one back button.
    engine::Ref<engine::GameObject> header;
    static constexpr const char* kHeaderPath = "Menus/Header";

    // Destroys currentScreen.
    void CleanMenus();
    // The ad framework asks for a review: the game's rating dialog, while rating is allowed.
    void promptReviewDialog();

protected:
    // Becomes the instance (a second copy removes itself) and survives scene loads.
    void Awake() override;
    // Once per run: the background music and the first screen.
    void Start() override;
    void OnDestroy() override;
    void OnDisable() override;

private:
    void SubscribeReview(bool on);
    bool reviewSubscribed_ = false;
    void OnMenuRequested(MenuState state);
    bool subscribed_ = false;
};
