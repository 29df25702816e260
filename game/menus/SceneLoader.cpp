#include "game/menus/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

void SceneLoader::Start() {
    StartCoroutine(LoadAfterDelay());
}

engine::Routine SceneLoader::LoadAfterDelay() {
    co_await engine::WaitForSecondsRealtime(delay);
    engine::SceneManager& scenes = engine::Engine::Current().scenes();
    if (!scenes.Has(sceneName)) {
        engine::Log::Error("splash: there is no scene '" + sceneName + "' to load");
        co_return;
    }
    // A player who has not finished the tutorial starts in it; a run started in the challenges
    // has its own first screen, and two people at one machine came for their match, not for
    // the first player's lesson (it waits for a start of their own).
    if (GameSession* session = GameSession::Find(); session != nullptr && sceneName == "Menus" &&
                                                    session->gameMode != GameMode::Challenges &&
                                                    !session->twoPlayer) {
        session->tutorialFirst = !GameConstants::GetPlayedTutorial();
    }
    scenes.LoadScene(sceneName);
}
