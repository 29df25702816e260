#pragma once
// Menu states and the process-wide flags that carry a result across a scene load. The screen
// machine itself arrives with the menus; a match only sets the flags it owns.

class MenuManager {
public:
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
    };

    // The menu scene opens the main menu when it next loads after a match.
    static inline bool fromGamePlay = false;
    static inline bool afterVsMatch = false;
    static inline bool VSModeRematch = false;
    static inline bool loadKOScene = false;

    // The last state asked for and how many times a screen was asked for; the screens
    // themselves come with the menu scene.
    static inline MenuState requestedState = MenuState::MainMenu;
    static inline int menuRequests = 0;
    static void LoadMenu(MenuState state);
    static const char* Name(MenuState state);
};
