// Panel entrances on real time: where each kind starts, that it waits its delay, approaches
// its place without snapping, sits out overlong frames and keeps its place when enabled again.

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "game/presentation/UIAnimator.h"

namespace {

using AnimType = UIAnimator::AnimType;
using PosAnimType = UIAnimator::PosAnimType;

// The two coordinates differ, so an animator that mixed up x and y would not end here.
constexpr engine::Vec2 kRest{400, 300};

class UIAnimatorTest : public WidgetFixture {
protected:
    // A panel at kRest with an image; the animator is set up before it wakes, as a template
    // would do it.
    UIAnimator& Panel(AnimType type, PosAnimType side = PosAnimType::Left, float delay = 0) {
        // The animator's settings and the panel's place are fixed before it wakes, because on
        // waking it moves the panel away to its starting point and needs to know where to return.
        engine::Prefab prefab{"Panel", [this, type, side, delay](engine::GameObject& root) {
                                  root.transform().SetParent(&canvas->transform(), false);
                                  engine::RectTransform::Of(root).SetFixed(engine::Anchor::TopLeft,
                                                                           {200, 100}, kRest);
                                  root.AddComponent<engine::Image>();
                                  auto& animator = root.AddComponent<UIAnimator>();
                                  animator.animType = type;
                                  animator.posAnimType = side;
                                  animator.startDelay = delay;
                              }};
        panel = engine::Instantiate(prefab);
        return *panel->GetComponent<UIAnimator>();
    }
    engine::Vec2 Position() const {
        return panel->GetComponent<engine::RectTransform>()->anchoredPosition;
    }
    float Scale() const { return panel->transform().localScale().x; }
    float Fill() const { return panel->GetComponent<engine::Image>()->fillAmount; }

    engine::Ref<engine::GameObject> panel;
};

TEST_F(UIAnimatorTest, PanelsComeInFromTheirSideAfterTheirDelay) {
    struct Case {
        PosAnimType side;
        engine::Vec2 away;  // canvas y grows downwards
    };
    // Only the coordinate along the direction of entry is replaced, by 2000 either way, and the
    // other keeps its resting value. From the left, the panel starts at (-2000, 300), 2400 from
    // its place.
    const Case cases[] = {{PosAnimType::Left, {-2000, kRest.y}},
                          {PosAnimType::Right, {2000, kRest.y}},
                          {PosAnimType::Top, {kRest.x, -2000}},
                          {PosAnimType::Bottom, {kRest.x, 2000}}};
    engine::Time::SetTimeScale(0);  // entrances play over a paused game
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        Panel(AnimType::Position, c.side, 0.5f);
        EXPECT_EQ(Position(), c.away);
        // Exactly the delay, so the panel must not have moved yet. The half second after it is the
        // first in which it travels.
        Run(0.5);
        EXPECT_EQ(Position(), c.away) << "still waiting";
        Run(0.5);
        const float halfWay = engine::Distance(Position(), kRest);
        EXPECT_GT(halfWay, 0);
        // The limit is 1250. The panel from the left has 2400 to go, so it must have covered at
        // least 1150 in its first half second, yet not have arrived.
        EXPECT_LT(halfWay, 2500 * 0.5f);
        Run(10);
        // Compared with a tolerance because the approach slows down as it nears the place and may
        // never hit it exactly.
        EXPECT_NEAR(engine::Distance(Position(), kRest), 0, 0.01f);
        engine::Destroy(*panel);
    }
}

TEST_F(UIAnimatorTest, ScaleAndFillEaseTowardsTheirRestWithoutSnapping) {
    UIAnimator& grow = Panel(AnimType::Scale);
    // This entrance shrinks: it starts at DesiredScale, above 1, and comes down to 1.
    EXPECT_FLOAT_EQ(Scale(), grow.DesiredScale);
    Run(1);
    EXPECT_GT(Scale(), 1);
    // The limit works out as 1.3 x 0.2 + 1 = 1.26. Together with the check above, the scale has to
    // be close to 1 after a second but still on its way.
    EXPECT_LT(Scale(), 1.3f * 0.2f + 1);
    Run(10);
    EXPECT_NEAR(Scale(), 1, 1e-4f);

    for (bool horizontal : {true, false}) {
        // Panel() has no parameter for the fill direction, which has to be set before the animator
        // wakes, so the bar gets a prefab of its own.
        engine::Prefab prefab{"Bar", [this, horizontal](engine::GameObject& root) {
                                  root.transform().SetParent(&canvas->transform(), false);
                                  root.AddComponent<engine::Image>();
                                  auto& a = root.AddComponent<UIAnimator>();
                                  a.animType = AnimType::Filler;
                                  a.isHorizontalfiller = horizontal;
                              }};
        panel = engine::Instantiate(prefab);
        const engine::Image& image = *panel->GetComponent<engine::Image>();
        // The prefab leaves the image as it comes, and no frame has run, so the type, method,
        // origin and empty fill are all the animator's doing on waking.
        EXPECT_EQ(image.type, engine::Image::Type::Filled);
        EXPECT_EQ(image.fillMethod, horizontal ? engine::Image::FillMethod::Horizontal
                                               : engine::Image::FillMethod::Vertical);
        EXPECT_EQ(image.fillOrigin, horizontal ? static_cast<int>(engine::Image::Left)
                                               : static_cast<int>(engine::Image::Top));
        EXPECT_EQ(Fill(), 0);
        Run(0.2);
        EXPECT_GT(Fill(), 0);
        EXPECT_LT(Fill(), 1) << "an exponential approach never arrives in a few frames";
    }
}

TEST_F(UIAnimatorTest, AFrameLongerThanASecondDoesNotMoveIt) {
    Panel(AnimType::Position, PosAnimType::Right);
    // Brings the panel part of the way in, so that a move in the long frame would show.
    Run(0.2);
    const engine::Vec2 before = Position();
    engine.Step(1.5f);  // back from the background
    EXPECT_EQ(Position(), before);
    // The long frame is only skipped: the next ordinary one moves the panel on from where it
    // stood.
    engine.Step(kFrame);
    EXPECT_NE(Position(), before);
}

TEST_F(UIAnimatorTest, EnabledAgainMidWayItStillEndsInItsPlace) {
    // Both checks at the end run for both kinds, so an animator that moves the panel must also
    // leave its scale at 1, and one that scales it must leave its position alone.
    for (AnimType type : {AnimType::Position, AnimType::Scale}) {
        SCOPED_TRACE(static_cast<int>(type));
        Panel(type);
        Run(0.3);
        // Switched off and on while under way. An animator that read its resting place afresh when
        // enabled would take this halfway point for it and never get back to kRest.
        panel->SetActive(false);
        panel->SetActive(true);
        Run(12);
        EXPECT_NEAR(engine::Distance(Position(), kRest), 0, 0.01f);
        EXPECT_NEAR(Scale(), 1, 1e-4f);
        engine::Destroy(*panel);
    }
}

}  // namespace
