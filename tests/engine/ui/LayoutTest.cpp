#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

class LayoutTest : public ui_test::UiFixture {};

// The same tree on a 16:9 screen and on a taller 5:4 one (matching width, so the canvas
// grows taller): corner and stretched elements follow their edges, sizes stay put.
TEST_F(LayoutTest, AnchorsAndPivotsFollowTheScreen) {
    RectTransform& topRight =
        RectTransform::Of(Make("TopRight", Anchor::TopRight, {200, 80}, {-20, 20}));
    RectTransform& bottomLeft =
        RectTransform::Of(Make("BottomLeft", Anchor::BottomLeft, {300, 100}, {20, -20}));
    GameObject& panelObject = Make("Panel", Anchor::Center, {});
    RectTransform& panel = RectTransform::Of(panelObject);
    panel.FillParent(10);
    // Centred anchor with a top-left pivot, inside the stretched panel.
    RectTransform& inner =
        RectTransform::Of(Make("Inner", Anchor::Center, {100, 50}, {10, -5}, &panelObject));
    inner.pivot = Anchor::TopLeft;

    struct Case {
        Vec2 screen;
        float canvasHeight;
    };
    for (const Case c : {Case{{1920, 1080}, 1080}, Case{{1280, 1024}, 1536}}) {
        SCOPED_TRACE(c.screen.x);
        ui.SetScreenSize(c.screen.x, c.screen.y);
        const float h = c.canvasHeight;
        EXPECT_NEAR(canvas.CanvasSize().x, 1920, 1e-3f);
        EXPECT_NEAR(canvas.CanvasSize().y, h, 1e-3f);
        ExpectRect(topRight.WorldRect(), 1700, 20, 200, 80);
        ExpectRect(bottomLeft.WorldRect(), 20, h - 120, 300, 100);
        ExpectRect(panel.WorldRect(), 10, 10, 1900, h - 20);
        ExpectRect(inner.WorldRect(), 970, h / 2 - 5, 100, 50);
        // Screen pixels and canvas units meet at the scale factor.
        const Vec2 screenCorner = canvas.CanvasToScreen(topRight.WorldRect().min());
        EXPECT_NEAR(screenCorner.x, 1700 * c.screen.x / 1920, 1e-2f);
        EXPECT_NEAR(canvas.ScreenToCanvas(screenCorner).y, 20, 1e-3f);
    }
}

TEST_F(LayoutTest, MatchHeightAndBlendedScaling) {
    ui.SetScreenSize(3840, 1080);
    canvas.matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas.ScaleFactor(), 1, 1e-5f);
    EXPECT_NEAR(canvas.CanvasSize().x, 3840, 1e-2f);
    canvas.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(canvas.ScaleFactor(), std::sqrt(2.0f), 1e-4f);
    LogCapture log;
    ui.SetScreenSize(0, 720);
    EXPECT_TRUE(log.Contains("not valid"));
    EXPECT_EQ(ui.screenSize(), Vec2(3840, 1080));
}

// Local scale grows an object and all below it about its pivot, as a scale tween needs.
TEST_F(LayoutTest, ScaleAppliesAboutThePivotToTheSubtree) {
    GameObject& card = Make("Card", Anchor::Center, {200, 100});
    GameObject& corner = Make("Corner", Anchor::TopLeft, {20, 10}, {}, &card);
    card.transform().SetLocalScale({2, 2, 1});
    ExpectRect(RectTransform::Of(card).WorldRect(), 760, 440, 400, 200);
    ExpectRect(RectTransform::Of(corner).WorldRect(), 760, 440, 40, 20);
    // An object without RectTransform in between passes its parent's rect on.
    GameObject& group = engine.CreateObject("Group");
    group.transform().SetParent(&card.transform(), false);
    corner.transform().SetParent(&group.transform(), false);
    ExpectRect(RectTransform::Of(corner).WorldRect(), 760, 440, 40, 20);
    // Hit-testing uses the scaled rect too.
    Image& image = corner.AddComponent<Image>();
    EXPECT_EQ(ui.Raycast(canvas.CanvasToScreen({795, 455})), &image);
}

TEST(TextRuns, ColourMarkupIsSplitIntoRuns) {
    const Colour base{1, 1, 1, 0.5f};
    const Colour red{1, 0, 0, 0.5f};  // markup alpha is multiplied by the base alpha
    const Colour green{0, 1, 0, 0.5f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"GOAL!", {{"GOAL!", base}}},
        {"a<color=#ff0000>b</color>c", {{"a", base}, {"b", red}, {"c", base}}},
        {"<color=#ff0000>r<color=#00ff00>g</color>r</color>",
         {{"r", red}, {"g", green}, {"r", red}}},
        {"<color=#ff0000>open to the end", {{"open to the end", red}}},
        {"<color=oops>x</color> 1<2", {{"<color=oops>x</color> 1<2", base}}},
        {"<color=#ff0000></color>", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::ParseRuns(c.text, base), c.runs) << c.text;
    }
    EXPECT_EQ(Text::ParseRuns("<color=#ff0000>x</color>", base, false).size(), 1u);
}

TEST(ImageFill, FilledPartsOfTheRect) {
    Engine engine;
    Image& bar = engine.CreateObject().AddComponent<Image>();
    const Rect r{0, 0, 200, 100};
    bar.fillAmount = 0.25f;
    EXPECT_EQ(bar.FilledRect(r), r);  // simple images ignore fillAmount
    bar.type = Image::Type::Filled;
    EXPECT_EQ(bar.FilledRect(r), Rect(0, 0, 50, 100));
    bar.fillOrigin = Image::Right;
    EXPECT_EQ(bar.FilledRect(r), Rect(150, 0, 50, 100));
    bar.fillMethod = Image::FillMethod::Vertical;
    bar.fillOrigin = Image::Bottom;
    EXPECT_EQ(bar.FilledRect(r), Rect(0, 75, 200, 25));
    bar.fillAmount = 7;
    EXPECT_EQ(bar.EffectiveFill(), 1);
    bar.preserveAspect = true;
    bar.aspectRatio = 1;
    EXPECT_EQ(bar.PictureRect(r), Rect(50, 0, 100, 100));
}

}  // namespace
