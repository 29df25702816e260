#pragma once
// The object templates of a match: "Ball", "Players/Player_" + i, "Enemy/Enemy_" + i (one per
// character of the catalog) and "Stadiums/Stadium_" + i.

#include <memory>

#include "engine/anim/AnimatorController.h"

class MatchTemplates {
public:
    static void Register();
    // The footballers' animation controller from data/animators, read once.
    static std::shared_ptr<const engine::AnimatorController> FootballerController();

    static constexpr float kBallRadius = 0.22f;
    static constexpr float kFootballerRadius = 0.32f;
    static constexpr float kFootballerHeight = 1.8f;
};
