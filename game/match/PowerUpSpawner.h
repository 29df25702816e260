#pragma once
// Places field pick-ups at random spots of a box on the pitch at random intervals, one at a
// time: the clock to the next one stands still while a pick-up or its HUD button waits.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

class GameLogic;

class PowerUpSpawner : public engine::Component {
public:
    float minX = -3, maxX = 3, minZ = -3, maxZ = 3;
    float minTimeToSpawn = 8, maxTimeToSpawn = 15;
    float timeToSpawn = 0;
    std::vector<const engine::Prefab*> powerUps;
    engine::Vec3 randPos;
    float randX = 0, randZ = 0;
    int randPowerUp = 0;

    void SpawnRandom();

protected:
    void Start() override;
    void Update() override;

private:
    void DrawDelay();
    engine::Ref<GameLogic> logic_;  // looked up once
};
