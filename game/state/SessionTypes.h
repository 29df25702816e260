#pragma once
// The enumerations the session carries across scene loads. Each keeps the name of the class
// that gives it its meaning, which re-exports it: GameModeManager::Mode, MenuManager::MenuState,
// TutorialManger::TutorialState.

// The way of playing chosen by the menus before a match.
enum class GameMode { Match = 0, VSMode = 1, Tutorial = 2, Knockout = 3, Challenges = 4 };

// Every screen of the menus, and the match itself.
enum class MenuState {
    MainMenu = 0,
    LoadingMenu = 1,
    VSModeMenu = 2,
    SettingsMenu = 3,
    ShopMenu = 4,
    PauseMenu = 5,
    MatchEndMenu = 6,
    LoseSummaryMenu = 7,
    VSModeSummary = 8,
    PlayerProfileMenu = 9,
    CustomizationMenu = 10,
    PowerShopMenu = 11,
    TeamSelectionMenu = 12,
    KOAlertMsg = 13,
    KnockoutMenu = 14,
    VSModePauseMenu = 15,
    FreeTryCardMenu = 16,
    StadiumMenu = 17,
    GamePlay = 18,
    TwoPlayerJoin = 19,  // two people each press a button of their device
};
constexpr MenuState kLastMenuState = MenuState::TwoPlayerJoin;

// The steps of the guided first match.
enum class TutorialState {
    Idle = 0,
    Movement = 1,
    PickBall = 2,
    Shoot = 3,
    Slide = 4,
    HitEnemy = 5,
    SnatchCard = 6,
    Completed = 7,
};

const char* GameModeName(GameMode mode);
// Accepts the names above; false for anything else.
bool ParseGameMode(const char* text, GameMode& out);
const char* MenuStateName(MenuState state);
