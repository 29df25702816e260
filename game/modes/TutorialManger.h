#pragma once
// The guided first match: the tutorial's rules hand it the footballers, the ball, the keepers
// and the markers when the match spawns them; its steps run on the session's tutorialState.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/state/SessionTypes.h"

class TutorialManger : public engine::Component {
public:
    using TutorialState = ::TutorialState;
    // The step is the session's tutorialState; the match components read it there.

    void SetObjectsRef(engine::GameObject* player, engine::GameObject* enemy,
                       engine::GameObject* disc, engine::GameObject* gkEnemy,
                       engine::GameObject* gkPlayer, engine::GameObject* playerPool,
                       engine::GameObject* enemyPoolArrow, engine::GameObject* enemyArrowUI);

    engine::Ref<engine::GameObject> player, enemy, disc, gkEnemy, gkPlayer, playerPool,
        enemyPoolArrow, enemyArrowUI;
};
