#include "game/menus/PlayerProfileListner.h"
#include "game/menus/PlayerSetter.h"
#include "game/state/PlayerProfile.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class ProfileTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine.CreateObject("PlayerProfile").AddComponent<PlayerProfile>();
    }
    PlayerProfileListner* OpenProfile() {
        OpenMenus();
        EXPECT_TRUE(Tap(Menus().currentScreen, "MainMenu/Tabs/PlayerProfileBtn"));
        Step();
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<PlayerProfileListner>() : nullptr;
    }
};

TEST_F(ProfileTest, ANameInAnyScriptIsKeptOnlyWhenThePlayerLeavesThroughDone) {
    GameConstants::SetPlayerProfileName("Old");
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(profile->nameInput);
    EXPECT_EQ(profile->nameInput->text(), "Old");

    // Typed as the window hands text over: focus by a tap, then UTF-8 from the input method.
    ui->Focus(*profile->nameInput);
    for (int i = 0; i < 3; ++i) {
        ui->Backspace();
    }
    ui->TypeText("Zoë ");
    ui->TypeText("李小龍");
    EXPECT_EQ(profile->playerName, "Zoë 李小龍");
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old") << "nothing is kept while typing";

    // Back through the header drops the edit.
    ASSERT_TRUE(Tap(Menus().header, "Header/BackBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old");

    profile = nullptr;
    ASSERT_TRUE(Tap(Menus().currentScreen, "MainMenu/Tabs/PlayerProfileBtn"));
    Step();
    profile = Menus().currentScreen->GetComponent<PlayerProfileListner>();
    ASSERT_NE(profile, nullptr);
    ui->Focus(*profile->nameInput);
    ui->TypeText("!");
    ASSERT_TRUE(Tap(profile->screen, "Panel/DoneBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old!");
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
}

TEST_F(ProfileTest, AnAvatarIsKeptAtOnceAndEveryShownProfileFollows) {
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    auto& elsewhere = engine.CreateObject("Badge").AddComponent<engine::Image>();
    auto& setter = elsewhere.gameObject().AddComponent<PlayerSetter>();
    setter.playerImage = elsewhere;
    Step();

    ASSERT_TRUE(Tap(profile->screen, "Panel/Avatars/3"));
    EXPECT_EQ(GameConstants::GetPlayerProfileImage(), 3);
    EXPECT_EQ(profile->playerImage->sprite, profile->sprites[3]);
    EXPECT_EQ(elsewhere.sprite, profile->sprites[3]) << "told through playerImageUpdate";
}

}  // namespace
