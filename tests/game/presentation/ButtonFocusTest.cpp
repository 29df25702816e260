// Keys on a screen: the arrows move the ring between the buttons a finger could reach, Enter
// taps the one in the ring, Esc goes back; hidden, covered and switched-off buttons are passed.

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/match/UiBuild.h"
#include "game/presentation/ButtonFocus.h"
#include "tests/game/presentation/WidgetFixture.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::Input;

class ButtonFocusTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        WidgetFixture::TearDown();
    }
    Button& AddButton(const char* name, engine::Vec2 position, int* clicks) {
        GameObject& o = Node(name, {200, 100}, position);
        o.AddComponent<engine::Image>().sprite = ui_build::Sprite(name, "pill", {{1, 1, 1, 1}});
        Button& b = o.AddComponent<Button>();
        b.onClick.Add([clicks] { ++*clicks; });
        return b;
    }
    // One key press, a frame long, as the window gives it.
    void Key(const char* key) {
        Input::SetKey(key, true);
        engine.Step(kFrame);
        Input::NewFrame();
        Input::SetKey(key, false);
    }
    const char* Focused() const {
        return focus->focused ? focus->focused->gameObject().name().c_str() : "-";
    }
    ButtonFocus* focus = nullptr;
};

// A 2 x 2 grid, a hidden button, one switched off and one under a pop-up:
//     A  B   Off
//     C  D   Covered(under Popup)          Hidden
TEST_F(ButtonFocusTest, ArrowsMoveTheRingAcrossReachableButtonsEnterTapsEscGoesBack) {
    int clicks[7] = {};
    AddButton("A", {100, 100}, &clicks[0]);
    AddButton("B", {400, 100}, &clicks[1]);
    AddButton("C", {100, 300}, &clicks[2]);
    AddButton("D", {400, 300}, &clicks[3]);
    AddButton("Off", {700, 100}, &clicks[4]).SetInteractable(false);
    AddButton("Covered", {700, 300}, &clicks[5]);
    AddButton("Hidden", {1000, 300}, &clicks[6]).gameObject().SetActive(false);
    GameObject& popup = Node("Popup", {300, 200}, {650, 250});
    popup.AddComponent<engine::Image>().sprite = ui_build::Sprite("Popup", "panel", {{0, 0, 0, 1}});
    int backs = 0;
    focus = &canvas->AddComponent<ButtonFocus>();
    focus->onBack = [&backs] { ++backs; };
    engine.Step(kFrame);

    Key("return");
    EXPECT_EQ(clicks[0], 0) << "no ring yet, no press";
    struct Step {
        const char* key;
        const char* focused;
    };
    const Step steps[] = {
        {"down", "A"},                   // the first move puts the ring on the first button
        {"right", "B"}, {"right", "B"},  // "Off" is switched off: nowhere to go
        {"down", "D"},  {"right", "D"},  // "Covered" is under the pop-up, "Hidden" hidden
        {"left", "C"},  {"up", "A"},
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_STREQ(Focused(), s.focused) << s.key;
    }
    const engine::Transform* ring = focus->focused->transform().Find("FocusRing");
    ASSERT_NE(ring, nullptr) << "the ring is drawn on the focused button";
    EXPECT_TRUE(ring->gameObject().activeInHierarchy());
    Key("return");
    Key("pad_a");
    EXPECT_EQ(clicks[0], 2);
    Key("escape");
    Key("pad_b");
    EXPECT_EQ(backs, 2);

    // The pop-up goes: the button under it can be reached again.
    popup.SetActive(false);
    Key("right");
    Key("right");
    Key("down");
    EXPECT_STREQ(Focused(), "Covered");
}

TEST_F(ButtonFocusTest, AStickOrPadLeanIsOneStepUntilItComesBack) {
    int clicks[3] = {};
    AddButton("A", {100, 100}, &clicks[0]);
    AddButton("B", {400, 100}, &clicks[1]);
    AddButton("C", {700, 100}, &clicks[2]);
    focus = &canvas->AddComponent<ButtonFocus>();
    engine.Step(kFrame);
    Key("right");
    Input::SetAxis("Horizontal", 1);
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_STREQ(Focused(), "B") << "held, it moves once";
    Input::SetAxis("Horizontal", 0);
    engine.Step(kFrame);
    Input::SetAxis("Horizontal", 0.8f);
    engine.Step(kFrame);
    EXPECT_STREQ(Focused(), "C");
}

TEST_F(ButtonFocusTest, TheRingComesBackAfterItsButtonIsGone) {
    int clicks[2] = {};
    Button& a = AddButton("A", {100, 100}, &clicks[0]);
    AddButton("B", {400, 100}, &clicks[1]);
    focus = &canvas->AddComponent<ButtonFocus>();
    engine.Step(kFrame);
    Key("down");
    ASSERT_STREQ(Focused(), "A");
    engine::Destroy(a.gameObject());
    engine.Step(kFrame);
    EXPECT_FALSE(focus->focused) << "the handle reads absent";
    Key("right");
    EXPECT_STREQ(Focused(), "B");
    ASSERT_NE(focus->focused->transform().Find("FocusRing"), nullptr);
}

}  // namespace
