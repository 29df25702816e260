// Two people on one machine: the join screen's device assignment, each device steering its own
// footballer through the seat (the very path the window's events take), cards per side, a
// pulled controller, the result naming the winner, and a whole match that leaves the save as
// it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "app/SeatKeys.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/match/ControlSeat.h"
#include "game/match/SeatCards.h"
#include "game/match/SeatHud.h"
#include "game/modes/ModeRules.h"
#include "game/state/GameConstants.h"
#include "game/state/SeatAssignment.h"
#include "tests/app/GameProcess.h"
#include "tests/engine/store/StoreTestSupport.h"
#include "tests/game/match/PlayFixture.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using engine::Input;
using Kind = SeatDevice::Kind;

namespace {

// One frame of the window's input: what went down, the keys let go of, then nothing new.
void Press(const std::string& key) {
    // Moving to a new frame first ages the presses before it, so the key set next is the one new
    // press that the following Join reads.
    Input::NewFrame();
    Input::SetKey(key, true);
}

void Release(const std::string& key) {
    Input::SetKey(key, false);
}

// ---------------------------------------------------------------- the join screen

TEST(SeatJoinTest, EachDevicePressTakesTheNextFreeSeatOnce) {
    // A seat left as {} is expected to stay empty, since it is compared with a default SeatDevice.
    struct Case {
        const char* name;
        std::vector<std::string> presses;  // keys, or "padN:button"
        std::vector<int> pads;             // controllers plugged in
        SeatDevice seat1, seat2;
    };
    // Seats go by order of press, not by device: "up" then "w" puts the right half in seat 1 and
    // the left half in seat 2. In the last but one case "f" and "k" fill both seats, so the
    // controller's "a" must change neither.
    const Case cases[] = {
        {"two keyboard halves", {"f", "k"}, {}, {Kind::KeyboardLeft}, {Kind::KeyboardRight}},
        {"right half first", {"up", "w"}, {}, {Kind::KeyboardRight}, {Kind::KeyboardLeft}},
        {"one half pressed twice takes one seat", {"f", "g"}, {}, {Kind::KeyboardLeft}, {}},
        {"a controller and a half",
         {"pad4:a", "l"},
         {4},
         {Kind::Controller, 4},
         {Kind::KeyboardRight}},
        {"two controllers",
         {"pad4:start", "pad9:x"},
         {4, 9},
         {Kind::Controller, 4},
         {Kind::Controller, 9}},
        {"a third device finds no seat",
         {"f", "k", "pad2:a"},
         {2},
         {Kind::KeyboardLeft},
         {Kind::KeyboardRight}},
        {"a key nobody plays does nothing", {"z", "return"}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Input is shared by the whole process, so keys and controllers of the previous case have
        // to be cleared before this one plugs in its own.
        Input::Reset();
        for (const int pad : c.pads) {
            Input::SetPadConnected(pad, true);
        }
        SeatAssignment seats;
        SeatKeys keys;
        for (const std::string& key : c.presses) {
            Press(key);
            // Join reads the input while the key is still down, one call for each press. Releasing
            // the key first, or joining once after the loop, would not test the order of the
            // presses.
            keys.Join(seats);
            Release(key);
        }
        EXPECT_EQ(seats.Device(1), c.seat1) << seats.Device(1).Name();
        EXPECT_EQ(seats.Device(2), c.seat2) << seats.Device(2).Name();
    }
    Input::Reset();
}

// Join does two jobs here: it seats a device that was pressed and returns the seat number, and it
// empties the seat of a controller that is gone.
TEST(SeatJoinTest, AControllerPulledOutOnTheJoinScreenGivesItsSeatBack) {
    Input::Reset();
    Input::SetPadConnected(3, true);
    SeatAssignment seats;
    SeatKeys keys;
    Press(Input::PadKey(3, "a"));
    EXPECT_EQ(keys.Join(seats), 1);
    Input::SetPadConnected(3, false);
    Input::NewFrame();
    // Nothing new is pressed in this frame. The call is made for the unplugged controller, and
    // seat 1 must be empty before "k" can take it.
    keys.Join(seats);
    EXPECT_EQ(seats.Device(1).kind, Kind::None);
    Press("k");
    EXPECT_EQ(keys.Join(seats), 1);  // the first free seat again
    Input::Reset();
}

// ---------------------------------------------------------------- a two-player match

class TwoPlayerMatchTest : public PlayFixture {
protected:
    // The mode, the save's cards and both seats are set before LoadMatch, so the match starts with
    // two people in it. A failed ASSERT here makes gtest skip the test's body, but TearDown still
    // runs.
    void SetUp() override {
        PlayFixture::SetUp();
        ModeRules::Install(*session);
        session->twoPlayer = true;
        // Player one's holders in the save: the opponent freeze, two of them.
        GameConstants::SetMySelectedPower(0, 2);
        // Holder 0 names card kind 2 and this gives kind 2 a stock of two, so player one starts
        // with slots[0] as kind 2, count 2. Holder 1 is not set, and a test below expects its slot
        // to be -1.
        GameConstants::SetCardAmountAtIndex(2, 2);
        seats.Join({Kind::KeyboardLeft});
        seats.Join({Kind::KeyboardRight});
        logic = &LoadMatch();
        Play(3.1);
        ASSERT_TRUE(Playing());
        one = logic->player->GetComponent<PlayerController>();
        two = logic->enemy->GetComponent<PlayerController>();
        ball = logic->disc->GetComponent<Disc>();
        hud = HudButtonListener::instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr) << "the opponent is a person's footballer, not the computer's";
    }
    void TearDown() override {
        keys.Reset();
        // The time scale is global. A test that ends with a seat still lost would leave it at 0
        // and stop the clock for the tests after it.
        engine::Time::SetTimeScale(1);
        PlayFixture::TearDown();
    }

    // Frames of the window loop: the devices read into the seats, then the step.
    void Play(double seconds) {
        // A key set before the call is new in the first frame and merely held in the rest, because
        // NewFrame comes after the step. The loop counts unscaled time, so devices are still read
        // while the time scale is 0. Play(kFrame) runs exactly one frame.
        for (double t = 0; t < seconds; t += kFrame) {
            keys.Update(engine, seats);
            engine.Step(kFrame);
            Input::NewFrame();
        }
    }
    // The release is set after the last frame, so the seats don't see it until the next Play.
    void Hold(const std::string& key, double seconds) {
        Input::SetKey(key, true);
        Play(seconds);
        Input::SetKey(key, false);
    }
    // The second frame lets the seats read the release, so two taps of the same key count as two
    // presses.
    void Tap(const std::string& key) {
        Input::SetKey(key, true);
        Play(kFrame);
        Input::SetKey(key, false);
        Play(kFrame);
    }
    // The ball keeps its holder and the holder's side apart. Set both together, or they can name
    // different teams.
    void Give(PlayerController& who, Disc::MyOwner side) {
        ball->owner = who.gameObject();
        ball->myOwner = side;
    }
    // A charge of 1 is full, which lets a test fire at once instead of waiting for the cards to
    // load.
    static void ChargeAll(PlayerController& who) {
        for (SeatCards::Slot& slot : who.gameObject().GetComponent<SeatCards>()->slots) {
            slot.charge = 1;
        }
    }

    SeatAssignment seats;
    SeatKeys keys;
    // Looked up by SetUp once the match is loaded, null before that.
    PlayerController* one = nullptr;
    PlayerController* two = nullptr;
};

// The footballers start eight units apart in x with the ball away from both, so a move comes from
// the keys and not from a collision.
TEST_F(TwoPlayerMatchTest, EachHalfOfTheKeyboardSteersItsOwnFootballerOnly) {
    Place(one->gameObject(), {-4, 0, -2}, 90);
    Place(two->gameObject(), {4, 0, 2}, -90);
    PlaceBall({0, 0.22f, 4});
    const engine::Vec3 oneFrom = one->transform().position();
    const engine::Vec3 twoFrom = two->transform().position();
    Hold("d", 0.6);  // player one right
    EXPECT_GT(one->transform().position().x, oneFrom.x + 0.4f);
    EXPECT_NEAR(two->transform().position().x, twoFrom.x, 0.05f) << "player two moved on WASD";

    // Player one has already moved on "d", so its position is taken again as the base for the
    // second half.
    const engine::Vec3 oneNow = one->transform().position();
    Hold("down", 0.6);  // player two towards the near touchline
    EXPECT_LT(two->transform().position().z, twoFrom.z - 0.4f);
    EXPECT_NEAR(one->transform().position().z, oneNow.z, 0.05f) << "player one moved on arrows";
}

// The attack sign lets one body serve both directions. For player two it is -1: the footballer
// stands at x = 1 facing -90, and a ball flying at x = -5 gives 5, which passes the check for more
// than 3.
TEST_F(TwoPlayerMatchTest, BothShootButtonsKickTowardsTheGoalTheyAttack) {
    struct Side {
        const char* name;
        PlayerController* who;
        Disc::MyOwner owner;
        const char* shoot;
        float attack;  // +1 towards +x
    };
    for (const Side& s : {Side{"player one, F", one, Disc::MyOwner::PLAYER, "f", 1},
                          Side{"player two, K", two, Disc::MyOwner::ENEMY, "k", -1}}) {
        SCOPED_TRACE(s.name);
        PlayerController* other = s.who == one ? two : one;
        Place(other->gameObject(), {0, 0, 4.5f});
        Place(s.who->gameObject(), {-s.attack * 1.0f, 0, 0}, s.attack > 0 ? 90 : -90);
        Give(*s.who, s.owner);
        Play(0.2);
        // The button is let go when Hold returns, and the loop below is the first to show that
        // release to the seats.
        Hold(s.shoot, 0.4);
        // Up to the kick's moment in the animation; the ball's flight right after it.
        for (int frame = 0; frame < 30 && BallVelocity().Length() < 3.0f; ++frame) {
            Play(1.0 / 60);
        }
        EXPECT_FALSE(s.who->HoldsBall());
        EXPECT_GT(s.attack * BallVelocity().x, 3.0f);
        // The next side is not set up until play is running again, or its positions and ball could
        // be overtaken by the restart after a goal.
        Play(2.5);  // out of the goal pause, if it went in
        while (!Playing()) {
            Play(0.5);
        }
    }
}

TEST_F(TwoPlayerMatchTest, EachPersonFiresOwnCardsOnTheOtherAndTheSaveKeepsItsCount) {
    SeatCards* oneCards = one->gameObject().GetComponent<SeatCards>();
    SeatCards* twoCards = two->gameObject().GetComponent<SeatCards>();
    ASSERT_NE(oneCards, nullptr);
    ASSERT_NE(twoCards, nullptr);
    EXPECT_EQ(oneCards->slots[0].kind, 2) << "player one brings the save's holders";
    EXPECT_EQ(oneCards->slots[0].count, 2);
    // -1 is the kind of an empty slot.
    EXPECT_EQ(oneCards->slots[1].kind, -1);
    for (const SeatCards::Slot& slot : twoCards->slots) {
        EXPECT_GE(slot.kind, 0) << "player two has a default set";
        EXPECT_GT(slot.count, 0);
    }
    // Each entry holds the card's kind and whether the opponent's side fired it; here that side is
    // player two.
    std::vector<std::pair<int, bool>> fired;
    Events().powerInitiated.Add(
        [&](int kind, bool byOpponent) { fired.emplace_back(kind, byOpponent); });

    ChargeAll(*one);
    Tap("t");  // player one fires the picked card: the opponent freeze, on player two
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0], std::make_pair(2, false));
    EXPECT_TRUE(two->stopMoving);
    EXPECT_FALSE(one->stopMoving);
    EXPECT_EQ(oneCards->slots[0].count, 1);
    EXPECT_EQ(GameConstants::GetCardAmountAtIndex(2), 2) << "a friend's match spends no stock";

    Play(5.5);  // the freeze wears off
    ChargeAll(*two);
    // "o" picks slot 1 and "p" fires what is picked. The expected kind is read from the slot, but
    // the freeze check after it still needs that default card to be a freeze.
    Tap("o");  // player two picks its second card, the freeze, and fires it
    Tap("p");
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1], std::make_pair(twoCards->slots[1].kind, true));
    EXPECT_TRUE(one->stopMoving);
    EXPECT_EQ(twoCards->slots[1].count, 2);
}

// The cards are charged, so the pause alone can hold the shot back. Steering and firing are both
// tried under it, and "d" is released before it ends: input stored up during the pause would show
// in the 0.3 seconds that follow.
TEST_F(TwoPlayerMatchTest, UnderAPauseNeitherPersonSteersOrFires) {
    ChargeAll(*one);
    hud->SetPaused(true);
    const engine::Vec3 from = one->transform().position();
    Input::SetKey("d", true);
    Tap("t");
    Input::SetKey("d", false);
    hud->SetPaused(false);
    Play(0.3);
    EXPECT_EQ(one->gameObject().GetComponent<SeatCards>()->fired, 0);
    EXPECT_NEAR(one->transform().position().x, from.x, 0.05f);
}

TEST_F(TwoPlayerMatchTest, APulledControllerPausesUntilAControllerTakesTheSeatBack) {
    Input::SetPadConnected(6, true);
    // This replaces the right half of the keyboard that SetUp seated, without going through a join
    // press.
    ASSERT_TRUE(seats.Assign(2, {Kind::Controller, 6}));
    Input::SetAxis(Input::PadKey(6, "x"), 1);
    Play(0.3);
    EXPECT_EQ(keys.lostSeat(), 0);

    // The stick is centred before the controller goes, so no push is left over from it.
    Input::SetAxis(Input::PadKey(6, "x"), 0);
    Input::SetPadConnected(6, false);  // pulled out
    Play(kFrame);
    EXPECT_EQ(keys.lostSeat(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    SeatHud* seatHud = SeatHud::instance();
    ASSERT_NE(seatHud, nullptr);
    EXPECT_TRUE(seatHud->reconnectPanel->activeSelf());
    EXPECT_NE(seatHud->reconnectText->text.find("PLAYER 2"), std::string::npos);
    EXPECT_EQ(seats.Device(2).pad, 6) << "the seat waits for its person";

    Tap("f");  // player one's half is seated already: it cannot take the seat
    EXPECT_EQ(keys.lostSeat(), 2);

    // The new id, 11 instead of 6, shows that the seat goes to the unseated controller that
    // presses a button, not to a remembered id.
    Input::SetPadConnected(11, true);  // plugged back in, under a new id
    Tap(Input::PadKey(11, "a"));
    EXPECT_EQ(keys.lostSeat(), 0);
    EXPECT_EQ(seats.Device(2), (SeatDevice{Kind::Controller, 11}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(seatHud->reconnectPanel->activeSelf());
}

TEST_F(TwoPlayerMatchTest, TheResultPanelNamesTheWinner) {
    // Player one's goals come first, so 1 and 3 give player two the win and the text "1 : 3".
    // Test_End then ends the match without playing out its clock.
    logic->SetGoalsMaually(1, 3);
    logic->Test_End();
    Play(0.2);
    SeatHud* seatHud = SeatHud::instance();
    ASSERT_NE(seatHud, nullptr);
    ASSERT_TRUE(seatHud->resultShown());
    EXPECT_EQ(seatHud->resultText->text, "PLAYER 2 WINS");
    EXPECT_EQ(seatHud->resultScore->text, "1 : 3");
    // The count is compared with its value before the press. The second press comes from the other
    // seat, and it must not ask for the menu again.
    const int requests = session->menuRequests;
    Tap("k");  // any seated shoot presses the panel's button
    EXPECT_EQ(session->menuRequests, requests + 1);
    Tap("f");
    EXPECT_EQ(session->menuRequests, requests + 1) << "one trip back is enough";
}

TEST(WinnerTextTest, NamesTheWinnerOrSaysDraw) {
    EXPECT_STREQ(SeatHud::WinnerText(2, 1), "PLAYER 1 WINS");
    EXPECT_STREQ(SeatHud::WinnerText(0, 4), "PLAYER 2 WINS");
    EXPECT_STREQ(SeatHud::WinnerText(2, 2), "DRAW");
}

// ---------------------------------------------------------------- the save

using Snapshot = std::map<std::string, std::string>;

// Compares whole stores: a key added, removed or changed makes two snapshots differ.
Snapshot Dump(const fs::path& file) {
    return store_test::DumpValues(file);
}

TEST(TwoPlayerProcessTest, AWholeMatchOfTwoBotsPrintsTheWinnerAndWritesNothing) {
    const testing_support::TempDir dir;
    const std::string data = " --data-dir " + dir.path().string();
    // A career with something in every corner: a played match and stocked cards.
    const testing_support::GameRun career = testing_support::RunGameProcess(
        "--headless --autoplay --scene Match --seed 1 --powers 1,2,3,6" + data);
    ASSERT_EQ(career.exitCode, 0) << career.output;
    const Snapshot before = Dump(dir.path() / "save.db");
    // Two empty snapshots would be equal too, and the comparison at the end would prove nothing.
    ASSERT_FALSE(before.empty());

    const testing_support::GameRun run = testing_support::RunGameProcess(
        "--headless --two-player --autoplay --bot novice,expert --seed 4" + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The text looked for names a player, so the seed and the two bot levels have to produce a
    // winner. Changing them can turn this into a draw and fail the check.
    EXPECT_NE(run.output.find(" result PLAYER "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("power player 1 "), std::string::npos)
        << "player one fired cards from the save's holders\n"
        << run.output;
    EXPECT_NE(run.output.find("power player 2 "), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("opponent"), std::string::npos) << run.output;
    EXPECT_EQ(Dump(dir.path() / "save.db"), before);
}

TEST(TwoPlayerProcessTest, TheMenuBotTakesTheWayThroughTheJoinScreenAndBack) {
    const testing_support::TempDir dir;
    const testing_support::GameRun run = testing_support::RunGameProcess(
        "--headless --two-player --autoplay --scene Splash --splash 0 --seed 5 --data-dir " +
        dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::size_t join = run.output.find("menu TwoPlayerJoin");
    const std::size_t result = run.output.find(" result PLAYER ");
    ASSERT_NE(join, std::string::npos) << run.output;
    ASSERT_NE(result, std::string::npos) << run.output;
    EXPECT_LT(join, result);
    // The search starts at the result, so a main menu shown on the way in does not count as the
    // way back.
    EXPECT_NE(run.output.find("menu MainMenu", result), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("[warning]"), std::string::npos) << run.output;
}

}  // namespace
