#pragma once
// The user's footballer. The match driver switches it on at kick-off and off at every stop;
// the charge state below is what a stale-charge reset clears.

#include "engine/core/Component.h"

class PlayerController : public engine::Component {
public:
    bool isShootBtnDown = false;
    bool isSlideBtnDown = false;
    float normalSpeed = 4.5f;
    float moveSpeed = 4.5f;
};
