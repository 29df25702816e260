// Centring an item of a scroll view, and the challenge strip that does it for the current
// challenge, on a real scroll view laid out headless.

#include <cmath>
#include <memory>
#include <vector>

#include "WidgetFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/presentation/CenterScrollerItem.h"
#include "game/presentation/ProgressBar.h"
#include "game/state/GameConstants.h"

namespace {

constexpr int kItems = 10;
constexpr float kItemWidth = 100;
constexpr float kViewWidth = 400;  // so the content can scroll by 600

class ScrollToCenterTest : public WidgetFixture {
protected:
    // A horizontal strip: a 400-wide viewport over ten 100-wide items side by side.
    void BuildStrip(float contentWidth = kItems * kItemWidth) {
        engine::GameObject& view = Node("Strip", {kViewWidth, 100}, {300, 200});
        scroll = &view.AddComponent<engine::ScrollRect>();
        scroll->horizontal = true;
        scroll->vertical = false;
        engine::GameObject& content = Node("Content", {contentWidth, 100}, {}, &view);
        scroll->content = content.GetComponent<engine::RectTransform>();
        items.clear();
        for (int i = 0; i < kItems; ++i) {
            engine::GameObject& item =
                Node("Level", {kItemWidth, 100}, {i * kItemWidth, 0}, &content);
            items.emplace_back(&item.AddComponent<engine::Image>());
        }
    }
    engine::RectTransform& Item(int i) { return items[i]->rectTransform(); }

    engine::ScrollRect* scroll = nullptr;
    std::vector<engine::Ref<engine::Image>> items;
};

TEST_F(ScrollToCenterTest, BringsTheItemToTheMiddleAsFarAsTheEdgesAllow) {
    struct Case {
        float start;
        int item;
        float expected;
    };
    // Item i's centre lies at 50 + 100 i in the content; centred, the content has moved by
    // 50 + 100 i - 200 out of its 600.
    const Case cases[] = {
        {0, 3, 150.0f / 600}, {1, 3, 150.0f / 600},
        {0, 5, 350.0f / 600}, {0, 0, 0},
        {0.5f, 9, 1},         {1, 1, 0},
    };
    BuildStrip();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        scroll->SetNormalizedPosition({c.start, 0});
        CenterScrollerItem::ScrollToCenter(*scroll, Item(c.item),
                                           CenterScrollerItem::Axis::Horizontal);
        EXPECT_NEAR(scroll->normalizedPosition().x, c.expected, 1e-4f);
        if (c.expected > 0 && c.expected < 1) {
            const engine::Rect view =
                scroll->gameObject().GetComponent<engine::RectTransform>()->WorldRect();
            EXPECT_NEAR(Item(c.item).WorldRect().center().x, view.center().x, 0.05f);
        }
    }
}

TEST_F(ScrollToCenterTest, ContentThatFitsTheViewportStaysPut) {
    BuildStrip(kViewWidth);
    EXPECT_EQ(CenterScrollerItem::NormalizeScrollDistance(
                  *scroll, CenterScrollerItem::Axis::Horizontal, 150),
              0);
    CenterScrollerItem::ScrollToCenter(*scroll, Item(3), CenterScrollerItem::Axis::Horizontal);
    EXPECT_EQ(scroll->normalizedPosition().x, 0);
    EXPECT_EQ(scroll->content->anchoredPosition.x, 0);
}

TEST_F(ScrollToCenterTest, BoundsAreTakenInTheTargetsOwnSpace) {
    BuildStrip();
    // A scaled content: its items measure in the viewport's units, scales applied.
    scroll->content->gameObject().transform().SetLocalScale({2, 2, 1});
    const engine::Rect bounds = CenterScrollerItem::TransformBoundsTo(
        Item(1), *scroll->gameObject().GetComponent<engine::RectTransform>());
    EXPECT_NEAR(bounds.width, 2 * kItemWidth, 1e-3f);
    EXPECT_NEAR(
        bounds.x - scroll->gameObject().GetComponent<engine::RectTransform>()->LocalRect().x,
        2 * kItemWidth, 1e-3f);
}

class ProgressBarTest : public ScrollToCenterTest {
protected:
    ProgressBar& AddBar() {
        auto& bar = Node("Progress", {10, 10}).AddComponent<ProgressBar>();
        bar.levelImage = items;
        bar.activeSprite = active;
        bar.scroller = scroll;
        return bar;
    }
    engine::SpriteRef active = std::make_shared<engine::Sprite>(engine::Sprite{"Active", nullptr});
};

TEST_F(ProgressBarTest, MarksTheCurrentChallengeAndScrollsToItUpToTheEighth) {
    struct Case {
        int challenge;
        int marked;  // -1: none
        float scrolled;
    };
    // Numbers no play reaches (above 8, below 0) are damage and read as the first challenge.
    const Case cases[] = {{3, 3, 150.0f / 600}, {8, 8, 1}, {9, 0, 0}, {12, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.challenge);
        BuildStrip();
        GameConstants::SetChallengeNo(c.challenge);
        engine::Time::SetTimeScale(0);  // the strip's wait is real time
        AddBar();
        engine.Step(kFrame);
        for (int i = 0; i < kItems; ++i) {
            EXPECT_EQ(items[i]->sprite == active, i == c.marked) << i;
        }
        EXPECT_EQ(scroll->normalizedPosition().x, 0) << "not before a tenth of a second";
        Run(0.1);
        EXPECT_NEAR(scroll->normalizedPosition().x, c.scrolled, 1e-4f);
        engine::Destroy(scroll->gameObject());
        engine.Step(kFrame);
    }
}

}  // namespace
