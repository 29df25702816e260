// What each way of playing changes in a match: the rules of the versus mode, the knockout
// tournament, the challenges and the tutorial, played on the real match scene.

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/match/FootballerLook.h"
#include "game/match/MatchManager.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/ModeRules.h"
#include "game/modes/TutorialManger.h"
#include "game/state/GameConstants.h"
#include "tests/game/match/PlayFixture.h"

namespace {

// Played matches on PlayFixture's scene, with the mode rules installed in the session.
// MatchRules::Current() then answers by session->gameMode, so a test that loads a match sets the
// mode and the stored constants first and only then builds the scene, which reads them as it
// loads. Helpers fill the power slots and look at the cards that come of them.
class ModeRulesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ModeRules::Install(*session);
    }
    // Fills the slots from 0 in list order, each pair being a kind and its amount: {{0, 0}, {1,
    // 2}} puts kind 0 with no cards in slot 0 and kind 1 with two in slot 1. The amount is stored
    // by kind, not by slot, so a kind listed twice would keep the last amount.
    void Stock(std::initializer_list<std::pair<int, int>> kindsAndAmounts) {
        int slot = 0;
        for (const auto& [kind, amount] : kindsAndAmounts) {
            GameConstants::SetMySelectedPower(slot++, kind);
            GameConstants::SetCardAmountAtIndex(kind, amount);
        }
    }
    // Searches the scene at each call, so it needs a loaded match with a card manager in it. An
    // index past the last card gives null.
    PowerCard* Card(std::size_t i) const {
        const auto cards = engine.FindObjectOfType<PowerCardManager>()->Cards();
        return i < cards.size() ? cards[i] : nullptr;
    }
    // A card without a marker counts as not showing one; the card itself must not be null.
    static bool AdShown(const PowerCard* card) { return card->adTag && card->adTag->activeSelf(); }
};

TEST_F(ModeRulesTest, EachModeHasItsRulesAndTheSingleMatchPlaysByTheDefaults) {
    for (const GameMode mode : {GameMode::Match, GameMode::VSMode, GameMode::Tutorial,
                                GameMode::Knockout, GameMode::Challenges}) {
        session->gameMode = mode;
        // Addresses are compared, so the current rules must be the mode's one shared object and
        // not an equal copy.
        EXPECT_EQ(&MatchRules::Current(), &ModeRules::For(mode));
    }
    EXPECT_EQ(&ModeRules::For(GameMode::Match), &MatchRules::Plain());
    // The loop left the mode at Challenges, so getting the plain rules here shows that the
    // fallback comes from the missing hook and not from the mode.
    session->rulesFor = nullptr;
    EXPECT_EQ(&MatchRules::Current(), &MatchRules::Plain()) << "nothing installed";
}

TEST_F(ModeRulesTest, KnockoutRoundsMakeTheUsersKeeperMoreOftenConfused) {
    session->gameMode = GameMode::Knockout;
    for (const int round : {1, 3, 5}) {
        GameConstants::SetKORound(round);
        // Both values follow the stored round without a match being loaded: round 3 gives a bonus
        // of 6 and 3 extra rounds.
        EXPECT_EQ(MatchRules::Current().KeeperConfusionBonus(), 2 * round);
        EXPECT_EQ(MatchRules::Current().OpponentExtraRounds(), round);
    }
}

TEST_F(ModeRulesTest, KnockoutDrawsAnyOfEightOpponentsWhateverIsStored) {
    session->gameMode = GameMode::Knockout;
    GameConstants::SetOpponentImage(3);
    GameConstants::SetPlayerSelectedTeam(2);
    GameConstants::SetOpponentTeam(9);
    std::set<int> drawn;
    // Enough loads to see all eight: if the draws are even and independent, one given character
    // stays away with a chance of (7/8)^60, about 0.0003, so a run that misses any of them has a
    // chance of about 0.003.
    for (int match = 0; match < 60; ++match) {
        GameLogic& logic = LoadMatch();
        const int character = logic.enemy->GetComponent<FootballerLook>()->character;
        EXPECT_GE(character, 0);
        EXPECT_LE(character, 7);
        drawn.insert(character);
    }
    EXPECT_EQ(drawn.size(), 8u);

    // The stored image is still 3 after sixty knockout matches, and the single match uses it: the
    // knockout draw passes the stored choice over without overwriting it.
    session->gameMode = GameMode::Match;
    EXPECT_EQ(LoadMatch().enemy->GetComponent<FootballerLook>()->character, 3);
}

TEST_F(ModeRulesTest, ChallengesSkipTheCountAndLeaveTheMoversToTheChallenge) {
    session->gameMode = GameMode::Challenges;
    GameConstants::SetPlayerSelectedTeam(4);
    for (const int challenge : {0, 7}) {
        SCOPED_TRACE(challenge);
        GameConstants::SetChallengeNo(challenge);
        GameLogic& logic = LoadMatch();
        // Far shorter than the countdown, so whoever is playing by now had none.
        Run(0.1);
        if (challenge == 7) {
            EXPECT_FALSE(Playing()) << "challenge 7 plays like a match";
            // Its objective panel stops the countdown until Continue.
            Run(1.6);
            ChallengeController* controller = ChallengeController::instance();
            ASSERT_NE(controller, nullptr);
            EXPECT_TRUE(controller->ObjectivePanelOpen());
            // With the time scale at 0 the countdown cannot move on, which is why the 1.6 seconds
            // above start nothing.
            EXPECT_EQ(engine::Time::timeScale(), 0.0f);
            controller->OnClick_Continue();
            // Counted from Continue, this is long enough for the whole countdown to end and the
            // movers to be switched on.
            Run(3.1);
            EXPECT_TRUE(MoversEnabled(logic));
        } else {
            EXPECT_TRUE(Playing()) << "no countdown";
            EXPECT_TRUE(MoversDisabled(logic));
            EXPECT_FALSE(HudButtonListener::instance()->pauseBtn->activeSelf());
        }
        // 4 is the user's own team, set at the top. The check after this one also rules out a
        // negative number, so a team has really been picked.
        EXPECT_NE(GameConstants::GetOpponentTeam(), 4) << "the challenge opponent is another team";
        EXPECT_GE(GameConstants::GetOpponentTeam(), 0);
    }
}

TEST_F(ModeRulesTest, TutorialStartsWithoutTheOpponentAndGoalsNeverRestart) {
    session->gameMode = GameMode::Tutorial;
    GameLogic& logic = LoadMatch();
    EXPECT_FALSE(logic.enemy->activeSelf());
    EXPECT_FALSE(logic.gkEnemy->activeSelf());
    auto* tutorial = engine.FindObjectOfType<TutorialManger>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->player.Get(), logic.player.Get());
    EXPECT_FALSE(engine.FindObjectOfType<MatchManager>()->flagHolder->activeSelf());
    Run(3.2);
    ASSERT_TRUE(Playing());
    ScoreGoal(true);
    // Leaves ample time for a restart countdown to show, had the goal set one off.
    Run(9);
    EXPECT_FALSE(logic.timerText->gameObject().activeSelf()) << "no restart countdown";
    EXPECT_TRUE(logic.player->GetComponent<PlayerController>()->enabled());
}

TEST_F(ModeRulesTest, VersusShowsBothNamesInCapitalsAndTheMarkerRidesTheUser) {
    session->gameMode = GameMode::VSMode;
    GameConstants::SetOpponentName("Rafa");
    GameConstants::SetPlayerProfileName("zoe");
    GameLogic& logic = LoadMatch();
    auto* manager = engine.FindObjectOfType<MatchManager>();
    EXPECT_EQ(manager->playerNameText->text, "ZOE");
    EXPECT_EQ(manager->opponentNameText->text, "RAFA");
    EXPECT_TRUE(manager->opponentNameText->gameObject().activeSelf());

    ASSERT_TRUE(logic.playerArrowUI->activeSelf());
    // The marker hangs from the player's fourth child, index 3, so a change in the order of the
    // player's children shows up here.
    EXPECT_EQ(logic.playerArrowUI->transform().parent(), logic.player->transform().GetChild(3));
}

TEST_F(ModeRulesTest, KnockoutSlotsWithNoCardsStartEmptyWithTheAdMarker) {
    Stock({{0, 0}, {1, 2}});
    session->gameMode = GameMode::Knockout;
    KickOff();
    HoldOpponent();
    Run(0.2);
    // Slot 0 holds the kind with no cards and slot 1 the kind with two, so the marker follows the
    // stored amount and not the mode alone.
    EXPECT_TRUE(AdShown(Card(0)));
    EXPECT_EQ(Card(0)->fillFlag, 1);
    EXPECT_FALSE(AdShown(Card(1)));
}

TEST_F(ModeRulesTest, KnockoutRoundsAfterTheFirstOpenThePowerShopWithTimeStopped) {
    session->gameMode = GameMode::Knockout;
    GameConstants::SetKORound(2);
    // The scene is loaded and stepped by hand for two frames, because the shop comes up with the
    // time scale at 0 and the match does not go on to a kick-off.
    engine.scenes().LoadScene("Match");
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_EQ(session->currentState, MenuState::PowerShopMenu);
    EXPECT_TRUE(session->fromPowerCardManager);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // Put back by hand: the time scale is set through a static call and does not belong to the
    // session, so a 0 left here could reach whatever runs next.
    engine::Time::SetTimeScale(1);
    session->fromPowerCardManager = false;
}

TEST_F(ModeRulesTest, ResultsOpenTheModesScreenOnceThreeRealSecondsLater) {
    struct Case {
        GameMode mode;
        int user, opponent;
        MenuState menu;
        int levelAfter;
    };
    // The checks after the loop read what both turns left in the session, the versus flag from the
    // first and the knockout flags from the second.
    const Case cases[] = {
        {GameMode::VSMode, 2, 0, MenuState::VSModeSummary, 1},
        {GameMode::Knockout, 0, 1, MenuState::KnockoutMenu, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameConstants::SetLevel(0);
        session->gameMode = c.mode;
        engine::Time::SetTimeScale(1);
        KickOff();
        Logic().SetGoalsMaually(c.user, c.opponent);
        // Read after the kick-off, so that requests made while the match was starting are not
        // counted; the result must add exactly one.
        const int before = session->menuRequests;
        // Brings the match to its end almost at once, so the 3.2 seconds below cover the
        // three-second wait with a little to spare.
        Logic().timePassed = 0.01f;
        Run(3.2);
        EXPECT_EQ(session->menuRequests, before + 1);
        EXPECT_EQ(session->currentState, c.menu);
        EXPECT_EQ(GameConstants::GetLevel(), c.levelAfter);
    }
    EXPECT_TRUE(session->afterVsMatch);
    EXPECT_EQ(GameConstants::GetKORound(), 2) << "the stored round starts at 1";
    EXPECT_TRUE(session->fromKOMatch);
    EXPECT_FALSE(session->playerWonKOMatch);
}

TEST_F(ModeRulesTest, KnockoutWinsOnEvenRoundsRaiseTheRank) {
    session->gameMode = GameMode::Knockout;
    // The win moves the stored round from 1 to 2, and the rank goes by the round reached, not by
    // the odd one just played.
    GameConstants::SetKORound(1);
    KickOff();
    Logic().Test_Win();
    Run(3.2);
    EXPECT_EQ(GameConstants::GetKORound(), 2);
    EXPECT_EQ(GameConstants::GetPlayerRank(), 2) << "round 2 is even";
    EXPECT_TRUE(session->playerWonKOMatch);
}

}  // namespace

namespace {

// Every mode with a scoreboard shows both sides' flags and names, even without a team chosen
// or a tournament drawn, and says nothing about a missing flag.
TEST_F(ModeRulesTest, FlagsAndNamesShowInEveryModeWithAScoreboard) {
    for (const GameMode mode :
         {GameMode::Match, GameMode::VSMode, GameMode::Knockout, GameMode::Challenges}) {
        SCOPED_TRACE(static_cast<int>(mode));
        session->gameMode = mode;
        GameConstants::SetOpponentTeam(-1);
        GameConstants::SetChallengeNo(7);  // of the challenges only the final match has one
        // Opened before the match loads, since a missing flag would be reported while the scene is
        // being built.
        engine::LogCapture log;
        LoadMatch();
        auto* manager = engine.FindObjectOfType<MatchManager>();
        ASSERT_NE(manager, nullptr);
        // Fatal on failure, because the loop below reads through both references.
        ASSERT_TRUE(manager->playerFlag && manager->opponentFlag);
        for (const engine::Image* flag : {manager->playerFlag.Get(), manager->opponentFlag.Get()}) {
            EXPECT_TRUE(flag->sprite);
            EXPECT_TRUE(flag->gameObject().activeInHierarchy());
        }
        for (const engine::Text* name :
             {manager->playerNameText.Get(), manager->opponentNameText.Get()}) {
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(name->gameObject().activeInHierarchy());
            EXPECT_FALSE(name->text.empty());
        }
        EXPECT_FALSE(log.Contains("no flag"));
    }
}

}  // namespace
