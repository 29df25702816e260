/*
 * Picks the screen to come back to when the menu scene starts, from the game mode and the return
 * flags in GameSession. Each flag is cleared once its screen has been requested, so it counts for
 * one return only.
 */
#include "game/menus/MenuSceneHandler.h"

#include "engine/core/Engine.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameSession.h"

namespace {

void StartMusic() {
    if (SoundManager* sound = SoundManager::instance()) {
        sound->Play_BackGroundMusic();
    }
}

void Clean() {
    if (MenuManager* menus = MenuManager::instance()) {
        menus->CleanMenus();
    }
}

}  // namespace

void MenuSceneHandler::Start() {
    // The blocks are not exclusive. In Challenges with fromGamePlay and fromMatchChallenge both
    // set, the main menu is opened, then cleaned away for the power shop. With no flag set nothing
    // is requested here, and the screen from MenuManager::Start stands.
    GameSession& session = GameSession::Current();
    session.loadKOScene = false;
    if (session.gameMode != GameMode::Tutorial && session.fromGamePlay) {
        StartMusic();
        Clean();
        MenuManager::LoadMenu(MenuState::MainMenu);
        session.fromGamePlay = false;
    }
    if (session.gameMode == GameMode::Tutorial) {
        if (!session.fromTutorial) {
            return;
        }
        StartMusic();
        Clean();
        session.gameMode = GameMode::VSMode;
        MenuManager::LoadMenu(MenuState::VSModeMenu);
        session.fromTutorial = false;
    }
    if (session.gameMode == GameMode::Challenges && session.fromMatchChallenge) {
        Clean();
        MenuManager::LoadMenu(MenuState::PowerShopMenu);
        session.fromMatchChallenge = false;
    }
    if (session.gameMode == GameMode::Knockout && session.replayKO) {
        Clean();
        MenuManager::LoadMenu(MenuState::TeamSelectionMenu);
        session.replayKO = false;
    }
}
