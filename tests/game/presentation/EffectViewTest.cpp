// The effect view on a real match, headless: every effect kind is picked up wherever gameplay
// puts it, drawn while it lives, hidden once its time is up, and let go cleanly (after a short
// farewell) when gameplay destroys it, even in the middle of a frame.

#include <gtest/gtest.h>

#include "../match/MatchFixture.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/EffectLook.h"
#include "game/presentation/EffectView.h"
#include "game/presentation/MatchView.h"

namespace {

using Kind = EffectLook::Kind;

// Visible effect renderers with something to draw, and whether every mesh is sound.
int DrawnLayers(const engine::GameObject& viewObject, bool* allValid) {
    int drawn = 0;
    *allValid = true;
    for (const auto& ref : engine::MeshRenderer::Enabled()) {
        const engine::MeshRenderer* r = ref.Get();
        if (r == nullptr || !r->visible || !r->mesh || r->mesh->name() != "Effect") {
            continue;
        }
        if (r->gameObject().GetComponentInParent<EffectView>() !=
            viewObject.GetComponent<EffectView>()) {
            continue;
        }
        std::string why;
        *allValid = *allValid && r->mesh->Validate(&why) && !r->mesh->empty();
        ++drawn;
    }
    return drawn;
}

class EffectViewTest : public MatchFixture {
protected:
    EffectView& Attach() {
        LoadMatch();
        MatchView* match = MatchView::Attach(engine);
        EXPECT_NE(match, nullptr);
        auto* view = match->gameObject().GetComponent<EffectView>();
        EXPECT_NE(view, nullptr) << "the match view brings the effect view along";
        Run(0.1);
        return *view;
    }

    // An effect where gameplay would put it: on a carrier, or free on the pitch.
    engine::GameObject& Spawn(const char* path, engine::GameObject* carrier, float lifetime) {
        const engine::Prefab* prefab = engine::Resources::Load(path);
        EXPECT_NE(prefab, nullptr) << path;
        engine::Ref<engine::GameObject> o = engine::Instantiate(*prefab, {1, 0, 1}, {});
        if (carrier != nullptr) {
            o->transform().SetParent(&carrier->transform(), true);
        }
        if (auto* look = o->GetComponent<EffectLook>(); look && lifetime > 0) {
            look->lifetime = lifetime;
        }
        return *o;
    }
};

TEST_F(EffectViewTest, EveryKindIsDrawnWhileAliveAndLetGoWhenDestroyed) {
    EffectView& view = Attach();
    GameLogic& logic = *GameLogic::instance();
    engine::GameObject* player = engine.FindWithTag("Player");
    engine::GameObject* keeper = engine.FindWithTag("GoalKeeper");
    engine::GameObject* ball = engine.FindWithTag("Disc");
    ASSERT_TRUE(player && keeper && ball);
    const int baseline = view.liveEffects();  // a pick-up may already lie on the pitch

    struct Case {
        const char* path;
        engine::GameObject* carrier;
        float lifetime;
    };
    const Case cases[] = {
        {"Vfx/Ice", keeper, 10},           {"Vfx/Magnet", player, 1},
        {"Vfx/Dizzy", player, 2},          {"Vfx/BallFire", ball, 5},
        {"Vfx/Shield", player, 10},        {"Vfx/Tornado", player, 5},
        {"Vfx/Bomb", nullptr, 5},          {"PowerUps/FreezePlayer", nullptr, 0},
        {"PowerUps/FreezeGK", nullptr, 0}, {"PowerUps/Dash", nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::GameObject& effect = Spawn(c.path, c.carrier, c.lifetime);
        if (c.carrier == nullptr && effect.GetComponent<EffectLook>()->lifetime > 0) {
            logic.effects().vfxInstance = effect;  // how the driver names a free blast
        }
        Run(0.3);
        EXPECT_EQ(view.liveEffects(), baseline + 1);
        bool valid = false;
        EXPECT_GT(DrawnLayers(view.gameObject(), &valid), 0);
        EXPECT_TRUE(valid);
        EXPECT_GT(view.triangles(), 0u);

        // Destroyed in the middle of a frame: the view takes a short farewell, then lets go.
        engine::Destroy(effect);
        engine.Step(kFrame);
        engine.Step(kFrame);
        EXPECT_EQ(view.liveEffects(), baseline + 1) << "bursting and fading";
        EXPECT_GT(view.triangles(), 0u);
        Run(EffectView::kFarewellSeconds + 0.05f);
        EXPECT_EQ(view.liveEffects(), baseline);
    }
    // Nothing left behind: no effect renderers once every effect is gone (bar a pick-up that
    // gameplay itself may have placed meanwhile).
    if (baseline == 0 && view.liveEffects() == 0) {
        bool valid = false;
        EXPECT_EQ(DrawnLayers(view.gameObject(), &valid), 0);
    }
}

TEST_F(EffectViewTest, EffectsFadeOutAndConfettiPlaysAgainOnRestart) {
    EffectView& view = Attach();
    GameLogic& logic = *GameLogic::instance();
    engine::GameObject* player = engine.FindWithTag("Player");
    ASSERT_NE(player, nullptr);

    // A lifetime run out before gameplay destroys the object draws nothing.
    engine::GameObject& magnet = Spawn("Vfx/Magnet", player, 0.5f);
    Run(0.2);
    const std::size_t during = view.triangles();
    EXPECT_GT(during, 0u);
    Run(0.6);
    EXPECT_EQ(view.triangles(), 0u) << "alive but past its lifetime";
    engine::Destroy(magnet);
    Run(0.1);

    // The match keeps one confetti object, inactive until a win plays it.
    engine::GameObject* confetti = logic.effects().confetti.Get();
    ASSERT_NE(confetti, nullptr);
    Run(0.3);
    EXPECT_EQ(view.triangles(), 0u) << "inactive confetti shows nothing";
    logic.effects().PlayConfetti();
    Run(0.5);
    EXPECT_GT(view.triangles(), 500u) << "hundreds of bits over the pitch";
    Run(5);
    EXPECT_EQ(view.triangles(), 0u) << "over after its lifetime";
    logic.effects().PlayConfetti();
    Run(0.3);
    EXPECT_GT(view.triangles(), 500u) << "Restart plays it again";
}

TEST(EffectViewPresence, RisesThenFallsToNothing) {
    struct Row {
        float age, lifetime, in, out, expected;
    };
    const Row rows[] = {
        {0, 5, 0.2f, 1, 0},       {0.1f, 5, 0.2f, 1, 0.5f}, {2, 5, 0.2f, 1, 1},
        {4.5f, 5, 0.2f, 1, 0.5f}, {5, 5, 0.2f, 1, 0},       {9, 5, 0.2f, 1, 0},
        {100, 0, 0.2f, 1, 1},     {-1, 5, 0.2f, 1, 0},      {std::nanf(""), 5, 0.2f, 1, 0},
        {1, 2, 0, 0, 1},          {3, 2, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(EffectView::Presence(r.age, r.lifetime, r.in, r.out), r.expected, 1e-4f)
            << "age " << r.age << " lifetime " << r.lifetime;
    }
}

TEST_F(EffectViewTest, PowersFiredInPlayShowTheirEffects) {
    EffectView& view = Attach();
    GameLogic& logic = *GameLogic::instance();
    Run(4);  // past the countdown, footballers on the pitch
    // Each power of the user's side, as the cards fire them, shows its effect.
    struct Case {
        int power;
        bool enemy;
        Kind kind;
    };
    const Case cases[] = {{0, false, Kind::Ice},    {1, false, Kind::Magnet},
                          {3, false, Kind::Shield}, {6, false, Kind::Tornado},
                          {7, false, Kind::Bomb},   {8, false, Kind::BallFire},
                          {2, true, Kind::Ice},     {5, true, Kind::Bomb}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.power);
        const int before = view.Showing(c.kind);
        logic.PowerInitiate(c.power, c.enemy);
        Run(0.3);
        EXPECT_GT(view.Showing(c.kind), before);
        Run(2);
    }
}

}  // namespace
