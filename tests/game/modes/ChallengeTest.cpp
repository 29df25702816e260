// The challenges on the real match scene (real Bullet, real Detour, the virtual clock): what
// each end point counts as success and failure, the attempt counter and the reload in place,
// the manager's panel that stops time, the props' contact rules, and the bad definitions.

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Joystick.h"
#include "game/ads/AdController.h"
#include "game/ads/InappReviewManager.h"
#include "game/match/PowerCardManager.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/ChallengeProps.h"
#include "game/modes/ModeRules.h"
#include "game/state/GameConstants.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using EndPoint = ChallengeScriptable::EndPoint;
using engine::Vec3;

// Fixture for the challenge tests. SetUp puts the session in challenge mode and records the menus
// it asks for; Start then loads a match and fills c and the inherited logic, user, ai, ball and
// hud pointers, so a test must call Start, or load the match itself, before it uses them. Tests
// then raise game events or move bodies, let virtual time run, and read the outcome from the
// controller, the saved challenge number and the recorded menu requests.
class ChallengeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        ModeRules::Install(*session);
        session->gameMode = GameMode::Challenges;
        GameConstants::SetPlayerSelectedTeam(1);
        // Remove needs this token later. The listener only records, so no menu opens and a test
        // that reaches a result panel must answer for it.
        menus = session->menuRequested.Add([this](MenuState s) { requested.push_back(s); });
        session->screenExists = [](MenuState) { return true; };  // as where the menus run
    }
    void TearDown() override {
        // The listener captures this fixture, so it goes before the base class starts its own
        // teardown.
        session->menuRequested.Remove(menus);
        PlayFixture::TearDown();
    }

    // Challenge n loaded, its objective on the pitch and, where a panel asks, Continue pressed.
    ChallengeController& Start(int n) {
        // The number is saved before the match loads, because nothing else here tells the
        // controller which challenge to play.
        GameConstants::SetChallengeNo(n);
        logic = &LoadMatch();
        Run(1.1);
        c = ChallengeController::instance();
        // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in
        // a function that returns a reference.
        EXPECT_NE(c, nullptr);
        // Time is stopped while the panel is open, yet Run still moves the panel along. Pressing
        // Continue here means every test gets a running game back from Start, whether or not the
        // challenge has a panel.
        if (c->ObjectivePanelOpen()) {
            Run(1.6);  // the panel lands, Continue shows
            c->OnClick_Continue();
        }
        // Fetched again on each Start, since a test may call it twice and the second call loads
        // another match.
        user = logic->player->GetComponent<PlayerController>();
        ai = logic->enemy->GetComponent<AIControl>();
        ball = logic->disc->GetComponent<Disc>();
        hud = HudButtonListener::instance();
        return *c;
    }
    // What the level of the objective being played carries.
    template <class T>
    T* Prop() const {
        // Null when there is no level or it lacks such a prop. A retry or a new objective builds
        // another level, so a pointer from here must not be kept across one.
        return c->level ? c->level->GetComponentInChildren<T>() : nullptr;
    }
    // Looks through the whole history and not just the last request, so a test that repeats a
    // scenario has to clear the list between passes.
    bool Asked(MenuState s) const {
        return std::find(requested.begin(), requested.end(), s) != requested.end();
    }
    // The user's footballer put at a spot (a trigger sees it arrive there).
    void WalkUserTo(Vec3 at) { Place(user->gameObject(), at, 90); }
    // The stick pushed one way for a while, as a thumb would, then let go.
    void RunUser(engine::Vec2 direction, double seconds) {
        // The drag is made once and holds while time runs. The release must name the same pointer
        // number, or the stick stays pushed.
        ui->DragJoystick(*hud->myJoyStick, direction, engine::UISystem::kBotPointer + 1);
        Run(seconds);
        ui->ReleasePointer(engine::UISystem::kBotPointer + 1);
    }

    ChallengeController* c = nullptr;
    std::vector<MenuState> requested;
    std::uint64_t menus = 0;
};

// ---------------------------------------------------------------- the definitions

TEST(ChallengeDefinitionTest, TheEightChallengesAreReadAndKeepTheirKinds) {
    engine::LogCapture log;
    const ChallengeScriptable::Set set = ChallengeScriptable::LoadAll(9, 5.5f);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 0);
    const EndPoint kinds[] = {EndPoint::ArriveAtPoint, EndPoint::ArriveAtPoint,
                              EndPoint::BallIsShot};
    for (int n = 0; n < ChallengeScriptable::kCount; ++n) {
        SCOPED_TRACE(n);
        // ASSERT, because the next line reads through the optional and an empty one must stop the
        // test first.
        ASSERT_TRUE(set[n].has_value());
        const ChallengeScriptable& d = *set[n];
        // Challenges 2, 3 and 4 have two objectives and the others one. The tests further down
        // rely on this: completing objective 0 of challenge 2 loads its second objective, while
        // challenge 5 is over after one.
        EXPECT_EQ(d.Objectives(), n >= 2 && n <= 4 ? 2 : 1);
        // The two lists run in parallel: each objective text has the level that is built for it.
        EXPECT_EQ(d.level.size(), d.objective.size());
        if (n < 3) {
            EXPECT_EQ(d.endPoint, kinds[n]);
        }
        // The panel that stops time shows by itself only in challenges 0, 1 and the final.
        EXPECT_EQ(d.hasMangerInstruc, n == 0 || n == 1 || n == 7);
    }
    EXPECT_EQ(set[7]->endPoint, EndPoint::Match);
}

// A level's prop list of count coins in a row along the halfway line.
std::string Props(std::size_t count) {
    std::string list = "{\"props\": [";
    for (std::size_t i = 0; i < count; ++i) {
        // The separator goes before each coin but the first, so the list is valid JSON for any
        // count. The row starts at z -5 and stops short of 5 (four coins stand at -5, -2.5, 0 and
        // 2.5), which leaves the number of props as the thing to refuse, not their places.
        list += (i ? ", " : "") + std::string("{\"kind\": \"Coin\", \"position\": [0, 0, ") +
                std::to_string(-5.0 + 10.0 * static_cast<double>(i) / static_cast<double>(count)) +
                "]}";
    }
    return list + "]}";
}

TEST(ChallengeDefinitionTest, ABadFileNamesItselfAndTheField) {
    // Two objectives, two player places and two levels, so the lists agree in length. The second
    // place differs from the first by its x of 1, which lets a case damage that entry alone and
    // expect index 1 in the error.
    const std::string good = R"({"endPoint": "Goal", "objective": ["A", "B"],
        "challengeConfig": [{"playerPosition": {"position": [0, 0, 0]}},
                            {"playerPosition": {"position": [1, 0, 0]}}],
        "level": [{"props": [{"kind": "Coin", "position": [2, 0, 2]}]}, {"props": []}]})";
    // One damage to the good text: the first occurrence of from becomes to, and the error must
    // then contain field.
    struct Case {
        const char* what;
        std::string from, to;
        const char* field;
    };
    // Each case breaks a single thing, so the field named in the error can only come from that
    // damage. The touchline case has z 5.4, below the 5.5 given to Parse, and is still refused:
    // the position alone being inside that limit is not enough.
    const Case cases[] = {
        {"unknown end point", "\"Goal\"", "\"Finish\"", "endPoint"},
        {"missing position", "{\"position\": [1, 0, 0]}", "{\"yaw\": 3}",
         "challengeConfig[1].playerPosition.position"},
        {"missing player place", "{\"playerPosition\": {\"position\": [1, 0, 0]}}", "{}",
         "challengeConfig[1].playerPosition"},
        {"prop outside the pitch", "[2, 0, 2]", "[12, 0, 2]", "level[0].props[0].position"},
        {"prop over the touchline", "[2, 0, 2]", "[2, 0, 5.4]", "level[0].props[0].position"},
        {"fewer objectives than levels", "[\"A\", \"B\"]", "[\"A\"]", "objective"},
        {"unknown prop", "\"Coin\"", "\"Tree\"", "level[0].props[0].kind"},
        // Thousands of props were read and built, and the match crawled past a minute.
        {"too many props", "{\"props\": []}", Props(ChallengeScriptable::kMaxProps + 1),
         "level[1].props"},
    };
    ChallengeScriptable out;
    std::string error;
    // The undamaged text has to parse first, otherwise every refusal below would prove nothing.
    // Its result in out is also what the later comparison uses.
    ASSERT_TRUE(ChallengeScriptable::Parse(good, "challenges/3.json", 9, 5.5f, out, error))
        << error;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string text = good;
        const std::size_t at = text.find(k.from);
        // Stops the test if the good text was edited and a case no longer finds the part it means
        // to damage.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, k.from.size(), k.to);
        // Parse gets a filled copy, so a refusal that had already overwritten the objectives would
        // show.
        ChallengeScriptable kept = out;
        EXPECT_FALSE(ChallengeScriptable::Parse(text, "challenges/3.json", 9, 5.5f, kept, error));
        EXPECT_NE(error.find("challenges/3.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
        EXPECT_EQ(kept.objective, out.objective) << "a refused file changes nothing";
    }
}

// A refused challenge is left out with one error line and passed over in place; the game runs.
TEST_F(ChallengeTest, ARefusedChallengeIsPassedOverWithOneErrorLine) {
    testing_support::TempDir content;
    // The whole content folder is copied, because the redirect below applies to everything the
    // match loads and not only to the challenges.
    std::filesystem::copy(engine::Paths::ContentDir(), content.path(),
                          std::filesystem::copy_options::recursive);
    // The unnamed stream is closed at the end of this statement, so the file is complete on disk
    // before the match reads it.
    std::ofstream(content / "challenges" / "3.json") << R"({"endPoint": "Nowhere"})";
    const std::filesystem::path before = engine::Paths::ContentDir();
    engine::Paths::SetContentDir(content.path());
    engine::LogCapture log;
    Start(3);
    // Put back as soon as the match has loaded, so that the temporary folder is not left as the
    // content folder when it goes.
    engine::Paths::SetContentDir(before);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("challenges/3.json: endPoint"));
    EXPECT_EQ(GameConstants::GetChallengeNo(), 4);
    // Challenge 3 was asked for and 4 is both saved and loaded, so the pass-over moves the stored
    // number as well as the one being played.
    EXPECT_EQ(c->challengeNo, 4);
    EXPECT_TRUE(c->Loaded());
    EXPECT_TRUE(Playing());
}

TEST_F(ChallengeTest, ASavedNumberOutOfRangeReadsAsTheFirstWithOneWarning) {
    engine::Prefs::SetInt("ChallengeNo", 12);
    engine::LogCapture log;
    // Read just once inside the capture, so the single warning belongs to this read.
    EXPECT_EQ(GameConstants::GetChallengeNo(), 0);
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
}

// ---------------------------------------------------------------- the manager's panel

TEST_F(ChallengeTest, TheManagersPanelStopsTimeUntilContinue) {
    // Start is not used here because it would press Continue, and the open panel is what this test
    // looks at.
    GameConstants::SetChallengeNo(0);
    logic = &LoadMatch();
    Run(1.1);
    c = ChallengeController::instance();
    ASSERT_TRUE(c->ObjectivePanelOpen());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(c->continueBtn->activeSelf()) << "Continue shows once the panel has landed";
    const double before = engine::Time::time();
    Run(2);
    // An exact comparison of doubles is right here: with a time scale of 0 the game clock must not
    // move at all, while the panel itself still lands.
    EXPECT_EQ(engine::Time::time(), before) << "no game time passes behind the panel";
    EXPECT_TRUE(c->continueBtn->activeSelf());
    c->OnClick_Continue();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->ObjectivePanelOpen());
    EXPECT_TRUE(HudButtonListener::instance()->SetJS());
    // The objective button opens it again, and time stops again.
    c->OnClick_CurrentObjBtn();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(c->ObjectivePanelOpen());
}

// A match scene on its own (no menus, no result screen) plays the next challenge in place.
TEST_F(ChallengeTest, WithoutTheMenusTheNextChallengeLoadsInPlace) {
    // Undoes what SetUp set, before the match loads, so the controller finds no screens to ask
    // for.
    session->screenExists = nullptr;
    Start(5);
    // This event completes challenge 5, which has one objective, so the controller goes straight
    // on to challenge 6.
    Events().enemyHit.Raise();
    Run(10);
    EXPECT_FALSE(c->summaryMenu);
    EXPECT_EQ(c->challengeNo, 6);
    EXPECT_TRUE(c->Loaded());
}

TEST_F(ChallengeTest, AChallengeWithoutTheManagerPlaysOnAtOnce) {
    Start(3);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(c->ObjectivePanelOpen());
}

// ---------------------------------------------------------------- end points and props

TEST_F(ChallengeTest, ReachingTheFinishAreaCompletesTheChallenge) {
    Start(0);
    FinishArea* finish = Prop<FinishArea>();
    ASSERT_NE(finish, nullptr);
    // Taking the area's own height off its position leaves the same x and z at ground level, where
    // the footballer stands.
    WalkUserTo(finish->transform().position() - Vec3{0, finish->transform().position().y, 0});
    Run(0.2);
    EXPECT_TRUE(c->endChallengeCalled);
    // The saved number moves as soon as the challenge is completed, well before the result menu is
    // asked for.
    EXPECT_EQ(GameConstants::GetChallengeNo(), 1) << "on to the next challenge";
    Run(6);
    EXPECT_TRUE(Asked(MenuState::MatchEndMenu));
    EXPECT_TRUE(session->isPlayerWon);
}

TEST_F(ChallengeTest, TheFinishAreaCountsOnlyWhereTheEndPointIsArriving) {
    Start(5);
    ChallengeScriptable::Level extra;
    // Challenge 5 does not end by arriving, so an area added to it must stay silent.
    extra.props.push_back({ChallengeScriptable::Prop::Kind::FinishArea, {-6, 0, 3}, {2, 1.6f, 2}});
    engine::GameObject& level = ChallengeLevel::Build(extra);
    int reached = 0;
    const auto token = Events().endPoint.Add([&] { ++reached; });
    WalkUserTo({-6, 0, 3});
    Run(0.3);
    // The listener holds a reference to the local counter, so it is removed before that counter
    // goes out of scope.
    Events().endPoint.Remove(token);
    EXPECT_EQ(reached, 0);
    EXPECT_FALSE(c->endChallengeCalled);
    // This level was built outside the controller and not attached to its level, so the test
    // destroys it itself.
    engine::Destroy(level);
}

TEST_F(ChallengeTest, ConesFailTheFootballerNotTheBallAndObstaclesAtOnce) {
    Start(1);
    RedCones* cone = Prop<RedCones>();
    ASSERT_NE(cone, nullptr);
    const Vec3 at = engine::Flat(cone->transform().position());
    EXPECT_EQ(c->attemptsCountText->text, "1") << "the first attempt, not 0 failures";
    // The ball rolled into a cone: nothing.
    logic->disc->SetActive(true);
    PlaceBall(at + Vec3{-1.2f, 0.22f, 0});  // on the turf, rolling at the cone
    // From 1.2 away at speed 6 the ball needs about 0.2 seconds to reach the cone, so the 0.6 that
    // follow cover the contact.
    ball->rb->SetVelocity({6, 0, 0});
    Run(0.6);
    EXPECT_FALSE(c->endChallengeCalled);
    // The footballer ran into it: the attempt fails a second later.
    PlaceBall({-8, 0.22f, -5});
    WalkUserTo(at + Vec3{-1.5f, 0, 0});
    // The touch comes part of the way through these 1.2 seconds, so the cone's one-second wait is
    // still running at the next check and over after another second.
    RunUser({1, 0}, 1.2);
    EXPECT_FALSE(c->endChallengeCalled) << "a cone waits a second";
    Run(1.0);
    EXPECT_TRUE(c->endChallengeCalled);
    Run(6);
    // The counter holds finished failures and the label shows the attempt being played, one more:
    // 0 reads as 1, and 1 reads as 2.
    EXPECT_EQ(c->attemptsCount, 1);
    EXPECT_EQ(c->attemptsCountText->text, "2") << "the second attempt";
}

TEST_F(ChallengeTest, AnObstacleFailsAtTheTouch) {
    Start(5);
    ChallengeScriptable::Level extra;
    extra.props.push_back({ChallengeScriptable::Prop::Kind::Obstacle, {-2, 0, -3}, {1, 1, 1}});
    // Attached to the level being played, so the obstacle belongs to the current attempt.
    ChallengeLevel::Build(extra).transform().SetParent(&c->level->transform());
    WalkUserTo({-3.5f, 0, -3});
    RunUser({1, 0}, 1.2);
    EXPECT_TRUE(c->endChallengeCalled);
    EXPECT_EQ(c->attemptsCount, 0) << "counted when the routine has shown the failure";
    Run(6);
    EXPECT_EQ(c->attemptsCount, 1);
}

TEST_F(ChallengeTest, AConeWaitsForAnOutcomeDecidedMeanwhile) {
    Start(1);
    RedCones* cone = Prop<RedCones>();
    WalkUserTo(engine::Flat(cone->transform().position()) + Vec3{-1.5f, 0, 0});
    RunUser({1, 0}, 1.2);
    // Without this check the test would also pass if the run had missed the cone and no failure
    // had ever been pending.
    ASSERT_EQ(c->level->GetComponent<ChallengeLevel>()->coneFlag, 1) << "the cone was touched";
    Events().endPoint.Raise();  // the finish reached within the second
    Run(8);
    EXPECT_EQ(c->attemptsCount, 0) << "no failure on top of the success";
    EXPECT_EQ(GameConstants::GetChallengeNo(), 2);
}

TEST_F(ChallengeTest, TwoFailuresReloadInPlaceAndTheThirdOpensTheLosePanel) {
    Start(5);
    for (int failure = 1; failure <= 2; ++failure) {
        SCOPED_TRACE(failure);
        // The address is kept only to be compared after the reload, never to be read through, as
        // the old level is replaced.
        const engine::GameObject* level = c->level.Get();
        c->EndChallenge(false);
        Run(7);
        EXPECT_EQ(c->attemptsCount, failure);
        EXPECT_NE(c->level.Get(), level) << "a new level for the new attempt";
        // The reload clears this flag, so the next pass starts an attempt that can end again.
        EXPECT_FALSE(c->endChallengeCalled);
        EXPECT_FALSE(Asked(MenuState::MatchEndMenu));
        EXPECT_EQ(c->objectiveNo, 0);
    }
    c->EndChallenge(false);
    Run(7);
    EXPECT_TRUE(Asked(MenuState::MatchEndMenu));
    EXPECT_FALSE(session->isPlayerWon);
    EXPECT_TRUE(c->summaryMenu) << "it waits for the lose panel";
    // Retry: the counter starts again and the same challenge reloads.
    c->ResetChallangeData(false);
    // The test plays the lose panel's part: the controller waits while summaryMenu is set and
    // reloads once it is cleared, so the counter is reset before this line.
    c->summaryMenu = false;
    Run(2);
    EXPECT_EQ(c->attemptsCount, 0);
    EXPECT_EQ(c->challengeNo, 5);
    EXPECT_FALSE(c->endChallengeCalled);
}

TEST_F(ChallengeTest, AReleasedShotCompletesTheFirstObjectiveAndTheNextLoadsInPlace) {
    Start(2);
    Run(3.2);  // the hint: hold to shoot
    // Without the ball there would be no shot to release, so this is settled before the button is
    // held.
    ASSERT_EQ(ball->myOwner, Disc::MyOwner::PLAYER);
    HoldShoot(0.4);
    Run(0.6);
    EXPECT_TRUE(c->endChallengeCalled);
    Run(8);
    EXPECT_EQ(c->objectiveNo, 1);
    // The saved number changes only with the last objective; after the first of two it stays at 2
    // and just objectiveNo moves.
    EXPECT_EQ(GameConstants::GetChallengeNo(), 2) << "the challenge is not over";
    EXPECT_FALSE(Asked(MenuState::MatchEndMenu));
    EXPECT_NE(Prop<BoxParent>(), nullptr) << "the second objective's pile is up";
}

// The ball knocks a pile down for real; two boxes of one pile count one pile.
TEST_F(ChallengeTest, APileCountsOnceAndTheBoxesScatter) {
    Start(3);
    auto piles = engine.FindObjectsOfType<BoxParent>();
    // ASSERT, because piles 0 to 2 are indexed below.
    ASSERT_EQ(piles.size(), 3u);
    BoxParent* pile = piles[0];
    const Vec3 p = pile->transform().position();
    std::vector<Vec3> before;
    // Starts at 1 because child 0 is the pile's flag, not a box.
    for (int i = 1; i < pile->transform().childCount(); ++i) {
        before.push_back(pile->transform().GetChild(i)->position());
    }
    // The ball is taken from its owner first, so that it flies with the speed given below and is
    // not carried along.
    ball->NullBallOwner();
    PlaceBall(p + Vec3{0, 0.3f, p.z > 0 ? -2.0f : 2.0f});
    // The ball starts 2 units nearer the middle line than the pile and moves away from it. For a
    // pile at z 3 it starts at z 1 with speed 9; for one at z -3, at z -1 with speed -9.
    ball->rb->SetVelocity({0, 0, p.z > 0 ? 9.0f : -9.0f});
    Run(1.5);
    EXPECT_EQ(pile->singleHitFlag, 1);
    EXPECT_EQ(c->pileHit, 1) << "one pile, however many boxes";
    EXPECT_FALSE(pile->transform().GetChild(0)->gameObject().activeSelf()) << "its flag goes";
    float moved = 0;
    for (int i = 1; i < pile->transform().childCount(); ++i) {
        // Keeps the largest shift of any box, since the ball need not move them all. The index is
        // one less because the flag was left out of before.
        moved = std::max(moved, engine::Distance(pile->transform().GetChild(i)->position(),
                                                 before[static_cast<std::size_t>(i - 1)]));
    }
    EXPECT_GT(moved, 0.3f) << "the boxes topple";
    EXPECT_FALSE(c->endChallengeCalled) << "two piles stand";
    // A goal in the first objective does not count: the goal trigger is off.
    EXPECT_FALSE(logic->enemyGoalTrigger->activeSelf());
    // The other two piles are reported hit directly. With the one knocked down that makes three,
    // and only then does the objective end.
    for (BoxParent* other : {piles[1], piles[2]}) {
        other->OnHitByBall();
    }
    EXPECT_TRUE(c->endChallengeCalled);
    Run(8);
    EXPECT_EQ(c->objectiveNo, 1) << "then a goal to score";
    EXPECT_TRUE(logic->enemyGoalTrigger->activeSelf());
}

TEST_F(ChallengeTest, TheRedAreaFailsForTheOpponentOnly) {
    Start(4);
    Run(4);  // the slide hint plays out
    c->objectiveNo = 1;
    // EndChallenge does not advance objectiveNo itself: it is set to 1 above and is still 1 once
    // the next level is up.
    c->EndChallenge(true);  // on to the red-area chase
    Run(8);
    ASSERT_EQ(c->objectiveNo, 1);
    RedArea* area = Prop<RedArea>();
    ASSERT_NE(area, nullptr);
    const Vec3 at = area->transform().position();
    WalkUserTo({at.x, 0, at.z});
    Run(0.3);
    EXPECT_FALSE(c->endChallengeCalled) << "the user may stand there";
    // The opponent is stopped first, or it could walk out of the area before the trigger has seen
    // it.
    ai->StopAgent();
    Place(ai->gameObject(), {at.x, 0, at.z});
    Run(0.3);
    EXPECT_TRUE(c->endChallengeCalled);
}

TEST_F(ChallengeTest, CoinsArePaidEvenWhenTheAttemptFails) {
    Start(5);
    CoinCollectable* coin = Prop<CoinCollectable>();
    ASSERT_NE(coin, nullptr);
    const int coins = GameConstants::GetCoins();
    const Vec3 at = coin->transform().position();
    WalkUserTo({at.x, 0, at.z});
    Run(0.2);
    EXPECT_EQ(GameConstants::GetCoins(), coins + 1);
    c->EndChallenge(false);
    Run(7);
    // The coin is neither taken back by the failure nor paid twice.
    EXPECT_EQ(GameConstants::GetCoins(), coins + 1);
}

TEST_F(ChallengeTest, ASlideIntoTheOpponentAndATakenBallComplete) {
    Start(5);
    Events().enemyHit.Raise();
    EXPECT_TRUE(c->endChallengeCalled);
    Run(8);
    // Challenge 5 has one objective, so its event moves the saved number; challenge 4 below has
    // two, so its first event only moves objectiveNo.
    EXPECT_EQ(GameConstants::GetChallengeNo(), 6);

    Start(4);
    Run(4);
    Events().playerGotBall.Raise();
    EXPECT_TRUE(c->endChallengeCalled);
    Run(8);
    EXPECT_EQ(c->objectiveNo, 1);
}

TEST_F(ChallengeTest, TheCardChallengeGivesACardAndFailsWhenTheOpponentTakesTheBall) {
    Start(6);
    const auto cards = engine.FindObjectOfType<PowerCardManager>()->Cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_FALSE(logic->noPowerUse());
    Events().enemyGotBall.Raise();
    EXPECT_TRUE(c->endChallengeCalled);
    Run(7);
    // The count is read after the failure routine has run, as it does not change at the moment the
    // attempt ends.
    EXPECT_EQ(c->attemptsCount, 1);
}

// Skipping the card challenge leads to the final, which is played from a scene of its own:
// through the menus (and the power shop), not in place.
TEST_F(ChallengeTest, ASkipToTheFinalGoesThroughTheMenus) {
    Start(6);
    // Three failures, because the first two only reload the level and the third opens the lose
    // panel.
    for (int failure = 0; failure < 3; ++failure) {
        c->EndChallenge(false);
        Run(7);
    }
    ASSERT_TRUE(Asked(MenuState::MatchEndMenu));
    c->UpdateForNextChallenge();  // the skip the lose panel sells for an ad
    // Clearing the flag lets the waiting controller go on, now with the number already moved from
    // 6 to 7.
    c->summaryMenu = false;
    Run(2);
    EXPECT_EQ(GameConstants::GetChallengeNo(), 7);
    EXPECT_TRUE(Asked(MenuState::LoadingMenu));
    EXPECT_TRUE(session->fromMatchChallenge);
}

// After the shooting challenge the game asks for a review, never an interstitial; after the
// others an interstitial.
TEST_F(ChallengeTest, TheShootingChallengeIsFollowedByTheReviewPrompt) {
    engine::GameObject& holder = engine.CreateObject("AdController");
    // The loop below loads two matches, and the controller has to outlive both loads.
    engine::DontDestroyOnLoad(holder);
    AdController& ads = holder.AddComponent<AdController>(true);
    auto scripted = std::make_unique<platform::ScriptedAdNetwork>();
    // The raw pointer is taken before the move hands the network to the controller, which owns it
    // from then on; the test only reads its counts.
    platform::ScriptedAdNetwork* net = scripted.get();
    ads.SetNetwork(std::move(scripted));
    ads.StartAdController();
    engine.RunFor(1.2, kFrame);
    for (const int n : {2, 1}) {
        SCOPED_TRACE(n);
        Start(n);
        // Counted after Start, so anything shown while the match loads is not taken for the result
        // of completing the challenge.
        const int interstitials = net->shows(platform::AdFormat::Interstitial);
        const int reviews = ads.iapInstance ? ads.iapInstance->reviewsRequested() : -1;
        // Jumps to the last objective (1 in challenge 2, 0 in challenge 1), so that the completion
        // below ends the whole challenge and does not load another objective.
        c->objectiveNo = c->Current()->Objectives() - 1;
        c->ChallengeCompleted();
        Run(8);
        ASSERT_TRUE(Asked(MenuState::MatchEndMenu));
        const bool review = n == 2;
        EXPECT_EQ(ads.iapInstance->reviewsRequested(), reviews + (review ? 1 : 0));
        EXPECT_EQ(net->shows(platform::AdFormat::Interstitial) > interstitials, !review);
        // Otherwise the first pass's request would satisfy the check in the second.
        requested.clear();
    }
}

// The final: a match from 3 - 5; a win unlocks the first power and marks the set.
TEST_F(ChallengeTest, WinningTheFinalMatchFinishesTheSet) {
    Start(7);
    EXPECT_EQ(logic->playerGoals, 3);
    EXPECT_EQ(logic->enemyGoals, 5);
    c->OnClick_CurrentObjBtn();
    Run(1.6);
    c->OnClick_Continue();
    EXPECT_EQ(logic->playerGoals, 3) << "Continue again does not reset the score";
    Run(3.2);
    ASSERT_TRUE(Playing());
    // The score is set to a 6 - 5 lead and the result asked for directly, so no goals need to be
    // played out.
    logic->SetGoalsMaually(6, 5);
    logic->CheckLevelStatus();
    Run(8);
    // The final is number 7, so 8 is one past the last challenge and stands for a finished set.
    EXPECT_EQ(GameConstants::GetChallengeNo(), 8);
    EXPECT_TRUE(GameConstants::GetChallengesCompleted());
    EXPECT_TRUE(session->fromMatchChallenge);
    EXPECT_TRUE(Asked(MenuState::MatchEndMenu));
    EXPECT_TRUE(session->isPlayerWon);
}

TEST_F(ChallengeTest, LosingTheFinalMatchOpensTheLosePanelAtOnce) {
    Start(7);
    Run(3.2);
    logic->CheckLevelStatus();  // still 3 - 5
    Run(6);
    // One failure is enough here, unlike the other challenges, which reload in place twice before
    // the panel opens.
    EXPECT_TRUE(Asked(MenuState::MatchEndMenu));
    EXPECT_FALSE(session->isPlayerWon);
    EXPECT_TRUE(session->fromMatchChallenge) << "retry or next leave through the menus";
    EXPECT_EQ(GameConstants::GetChallengeNo(), 7);
    EXPECT_EQ(c->attemptsCount, 1);
}

}  // namespace
