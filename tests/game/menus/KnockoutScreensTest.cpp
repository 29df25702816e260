// The knockout's screens over the menus: the resume dialog's two ways, and the bracket that
// meets an impossible save.

#include "engine/core/Log.h"
#include "game/modes/KnockoutModeListner.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

// Puts a half-played tournament in the save, opens a knockout screen through MenuManager and
// checks what that screen did to the session and the save. The tests share SaveTournament for the
// starting point and Shown to reach the screen's component once it is up. The save has to be
// written before the screen is loaded, and a Step has to follow the load or the tap before the
// outcome is read.
class KnockoutScreensTest : public MenuFixture {
protected:
    // Looks a screen up by its component type, so the tests check for null before using it. Inside
    // this class the name hides the Shown that the other menu tests call with an object to ask
    // whether it is visible.
    template <class T>
    T* Shown() {
        return engine.FindObjectOfType<T>();
    }
    void SaveTournament() {
        KnockoutBracket b = KnockoutBracket::Draw(6);
        // One recorded round moves the save on to round 2, which the resume case expects to find
        // again.
        b.RecordRound(true);
        ASSERT_TRUE(b.Save());
    }
};

TEST_F(KnockoutScreensTest, TheResumeDialogResumesOrClearsTheTournament) {
    StandIns({MenuState::LoadingMenu});
    OpenMenus();
    session.gameMode = GameMode::Knockout;
    struct Case {
        const char* button;
        MenuState next;
        bool inProgressAfter;
    };
    // With power kinds collected (two from the start), resuming goes through the power shop.
    for (const Case c : {Case{"Panel/ResumeBtn", MenuState::PowerShopMenu, true},
                         Case{"Panel/RestartBtn", MenuState::TeamSelectionMenu, false}}) {
        SCOPED_TRACE(c.button);
        SaveTournament();
        session.resumingKO = false;
        Menus().CleanMenus();
        ASSERT_TRUE(MenuManager::LoadMenu(MenuState::KOAlertMsg));
        Step();
        KOAlertMsg* dialog = Shown<KOAlertMsg>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(Tap(dialog->screen, c.button));
        Step();
        EXPECT_EQ(session.currentState, c.next);
        EXPECT_EQ(GameConstants::IsPlayerEnteredKO(), c.inProgressAfter);
        EXPECT_EQ(session.resumingKO, c.inProgressAfter);
        if (!c.inProgressAfter) {
            EXPECT_EQ(GameConstants::GetKORound(), 1);
            EXPECT_FALSE(GameConstants::GetFirstRoundWin(0));
        } else {
            EXPECT_EQ(GameConstants::GetKORound(), 2) << "the bracket keeps the saved round";
        }
        Menus().CleanMenus();
        Step();
    }
}

TEST_F(KnockoutScreensTest, AnImpossibleSaveIsReportedOnceAndANewTournamentIsDrawn) {
    StandIns({MenuState::LoadingMenu});
    OpenMenus();
    session.gameMode = GameMode::Knockout;
    SaveTournament();
    // Both sides of one pairing are marked as winners, whichever of them the recorded round had
    // marked already, so the save contradicts itself.
    GameConstants::SetFirstRoundWin(0);
    GameConstants::SetFirstRoundWin(1);  // two winners of the user's pairing
    // Capturing starts after the save is spoiled, so the count of one covers only what loading the
    // bracket logs.
    engine::LogCapture log;
    ASSERT_TRUE(MenuManager::LoadMenu(MenuState::KnockoutMenu));
    Step();
    EXPECT_EQ(log.CountAt(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("two winners"));
    KnockoutModeListner* bracket = Shown<KnockoutModeListner>();
    ASSERT_NE(bracket, nullptr);
    EXPECT_EQ(bracket->bracket().round, 1);
    EXPECT_EQ(GameConstants::GetKORound(), 1);
    EXPECT_FALSE(GameConstants::GetFirstRoundWin(1));
    EXPECT_TRUE(GameConstants::IsPlayerEnteredKO()) << "the new draw is saved";
    // The countdown reaches 0 as the next match loads, five real seconds on.
    Run(5.1);
    EXPECT_EQ(session.currentState, MenuState::LoadingMenu);
    EXPECT_TRUE(session.loadKOScene);
}

}  // namespace
