// The typewriter and the counting label, frame by frame on real time while game time stands
// still (both show on paused screens).

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "game/presentation/CountingLabel.h"
#include "game/presentation/UI2DTextTypeWriter.h"

namespace {

class TypeWriterTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Game time stands still in all these tests, so a typewriter that waited on it would never
        // get past its first character.
        engine::Time::SetTimeScale(0);
    }
    // A dialogue box whose label holds story, with its buttons; the typewriter wakes last.
    UI2DTextTypeWriter& Build(const std::string& story, bool sound = false) {
        // Going through a prefab lets the text, the buttons and the sound flag be set before the
        // writer wakes, which matters because it starts typing, and hides its buttons, on waking.
        engine::Prefab prefab{
            "Dialogue", [this, story, sound](engine::GameObject& root) {
                root.transform().SetParent(&canvas->transform(), false);
                engine::RectTransform::Of(root);
                auto& label = Node("Label", {800, 100}, {}, &root).AddComponent<engine::Text>();
                label.text = story;
                auto& writer = root.AddComponent<UI2DTextTypeWriter>();
                writer.txt = &label;
                writer.hasSound = sound;
                writer.Buttons = &Node("Buttons", {100, 100}, {}, &root);
                writer.continueBtn = &Node("Continue", {100, 100}, {}, &root);
                // The two start out differently on purpose: Buttons is left showing, so the writer
                // has to hide it, while continueBtn is hidden, so the writer has to show it.
                writer.continueBtn->SetActive(false);
            }};
        box = engine::Instantiate(prefab);
        return *box->GetComponent<UI2DTextTypeWriter>();
    }
    // True only when both are showing, so a false result does not say that both are hidden.
    bool ButtonsShown(const UI2DTextTypeWriter& w) const {
        return w.Buttons->activeSelf() && w.continueBtn->activeSelf();
    }

    engine::Ref<engine::GameObject> box;
};

TEST_F(TypeWriterTest, TypesOneCharacterPerDelayThenShowsItsButtons) {
    // "é" is two bytes: it appears whole or not at all.
    UI2DTextTypeWriter& writer = Build("Olé!", true);
    // The first character is there before any wait, so entry i is what shows after i delays. The
    // whole text stands after three, and the buttons follow one delay later, after the fourth.
    const std::vector<std::string> expected = {"O", "Ol", "Olé", "Olé!"};
    EXPECT_FALSE(writer.Buttons->activeSelf());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(writer.txt->text, expected[i]);
        EXPECT_FALSE(ButtonsShown(writer));
        Run(writer.delay);
    }
    EXPECT_EQ(writer.txt->text, "Olé!");
    EXPECT_TRUE(ButtonsShown(writer));
    // Build() never sets a source, so the writer has to have got one for itself, and it must be
    // silent once the typing is over.
    ASSERT_TRUE(writer.audioSource);
    EXPECT_FALSE(writer.audioSource->isPlaying());
}

TEST_F(TypeWriterTest, AnEmptyLabelShowsItsButtonsAtOnce) {
    UI2DTextTypeWriter& writer = Build("");
    // No frame has run, so the buttons have to be shown while the writer wakes.
    EXPECT_TRUE(ButtonsShown(writer));
}

TEST_F(TypeWriterTest, CutOffItTypesTheWholeTextWhenShownAgain) {
    UI2DTextTypeWriter& writer = Build("GOAL");
    Run(2 * writer.delay);
    // An assertion, because the rest proves nothing unless the text was cut off part of the way.
    ASSERT_EQ(writer.txt->text, "GO");
    box->SetActive(false);
    Run(1);
    box->SetActive(true);
    // Typing starts over rather than carrying on. The label held only "GO" when it was hidden, so
    // the writer must have kept the full story elsewhere to reach "GOAL" again.
    EXPECT_EQ(writer.txt->text, "G");
    // The extra 0.02 s leaves room for delays that end between two frames.
    Run(4 * writer.delay + 0.02);
    EXPECT_EQ(writer.txt->text, "GOAL");
    EXPECT_TRUE(ButtonsShown(writer));
}

TEST_F(TypeWriterTest, SwitchedOffAndOnItTypesOnceNotTwiceOver) {
    UI2DTextTypeWriter& writer = Build("ABCD");
    Run(writer.delay);
    // Off and on with no frame in between, so the first typing gets no frame in which to notice
    // that it was stopped. If it lived on, two would be writing to the same label.
    writer.SetEnabled(false);
    writer.SetEnabled(true);
    Run(4 * writer.delay + 0.02);
    EXPECT_EQ(writer.txt->text, "ABCD");
    EXPECT_TRUE(ButtonsShown(writer));
}

class CountingLabelTest : public WidgetFixture {
protected:
    CountingLabel& Build(int endingValue, bool bounce) {
        engine::Prefab prefab{"Count", [this, endingValue, bounce](engine::GameObject& root) {
                                  root.transform().SetParent(&canvas->transform(), false);
                                  // A value no case counts to, so the test can tell a label not
                                  // yet touched from one that has started.
                                  root.AddComponent<engine::Text>().text = "999";
                                  auto& counter = root.AddComponent<CountingLabel>();
                                  counter.endingValue = endingValue;
                                  counter.endingAnimation = bounce;
                              }};
        label = engine::Instantiate(prefab);
        return *label->GetComponent<CountingLabel>();
    }
    std::string Text() const { return label->GetComponent<engine::Text>()->text; }
    float Scale() const { return label->transform().localScale().x; }

    engine::Ref<engine::GameObject> label;
};

TEST_F(CountingLabelTest, CountsOneAFrameThenStopsAndBounces) {
    struct Case {
        int endingValue;
        bool bounce;
        std::vector<std::string> frames;  // the label after each frame
    };
    // The repeated entries at the end check that the count stops at its value and does not run
    // past it. An ending value of 0 shows "0" from the first frame.
    const Case cases[] = {
        {3, true, {"1", "2", "3", "3", "3"}},
        {0, true, {"0", "0", "0"}},
        {2, false, {"1", "2", "2", "2"}},
    };
    engine::Time::SetTimeScale(0);  // result screens are paused
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endingValue);
        CountingLabel& counter = Build(c.endingValue, c.bounce);
        EXPECT_EQ(Text(), "999") << "the label starts counting on its first frame";
        bool bounced = false;
        for (const std::string& expected : c.frames) {
            engine.Step(kFrame);
            EXPECT_EQ(Text(), expected);
            // Looked at after every frame because the bounce is brief: it starts at twice the
            // size, well over 1.5, and shrinks from there.
            bounced = bounced || Scale() > 1.5f;
        }
        EXPECT_EQ(counter.index, CountingLabel::kStopped);
        EXPECT_EQ(bounced, c.bounce);
        // Slightly more than the one second the bounce takes, so it is over even though it began a
        // few frames into the case.
        Run(1.05);
        EXPECT_FLOAT_EQ(Scale(), 1) << "back to its size after a second of real time";
        EXPECT_EQ(Text(), c.frames.back());
        engine::Destroy(*label);
    }
}

TEST_F(CountingLabelTest, TheBounceDipsBackBelowFullSizeOnItsWay) {
    // With 0 to count to, the count is over on the first frame and the bounce starts there, at a
    // scale of 2.
    Build(0, true);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(Scale(), 2);
    // Holds the scale after every frame from the peak on. Its smallest value may differ from 1 by
    // at most 0.02, so the bounce touches full size but hardly goes under it.
    std::vector<float> scales;
    for (int i = 0; i < 100; ++i) {
        engine.Step(kFrame);
        scales.push_back(Scale());
    }
    // It reaches full size early, rises again and lands for good.
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 1, 0.02f);
    // Well over full size again in the middle of the run, which a plain shrink from 2 to 1 that
    // had already touched 1 would not give.
    EXPECT_GT(scales[50], 1.1f);
    EXPECT_FLOAT_EQ(scales.back(), 1);
}

}  // namespace
