/*
 * Drives an on-screen joystick with simulated fingers and checks the direction it reports and
 * where its handle is drawn. A drag is given as a fraction of the base's radius with up positive,
 * while the handle's position is in canvas units with y down, so the vertical sign flips between
 * the two. Each finger has an id, and a drag lasts until that id is released, which is why the
 * tests release a finger before starting an unrelated step.
 */
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class JoystickTest : public ui_test::UiFixture {
protected:
    // The handle is a child of the base and anchored to its centre, so an anchoredPosition of zero
    // means the stick is at rest.
    JoystickTest() {
        ui.SetScreenSize(1280, 720);  // a scaled canvas: the helpers must convert
        GameObject& base =
            MakeImage("Joystick", Anchor::BottomLeft, {300, 300}, {80, -80}).gameObject();
        handle = &RectTransform::Of(
            MakeImage("Handle", Anchor::Center, {120, 120}, {}, &base).gameObject());
        stick = &base.AddComponent<Joystick>();
        stick->handle = *handle;
    }
    RectTransform* handle = nullptr;
    Joystick* stick = nullptr;
};

TEST_F(JoystickTest, ValuesAreClampedToTheUnitCircleAndResetOnRelease) {
    struct Case {
        Vec2 drag;
        Vec2 expected;
    };
    const float d = std::sqrt(0.5f);
    // Drags longer than 1 are scaled back to length 1 and keep their direction: {3, 0} becomes {1,
    // 0}, and {1, 1} becomes about {0.707, 0.707}, which puts the handle near (106, -106).
    const Case cases[] = {
        {{0.5f, 0}, {0.5f, 0}},     {{0, 1}, {0, 1}},  // up reads positive
        {{0, -0.25f}, {0, -0.25f}}, {{3, 0}, {1, 0}}, {{1, 1}, {d, d}},
    };
    for (const Case& c : cases) {
        // Folds the drag into one number for the failure message: {3, 0} shows as 30 and {1, 1} as
        // 11.
        SCOPED_TRACE(c.drag.x * 10 + c.drag.y);
        ASSERT_TRUE(ui.DragJoystick(*stick, c.drag, 1));
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-3f);
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-3f);
        // The handle sits at the offset, in the base's units (radius 150), y down.
        EXPECT_NEAR(handle->anchoredPosition.x, c.expected.x * 150, 0.1f);
        EXPECT_NEAR(handle->anchoredPosition.y, -c.expected.y * 150, 0.1f);
    }
    ui.ReleasePointer(1);
    EXPECT_EQ(stick->Direction(), Vec2());
    EXPECT_EQ(handle->anchoredPosition, Vec2());
    EXPECT_FALSE(stick->isDragging());

    // The drag goes on when the finger leaves the base; the dead zone reads 0.
    stick->deadZone = 0.2f;
    ASSERT_TRUE(ui.DragJoystick(*stick, {0.1f, 0}, 2));
    EXPECT_EQ(stick->Direction(), Vec2());
    // Screen pixels, far above and to the right of the base, so both axes must read well over the
    // dead zone.
    ui.PointerMove(2, {600, 10});
    EXPECT_GT(stick->Horizontal(), 0.5f);
    EXPECT_GT(stick->Vertical(), 0.5f);
    ui.PointerUp(2, {600, 10});
    EXPECT_EQ(stick->Direction(), Vec2());
}

TEST_F(JoystickTest, DraggedWhileAnotherFingerHoldsAButton) {
    auto& shoot = MakeButton("Shoot", Anchor::BottomRight, {200, 200}, {-80, -80});
    ASSERT_TRUE(ui.Press(*shoot.button, 2));
    ASSERT_TRUE(ui.DragJoystick(*stick, {-1, 0}, 1));
    engine.RunFor(0.2);
    // Finger 1 was not lifted in between, so this carries on the same drag from left to up.
    ASSERT_TRUE(ui.DragJoystick(*stick, {0, 1}, 1));
    EXPECT_TRUE(shoot.button->isPressed());
    EXPECT_NEAR(stick->Vertical(), 1, 1e-3f);

    ASSERT_TRUE(ui.Release(*shoot.button, 2));
    EXPECT_EQ(shoot.clicks, 1);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-3f);  // the other finger is untouched
    ui.ReleasePointer(1);
    EXPECT_EQ(stick->Direction(), Vec2());
    EXPECT_EQ(shoot.releases, 1);
}

TEST_F(JoystickTest, SwitchedOffTakesNoPointers) {
    ASSERT_TRUE(ui.DragJoystick(*stick, {1, 0}, 1));
    stick->SetEnabled(false);  // mid-drag: reads 0 at once
    EXPECT_EQ(stick->Direction(), Vec2());
    ui.PointerMove(1, Centre(*stick) + Vec2{50, 0});
    EXPECT_EQ(stick->Direction(), Vec2());
    // Lifts the finger left over from the interrupted drag, so the attempts below begin with a new
    // press.
    ui.ReleasePointer(1);

    LogCapture log;
    EXPECT_FALSE(ui.DragJoystick(*stick, {1, 0}, 1));
    ui.PointerDown(1, Centre(*stick));
    EXPECT_TRUE(ui.IsPointerOverUI(Centre(*stick)));  // still swallowed by its image
    EXPECT_FALSE(stick->isDragging());
    ui.ReleasePointer(1);

    stick->SetEnabled(true);
    EXPECT_TRUE(ui.DragJoystick(*stick, {1, 0}, 1));
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-3f);
}

}  // namespace
