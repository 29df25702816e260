#pragma once
// The user's footballer. The match driver switches it on at kick-off and off at every stop;
// the charge state below is what a stale-charge reset clears.

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

class PlayerController : public engine::Component {
public:
    engine::Ref<engine::Image> powerSlider;  // shot charge, fill 0..1
    engine::Ref<engine::Image> hitSlider;    // slide charge, fill 0..1
    bool isShootBtnDown = false;
    bool isSlideBtnDown = false;
    float normalSpeed = 4.5f;
    float moveSpeed = 4.5f;
};
