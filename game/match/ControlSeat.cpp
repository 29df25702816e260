/*
 * Drops or consumes a seat's input; Clear leaves the picked card, selectedCard, alone.
 */
#include "game/match/ControlSeat.h"

void ControlSeat::Clear() {
    horizontal = 0;
    vertical = 0;
    shootHeld = false;
    slideHeld = false;
    cardPressed = -1;
}

int ControlSeat::TakeCardPress() {
    const int card = cardPressed;
    cardPressed = -1;
    return card;
}
