#pragma once
// The user's controls as the footballer reads them: the on-screen joystick (a finger, the
// mouse, or the autoplay bot dragging it) and whether the shoot and slide buttons take a press.
// The HUD provides them; the keyboard axes are added by the footballer itself.

class UserInput {
public:
    // The input of the match being played, or nullptr.
    static const UserInput* Of();

    // Joystick axes, 0 when there is none or it is off.
    virtual float JoystickHorizontal() const = 0;
    virtual float JoystickVertical() const = 0;
    virtual bool ShootBtnInteract() const = 0;
    virtual bool SlideBtnInteract() const = 0;

protected:
    ~UserInput() = default;
};
