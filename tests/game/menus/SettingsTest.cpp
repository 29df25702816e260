#include <string>

#include "engine/store/Prefs.h"
#include "game/menus/SettingListner.h"
#include "game/menus/SettingMenu.h"
#include "game/presentation/SoundManager.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class SettingsTest : public MenuFixture {
protected:
    // The settings opened from the main menu's button, as a finger does.
    SettingListner* OpenSettings() {
        OpenMenus();
        EXPECT_TRUE(Tap(Menus().currentScreen, "MainMenu/Tabs/SettingBtn"));
        Step();
        EXPECT_EQ(session.currentState, MenuState::SettingsMenu);
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<SettingListner>() : nullptr;
    }
};

TEST_F(SettingsTest, TheSoundSwitchShowsOneButtonAndKeepsTheChoice) {
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->screen);
    EXPECT_TRUE(Shown(settings->soundOnBtn));
    EXPECT_FALSE(Shown(settings->soundOffBtn));

    ASSERT_TRUE(Tap(settings->screen, "Panel/SoundOnBtn"));
    EXPECT_TRUE(settings->isMuted);
    EXPECT_EQ(GameConstants::GetSoundMute(), 1);
    EXPECT_FALSE(Shown(settings->soundOnBtn));
    EXPECT_TRUE(Shown(settings->soundOffBtn));

    ASSERT_TRUE(Tap(settings->screen, "Panel/SoundOffBtn"));
    EXPECT_FALSE(settings->isMuted);
    EXPECT_EQ(GameConstants::GetSoundMute(), 0);
    EXPECT_TRUE(Shown(settings->soundOnBtn));
}

TEST_F(SettingsTest, ChangingTheTeamAsksFirstAndThenClearsTheTournamentAsOneChange) {
    GameConstants::SetPlayerSelectedTeam(5);
    GameConstants::SetKORound(3);
    GameConstants::SetPlayerEnterKO(1);
    engine::Prefs::SetInt("Round1_4", 1);
    engine::Prefs::SetInt("Round2_7", 1);
    engine::Prefs::SetInt("Round3_0", 1);
    StandIns({MenuState::TeamSelectionMenu});
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);

    ASSERT_TRUE(Tap(settings->screen, "Panel/ChangeTeamBtn"));
    ASSERT_TRUE(Shown(settings->resetAlert));
    ASSERT_TRUE(Tap(settings->screen, "ResetAlert/CloseBtn"));
    EXPECT_FALSE(Shown(settings->resetAlert));
    EXPECT_EQ(GameConstants::GetKORound(), 3) << "closing the question changes nothing";

    ASSERT_TRUE(Tap(settings->screen, "Panel/ChangeTeamBtn"));
    ASSERT_TRUE(Tap(settings->screen, "ResetAlert/OkBtn"));
    EXPECT_EQ(GameConstants::GetKORound(), 1);
    EXPECT_EQ(GameConstants::GetPlayerSelectedTeam(), 0);
    EXPECT_FALSE(GameConstants::IsPlayerEnteredKO());
    for (const char* key : {"Round1_4", "Round2_7", "Round3_0"}) {
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    }
    EXPECT_EQ(session.currentState, MenuState::TeamSelectionMenu);
}

TEST_F(SettingsTest, AGraphicsChoiceIsKeptAndADamagedOneIsIgnoredWithAWarning) {
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap(settings->screen, "Panel/Quality/MEDIUM"));
    EXPECT_EQ(SettingMenu::currentGraphics(), SettingMenu::MyGraphics::MEDIUM);
    SettingMenu::MyGraphics kept{};
    ASSERT_TRUE(SettingMenu::SavedChoice(kept));
    EXPECT_EQ(kept, SettingMenu::MyGraphics::MEDIUM);

    engine::Prefs::SetInt("GraphicsQuality", 7);
    engine::LogCapture log;
    EXPECT_FALSE(SettingMenu::SavedChoice(kept));
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
}

}  // namespace
