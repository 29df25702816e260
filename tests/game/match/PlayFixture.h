#pragma once
// A match under way on real physics and navigation, with handles on everything that plays and
// helpers to place things and drive the user's footballer like a finger would.

#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/AIControl.h"
#include "game/match/Disc.h"
#include "game/match/GoalKeeper.h"
#include "game/match/PlayerController.h"
#include "tests/game/match/MatchFixture.h"

class PlayFixture : public MatchFixture {
protected:
    void TearDown() override {
        engine::Input::Reset();
        MatchFixture::TearDown();
    }

    // Loads the match and runs the countdown to the kick-off.
    void KickOff() {
        logic = &LoadMatch();
        Run(3.1);
        ASSERT_TRUE(Playing());
        user = logic->player->GetComponent<PlayerController>();
        ai = logic->enemy->GetComponent<AIControl>();
        ball = logic->disc->GetComponent<Disc>();
        hud = HudButtonListener::instance();
        userKeeper = logic->gkPlayer->GetComponent<GoalKeeper>();
        enemyKeeper = logic->gkEnemy->GetComponent<GoalKeeper>();
    }
    // The opponent stands where it is and takes no part.
    void HoldOpponent() {
        ai->StopAgent();
        ai->powerList.clear();  // nor fires its timed powers
    }

    static void Place(engine::GameObject& object, engine::Vec3 at, float yaw = 0) {
        object.transform().SetPositionAndRotation(at, engine::Quat::Euler(0, yaw, 0));
        if (auto* body = object.GetComponent<engine::Rigidbody>()) {
            if (!body->isKinematic()) {
                body->SetVelocity({});
                body->SetAngularVelocity({});
            }
        }
    }
    void PlaceBall(engine::Vec3 at) { Place(ball->gameObject(), at); }
    void GiveUserTheBall() {
        ball->owner = user->gameObject();
        ball->myOwner = Disc::MyOwner::PLAYER;
        // As the HUD does when the user takes the ball: the shoot button comes up.
        if (hud != nullptr) {
            hud->SwitchToShootUI();
        }
    }
    void GiveOpponentTheBall() {
        ball->owner = ai->gameObject();
        ball->myOwner = Disc::MyOwner::ENEMY;
    }
    engine::Vec3 BallAt() const { return ball->transform().position(); }
    engine::Vec3 BallVelocity() const { return ball->rb->velocity(); }
    engine::Vec3 UserAt() const { return user->transform().position(); }

    // Holds a HUD button for a while, as a finger would.
    void HoldShoot(double seconds) {
        hud->ShootButtonDownEvent();
        Run(seconds);
        hud->ShootButtonUpEvent();
    }
    void HoldSlide(double seconds) {
        hud->SlideButtonDownEvent();
        Run(seconds);
        hud->SlideButtonUpEvent();
    }

    GameLogic* logic = nullptr;
    PlayerController* user = nullptr;
    AIControl* ai = nullptr;
    Disc* ball = nullptr;
    HudButtonListener* hud = nullptr;
    GoalKeeper* userKeeper = nullptr;
    GoalKeeper* enemyKeeper = nullptr;
};
