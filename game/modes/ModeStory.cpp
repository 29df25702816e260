/*
 * Passes a line to the current session's ModeStory, or drops it.
 */
#include "game/modes/ModeStory.h"

#include "game/state/GameSession.h"

void ModeStory::Tell(const std::string& text) {
    if (GameSession* session = GameSession::Find()) {
        session->Own<ModeStory>().line.Raise(text);
    }
}
