/*
 * Fills the avatar image and the name label once at start and again on each playerImageUpdate:
 * SetPlayerProfile serves as both first draw and listener, and destruction drops the subscription.
 */
#include "game/menus/PlayerSetter.h"

#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

void PlayerSetter::Start() {
    SetPlayerProfile();
    GameSession::Current().playerImageUpdate.Add(this, &PlayerSetter::SetPlayerProfile);
    subscribed_ = true;
}

void PlayerSetter::OnDestroy() {
    // Find may give null once the session is gone, and a component destroyed before Start has not
    // subscribed.
    if (GameSession* session = GameSession::Find(); session != nullptr && subscribed_) {
        session->playerImageUpdate.Remove(this, &PlayerSetter::SetPlayerProfile);
    }
}

void PlayerSetter::SetPlayerProfile() {
    if (engine::Image* image = playerImage.Get()) {
        if (const PlayerProfile* profile = PlayerProfile::instance()) {
            if (engine::SpriteRef avatar = profile->GetPlayerProfImage()) {
                image->sprite = avatar;
            }
        }
    }
    if (engine::Text* name = playerName.Get()) {
        name->overflow = engine::Text::Overflow::Ellipsis;
        name->richText = false;  // a typed '<' is a letter, not markup
        name->text = GameConstants::GetPlayerProfileName();
    }
}
