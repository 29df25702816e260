#include "game/match/MatchEvents.h"

#include "engine/core/Log.h"
#include "game/match/MatchDriver.h"
#include "game/match/UserInput.h"
#include "game/state/GameSession.h"

MatchEvents* MatchEvents::Of() {
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<MatchEvents>() : nullptr;
}

void MatchEvents::Awake() {
    // The last match scene is gone before the next one builds, and its events with it.
    if (!GameSession::Current().Publish(*this)) {
        engine::Log::Error("two match scenes at once; the second one's events are not heard");
    }
}

MatchDriver* MatchDriver::Of() {
    const MatchEvents* events = MatchEvents::Of();
    return events != nullptr ? events->driver() : nullptr;
}

const UserInput* UserInput::Of() {
    const MatchEvents* events = MatchEvents::Of();
    return events != nullptr ? events->userInput() : nullptr;
}
