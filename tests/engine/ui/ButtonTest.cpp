#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class ButtonTest : public ui_test::UiFixture {
protected:
    ButtonTest() { ui.SetScreenSize(1280, 720); }  // pointers in pixels, layout in canvas units
};

TEST_F(ButtonTest, TapClicksOnceAndALabelOnTopStillReachesTheButton) {
    auto& shoot = MakeButton("Shoot", Anchor::BottomRight, {200, 200}, {-50, -50});
    GameObject& label = Make("Label", Anchor::Center, {150, 60}, {}, &shoot.button->gameObject());
    label.AddComponent<Text>().text = "SHOOT";

    EXPECT_TRUE(ui.Tap(*shoot.button));
    EXPECT_EQ(shoot.clicks, 1);
    EXPECT_EQ(shoot.presses, 1);
    EXPECT_EQ(shoot.releases, 1);
    EXPECT_FALSE(shoot.button->isPressed());

    // A finger on the label's corner, off the button's centre.
    const Vec2 onLabel =
        canvas.CanvasToScreen(RectTransform::Of(label).WorldRect().min() + Vec2{2, 2});
    ui.PointerDown(3, onLabel);
    ui.PointerUp(3, onLabel);
    EXPECT_EQ(shoot.clicks, 2);
}

// Hold to charge: press, frames pass, release anywhere ends the hold; only a release over
// the button is a click.
TEST_F(ButtonTest, HoldAndReleaseInsideOrOutside) {
    auto& shoot = MakeButton("Shoot", Anchor::Center, {200, 200});
    const Vec2 centre = Centre(*shoot.button);

    ASSERT_TRUE(ui.Press(*shoot.button, 1));
    EXPECT_EQ(shoot.presses, 1);
    EXPECT_EQ(shoot.button->state(), Button::State::Pressed);
    EXPECT_EQ(shoot.button->targetGraphic->tint(), shoot.button->pressedColor);
    engine.RunFor(0.5);
    EXPECT_EQ(shoot.releases, 0);
    EXPECT_TRUE(ui.Release(*shoot.button, 1));
    EXPECT_EQ(shoot.releases, 1);
    EXPECT_EQ(shoot.clicks, 1);
    EXPECT_EQ(shoot.button->targetGraphic->tint(), shoot.button->normalColor);

    ui.PointerDown(1, centre);
    ui.PointerMove(1, {10, 10});  // slides off
    EXPECT_NE(shoot.button->state(), Button::State::Pressed);
    ui.PointerUp(1, {10, 10});
    EXPECT_EQ(shoot.presses, 2);
    EXPECT_EQ(shoot.releases, 2);
    EXPECT_EQ(shoot.clicks, 1);

    // A second finger on a held button is swallowed; the first still owns the press.
    ui.PointerDown(1, centre);
    ui.PointerDown(2, centre);
    ui.PointerUp(2, centre);
    EXPECT_EQ(shoot.presses, 3);
    EXPECT_TRUE(shoot.button->isPressed());
    ui.PointerUp(1, centre);
    EXPECT_EQ(shoot.releases, 3);
    EXPECT_EQ(shoot.clicks, 2);
}

TEST_F(ButtonTest, NonInteractableButtonSwallowsPointersAndDoesNothing) {
    auto& below = MakeButton("Below", Anchor::Center, {400, 400});
    auto& pause = MakeButton("Pause", Anchor::Center, {200, 200});
    pause.button->SetInteractable(false);
    EXPECT_EQ(pause.button->targetGraphic->tint(), pause.button->disabledColor);

    EXPECT_TRUE(ui.Tap(*pause.button));
    EXPECT_EQ(pause.presses + pause.releases + pause.clicks, 0);
    EXPECT_EQ(below.presses, 0);  // nothing reaches through it

    // A press under way when the button switches off still ends with a release, no click.
    pause.button->SetInteractable(true);
    ASSERT_TRUE(ui.Press(*pause.button, 1));
    pause.button->SetInteractable(false);
    ui.ReleasePointer(1);
    EXPECT_EQ(pause.releases, 1);
    EXPECT_EQ(pause.clicks, 0);
}

// What is on top takes the pointer: later siblings, higher canvases. Inactive objects,
// disabled graphics and graphics that are no raycast target do not.
TEST_F(ButtonTest, CoveredButtonsAreNotReachable) {
    auto& play = MakeButton("Play", Anchor::Center, {300, 100});
    Image& cover = MakeImage("Cover", Anchor::Center, {500, 300});
    const Vec2 centre = Centre(*play.button);

    LogCapture log;
    EXPECT_FALSE(ui.Tap(*play.button));
    ui.PointerDown(1, centre);
    ui.PointerUp(1, centre);
    EXPECT_EQ(play.presses, 0);
    EXPECT_TRUE(ui.IsPointerOverUI(centre));
    EXPECT_TRUE(log.Contains("cannot be reached"));

    cover.raycastTarget = false;
    EXPECT_TRUE(ui.Tap(*play.button));
    cover.raycastTarget = true;
    cover.SetEnabled(false);
    EXPECT_TRUE(ui.Tap(*play.button));
    cover.SetEnabled(true);
    cover.gameObject().SetActive(false);
    EXPECT_TRUE(ui.Tap(*play.button));
    EXPECT_EQ(play.clicks, 3);

    // A popup canvas made earlier but sorted higher covers the whole screen.
    GameObject& popupObject = engine.CreateObject("Popup");
    Canvas& popup = popupObject.AddComponent<Canvas>();
    popupObject.AddComponent<Image>();  // full-screen dimmer
    popup.sortOrder = -1;
    EXPECT_TRUE(ui.Tap(*play.button));
    popup.sortOrder = 5;
    EXPECT_FALSE(ui.Tap(*play.button));
    popupObject.SetActive(false);
    EXPECT_TRUE(ui.Tap(*play.button));
    EXPECT_EQ(play.clicks, 5);
}

TEST_F(ButtonTest, InactiveObjectsGetNoPointers) {
    GameObject& menu = Make("Menu", Anchor::Center, {800, 600});
    auto& start = MakeButton("Start", Anchor::Center, {300, 100}, {}, &menu);
    const Vec2 centre = Centre(*start.button);
    menu.SetActive(false);

    ui.PointerDown(1, centre);
    ui.PointerUp(1, centre);
    EXPECT_FALSE(ui.IsPointerOverUI(centre));
    EXPECT_FALSE(ui.Tap(*start.button));
    EXPECT_EQ(start.presses, 0);

    // Hidden in the middle of a press: the press ends quietly, the release goes nowhere.
    menu.SetActive(true);
    ASSERT_TRUE(ui.Press(*start.button, 1));
    menu.SetActive(false);
    ui.PointerUp(1, centre);
    EXPECT_EQ(start.presses, 1);
    EXPECT_EQ(start.releases + start.clicks, 0);
    EXPECT_FALSE(start.button->isPressed());

    // A button destroyed while held: later pointer traffic finds nothing to crash on.
    menu.SetActive(true);
    ASSERT_TRUE(ui.Press(*start.button, 1));
    engine.Destroy(start.button->gameObject());
    engine.Step(1.0f / 60);
    ui.PointerMove(1, centre + Vec2{5, 5});
    ui.PointerUp(1, centre);
    EXPECT_FALSE(ui.IsPointerDown(1));
}

}  // namespace
