// The result screen over a finished match, headless on a real save file: what each way of
// playing pays and records, where each button leads, that a double press leaves and pays once,
// that a save that fails part-way keeps nothing, and that the shipped layout builds.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdController.h"
#include "game/match/GameLogic.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/MatchEndListner.h"
#include "game/modes/ResultScreens.h"
#include "game/presentation/PluginCallbacksManager.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/match/MatchFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Ref;
using States = std::vector<MenuState>;

// Also the unit of the waiting margins: two frames past a delay are about 0.033 seconds.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the result screen without a match around it. RequestMenu reaches the session, whose
// listener here notes the state and creates the screen registered under "Menus/" and the state's
// name. Open asks for a result and forgets that request, so requests then holds only what the
// test's own presses cause. Coins, rank and challenge number go through Prefs into a real save
// file in a temporary directory, and the Match scene is an empty one that counts its loads.
class ResultScreenTest : public ::testing::Test {
protected:
    // The order matters: Prefs needs its store before the first GameConstants call writes to it,
    // and the Match scene must be registered before it is loaded.
    void SetUp() override {
        store = engine::KeyValueStore::Open(dir / "save.db");
        engine::Prefs::Use(store.get());
        engine.AddSystem<engine::UISystem>().SetScreenSize(1280, 720);
        session = &engine.AddSystem<GameSession>();
        ASSERT_TRUE(ResultScreens::Register());
        // The menus, in small: every state has a screen but those in missing; the result
        // screens are created as the menu state machine creates them.
        session->screenExists = [this](MenuState state) { return !missing.contains(state); };
        // A state with no registered screen, such as GamePlay or LoadingMenu, is only noted, so
        // the tests see where a button leads without building the menus.
        session->menuRequested.Add([this](MenuState state) {
            requests.push_back(state);
            const std::string path = std::string("Menus/") + MenuStateName(state);
            if (const engine::Prefab* screen = engine::Resources::Load(path)) {
                engine::Instantiate(*screen);
            }
        });
        engine.scenes().Register("Match", [this](engine::Engine&) { ++matchLoads; });
        engine.scenes().LoadScene("Match");
        // The load just above belongs to the setup and is not counted as a replay.
        matchLoads = 0;
        GameConstants::SetCoins(50);
        engine::Time::SetTimeScale(0);  // as the match leaves it under its result
    }
    void TearDown() override {
        ResultScreens::Unregister();
        // Prefs works on a store this fixture owns, so it is detached before the members are
        // destroyed.
        engine::Prefs::Use(nullptr);
        engine::Time::SetTimeScale(1);
    }

    // The screen of a result, as the match or the mode asks for it, after its first frame.
    MatchEndListner* Open(GameMode mode, bool won, bool trophy = false) {
        session->gameMode = mode;
        session->isPlayerWon = won;
        session->playerWinTrophy = trophy;
        // A trophy opens the win screen even when won is false; the lose screen needs both to be
        // false.
        session->RequestMenu(won || trophy ? MenuState::MatchEndMenu : MenuState::LoseSummaryMenu);
        engine.Step(kFrame);
        // Drops the request that opened the screen, along with anything its first frame asked for.
        // A test that cares about that first frame must look at currentState instead.
        requests.clear();
        return Screen();
    }
    // Asks the session each time, so it gives null once the screen has gone; a pointer kept from
    // before would not.
    MatchEndListner* Screen() const { return session->Instance<MatchEndListner>(); }
    // Past the payout, when the win buttons show.
    void AfterPayout() { engine.RunFor(MatchEndListner::kPayoutDelay + 2 * kFrame, kFrame); }
    // Counts the parents too: a button inside a hidden panel is not shown. A path that is not
    // found also gives false, so a false result does not prove that the part exists. The screen
    // itself must be up.
    bool Shown(const char* path) const {
        const Ref<engine::GameObject> node = ScreenLayout::Find(Screen()->screen, path);
        return node && node->activeInHierarchy();
    }
    // A missing text gives "(none)", which tells it apart from one that is there but empty.
    std::string Label(const char* path) const {
        const Ref<engine::Text> text = ScreenLayout::Find<engine::Text>(Screen()->screen, path);
        return text ? text->text : "(none)";
    }
    // A finger on the button; false when it is not there or cannot be reached.
    bool Press(const char* path) {
        // The first of two presses may have closed the screen already, so a missing screen is a
        // press that hits nothing and not an error.
        MatchEndListner* screen = Screen();
        engine::Button* button =
            screen != nullptr ? ScreenLayout::Find<engine::Button>(screen->screen, path).Get()
                              : nullptr;
        return button != nullptr && engine.GetSystem<engine::UISystem>()->Tap(*button);
    }

    // Before the engine: a screen still up when the engine goes tells the menus of it.
    std::set<MenuState> missing;
    // Members are destroyed in reverse order, so the engine goes first while the lists its
    // listeners write to are still alive.
    States requests;
    int matchLoads = 0;
    // Declared before the store, so the save file is closed before the directory is destroyed.
    testing_support::TempDir dir;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Engine engine;
    GameSession* session = nullptr;
};

TEST_F(ResultScreenTest, EachWayOfPlayingPaysAndRecordsItsResultOnceTheWinPanelHasOpened) {
    struct Case {
        const char* name;
        GameMode mode;
        bool won, trophy;
        int challengeNo;
        int coinsPaid;
        int rank;                // "PlayerRank" after it (1 untouched)
        const char* winButtons;  // the pair shown after the payout, or none
        // Compared only where winButtons is set; a lost case carries "-" as a filler.
        const char* coinLabel;
    };
    // The label and the payment are separate things: a won single match pays nothing and hides the
    // coins row, yet the text inside still reads "200". The rank moves for challenge 2 and stays
    // for challenge 3.
    const Case cases[] = {
        {"a won challenge", GameMode::Challenges, true, false, 2, 200, 3, "RestartBtn", "200"},
        {"an odd challenge keeps the rank", GameMode::Challenges, true, false, 3, 200, 1,
         "RestartBtn", "200"},
        {"a knockout trophy", GameMode::Knockout, false, true, 0, 1000, 1, "RestartBtn", "1000"},
        {"a won single match", GameMode::Match, true, false, 2, 0, 1, "ReplayBtn", "200"},
        {"a won versus match", GameMode::VSMode, true, false, 2, 0, 1, "ReplayBtn", "200"},
        {"a won tutorial", GameMode::Tutorial, true, false, 2, 0, 1, "ReplayBtn", "200"},
        {"a lost knockout", GameMode::Knockout, false, false, 0, 0, 1, nullptr, "-"},
        {"a lost challenge", GameMode::Challenges, false, false, 2, 0, 1, nullptr, "-"},
        {"a lost single match", GameMode::Match, false, false, 0, 0, 1, nullptr, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::SetCoins(50);
        GameConstants::SetPlayerRank(1);
        // Removed so that the -1 default read below can only mean that this result wrote nothing.
        engine::Prefs::DeleteKey("WonLastMatch");
        GameConstants::SetChallengeNo(c.challengeNo);
        MatchEndListner* screen = Open(c.mode, c.won, c.trophy);
        ASSERT_NE(screen, nullptr);
        const bool win = c.won || c.trophy;
        EXPECT_EQ(Shown("WinUI"), win);
        EXPECT_EQ(Shown("LoseUI"), !win);
        EXPECT_FALSE(Shown("WinUI/AdButton")) << "no advertisement framework, no offer";
        EXPECT_FALSE(Shown("WinUI/RestartBtn") || Shown("WinUI/ReplayBtn"))
            << "the win buttons wait for the payout";
        EXPECT_EQ(GameConstants::GetCoins(), 50) << "nothing is paid before the delay";

        AfterPayout();
        EXPECT_EQ(GameConstants::GetCoins(), 50 + c.coinsPaid);
        EXPECT_EQ(GameConstants::GetPlayerRank(), c.rank);
        // A win writes 1. A loss leaves the key alone instead of writing 0.
        EXPECT_EQ(engine::Prefs::GetInt("WonLastMatch", -1), win ? 1 : -1);
        EXPECT_EQ(Shown("WinUI/Reward"), c.coinsPaid > 0) << "no coins row where none are paid";
        if (c.winButtons != nullptr) {
            EXPECT_TRUE(Shown((std::string("WinUI/") + c.winButtons).c_str()));
            EXPECT_EQ(Label("WinUI/Reward/CoinText"), c.coinLabel);
        } else {
            EXPECT_TRUE(Shown("LoseUI/HomeBtn"));
        }
        // A second more, in which a payout that repeated itself would show in the coins.
        engine.RunFor(1.0, kFrame);
        EXPECT_EQ(GameConstants::GetCoins(), 50 + c.coinsPaid) << "paid once";
        // Closing the screen is what clears the result's flags, and it also leaves the session
        // free for the next case's screen.
        engine.Destroy(screen->gameObject());
        engine.Step(kFrame);
        EXPECT_FALSE(session->isPlayerWon || session->playerWinTrophy)
            << "the result's flags go with its screen";
    }
}

TEST_F(ResultScreenTest, TheKnockoutTrophyLeadsHomeAndReplaysTheTournament) {
    Open(GameMode::Knockout, false, true);
    AfterPayout();
    EXPECT_EQ(Label("WinUI/NextBtn/Label"), "HOME");
    EXPECT_EQ(Label("WinUI/RestartBtn/Label"), "REPLAY");
    // Twice the 1000 coins of the trophy. The text is filled in even though the offer itself stays
    // hidden without advertisements.
    EXPECT_EQ(Label("WinUI/AdButton/DoubleRWText"), "2000");
    EXPECT_EQ(ScreenLayout::Find<engine::Image>(Screen()->screen, "WinUI/NextBtn/Icon")->sprite,
              Screen()->homeIcon);
    EXPECT_FALSE(Shown("LoseUI/SkipBtn"));
}

TEST_F(ResultScreenTest, EachButtonLeadsWhereItsModeGoesOn) {
    struct Case {
        const char* name;
        GameMode mode;
        bool won;
        const char* button;
        States expected;  // the menu requests that follow the press
        int matchLoads;
        bool closes;  // the screen closes itself (else it goes with the scene)
        // The fields from here on have defaults, so a row may stop early: it then means no power
        // cards, a shop in the build, a match not entered from a challenge and no set to complete.
        int maxPowers = 0;
        bool shop = true;
        bool fromChallenge = false;
        int challengeNo = 0;
        bool replayKO = false;
        bool setCompleted = false;  // the challenge set is marked done and starts again
    };
    using S = MenuState;
    // Each row names the whole sequence of requests, so an extra one fails as much as a missing
    // one. A single match replay asks for GamePlay twice and loads the scene once; knockout and
    // challenge replays go through LoadingMenu and load no scene here.
    const Case cases[] = {
        {"single match home", GameMode::Match, true, "WinUI/HomeBtn", {S::LoadingMenu}, 0, false},
        {"single match replay without cards",
         GameMode::Match,
         true,
         "WinUI/ReplayBtn",
         {S::GamePlay, S::GamePlay},
         1,
         true},
        // The shop stays the screen: no "play resumes" after it, which would take the
        // header's back button and coins away.
        {"single match replay with cards",
         GameMode::Match,
         true,
         "WinUI/ReplayBtn",
         {S::PowerShopMenu},
         0,
         true,
         2},
        {"single match replay, no shop in this build",
         GameMode::Match,
         true,
         "WinUI/ReplayBtn",
         {S::GamePlay, S::GamePlay},
         1,
         true,
         2,
         false},
        {"lost single match replay",
         GameMode::Match,
         false,
         "LoseUI/ReplayBtn",
         {S::GamePlay, S::GamePlay},
         1,
         true},
        {"lost single match home",
         GameMode::Match,
         false,
         "LoseUI/HomeBtn",
         {S::LoadingMenu},
         0,
         false},
        {"knockout trophy home",
         GameMode::Knockout,
         true,
         "WinUI/NextBtn",
         {S::LoadingMenu},
         0,
         false},
        {"knockout trophy replay",
         GameMode::Knockout,
         true,
         "WinUI/RestartBtn",
         {S::LoadingMenu, S::GamePlay},
         0,
         true,
         0,
         true,
         false,
         0,
         true},
        {"lost knockout replay",
         GameMode::Knockout,
         false,
         "LoseUI/RetryBtn",
         {S::LoadingMenu, S::GamePlay},
         0,
         true,
         0,
         true,
         false,
         0,
         true},
        {"the final challenge won, next",
         GameMode::Challenges,
         true,
         "WinUI/NextBtn",
         {S::LoadingMenu, S::GamePlay},
         0,
         true,
         0,
         true,
         true,
         8,
         false,
         true},
        {"a challenge won, next",
         GameMode::Challenges,
         true,
         "WinUI/NextBtn",
         {S::LoadingMenu, S::GamePlay},
         0,
         true,
         0,
         true,
         true,
         3},
        {"a challenge retried",
         GameMode::Challenges,
         false,
         "LoseUI/RetryBtn",
         {S::LoadingMenu, S::GamePlay},
         0,
         true,
         0,
         true,
         true,
         3},
        {"the set won, home",
         GameMode::Challenges,
         false,
         "LoseUI/HomeBtn",
         {S::LoadingMenu},
         0,
         false,
         0,
         true,
         true,
         8,
         false,
         true},
        {"a skip needs an advertisement",
         GameMode::Challenges,
         false,
         "LoseUI/SkipBtn",
         {},
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::SetMaxPowerCollection(c.maxPowers);
        GameConstants::SetChallengeNo(c.challengeNo);
        engine::Prefs::DeleteKey("ChallengesCompleted");
        // Leaving the shop out makes screenExists deny it. With two cards to pick, a replay then
        // goes straight to the match, as it does with none.
        missing = c.shop ? std::set<MenuState>{} : std::set<MenuState>{MenuState::PowerShopMenu};
        session->fromMatchChallenge = c.fromChallenge;
        session->replayKO = false;
        matchLoads = 0;
        // No trophy is passed, so the knockout rows called a trophy reach the win panel through
        // the won flag alone.
        ASSERT_NE(Open(c.mode, c.won), nullptr);
        AfterPayout();
        engine::LogCapture log;
        // The result is left unchecked on purpose: the skip row presses a button that is not on
        // offer, and its empty list of requests says that nothing may follow.
        Press(c.button);
        // A replay loads the match only after kReplayDelay, so the wait has to outlast it before
        // the loads are counted.
        engine.RunFor(MatchEndListner::kReplayDelay + 0.5, kFrame);
        EXPECT_EQ(requests, c.expected);
        EXPECT_EQ(matchLoads, c.matchLoads);
        // A screen can go in two ways, by closing itself or with the scene that is loaded over it.
        // On the way home neither happens here, so it is still up.
        EXPECT_EQ(Screen() == nullptr, c.closes || c.matchLoads > 0);
        EXPECT_EQ(log.Count("sound: button"), c.expected.empty() ? 0 : 1);
        EXPECT_EQ(session->replayKO, c.replayKO);
        EXPECT_EQ(GameConstants::GetChallengesCompleted(), c.setCompleted);
        // Completing the set starts it over at 0. Otherwise the number stays as it was: going on
        // from challenge 3 does not move it from this screen.
        EXPECT_EQ(GameConstants::GetChallengeNo(), c.setCompleted ? 0 : c.challengeNo);
        if (std::string(c.button).ends_with("HomeBtn") || c.setCompleted) {
            EXPECT_FALSE(session->fromMatchChallenge) << "home ends the challenge's visit";
        } else {
            EXPECT_EQ(session->fromMatchChallenge, c.fromChallenge) << "the menus clear it";
        }
        // Takes away a screen that stayed up, so that the next case gets its own and not this one.
        if (MatchEndListner* left = Screen()) {
            engine.Destroy(left->gameObject());
            engine.Step(kFrame);
        }
    }
}

// With the challenge scene still there, Next after the final match won leaves through the menus
// (the set completed), and never plays the first challenge again in place.
TEST_F(ResultScreenTest, NextAfterTheFinalWonLeavesTheChallengeScene) {
    engine::GameObject& holder = engine.CreateObject("ChallengeController");
    // Added while its holder is still active and switched off before a frame runs: it stays the
    // instance the result screen can find, without starting a challenge.
    auto& controller = holder.AddComponent<ChallengeController>();
    holder.SetActive(false);  // only its flags are wanted here
    ASSERT_EQ(ChallengeController::instance(), &controller);
    // Serves as a tell-tale: starting a challenge again in place would clear it, so finding it
    // still true below shows that the way out went through the menus.
    controller.summaryMenu = true;
    GameConstants::SetChallengeNo(8);
    session->fromMatchChallenge = true;
    ASSERT_NE(Open(GameMode::Challenges, true), nullptr);
    AfterPayout();
    Press("WinUI/NextBtn");
    engine.RunFor(0.5, kFrame);
    // Fatal on failure, since front() on an empty vector is undefined.
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front(), MenuState::LoadingMenu);
    EXPECT_TRUE(controller.summaryMenu) << "not reloaded in place";
    EXPECT_TRUE(GameConstants::GetChallengesCompleted());
    EXPECT_EQ(GameConstants::GetChallengeNo(), 0);
}

TEST_F(ResultScreenTest, ADoublePressOrAPressDuringTheTransitionLeavesOnceAndPaysOnce) {
    struct Case {
        GameMode mode;
        bool won;
        const char* button;
        std::size_t requests;  // menu requests after both presses and the transition
        int matchLoads;
    };
    // The counts are those of a single press: a replay makes two requests and a way home makes
    // one. Twice as many would mean that a later press got through.
    const Case cases[] = {
        {GameMode::Match, true, "WinUI/ReplayBtn", 2, 1},
        {GameMode::Match, true, "WinUI/HomeBtn", 1, 0},
        {GameMode::Knockout, true, "WinUI/RestartBtn", 2, 0},
        {GameMode::Challenges, true, "WinUI/NextBtn", 2, 0},
        {GameMode::Match, false, "LoseUI/HomeBtn", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameConstants::SetCoins(50);
        GameConstants::SetMaxPowerCollection(0);
        matchLoads = 0;
        // The result is asked for twice in one frame (a double tap on the chest's collect).
        session->RequestMenu(MenuState::MatchEndMenu);
        // Open asks again before any frame has run, so two screens have been requested by the time
        // the first frame comes.
        Open(c.mode, c.won, c.won && c.mode == GameMode::Knockout);
        AfterPayout();
        const int paid = GameConstants::GetCoins();
        // A won challenge must stand at 50 + 200 = 250; if both requested screens had paid, it
        // would be 450.
        EXPECT_EQ(paid, 50 + (c.won ? MatchEndListner::RewardFor(c.mode) : 0));
        engine::LogCapture log;
        Press(c.button);
        Press(c.button);  // the same frame
        // One frame lets the first press take effect, so the next one meets a screen that is
        // already leaving and not one that has just been touched.
        engine.Step(kFrame);
        Press(c.button);  // during the transition, while the screen is still up
        engine.RunFor(MatchEndListner::kReplayDelay + 0.5, kFrame);
        EXPECT_EQ(requests.size(), c.requests);
        EXPECT_EQ(matchLoads, c.matchLoads);
        // The sound counts the presses that were accepted, so one sound means that the other two
        // did nothing.
        EXPECT_EQ(log.Count("sound: button"), 1);
        EXPECT_EQ(GameConstants::GetCoins(), paid);
        if (MatchEndListner* left = Screen()) {
            engine.Destroy(left->gameObject());
            engine.Step(kFrame);
        }
        // Read again after the screen is destroyed, because a screen that goes unpaid pays on its
        // way out; one that has paid must not do so twice.
        EXPECT_EQ(GameConstants::GetCoins(), paid) << "one screen, one payout";
    }
}

TEST_F(ResultScreenTest, APayoutTheSaveRefusesPartWayKeepsNoneOfIt) {
    // Each key the payout writes is refused in turn, so the result must hold whichever of the
    // writes fails and whatever was written before it.
    for (const char* refused : {"Coins", "PlayerRank", "WonLastMatch"}) {
        SCOPED_TRACE(refused);
        // Each turn gets a save file of its own, so the key refused in one turn does not stay
        // refused in the next.
        store.reset();
        testing_support::TempDir fresh;
        store = engine::KeyValueStore::Open(fresh / "save.db");
        engine::Prefs::Use(store.get());
        GameConstants::SetCoins(50);
        // An even number, so that the rank is due to change and all three keys take part in the
        // payout.
        GameConstants::SetChallengeNo(4);
        // Comes after the starting values are stored, since from here on the chosen key can no
        // longer be written.
        ASSERT_TRUE(store_test::RefuseWritesOf(fresh / "save.db", refused));
        int told = 0;
        // Listens for this turn only, as the counter it captures is local to the loop body.
        testing_support::ScopedListener counting(session->coinsAdded, [&] { ++told; });
        engine::LogCapture log;
        Open(GameMode::Challenges, true);
        AfterPayout();
        EXPECT_EQ(GameConstants::GetCoins(), 50);
        EXPECT_EQ(GameConstants::GetPlayerRank(), 1);
        EXPECT_FALSE(engine::Prefs::HasKey("WonLastMatch"));
        EXPECT_EQ(told, 0) << "the header is not told of coins that were not kept";
        EXPECT_TRUE(log.Contains(refused));
        // paid() says that the payout is over and done with, not that coins were kept: the balance
        // above is still 50.
        EXPECT_TRUE(Screen()->paid());
        EXPECT_TRUE(Shown("WinUI/NextBtn")) << "the player can go on all the same";
        engine.Destroy(Screen()->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(ResultScreenTest, ACompletedChallengeSetIsSavedWholeOrNotAtAll) {
    GameConstants::SetChallengeNo(8);
    session->fromMatchChallenge = true;
    // Refused only after 8 has been stored above. Completing the set changes two keys,
    // ChallengesCompleted and ChallengeNo, and one without the other would leave a finished set
    // still standing at its last challenge.
    ASSERT_TRUE(store_test::RefuseWritesOf(dir / "save.db", "ChallengeNo"));
    Open(GameMode::Challenges, true);
    AfterPayout();
    Press("WinUI/NextBtn");
    engine.Step(kFrame);
    EXPECT_FALSE(GameConstants::GetChallengesCompleted());
    EXPECT_EQ(GameConstants::GetChallengeNo(), 8);
}

TEST_F(ResultScreenTest, TheScreenGoingBeforeItsPayoutStillPays) {
    Open(GameMode::Challenges, true);
    // Only the opening frame has run, so the payout delay is not over. Closing the screen must
    // settle the payout itself: 50 + 200 = 250.
    engine.Destroy(Screen()->gameObject());
    engine.Step(kFrame);
    EXPECT_EQ(GameConstants::GetCoins(), 250);
    EXPECT_EQ(requests, States{MenuState::GamePlay}) << "the menus hear that play resumes";
}

TEST_F(ResultScreenTest, AScreenWhoseInterfaceDidNotBuildStillPaysAndGoesHome) {
    // Registered over the screen that SetUp put there, so the normal request opens this broken
    // one.
    engine::Resources::Register("Menus/MatchEndMenu", [](engine::GameObject& root) {
        // The layout can be parsed, but its button names a handler the screen does not have, so it
        // is BuildInterface that fails.
        ScreenLayout layout = ScreenLayout::Parse(R"({"name": "Bad", "children": [{"name": "B",
            "text": {"text": "?"}, "button": {"onClick": "OnClick_Nothing"}}]})");
        root.AddComponent<MatchEndListner>().BuildInterface(layout);
    });
    engine::LogCapture log;
    Open(GameMode::Challenges, true);
    EXPECT_EQ(log.Count("no handler \"OnClick_Nothing\""), 1);
    // No AfterPayout here: a screen without an interface has paid by the end of its first frame
    // instead of waiting for the delay.
    EXPECT_EQ(GameConstants::GetCoins(), 250);
    // The state is checked and not requests, which Open has already cleared of whatever the first
    // frame asked for.
    EXPECT_EQ(session->currentState, MenuState::LoadingMenu) << "not left on a stopped pitch";
    // SetUp left the time scale at 0, so 1 means that the screen started time again on its way
    // out.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ResultScreenTest, TheShippedLayoutBuildsWithEveryPartTheScreenUses) {
    for (const MenuState state : {MenuState::MatchEndMenu, MenuState::LoseSummaryMenu}) {
        SCOPED_TRACE(MenuStateName(state));
        // Loaded once on its own first, so that a fault in the file is reported with its own
        // message and not as a screen that is missing.
        ScreenLayout layout = ScreenLayout::Load(ResultScreens::kLayout);
        ASSERT_TRUE(layout.ok()) << layout.error();
        engine::LogCapture log;
        session->RequestMenu(state);
        engine.Step(kFrame);
        MatchEndListner* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
        // Both menus are built from the same layout, so the parts of the win and the lose panel
        // must all be there whichever of the two was asked for.
        for (const Ref<engine::GameObject>* part :
             {&screen->winUI, &screen->loseUI, &screen->homebtn, &screen->adButton,
              &screen->skilLevelBtn, &screen->win_restartBtn, &screen->win_nextBtn,
              &screen->win_replayBtn, &screen->win_homeBtn, &screen->lose_retryBtn,
              &screen->lose_replayBtn, &screen->matchTag, &screen->matchDesc, &screen->rewardRow}) {
            EXPECT_TRUE(*part);
        }
        EXPECT_TRUE(screen->win_restartBtnTxt && screen->win_nextBtnText && screen->coinText &&
                    screen->doubleRWText && screen->win_homeBtnImage && screen->homeIcon &&
                    screen->mainCoinPos);
        // Removed so that Screen() in the next turn finds the screen of the other menu.
        engine.Destroy(screen->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(ResultScreenTest, ABadLayoutIsRefusedAtStartWithTheFileAndField) {
    // SetUp has registered the good screens. They go first, so that finding none at the end proves
    // the refused layout added nothing.
    ResultScreens::Unregister();
    // The content directory is set for the whole process, so it is kept here and put back as soon
    // as Register has returned, before the checks.
    const std::filesystem::path before = engine::Paths::ContentDir();
    testing_support::TempDir content;
    std::filesystem::create_directories(content / "screens");
    // The stream is a temporary and closes at the end of the statement, so the whole text is on
    // disk before Register reads it.
    std::ofstream(content / "screens" / "MatchEndMenu.json") << R"({"name": "MatchEndMenu",
        "children": [{"name": "WinUI", "anchor": "centre"}]})";
    engine::Paths::SetContentDir(content.path());
    engine::LogCapture log;
    EXPECT_FALSE(ResultScreens::Register());
    engine::Paths::SetContentDir(before);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    // The message must name the file and the path inside it: children[0] is the WinUI entry, whose
    // anchor holds a value the layout does not accept.
    EXPECT_TRUE(log.Contains("MatchEndMenu.json: children[0].anchor"));
    // One bad layout keeps out both menus, since the two are built from it.
    EXPECT_FALSE(engine::Resources::Exists("Menus/MatchEndMenu"));
    EXPECT_FALSE(engine::Resources::Exists("Menus/LoseSummaryMenu"));
}

}  // namespace

namespace {

// The same screen at the end of a real match: the single match's win opens it over the
// stopped pitch, and its replay starts the match again.
class ResultAfterMatchTest : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        ASSERT_TRUE(ResultScreens::Register());
        // Creates the screen for a requested state if one is registered. Other states pass without
        // effect, so the match can ask for its usual menus.
        session->menuRequested.Add([](MenuState state) {
            if (const engine::Prefab* screen =
                    engine::Resources::Load(std::string("Menus/") + MenuStateName(state))) {
                engine::Instantiate(*screen);
            }
        });
    }
    void TearDown() override {
        ResultScreens::Unregister();
        MatchFixture::TearDown();
    }
};

TEST_F(ResultAfterMatchTest, AWonSingleMatchOpensTheResultAndItsReplayStartsTheMatchAgain) {
    GameConstants::SetLevel(3);  // no power chest after this win
    // With no cards to pick, the replay goes straight to the match and does not open the power
    // shop.
    GameConstants::SetMaxPowerCollection(0);
    GameLogic& first = LoadMatch();
    Run(3.1);
    first.Test_Win();
    // Longer than the three seconds between the end of a match and its result.
    Run(4);
    MatchEndListner* screen = session->Instance<MatchEndListner>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(session->currentState, MenuState::MatchEndMenu);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the pitch stands still under the result";
    // The time scale is 0 by now, so the payout delay has to pass in real time; counted in game
    // time it would never end.
    Run(MatchEndListner::kPayoutDelay + 0.1);
    engine::Button* replay =
        ScreenLayout::Find<engine::Button>(screen->screen, "WinUI/ReplayBtn").Get();
    ASSERT_NE(replay, nullptr);
    ASSERT_TRUE(ui->Tap(*replay));
    if (first.loadingCanvas) {
        EXPECT_TRUE(first.loadingCanvas->activeSelf()) << "behind the loading overlay";
    }
    // The reference turns false once the old match is destroyed. A new match may be given the same
    // address, so comparing plain pointers would prove nothing.
    const Ref<GameLogic> before(&first);
    Run(MatchEndListner::kReplayDelay + 0.2);
    ASSERT_NE(GameLogic::instance(), nullptr);
    EXPECT_FALSE(before) << "a fresh match";
    EXPECT_EQ(session->Instance<MatchEndListner>(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(session->isPlayerWon);
}

}  // namespace

// ---------------------------------------------------------------- rewarded offers

class ResultAdsTest : public ResultScreenTest {
protected:
    // Brings up advertisements on a scripted network. The tests that need an offer call it before
    // opening the screen; without it the offers stay hidden.
    void StartAds() {
        engine::GameObject& holder = engine.CreateObject("AdController");
        AdController& ads = holder.AddComponent<AdController>(true);
        auto scripted = std::make_unique<platform::ScriptedAdNetwork>();
        // Taken before the move below hands the network over to the controller; afterwards the
        // unique_ptr here is empty.
        net = scripted.get();
        ads.SetNetwork(std::move(scripted));
        ads.StartAdController();
        PluginCallbacksManager::Create();
        engine.RunFor(1.2, kFrame);  // initialised, loaded, past the first pacing
    }
    // Borrowed from the controller, which owns the network. Null until StartAds has run, so only
    // tests that call it may use this.
    platform::ScriptedAdNetwork* net = nullptr;
};

TEST_F(ResultAdsTest, TheDoubledRewardPaysOnceForTheAdThisScreenAskedFor) {
    StartAds();
    GameConstants::SetChallengeNo(2);
    Open(GameMode::Challenges, true);
    AfterPayout();
    const int paid = GameConstants::GetCoins();
    ASSERT_TRUE(Shown("WinUI/AdButton"));
    // Another screen's ad closing with a reward is not this screen's.
    AdController::events().gaveRewardMethod.Raise();
    EXPECT_EQ(GameConstants::GetCoins(), paid);

    ASSERT_TRUE(Press("WinUI/AdButton"));
    engine.RunFor(0.2, kFrame);
    // The advertisement adds double the reward on top of what was already paid: 250 + 2 * 200 =
    // 650. The label shows only the 400 it granted.
    EXPECT_EQ(GameConstants::GetCoins(), paid + 2 * MatchEndListner::kChallengeReward);
    EXPECT_EQ(Label("WinUI/Reward/CoinText"), "400");
    EXPECT_FALSE(Shown("WinUI/AdButton")) << "granted once per screen";
    // The same event once more, now that this screen's own advertisement is behind it: the grant
    // has been used up and nothing is added.
    AdController::events().gaveRewardMethod.Raise();
    EXPECT_EQ(GameConstants::GetCoins(), paid + 2 * MatchEndListner::kChallengeReward);
}

TEST_F(ResultAdsTest, NoFillShowsOneToastAndTheOfferStays) {
    StartAds();
    Open(GameMode::Challenges, true);
    AfterPayout();
    // The network is running but has no rewarded advertisement to give, so the offer is still
    // shown and the press has to be answered in some other way.
    net->SetReady(platform::AdFormat::Rewarded, false);
    ASSERT_TRUE(Press("WinUI/AdButton"));
    ASSERT_TRUE(Press("WinUI/AdButton"));  // again within the toast's life: still one toast
    PluginCallbacksManager* toasts = PluginCallbacksManager::instance();
    ASSERT_NE(toasts, nullptr);
    ASSERT_TRUE(toasts->toastShown());
    EXPECT_EQ(ScreenLayout::Find<engine::Text>(toasts->toastShown(), "Box/Label")->text,
              "No Video Ad Available");
    // Just past the toast's life. The second press above fell in the same moment as the first, so
    // no later toast can still be showing.
    engine.RunFor(PluginCallbacksManager::kToastSeconds + 0.05, kFrame);
    EXPECT_FALSE(toasts->toastShown()) << "gone after its life";
    EXPECT_TRUE(Shown("WinUI/AdButton"));
}

TEST_F(ResultAdsTest, ASkipBoughtWithAnAdMovesToTheNextChallenge) {
    StartAds();
    GameConstants::SetChallengeNo(3);
    Open(GameMode::Challenges, false);
    // No wait for the payout is needed: the lose panel has its buttons from the first frame.
    ASSERT_TRUE(Press("LoseUI/SkipBtn"));
    engine.RunFor(0.2, kFrame);
    EXPECT_EQ(GameConstants::GetChallengeNo(), 4);
    // How far the way out has got in 0.2 seconds is left open: the screen is either gone or on its
    // way.
    EXPECT_TRUE(Screen() == nullptr || Screen()->leaving());
}

TEST_F(ResultScreenTest, WithoutAnAdFrameworkTheOffersStayOutOfTheWay) {
    Open(GameMode::Challenges, true);
    AfterPayout();
    EXPECT_FALSE(Shown("WinUI/AdButton"));
    const int coins = GameConstants::GetCoins();
    // Called directly, because the hidden button cannot be tapped. The handler must hold by
    // itself, neither paying nor starting to leave.
    Screen()->OnClick_ClaimBtn();
    EXPECT_EQ(GameConstants::GetCoins(), coins);
    EXPECT_EQ(Screen()->leaving(), false);
}

namespace {

// A challenge won offers retry, next and home side by side, each clear of the others; Esc (the
// screen's back) takes the way home there, and on the lose panel, where the panels show one.
TEST_F(ResultScreenTest, AChallengeWonOffersHomeTooAndEscTakesIt) {
    GameConstants::SetChallengeNo(3);
    ASSERT_NE(Open(GameMode::Challenges, true), nullptr);
    // False means that the press was not used; the same call gives true once the buttons are
    // there.
    EXPECT_FALSE(Screen()->OnClick_Back()) << "no way out before the payout shows the buttons";
    AfterPayout();
    const char* row[] = {"WinUI/RestartBtn", "WinUI/NextBtn", "WinUI/HomeBtn"};
    for (const char* b : row) {
        EXPECT_TRUE(Shown(b)) << b;
    }
    // Takes each pair once: 0 with 1, 0 with 2 and 1 with 2.
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) {
            const engine::Rect a =
                ScreenLayout::Find<engine::RectTransform>(Screen()->screen, row[i])->WorldRect();
            const engine::Rect b =
                ScreenLayout::Find<engine::RectTransform>(Screen()->screen, row[j])->WorldRect();
            const engine::Rect o = a.Intersect(b);
            // Buttons that only touch share a strip of zero width or height and pass. It takes a
            // shared area in both directions to fail.
            EXPECT_FALSE(o.width > 0 && o.height > 0) << row[i] << " over " << row[j];
        }
    }
    EXPECT_TRUE(Screen()->OnClick_Back());
    EXPECT_EQ(requests, (States{MenuState::LoadingMenu}));

    for (const GameMode mode : {GameMode::Challenges, GameMode::Match}) {
        // On the first turn this is the won screen from above, in case it is still up after its
        // way home; on the second it is the lost challenge's.
        if (MatchEndListner* gone = Screen()) {
            engine.Destroy(gone->gameObject());
            engine.Step(kFrame);
        }
        ASSERT_NE(Open(mode, false), nullptr);
        // Called straight after opening, since the lose panel offers its way home without waiting
        // for a payout.
        EXPECT_TRUE(Screen()->OnClick_Back());
        EXPECT_EQ(requests, (States{MenuState::LoadingMenu}));
    }
}

}  // namespace
