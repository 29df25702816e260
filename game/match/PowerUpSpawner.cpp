/*
 * Counts a random delay down in Update, places a random pick-up when it runs out, and raises a
 * flag on GameLogic that halts the count until it is cleared.
 */
#include "game/match/PowerUpSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/match/GameLogic.h"

void PowerUpSpawner::DrawDelay() {
    timeToSpawn = engine::Random::Float(minTimeToSpawn, maxTimeToSpawn);
}

void PowerUpSpawner::Start() {
    DrawDelay();
}

void PowerUpSpawner::Update() {
    if (!logic_) {
        logic_ = GameLogic::instance();
    }
    const GameLogic* logic = logic_.Get();
    // Returning before the subtraction keeps the remaining time: a clock stopped at 4 s resumes at
    // 4 s.
    if ((logic != nullptr && logic->isPowerUpInScene) ||
        !MatchRules::Current().PlacesFieldPowerUps()) {
        return;
    }
    timeToSpawn -= engine::Time::deltaTime();
    if (timeToSpawn <= 0) {
        SpawnRandom();
    }
}

void PowerUpSpawner::SpawnRandom() {
    randX = engine::Random::Float(minX, maxX);
    randZ = engine::Random::Float(minZ, maxZ);
    randPos = {randX, transform().position().y, randZ};
    // Drawn before the empty check, so an empty list waits out a full new delay instead of
    // retrying each frame.
    DrawDelay();
    if (powerUps.empty()) {
        return;  // nothing to place: keep the clock running rather than wait for a pick-up
    }
    randPowerUp = engine::Random::Int(0, static_cast<int>(powerUps.size()) - 1);
    if (const engine::Prefab* prefab = powerUps[static_cast<std::size_t>(randPowerUp)]) {
        engine::Instantiate(*prefab, randPos, engine::Quat::Identity());
    }
    if (GameLogic* logic = GameLogic::instance()) {
        logic->isPowerUpInScene = true;
    }
}
