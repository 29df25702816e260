/*
 * Copies the eight scene objects handed over by the caller into the component's reference fields,
 * replacing those of an earlier call.
 */
#include "game/modes/TutorialManger.h"

void TutorialManger::SetObjectsRef(engine::GameObject* player_, engine::GameObject* enemy_,
                                   engine::GameObject* disc_, engine::GameObject* gkEnemy_,
                                   engine::GameObject* gkPlayer_, engine::GameObject* playerPool_,
                                   engine::GameObject* enemyPoolArrow_,
                                   engine::GameObject* enemyArrowUI_) {
    // The trailing underscore keeps each parameter apart from the field of the same name.
    player = player_;
    enemy = enemy_;
    disc = disc_;
    gkEnemy = gkEnemy_;
    gkPlayer = gkPlayer_;
    playerPool = playerPool_;
    enemyPoolArrow = enemyPoolArrow_;
    enemyArrowUI = enemyArrowUI_;
}
