#pragma once
// The power effects of a match: each creates one object from its template where the power
// lands and lets it expire (ice, dizzy stars, magnet, flames on the ball, shield, tornado,
// blast), and the confetti of a challenge's end. Sits on the match driver's object; the
// footballers, the keepers and the driver call it. A scene without the templates (tests,
// challenges) plays none.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

class MatchEffects : public engine::Component {
public:
    // The effects of the match being played, or nullptr.
    static MatchEffects* Of();

    const engine::Prefab* iceVfx = nullptr;
    const engine::Prefab* magnetEffect = nullptr;
    const engine::Prefab* dizzyVfx = nullptr;
    const engine::Prefab* ballFireVfx = nullptr;
    const engine::Prefab* shieldVfx = nullptr;
    const engine::Prefab* tornadoVfx = nullptr;
    const engine::Prefab* bombVfx = nullptr;
    engine::Ref<engine::GameObject> confetti;
    // Set by the driver at spawn: the ball's flames follow it, the shield faces the user's way.
    engine::Ref<engine::GameObject> disc, player;

    // The latest effect only; reads as absent once it has expired or been destroyed.
    engine::Ref<engine::GameObject> vfxInstance;

    void PlayFreezeEffect(engine::Transform* parent, const engine::Transform* spawnPoint);
    void PlayDizzyEffect(engine::Transform* parent, const engine::Transform* spawnPoint);
    void PlayMagnetEffect(engine::Transform* parent);
    void PlayBallFireEffect();
    void PlayShieldeEffect(engine::Transform* myTransform);
    void PlayTornadOEffect(engine::Transform* aiTransform);
    void PlayBombEffect(engine::Transform* aiTransform);
    void PlayConfetti();
    void DestroyVFX();

protected:
    void Awake() override;

private:
    void PlayEffect(const engine::Prefab* prefab, engine::Vec3 position, engine::Quat rotation,
                    engine::Transform* parent, float lifetime);
};
