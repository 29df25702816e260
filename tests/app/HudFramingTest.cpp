// The match HUD never hides play and reads at any window size: every control inside the
// window and clear of the others, no text below the legible size, and over a whole match
// played by the autoplay bot, in every camera view, the ball, both footballers and both
// keepers never under a control (projected through a real lens every frame).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "app/AutoplayBot.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/match/CameraMotion.h"
#include "game/match/HudLayout.h"
#include "game/match/PowerCardManager.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/MatchFixture.h"

namespace {

struct Size {
    float width, height;
};
std::string Name(Size s) {
    return std::to_string(static_cast<int>(s.width)) + "x" +
           std::to_string(static_cast<int>(s.height));
}

class HudFramingTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // Four cards in the row, as wide as it gets.
        for (int slot = 0; slot < 4; ++slot) {
            GameConstants::SetMySelectedPower(slot, slot + 1);
            GameConstants::SetCardAmountAtIndex(slot + 1, 3);
        }
        GameConstants::SetMaxPowerCollection(9);
    }

    // The control an interface object belongs to, or nullptr for labels and panels that are
    // part of no control (the countdown, the splash).
    static const engine::GameObject* ControlOf(const engine::GameObject& object) {
        static const std::set<std::string> controls = {
            "Joystick",  "ShootBtn",    "SlideBtn",       "PauseBtn",  "CameraBtn",
            "FreezeBtn", "FreezeGKBtn", "PowerSnatchBtn", "Scoreboard"};
        for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
            const engine::Transform* parent = t->parent();
            if (controls.count(t->gameObject().name()) > 0 ||
                (parent != nullptr && parent->gameObject().name() == "PowerCards")) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }

    // Each shown control's screen rect (the union of what it draws).
    std::map<const engine::GameObject*, engine::Rect> ControlRects() const {
        std::map<const engine::GameObject*, engine::Rect> rects;
        for (const engine::DrawItem& item : ui->DrawList()) {
            const engine::Graphic* g = item.graphic.Get();
            if (g == nullptr || g->DrawColour().a <= 0.01f) {
                continue;  // the joystick is see-through when switched off
            }
            const engine::GameObject* control = ControlOf(g->gameObject());
            if (control == nullptr) {
                continue;
            }
            const engine::Rect r = item.ScreenRect();
            auto [it, fresh] = rects.emplace(control, r);
            if (!fresh) {
                const engine::Rect& u = it->second;
                it->second = engine::Rect::FromMinMax({std::min(u.x, r.x), std::min(u.y, r.y)},
                                                      {std::max(u.x + u.width, r.x + r.width),
                                                       std::max(u.y + u.height, r.y + r.height)});
            }
        }
        return rects;
    }

    // Loads the match at a window size, with the cards dealt and every control up.
    void LoadAt(Size size) {
        ui->SetScreenSize(size.width, size.height);
        LoadMatch();
        Run(3.2);
        ASSERT_TRUE(Playing());
    }

    static constexpr Size kSizes[] = {{640, 480},  {1280, 720},  {1200, 400}, {2560, 1080},
                                      {720, 1280}, {1920, 1080}, {800, 600}};
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(HudFramingTest, EveryControlIsInsideTheWindowClearOfTheOthersAndEveryTextReads) {
    for (const Size size : kSizes) {
        SCOPED_TRACE(Name(size));
        LoadAt(size);
        HudButtonListener& hud = *HudButtonListener::instance();
        hud.GotFreezePlayerFeature();
        hud.GotFreezeGKFeature();
        hud.GotDashFeature();
        engine.Step(kFrame);
        const auto rects = ControlRects();
        EXPECT_EQ(rects.size(), 13u) << "joystick, shoot, slide, pause, camera, the scoreboard, "
                                        "four cards and three power-up buttons";
        for (auto a = rects.begin(); a != rects.end(); ++a) {
            const engine::Rect& r = a->second;
            EXPECT_GE(r.x, 0) << a->first->name();
            EXPECT_GE(r.y, 0) << a->first->name();
            EXPECT_LE(r.x + r.width, size.width + 0.5f) << a->first->name();
            EXPECT_LE(r.y + r.height, size.height + 0.5f) << a->first->name();
            for (auto b = std::next(a); b != rects.end(); ++b) {
                EXPECT_FALSE(Overlap(a->second, b->second))
                    << a->first->name() << " and " << b->first->name();
            }
        }
        int texts = 0;
        for (const engine::DrawItem& item : ui->DrawList()) {
            const auto* text = dynamic_cast<const engine::Text*>(item.graphic.Get());
            if (text == nullptr || text->text.empty()) {
                continue;
            }
            ++texts;
            EXPECT_GE(text->fontSize * item.scaleFactor, HudLayout::kLegiblePixels - 0.01f)
                << "'" << text->text << "' on " << text->gameObject().name();
        }
        EXPECT_GT(texts, 10);
    }
}

// Every frame of a match the bot plays, in each view: what plays is on screen and under
// no control. The view follows the ball, so a keeper counts only while the ball is in its half
// (a keeper may leave a narrow screen while play is at the other end or in the middle).
constexpr float kKeeperInPlay = 4.0f;  // the ball this far from the middle, towards the keeper

TEST_F(HudFramingTest, TheBallAndThePlayersAreNeverUnderAControlInAnyView) {
    for (const Size size : {Size{1280, 720}, Size{1200, 400}, Size{720, 1280}, Size{640, 480}}) {
        for (int view = 0; view < 3; ++view) {
            SCOPED_TRACE(Name(size) + " view " + std::to_string(view + 1));
            LoadAt(size);
            auto* rig = engine.FindObjectOfType<CameraMotion>();
            ASSERT_NE(rig, nullptr);
            for (int i = 0; i < view; ++i) {
                rig->OnClick_CameraSwitch();
            }
            auto& lens = rig->gameObject().AddComponent<engine::Camera>();
            lens.fieldOfView = rig->fieldOfView;
            rig->lens = lens;
            engine.CreateObject("Bot").AddComponent<AutoplayBot>();
            GameLogic& logic = Logic();
            std::map<const engine::GameObject*, engine::Rect> rects;
            int frames = 0, misses = 0;
            for (; frames < 300 * 60 && logic.phase() != GameLogic::Phase::Over; ++frames) {
                engine.Step(kFrame);
                if (frames % 10 == 0) {
                    rects = ControlRects();
                }
                const engine::GameObject* movers[] = {logic.player.Get(), logic.enemy.Get(),
                                                      logic.gkPlayer.Get(), logic.gkEnemy.Get()};
                const engine::Vec3 ballAt = logic.disc->transform().position();
                std::vector<engine::Vec3> points = {ballAt};
                for (const engine::GameObject* m : movers) {
                    const bool keeper = m == logic.gkPlayer.Get() || m == logic.gkEnemy.Get();
                    if (m != nullptr && keeper &&
                        (m->transform().position().x * ballAt.x <= 0 ||
                         std::abs(ballAt.x) < kKeeperInPlay)) {
                        continue;  // a keeper the play is not near
                    }
                    if (m != nullptr && m->activeInHierarchy()) {
                        const engine::Vec3 feet = m->transform().position();
                        points.push_back(feet);
                        points.push_back(feet + engine::Vec3{0, 1.8f, 0});
                    }
                }
                for (const engine::Vec3& p : points) {
                    const engine::Vec3 s = lens.WorldToScreenPoint(p, size.width, size.height);
                    bool clear =
                        s.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= size.width && s.y <= size.height;
                    for (const auto& [control, r] : rects) {
                        clear = clear && !r.Contains({s.x, s.y});
                    }
                    if (!clear && misses++ < 3) {
                        ADD_FAILURE() << "frame " << frames << ": (" << p.x << ", " << p.y << ", "
                                      << p.z << ") lands at " << s.x << ", " << s.y;
                    }
                }
            }
            EXPECT_EQ(misses, 0);
            EXPECT_EQ(logic.phase(), GameLogic::Phase::Over) << "a whole match";
            EXPECT_GT(frames, 60 * 60);
        }
    }
}

}  // namespace
