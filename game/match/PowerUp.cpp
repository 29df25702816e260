/*
 * Turns a touch by the user's footballer into one call on the HUD, chosen by the feature, and then
 * removes the pick-up.
 */
#include "game/match/PowerUp.h"

#include "engine/core/Engine.h"
#include "game/match/HudButtonListener.h"

void PowerUp::OnTriggerEnter(const engine::Collision& other) {
    // Destruction is not immediate, so a second contact may still arrive; the IsDestroying check
    // keeps it from granting the feature twice.
    if (other.tag != "PlayerMesh" || gameObject().IsDestroying()) {
        return;
    }
    HudButtonListener* hud = HudButtonListener::instance();
    switch (myFeature) {
        case Feature::Dash:
            if (hud != nullptr) {
                hud->GotDashFeature();
            }
            break;
        case Feature::FreezeGK:
            if (hud != nullptr) {
                hud->GotFreezeGKFeature();
            }
            break;
        case Feature::FreezePlayer:
            if (hud != nullptr) {
                hud->GotFreezePlayerFeature();
            }
            break;
        default:
            return;  // an unknown feature stays on the pitch
    }
    engine::Destroy(gameObject());
}
