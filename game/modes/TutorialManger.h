#pragma once
// The guided first match. Until its steps are built it only keeps the references the match
// driver hands over and the process-wide step that match components read.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class TutorialManger : public engine::Component {
public:
    enum class TutorialState {
        Idle = 0,
        Movement = 1,
        PickBall = 2,
        Shoot = 3,
        Slide = 4,
        HitEnemy = 5,
        SnatchCard = 6,
        Completed = 7,
    };

    static inline TutorialState state = TutorialState::Idle;
    static inline bool fromTutorial = false;

    void SetObjectsRef(engine::GameObject* player, engine::GameObject* enemy, engine::GameObject* disc,
                       engine::GameObject* gkEnemy, engine::GameObject* gkPlayer,
                       engine::GameObject* playerPool, engine::GameObject* enemyPoolArrow,
                       engine::GameObject* enemyArrowUI);

    engine::Ref<engine::GameObject> player, enemy, disc, gkEnemy, gkPlayer, playerPool,
        enemyPoolArrow, enemyArrowUI;
};
