/*
 * Keeps the match's list of active effects: enabling a look adds it, disabling removes it.
 */
#include "game/match/EffectLook.h"

#include "game/match/MatchEvents.h"

const std::vector<engine::Ref<EffectLook>>& EffectLook::Live() {
    // Returned by reference outside a match, so it must outlive the call.
    static const std::vector<engine::Ref<EffectLook>> kNone;
    const MatchEvents* events = MatchEvents::Of();
    return events != nullptr ? events->liveEffects.items() : kNone;
}

void EffectLook::OnEnable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->liveEffects.Add(this);
    }
}

void EffectLook::OnDisable() {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->liveEffects.Remove(this);
    }
}
