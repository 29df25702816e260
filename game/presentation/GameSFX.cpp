#include "game/presentation/GameSFX.h"

#include "engine/core/Log.h"

void GameSFX::AmbienceSound() { engine::Log::Debug("sound: ambience"); }
void GameSFX::WhistleSound() { engine::Log::Debug("sound: whistle"); }
void GameSFX::ClockTickSound(bool on) {
    engine::Log::Debug(on ? "sound: clock tick on" : "sound: clock tick off");
}
void GameSFX::GoalHitAudio() { engine::Log::Debug("sound: goal hit"); }
void GameSFX::CrowdCheeringSound() { engine::Log::Debug("sound: crowd cheer"); }
void GameSFX::CrowdDisapSound() { engine::Log::Debug("sound: crowd groan"); }
