#pragma once
// The devices of two people on one machine. On the join screen a press of a device's button
// seats it (SeatAssignment). In a two-player match each seat's device writes its footballer's
// input intent (ControlSeat) once a frame, the same way for both seats:
//   keyboard left   WASD steer, F shoot, G slide, R picks a card, T fires it
//   keyboard right  arrows steer, K shoot, L slide, O picks a card, P fires it
//   a controller    left stick or d-pad, A shoot, B slide, X Y LB RB fire cards 1-4
// A seated controller that is pulled out pauses the match with a prompt until a controller
// (or a free half of the keyboard) presses a button to take the seat back. On the result
// panel any seat's shoot, or Enter, presses its button.
//
// It reads engine::Input only, so a test drives it exactly as the window's events do.

#include "engine/core/Engine.h"
#include "game/state/SeatAssignment.h"

class ControlSeat;

class SeatKeys {
public:
    // The device with a button going down this frame, if any: a keyboard half's keys or any
    // button of a connected controller.
    static SeatDevice PressedDevice();
    // Writes one device's state into a seat's intent.
    static void Read(const SeatDevice& device, ControlSeat& seat);
    // Whether device is still there (a controller may have been pulled out).
    static bool Present(const SeatDevice& device);

    // On the join screen: seats whichever device pressed a button; its seat, or 0.
    int Join(SeatAssignment& seats);
    // Once a frame in a two-player match, after the window's events, before the step.
    void Update(engine::Engine& engine, SeatAssignment& seats);
    // A new match: nothing lost, nothing held.
    void Reset();
    // The seat waiting for its controller, 0 for none.
    int lostSeat() const { return lostSeat_; }

private:
    void Lose(int seatNumber);
    void WaitForReturn(SeatAssignment& seats);
    void Resume();
    void PressResult();

    int lostSeat_ = 0;
    float scaleBefore_ = 1;  // the time scale the match ran at before it waited
};
