#pragma once
// One person's place in a match on a shared machine: the input intent their device (a half of
// the keyboard, a controller) or a bot writes each frame, read by the footballer it sits on.
// A footballer with a seat takes its steering and its buttons from here only, not from the
// on-screen controls or the whole keyboard, so two people never steer each other.
//
// The seat sits on the footballer's object, put there by the match driver at spawn.

#include "engine/core/Component.h"

class ControlSeat : public engine::Component {
public:
    static constexpr int kCards = 4;

    int number = 1;  // "PLAYER 1" or "PLAYER 2"

    // --- the intent, written by the device or the bot before the step
    float horizontal = 0, vertical = 0;  // stick, each -1..1
    bool shootHeld = false;
    bool slideHeld = false;
    // A card slot 0..kCards-1 pressed since the footballer last looked, or -1.
    int cardPressed = -1;
    // The card a keyboard half has picked (its two card keys pick and fire), shown on the HUD.
    int selectedCard = 0;
    bool picksCards = false;  // the device picks then fires (a keyboard half): show the pick

    // Drops everything held (a lost controller, the end of play).
    void Clear();
    // The card pressed, once: -1 when none.
    int TakeCardPress();
};
