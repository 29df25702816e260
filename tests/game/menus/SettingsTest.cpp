#include <string>

#include "engine/store/Prefs.h"
#include "game/menus/GameQualityManager.h"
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
    EXPECT_EQ(engine::Prefs::GetInt("GraphicsQuality", -1), 2) << "saves keep it under this name";

    engine::Prefs::SetInt("GraphicsQuality", 7);
    engine::LogCapture log;
    EXPECT_FALSE(SettingMenu::SavedChoice(kept));
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
}

}  // namespace

TEST(GameQualityTest, TheFirstMatchingDeviceRulePicksTheLevel) {
    using L = SettingMenu::MyGraphics;
    struct Case {
        const char* what;
        float battery;
        const char* os;
        int graphicsMB, systemMB;
        bool software;
        L level;
    };
    const Case cases[] = {
        {"low battery", 0.19f, "Android OS 12", 4096, 8192, false, L::VERYLOW},
        {"a fifth left is not low", 0.2f, "Android OS 12", 4096, 8192, false, L::MEDIUM},
        {"old system", 0.9f, "Android OS 7.0 / API-24", 4096, 8192, false, L::VERYLOW},
        {"7.1 is not on the list", 0.9f, "Android OS 7.1 / API-25", 4096, 8192, false, L::MEDIUM},
        {"small graphics memory", 0.9f, "Linux", 512, 8192, false, L::VERYLOW},
        {"2 GB of memory", 0.9f, "Linux", 4096, 2048, false, L::VERYLOW},
        {"just under 3048 MB", 0.9f, "Linux", 4096, 3047, false, L::LOW},
        {"3048 MB", 0.9f, "Linux", 4096, 3048, false, L::MEDIUM},
        {"nothing known", -1, "", -1, -1, false, L::LOW},
        {"a desktop on mains, graphics unknown", -1, "Linux 6.1", -1, 16000, false, L::MEDIUM},
        {"drawn on the CPU", -1, "Linux 6.1", -1, 16000, true, L::LOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::DeviceFacts device;
        device.batteryLevel = c.battery;
        device.operatingSystem = c.os;
        device.graphicsMemoryMB = c.graphicsMB;
        device.systemMemoryMB = c.systemMB;
        EXPECT_EQ(GameQualityManager::Choose(device, c.software), c.level);
    }
}
