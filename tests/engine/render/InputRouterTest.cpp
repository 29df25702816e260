/*
 * Hand-made SDL events go into an InputRouter, and the tests check what comes out on two sides:
 * the key and axis state that is read through the static Input calls, and the pointer calls that
 * arrive at a PointerSink. The fixture's Send passes each event on with the recording sink and a
 * view of 1000 by 500. Key state is read straight after Send, while the tests of "Horizontal" and
 * "Vertical" run ApplyAxes after key and stick events. Input is shared by the whole program and so
 * is reset around each test; the router and the sink are new for each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/window/InputRouter.h"
#include "engine/window/PointerSink.h"

using namespace engine;

namespace {

// Keeps the pointer calls in the order they came, so that a test can check their number as well as
// their content: an event that should be ignored shows up as one entry too many.
struct RecordingSink : PointerSink {
    struct Call {
        char kind;
        int id;
        float x, y;
    };
    std::vector<Call> calls;
    void PointerDown(int id, float x, float y) override { calls.push_back({'d', id, x, y}); }
    void PointerMove(int id, float x, float y) override { calls.push_back({'m', id, x, y}); }
    void PointerUp(int id, float x, float y) override { calls.push_back({'u', id, x, y}); }
};

// Only the type, the key code and the repeat flag are filled in. The scancode stays 0 for every
// key, so these tests hold only while the router tells keys apart by keysym.sym.
SDL_Event Key(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputRouterTest : public ::testing::Test {
protected:
    // Reset before as well as after: the first guards against state left by other suites in the
    // same program, the second keeps keys held here from leaking into them.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // The size matters for fingers, whose positions are fractions of the view: 0.5 across becomes
    // 500 and 0.25 down becomes 125.
    void Send(const SDL_Event& e) { router.Handle(e, &sink, 1000, 500); }
    InputRouter router;
    RecordingSink sink;
};

}  // namespace

TEST_F(InputRouterTest, KeysByLowerCaseNameAndDownForOneFrame) {
    EXPECT_EQ(InputRouter::KeyName(SDLK_ESCAPE), "escape");
    EXPECT_EQ(InputRouter::KeyName(SDLK_SPACE), "space");
    EXPECT_EQ(InputRouter::KeyName(SDLK_i), "i");
    EXPECT_EQ(InputRouter::KeyName(SDLK_LSHIFT), "left shift");
    Send(Key(SDLK_j, true));
    EXPECT_TRUE(Input::GetKey("j"));
    EXPECT_TRUE(Input::GetKeyDown("j"));
    // Ends the frame in which the press counted as new. The key stays held, so only a repeat
    // wrongly taken for a press could make GetKeyDown true again below.
    Input::NewFrame();
    Send(Key(SDLK_j, true, /*repeat=*/true));  // auto-repeat is not a new press
    EXPECT_TRUE(Input::GetKey("j"));
    EXPECT_FALSE(Input::GetKeyDown("j"));
    Send(Key(SDLK_j, false));
    EXPECT_FALSE(Input::GetKey("j"));
}

TEST_F(InputRouterTest, WasdArrowsAndStickDriveTheAxes) {
    struct Step {
        SDL_Keycode key;
        bool down;
        float horizontal, vertical;
    };
    // The rows build on each other: each sends one event on top of the keys still held. With D
    // held, pressing LEFT gives 1 - 1 = 0 rather than the last key winning, and letting go of D
    // then leaves -1.
    const Step steps[] = {
        {SDLK_d, true, 1, 0},      {SDLK_w, true, 1, 1},     {SDLK_LEFT, true, 0, 1},
        {SDLK_d, false, -1, 1},    {SDLK_DOWN, true, -1, 0}, {SDLK_w, false, -1, -1},
        {SDLK_LEFT, false, 0, -1}, {SDLK_DOWN, false, 0, 0},
    };
    for (const Step& s : steps) {
        Send(Key(s.key, s.down));
        router.ApplyAxes();
        EXPECT_EQ(Input::GetAxis("Horizontal"), s.horizontal) << SDL_GetKeyName(s.key);
        EXPECT_EQ(Input::GetAxis("Vertical"), s.vertical) << SDL_GetKeyName(s.key);
    }

    // SDL's stick values grow downwards while "Vertical" grows upwards, so the sign has to flip.
    // The range is lopsided too: -32768 divided by 32767 is about 1.00003, which the float
    // comparison below would refuse.
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    axis.caxis.value = -32768;  // pushed fully up
    Send(axis);
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // About 0.09 of the full travel, under the dead zone of 0.2.
    axis.caxis.value = 3000;  // inside the dead zone
    Send(axis);
    router.ApplyAxes();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    // What is left beyond the dead zone is stretched back to the full range, so the value starts
    // from 0 at the zone's edge instead of jumping to 0.2. Half travel gives 0.3 / 0.8 = 0.375.
    EXPECT_NEAR(InputRouter::StickValue(16384), (0.5f - 0.2f) / 0.8f, 1e-3f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    Send(button);
    button.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    Send(button);
    EXPECT_TRUE(Input::GetKeyDown("pad_a"));
    EXPECT_TRUE(Input::GetKey("pad_b"));
}

TEST_F(InputRouterTest, AxesSetByOthersSurviveIdleDevicesAndFocusLossReleasesKeys) {
    Input::SetAxis("Horizontal", 0.4f);  // a bot steering
    // No key or stick has been touched yet, so ApplyAxes has to leave the axis alone; writing a 0
    // here would wipe out the steering.
    router.ApplyAxes();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);

    Send(Key(SDLK_a, true));
    Send(Key(SDLK_SPACE, true));
    router.ApplyAxes();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // No key-up events are sent for A and space, so the focus event alone has to release them. The
    // axis is read without another ApplyAxes, which means handling the event must bring it back to
    // 0 as well.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKey("a"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputRouterTest, MouseAndFingersBecomePointers) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Send(e);
    Send(e);  // a second down without an up is not a second press
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 15;
    e.motion.y = 25;
    Send(e);
    // SDL_Event is a union, so it is cleared here to keep bytes written through the motion member
    // from being read as button fields.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 16;
    e.button.y = 26;
    Send(e);
    e.button.which = SDL_TOUCH_MOUSEID;  // touch echoed as a mouse: ignored
    e.type = SDL_MOUSEBUTTONDOWN;
    Send(e);
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    // Only the left button acts as a pointer; this press must leave no call behind.
    e.button.button = SDL_BUTTON_RIGHT;
    Send(e);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 3;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Send(f);
    f.type = SDL_FINGERUP;
    Send(f);

    // Five calls: the mouse's press, move and release, then the finger's press and release. The
    // repeated press, the echoed touch and the right button add none. The check stops the test on
    // a mismatch because the lines below index into the list.
    ASSERT_EQ(sink.calls.size(), 5u);
    EXPECT_EQ(sink.calls[0].kind, 'd');
    EXPECT_EQ(sink.calls[0].id, 0);
    EXPECT_EQ(sink.calls[0].x, 10);
    EXPECT_EQ(sink.calls[1].kind, 'm');
    EXPECT_EQ(sink.calls[2].kind, 'u');
    EXPECT_EQ(sink.calls[2].y, 26);
    EXPECT_EQ(sink.calls[3].kind, 'd');
    // Finger 3 arrives as pointer 4, one higher than its own id, which leaves 0 to the mouse.
    EXPECT_EQ(sink.calls[3].id, 4);
    EXPECT_EQ(sink.calls[3].x, 500);
    EXPECT_EQ(sink.calls[3].y, 125);
    EXPECT_EQ(sink.calls[4].kind, 'u');
    EXPECT_EQ(sink.calls[4].id, 4);
}

// Two people with a controller each: every controller also has keys and a stick of its own, so
// one person's buttons never reach the other's footballer.
TEST_F(InputRouterTest, EachControllerHasItsOwnKeysAndStick) {
    // The joystick id in `which` is what tells the two controllers apart; the button codes are the
    // same for both.
    const auto button = [](SDL_JoystickID pad, SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    };
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.which = 4;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stick.caxis.value = -32767;  // pushed up
    Send(stick);
    Send(button(7, SDL_CONTROLLER_BUTTON_A, true));
    Send(button(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));

    // The per-controller axes are read without a call to ApplyAxes, unlike the shared ones. Up is
    // positive here too.
    EXPECT_NEAR(Input::GetAxis(Input::PadKey(4, "y")), 1.0f, 1e-3f);
    EXPECT_EQ(Input::GetAxis(Input::PadKey(4, "x")), 0.0f);
    EXPECT_EQ(Input::GetAxis(Input::PadKey(7, "x")), -1.0f);  // its d-pad
    EXPECT_TRUE(Input::GetKey(Input::PadKey(7, "a")));
    EXPECT_TRUE(Input::GetKeyDown(Input::PadKey(7, "a")));
    // Controller 4 has only moved its stick, so the A pressed on controller 7 must not show under
    // its name.
    EXPECT_FALSE(Input::GetKey(Input::PadKey(4, "a")));
    EXPECT_TRUE(Input::GetKey("pad_a")) << "the one-player keys hear every controller";

    Send(button(7, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    Send(button(7, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_EQ(Input::GetAxis(Input::PadKey(7, "x")), 0.0f);
    EXPECT_FALSE(Input::GetKey(Input::PadKey(7, "a")));
}

TEST_F(InputRouterTest, ConnectedControllersAreListedInTheOrderTheyCame) {
    Input::SetPadConnected(9, true);
    Input::SetPadConnected(2, true);
    Input::SetPadConnected(9, true);  // told twice: listed once
    // The order is that of connecting, not of the ids: 9 stays ahead of 2, and the repeated report
    // neither adds nor moves it.
    EXPECT_EQ(Input::ConnectedPads(), (std::vector<int>{9, 2}));
    Input::SetPadConnected(9, false);
    EXPECT_FALSE(Input::PadConnected(9));
    EXPECT_EQ(Input::ConnectedPads(), (std::vector<int>{2}));
}
