#pragma once
// The "Match" scene: pitch, walls, goals with their triggers, keepers, kick-off and spawn
// points, the HUD's anchors and the match driver, laid out from data/scenes/match.json.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

struct MatchLayout {
    struct Spot {
        engine::Vec3 position;
        float yaw = 0;
    };
    struct Keeper {
        float x = 0, minZ = -1, maxZ = 1, yaw = 0;
        // Tracking rate (share of the gap closed per second; the opponent's keeper takes the
        // saved speed at kick-off), turn rate, clearance reach and clearance impulse per metre.
        float moveSpeed = 10, rotateSpeed = 8, shootDistance = 1, shootForce = 8;
    };
    float length = 18, width = 11, wallHeight = 1.2f, wallThickness = 0.4f, bounciness = 0.5f;
    // Unseen fence above the boards and the crossbars, with a lid: no kick leaves the pitch.
    float fenceHeight = 3.5f;
    float goalMouthWidth = 3.6f, goalHeight = 1.6f, goalDepth = 1.1f, postThickness = 0.12f;
    float goalTriggerDepth = 0.8f;
    Spot playerInsPos, enemyInsPos, playerStartPos, enemyStartPos, discStartPos, enemyGoalPoint;
    Keeper playerKeeper, enemyKeeper;
    float restartTimeAfterGoal = 5;
    float matchSeconds = 60;

    // Camera viewpoints: where the camera sits and the point it looks at.
    struct Viewpoint {
        std::string name;
        engine::Vec3 position;
        engine::Vec3 lookAt;
    };
    std::vector<Viewpoint> viewpoints;
    int startViewpoint = 0;
    bool cameraFollows = true;
    float cameraSpeed = 5;

    // Field pick-ups: the box they appear in, their height and the delay between them.
    struct PowerUps {
        bool enabled = true;
        float minX = -5, maxX = 5, minZ = -4, maxZ = 4, height = 0.5f;
        float minTime = 8, maxTime = 16;
    };
    PowerUps powerUps;

    // The broadcast side view that frames the whole pitch, a closer touchline view and a high
    // one, all from the -z touchline so that screen up stays +z for the joystick.
    static std::vector<Viewpoint> DefaultViewpoints();

    // Reads and checks the layout; on failure error names the field.
    static bool Parse(const std::string& text, MatchLayout& out, std::string& error);
};

class MatchScene {
public:
    // Reads the layout and registers the scene; false (error logged) when the file is bad.
    static bool Register(engine::Engine& engine);
    // The layout the last Register read (the defaults before one).
    static const MatchLayout& Registered();
    // The scene in the steps of a load spread over frames: the ground (pitch, goals, keepers),
    // then the HUD, the driver, the cards and the camera. What the steps share they hold by
    // handle, since other frames run between them.
    static std::vector<engine::SceneManager::Builder> Steps(const MatchLayout& layout);
    // All steps at once.
    static void Build(engine::Engine& engine, const MatchLayout& layout);
};
