#pragma once
// The ball: who holds it, and the events of the ball changing hands.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class Disc : public engine::Component {
public:
    // "NULL" of the ball-owner kinds; named Null because NULL is taken by the language.
    enum class MyOwner { Null = 0, PLAYER = 1, ENEMY = 2 };

    // Raised after the ball has been released.
    static inline engine::Event<> owenerIsNull;

    engine::Ref<engine::GameObject> owner;  // the footballer carrying the ball
    MyOwner myOwner = MyOwner::Null;        // the side holding it; read by possession rules
};
