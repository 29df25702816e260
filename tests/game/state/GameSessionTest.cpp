// The session: one per engine, it outlives scene loads and keeps one live instance per type.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/state/GameSession.h"

namespace {

// An empty component type, needed only because the session keeps its instances by type.
class Marker : public engine::Component {};

// The inner block destroys the first engine and its session before the second engine exists, so
// the fresh session can owe nothing to the old one.
TEST(GameSessionTest, ItBelongsToItsEngineAndOutlivesSceneLoads) {
    {
        engine::Engine engine;
        EXPECT_EQ(GameSession::Find(), nullptr) << "an engine without one";
        GameSession& session = engine.AddSystem<GameSession>();
        EXPECT_EQ(GameSession::Find(), &session);
        // Match sets the flag and Menus does nothing, so a flag still true after both loads was
        // carried over.
        engine.scenes().Register(
            "Match", [](engine::Engine&) { GameSession::Current().fromGamePlay = true; });
        engine.scenes().Register("Menus", [](engine::Engine&) {});
        engine.scenes().LoadScene("Match");
        engine.scenes().LoadScene("Menus");
        EXPECT_TRUE(session.fromGamePlay) << "carried across the load";
    }
    engine::Engine next;
    GameSession& fresh = next.AddSystem<GameSession>();
    EXPECT_FALSE(fresh.fromGamePlay) << "a new run starts clean";
    EXPECT_EQ(fresh.gameMode, GameMode::Match);
}

// Covers both ways to free a type's place: destroying the published component, and withdrawing one
// that is still alive.
TEST(GameSessionTest, OneLiveInstancePerTypeThatReadsAbsentOnceDestroyed) {
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    auto& first = engine.CreateObject("First").AddComponent<Marker>();
    auto& second = engine.CreateObject("Second").AddComponent<Marker>();
    EXPECT_EQ(session.Instance<Marker>(), nullptr);
    EXPECT_TRUE(session.Publish(first));
    // Succeeds because it is the same object; only a different live instance is turned down.
    EXPECT_TRUE(session.Publish(first)) << "publishing again is harmless";
    EXPECT_FALSE(session.Publish(second)) << "a second copy is refused";
    EXPECT_EQ(session.Instance<Marker>(), &first);

    engine::Destroy(first.gameObject());
    // Destroy is followed by one frame before the instance is looked up again.
    engine.Step(0.02f);
    EXPECT_EQ(session.Instance<Marker>(), nullptr) << "no dangling instance";
    EXPECT_TRUE(session.Publish(second));
    // second stays alive, so an absent instance here is due to Withdraw alone.
    session.Withdraw(second);
    EXPECT_EQ(session.Instance<Marker>(), nullptr);
}

TEST(GameSessionTest, MenuRequestsAreCountedAndAnnounced) {
    engine::Engine engine;
    GameSession& session = engine.AddSystem<GameSession>();
    // Starts as a state other than the one requested, so the check fails if the listener is not
    // called.
    MenuState heard = MenuState::MainMenu;
    session.menuRequested.Add([&](MenuState state) { heard = state; });
    session.RequestMenu(MenuState::KnockoutMenu);
    EXPECT_EQ(heard, MenuState::KnockoutMenu);
    EXPECT_EQ(session.currentState, MenuState::KnockoutMenu);
    EXPECT_EQ(session.menuRequests, 1);
    EXPECT_STREQ(MenuStateName(MenuState::GamePlay), "GamePlay");
    GameMode mode = GameMode::Match;
    EXPECT_TRUE(ParseGameMode("Challenges", mode));
    EXPECT_EQ(mode, GameMode::Challenges);
    EXPECT_FALSE(ParseGameMode("challenges", mode)) << "names are exact";
}

}  // namespace
