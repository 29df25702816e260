// The way to a match of two people: the main menu's "2 PLAYERS" opens the join screen, which
// shows who sits with what and lets PLAY go on only once both seats are taken; BACK empties the
// seats; the main menu makes the next match the user's own again.

#include <string>

#include "engine/ui/Text.h"
#include "game/menus/TwoPlayerJoinListner.h"
#include "game/state/SeatAssignment.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class TwoPlayerJoinTest : public MenuFixture {
protected:
    TwoPlayerJoinListner* Join() {
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<TwoPlayerJoinListner>() : nullptr;
    }
    // From the main menu to the join screen, as a finger would.
    TwoPlayerJoinListner& OpenJoin() {
        OpenMenus();
        EXPECT_TRUE(Tap(Main()->screen, "Modes/TwoPlayersBtn"));
        Step();
        EXPECT_EQ(session.currentState, MenuState::TwoPlayerJoin);
        TwoPlayerJoinListner* join = Join();
        EXPECT_NE(join, nullptr);
        return *join;
    }
    SeatAssignment& Seats() { return session.Own<SeatAssignment>(); }
};

TEST_F(TwoPlayerJoinTest, PlayGoesOnOnlyWithBothSeatsTaken) {
    StandIns({MenuState::LoadingMenu});
    TwoPlayerJoinListner& join = OpenJoin();
    Step();
    EXPECT_EQ(join.deviceText[0]->text, "PRESS A BUTTON");
    EXPECT_FALSE(join.playBtn->interactable());
    ui->Tap(*join.playBtn);
    Step();
    EXPECT_EQ(session.currentState, MenuState::TwoPlayerJoin) << "nobody sits yet";

    Seats().Join({SeatDevice::Kind::KeyboardRight});
    Step();
    EXPECT_EQ(join.deviceText[0]->text, "KEYBOARD RIGHT");
    EXPECT_NE(join.keysText[0]->text.find("K shoot"), std::string::npos);
    EXPECT_FALSE(join.playBtn->interactable());

    Seats().Join({SeatDevice::Kind::Controller, 3});
    Step();
    EXPECT_EQ(join.deviceText[1]->text, "CONTROLLER");
    ASSERT_TRUE(join.playBtn->interactable());
    EXPECT_TRUE(ui->Tap(*join.playBtn));
    Step();
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);
    EXPECT_TRUE(session.twoPlayer);
    EXPECT_EQ(session.gameMode, GameMode::Match);
}

TEST_F(TwoPlayerJoinTest, BackEmptiesTheSeatsAndTheMainMenuMeansOnePlayerAgain) {
    TwoPlayerJoinListner& join = OpenJoin();
    Seats().Join({SeatDevice::Kind::KeyboardLeft});
    session.twoPlayer = true;  // as after an earlier match of two
    ASSERT_TRUE(ui->Tap(*ScreenLayout::Find<engine::Button>(join.screen, "BackBtn").Get()));
    Step();
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
    EXPECT_FALSE(session.twoPlayer);
    EXPECT_EQ(Seats().Device(1).kind, SeatDevice::Kind::None);

    // A new visit starts with nobody seated, whatever the last pair left.
    Seats().Join({SeatDevice::Kind::KeyboardLeft});
    Menus().CleanMenus();
    MenuManager::LoadMenu(MenuState::TwoPlayerJoin);
    Step();
    EXPECT_EQ(Seats().Device(1).kind, SeatDevice::Kind::None);
}

TEST_F(TwoPlayerJoinTest, EscLeavesByTheScreensOwnBackButton) {
    OpenJoin();
    engine::Input::SetKey("escape", true);
    Step();
    engine::Input::NewFrame();
    engine::Input::SetKey("escape", false);
    Step();
    EXPECT_EQ(session.currentState, MenuState::MainMenu) << "as BACK does";
}

}  // namespace
