/*
 * Drives the settings screen by taps and checks what each one leaves in the saved values, on the
 * screen and in session.currentState. The screen comes from OpenSettings, by way of the main menu,
 * except in the interstitial test, which loads it directly because it counts openings. A new
 * screen is looked up only after a Step. The last test needs no menus: it feeds a table of device
 * facts to GameQualityManager::Choose.
 */
#include <string>

#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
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
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return void and this method
        // returns a pointer. A failed tap therefore runs on, and callers must check the result for
        // null before they use it.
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

    // The visible button shows the present state, not what a tap will do: tapping SoundOnBtn
    // mutes. The saved value counts the same way as isMuted, so 1 is silence and 0 is sound.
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
    // A tournament under way, with one saved key from each of three rounds. Every value differs
    // from what the reset leaves (team 0, round 1, not entered, no keys), so a reset that skipped
    // one of them would fail below.
    GameConstants::SetPlayerSelectedTeam(5);
    GameConstants::SetKORound(3);
    GameConstants::SetPlayerEnterKO(1);
    engine::Prefs::SetInt("Round1_4", 1);
    engine::Prefs::SetInt("Round2_7", 1);
    engine::Prefs::SetInt("Round3_0", 1);
    StandIns({MenuState::TeamSelectionMenu});
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);

    // The question is opened twice, first to be closed and then to be accepted. Round 3 has to
    // survive the first pass, which shows that the reset hangs on OkBtn and not on opening the
    // alert.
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

// The team screen opened by the settings' team change only changes the team: Play has no
// label, the flag tapped says "SELECTED", and Play goes back to the settings (not on to a
// stadium and a match).
TEST_F(SettingsTest, TheTeamChangeGoesBackToTheSettings) {
    // The mode matters only to the second half, where Play goes on to the power shop. In the first
    // half Play must return to the settings in spite of it.
    session.gameMode = GameMode::Knockout;
    StandIns({MenuState::StadiumMenu, MenuState::KnockoutMenu, MenuState::PowerShopMenu});
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap(settings->screen, "Panel/ChangeTeamBtn"));
    ASSERT_TRUE(Tap(settings->screen, "ResetAlert/OkBtn"));
    Step();
    ASSERT_EQ(session.currentState, MenuState::TeamSelectionMenu);
    const engine::Ref<engine::GameObject> teams = Menus().currentScreen;
    EXPECT_FALSE(Shown(ScreenLayout::Find(teams, "TeamSelectionMenu/PlayBtn/Label")));
    // A flag counts as chosen only if its tag is visible and its label reads "SELECTED"; a hidden
    // tag that still holds the word does not count. The lookup is by path, so it reads the state
    // at the time of each call.
    const auto tagOn = [&](int flag) {
        const engine::Ref<engine::GameObject> tag = ScreenLayout::Find(
            teams, "TeamSelectionMenu/Grid/FlagBtn_" + std::to_string(flag) + "/SelectText");
        const engine::Text* label = ScreenLayout::Find<engine::Text>(tag, "Label").Get();
        return Shown(tag) && label != nullptr && label->text == "SELECTED";
    };
    EXPECT_TRUE(tagOn(0)) << "the reset chose team 0";

    // The choice moves from flag 0 to flag 6 and is saved at the tap, before Play is pressed.
    ASSERT_TRUE(Tap(teams, "TeamSelectionMenu/Grid/FlagBtn_6"));
    EXPECT_TRUE(tagOn(6));
    EXPECT_FALSE(tagOn(0)) << "one flag is the chosen one";
    EXPECT_EQ(GameConstants::GetPlayerSelectedTeam(), 6);
    ASSERT_TRUE(Tap(teams, "TeamSelectionMenu/PlayBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::SettingsMenu);

    // Opened on the way to a match, the same screen keeps its label and goes on.
    Menus().CleanMenus();
    // The main menu is loaded in between so that the team screen is no longer reached from the
    // settings. Without this step the second Play would not test the ordinary way to a match.
    MenuManager::LoadMenu(MenuState::MainMenu);
    Step();
    Menus().CleanMenus();
    MenuManager::LoadMenu(MenuState::TeamSelectionMenu);
    Step();
    const engine::Ref<engine::GameObject> again = Menus().currentScreen;
    EXPECT_TRUE(Shown(ScreenLayout::Find(again, "TeamSelectionMenu/PlayBtn/Label")));
    EXPECT_FALSE(tagOn(6));
    ASSERT_TRUE(Tap(again, "TeamSelectionMenu/PlayBtn"));
    Step();
    EXPECT_EQ(session.currentState, MenuState::PowerShopMenu);
}

// The settings ask for an interstitial on their third, sixth, ... opening.
TEST_F(SettingsTest, EveryThirdOpeningAsksForAnInterstitial) {
    platform::ScriptedAdNetwork& net = StartAds();
    OpenMenus();
    // One letter for each opening, 'I' where an interstitial was shown. Comparing the whole string
    // at the end shows the rhythm at once if it slips.
    std::string shown;
    for (int opening = 1; opening <= 7; ++opening) {
        // The network's count only grows over the test, so an opening is judged by the difference
        // it makes.
        const int before = net.shows(platform::AdFormat::Interstitial);
        Menus().CleanMenus();
        MenuManager::LoadMenu(MenuState::SettingsMenu);
        Run(3);  // the ad shown and closed, and past its pacing
        shown += net.shows(platform::AdFormat::Interstitial) > before ? 'I' : '-';
    }
    // Seven openings rather than six: the last '-' shows that the counting starts over after the
    // second ad.
    EXPECT_EQ(shown, "--I--I-");
}

TEST_F(SettingsTest, AGraphicsChoiceIsKeptAndADamagedOneIsIgnoredWithAWarning) {
    SettingListner* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Tap(settings->screen, "Panel/Quality/MEDIUM"));
    EXPECT_EQ(SettingMenu::currentGraphics(), SettingMenu::MyGraphics::MEDIUM);
    // SavedChoice answers by its return value and writes the level into its argument, so kept
    // means something only after a true result.
    SettingMenu::MyGraphics kept{};
    ASSERT_TRUE(SettingMenu::SavedChoice(kept));
    EXPECT_EQ(kept, SettingMenu::MyGraphics::MEDIUM);
    // The default of -1 tells a missing key from a saved level. Both the name and the number 2 are
    // pinned, since changing either would lose the choice in existing saves.
    EXPECT_EQ(engine::Prefs::GetInt("GraphicsQuality", -1), 2) << "saves keep it under this name";

    engine::Prefs::SetInt("GraphicsQuality", 7);
    // The capture begins after the tap and the damaged write, so the one warning counted comes
    // from reading the value 7 back.
    engine::LogCapture log;
    EXPECT_FALSE(SettingMenu::SavedChoice(kept));
    EXPECT_EQ(log.CountAt(engine::LogLevel::Warning), 1);
}

}  // namespace

// Checks the rules at their edges, mostly with pairs of rows that differ in one fact: a battery of
// 0.19 gives VERYLOW and 0.2 gives MEDIUM, 3047 MB gives LOW and 3048 MB gives MEDIUM.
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
    // A value of -1 means unknown and must not be compared as a small number. With battery and
    // graphics memory both at -1, 16000 MB of system memory still gives MEDIUM; if -1 passed for a
    // low battery, that row would be VERYLOW. Drawing on the CPU lowers the same machine to LOW.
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
        // Made anew for each row, so no fact carries over from the row before.
        platform::DeviceFacts device;
        device.batteryLevel = c.battery;
        device.operatingSystem = c.os;
        device.graphicsMemoryMB = c.graphicsMB;
        device.systemMemoryMB = c.systemMB;
        EXPECT_EQ(GameQualityManager::Choose(device, c.software), c.level);
    }
}
