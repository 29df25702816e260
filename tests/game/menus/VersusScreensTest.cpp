// The versus screens over the menus: the stake taken when the search ends (and refused before
// it when the coins are short), the opponent the search may end on, the pot paid to the
// winner, the one rematch of a series, and the opponents growing harder as the user wins.

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/modes/VSModeListner.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class VersusScreensTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        StandIns({MenuState::LoadingMenu});
        OpenMenus();
        session.gameMode = GameMode::VSMode;
    }
    VSModeListner* Screen() { return engine.FindObjectOfType<VSModeListner>(); }
    // Only the screen about to open: the one before is gone at the end of its frame.
    void Clean() {
        Menus().CleanMenus();
        Step();
    }
    static std::string Label(const engine::Ref<engine::Text>& text) {
        return text ? text->text : "<none>";
    }
    // The screen the match's end opens, run until its buttons are up.
    VSModeListner& Summary(bool win, bool afterMatch = true) {
        Clean();
        session.isPlayerWon = win;
        session.afterVsMatch = afterMatch;
        EXPECT_TRUE(MenuManager::LoadMenu(MenuState::VSModeSummary));
        Run(4);
        VSModeListner* screen = Screen();
        if (screen == nullptr || !screen->settled()) {
            ADD_FAILURE() << "the summary did not settle";
            std::abort();
        }
        return *screen;
    }
};

TEST_F(VersusScreensTest, TheStakeIsTakenWhenTheSearchEndsAndRefusedBeforeItWhenShort) {
    for (const int coins : {200, 199}) {
        SCOPED_TRACE(coins);
        GameConstants::SetCoins(coins);
        Clean();
        ASSERT_TRUE(MenuManager::LoadMenu(MenuState::VSModeMenu));
        Step();
        const engine::Ref<VSModeListner> screen(Screen());
        ASSERT_TRUE(screen);
        const bool affordable = coins >= VersusRules::kStake;
        EXPECT_EQ(Shown(screen->coinsAlertMsg), !affordable);
        if (!affordable) {
            const engine::Ref<engine::Text> message =
                ScreenLayout::Find<engine::Text>(screen->screen, "Alert/Message");
            EXPECT_EQ(Label(message), "INSUFFICIENT COINS") << "the shop's words";
            Run(20);
            ASSERT_TRUE(screen);
            EXPECT_FALSE(screen->found()) << "no search without the stake";
            EXPECT_EQ(GameConstants::GetCoins(), coins);
            EXPECT_EQ(session.currentState, MenuState::VSModeMenu);
            continue;
        }
        // The shuffle is 25 or 50 portraits, 0.3 s each; nothing is staked meanwhile.
        double searched = 0;
        while (screen && !screen->found() && searched < 16) {
            EXPECT_EQ(GameConstants::GetCoins(), coins);
            Step();
            searched += kFrame;
        }
        ASSERT_TRUE(screen && screen->found());
        EXPECT_TRUE(std::abs(searched - 7.5) < 0.05 || std::abs(searched - 15) < 0.05) << searched;
        EXPECT_EQ(Label(screen->oppName), GameConstants::GetOpponenteName());
        Run(2.05);
        ASSERT_TRUE(screen);
        EXPECT_TRUE(screen->staked());
        EXPECT_EQ(GameConstants::GetCoins(), 0);
        EXPECT_EQ(Label(screen->totalBetCoins), "400");
        Run(2.1);
        EXPECT_EQ(session.currentState, MenuState::LoadingMenu) << "on to the match";
    }
}

TEST_F(VersusScreensTest, TheOpponentIsNeverTheUsersCharacterOrTeamAndRanksUpToOneAbove) {
    std::set<int> ranks;
    for (int seed = 1; seed <= 300; ++seed) {
        engine::Random::InitState(static_cast<std::uint64_t>(seed));
        // The shuffle's last portrait was the user's own character 3.
        const VersusRules::Opponent o = VersusRules::Draw(3, 8, 3, 5, 1);
        EXPECT_NE(o.image, 3);
        EXPECT_GE(o.image, 0);
        EXPECT_LT(o.image, 8);
        EXPECT_NE(o.team, 5);
        EXPECT_GE(o.team, 0);
        EXPECT_LE(o.team, 15);
        EXPECT_FALSE(o.name.empty());
        ranks.insert(o.rank);
    }
    EXPECT_EQ(ranks, (std::set<int>{1, 2})) << "rank 1 meets rank 1 or 2";
    // A catalog of one portrait keeps it rather than drawing for ever.
    EXPECT_EQ(VersusRules::Draw(0, 1, 0, 5, 1).image, 0);
}

TEST_F(VersusScreensTest, ThePotGoesToTheWinnerAndOnlyAfterAMatch) {
    struct Case {
        const char* what;
        bool win;
        bool afterMatch;
        int coinsAfter;  // from 800: 1000 less the stake
        const char* mine;
        const char* theirs;
        int wins;
    };
    const Case cases[] = {
        {"won", true, true, 1200, "400", "0", 1},
        {"lost", false, true, 800, "0", "400", 0},
        {"opened without a match", true, false, 800, "400", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSave();
        GameConstants::SetCoins(800);
        VSModeListner& screen = Summary(c.win, c.afterMatch);
        EXPECT_EQ(GameConstants::GetCoins(), c.coinsAfter);
        EXPECT_EQ(GameConstants::GetVSWinCount(), c.wins);
        EXPECT_EQ(Label(screen.playerCoins), c.mine);
        EXPECT_EQ(Label(screen.opponentCoins), c.theirs);
        EXPECT_EQ(Label(screen.totalBetCoins), "0");
        EXPECT_FALSE(Shown(screen.totalCoinTab)) << "no TOTAL BET 0 beside the pot won";
        EXPECT_TRUE(Shown(screen.continueBtn));
        EXPECT_TRUE(Shown(screen.rematchBtn));
        EXPECT_EQ(Shown(screen.playerWin), c.win);
        EXPECT_EQ(Shown(screen.opponentWin), !c.win);
        EXPECT_FALSE(session.afterVsMatch);
        EXPECT_FALSE(session.isPlayerWon);
    }
}

// A summary on a save where no search has drawn an opponent shows nobody, not the user's own
// face under the stored default name; a drawn opponent shows as drawn.
TEST_F(VersusScreensTest, TheSummaryShowsNobodyBeforeAnOpponentWasDrawn) {
    VSModeListner* screen = &Summary(false, false);
    EXPECT_EQ(Label(screen->oppName), "???");
    EXPECT_FALSE(Shown(ScreenLayout::Find(screen->screen, "Opponent/Portrait")));
    GameConstants::SetOpponentName("zeta_7");
    GameConstants::SetOpponentImage(2);
    screen = &Summary(false, false);
    EXPECT_EQ(Label(screen->oppName), "zeta_7");
    EXPECT_TRUE(Shown(ScreenLayout::Find(screen->screen, "Opponent/Portrait")));
}

TEST_F(VersusScreensTest, OneRematchASeriesForItsStakeAndContinueStartsANewSeries) {
    GameConstants::SetCoins(1000);
    VSModeListner* screen = &Summary(true);  // 1400
    ASSERT_TRUE(Tap(screen->screen, "RematchBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetCoins(), 1200) << "the rematch's stake";
    EXPECT_TRUE(session.VSModeRematch);
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);
    session.VSModeRematch = false;  // the loading screen's part

    screen = &Summary(false);
    ASSERT_TRUE(Tap(screen->screen, "RematchBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetCoins(), 1200) << "a second rematch is refused, nothing taken";
    EXPECT_TRUE(Shown(screen->cantPlayMsg));
    EXPECT_FALSE(Shown(screen->notEnoughCoins));
    EXPECT_FALSE(ButtonAt(screen->screen, "RematchBtn")->interactable());
    EXPECT_EQ(session.currentState, MenuState::VSModeSummary) << "the screen stays";
    ASSERT_TRUE(Tap(screen->screen, "ContinueBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);
    EXPECT_FALSE(session.VSModeRematch);

    // A new series: its rematch is allowed again, if the coins cover it.
    for (const int coins : {199, 200}) {
        SCOPED_TRACE(coins);
        GameConstants::SetCoins(coins);
        screen = &Summary(false);
        ASSERT_TRUE(Tap(screen->screen, "RematchBtn"));
        Step();
        const bool go = coins >= VersusRules::kStake;
        EXPECT_EQ(GameConstants::GetCoins(), go ? 0 : coins);
        EXPECT_EQ(session.currentState, go ? MenuState::LoadingMenu : MenuState::VSModeSummary);
        if (!go) {
            EXPECT_TRUE(Shown(screen->notEnoughCoins));
            EXPECT_FALSE(Shown(screen->cantPlayMsg));
        }
    }
}

TEST_F(VersusScreensTest, TheOpponentsGetHarderOnEveryThirdWinThatTheLevelCounts) {
    GameConstants::SetCoins(5000);
    const int start = GameConstants::GetGameDifficulty();
    // The match's end raises the level on a win before the summary opens.
    for (const bool win : {true, true, false, true, true, true, false, true, true, true, true}) {
        if (win) {
            GameConstants::AddLevel(1);
        }
        Summary(win);
        const int level = GameConstants::GetLevel();
        SCOPED_TRACE(level);
        EXPECT_EQ(GameConstants::GetGameDifficulty() - start, level / 3)
            << "harder at levels 3, 6 and 9 only, never on a loss";
    }
    EXPECT_EQ(GameConstants::GetLevel(), 9);
}

}  // namespace
