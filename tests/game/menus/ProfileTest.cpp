/*
 * Edits the player's name and picture on the profile screen and checks what the save keeps. The
 * screen is reached by its tab in the main menu, and text comes in through a focused field, the
 * on-screen keyboard or a controller's focus ring. A typed name lives in the screen's playerName
 * and reaches the save only through Done, while a picture is saved by the tap itself. Pointers to
 * the screen hold only for one visit, so a test that comes back fetches it anew.
 */
#include <algorithm>

#include "game/menus/PlayerProfileListner.h"
#include "game/menus/PlayerSetter.h"
#include "game/presentation/ButtonFocus.h"
#include "game/state/PlayerProfile.h"
#include "tests/game/menus/MenuFixture.h"

namespace {

class ProfileTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // The profile component sits on an object of its own, made after the base fixture has set
        // up the engine and before a screen is opened.
        engine.CreateObject("PlayerProfile").AddComponent<PlayerProfile>();
    }
    // Returns null when the screen is not the profile, and callers have to check that. It uses
    // EXPECT because ASSERT cannot leave a function that returns a value.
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
    // One backspace for each letter of "Old", which leaves the field empty.
    for (int i = 0; i < 3; ++i) {
        ui->Backspace();
    }
    ui->TypeText("Zoë ");
    ui->TypeText("李小龍");
    // The field's text reaches the screen with every piece typed, while the saved name stays as it
    // was.
    EXPECT_EQ(profile->playerName, "Zoë 李小龍");
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old") << "nothing is kept while typing";

    // Back through the header drops the edit.
    ASSERT_TRUE(Tap(Menus().header, "Header/BackBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old");

    // The screen this pointed to has been left, so the pointer is dropped until the next visit
    // gives a new one.
    profile = nullptr;
    ASSERT_TRUE(Tap(Menus().currentScreen, "MainMenu/Tabs/PlayerProfileBtn"));
    Step();
    profile = Menus().currentScreen->GetComponent<PlayerProfileListner>();
    ASSERT_NE(profile, nullptr);
    ui->Focus(*profile->nameInput);
    // The dropped edit is gone and the field starts from "Old" again, so the typed mark makes it
    // "Old!".
    ui->TypeText("!");
    ASSERT_TRUE(Tap(profile->screen, "Panel/DoneBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Old!");
    EXPECT_EQ(session.currentState, MenuState::MainMenu);
}

TEST_F(ProfileTest, AnAvatarIsKeptAtOnceAndEveryShownProfileFollows) {
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    // An image outside the profile screen, so it can only change by being told of the new picture.
    // The step below lets its setter start before the tap.
    auto& elsewhere = engine.CreateObject("Badge").AddComponent<engine::Image>();
    auto& setter = elsewhere.gameObject().AddComponent<PlayerSetter>();
    setter.playerImage = elsewhere;
    Step();

    // No frame is stepped after this tap: the save, the screen and the badge all have to follow
    // within it. The avatar's number is also its index in sprites.
    ASSERT_TRUE(Tap(profile->screen, "Panel/Avatars/3"));
    EXPECT_EQ(GameConstants::GetPlayerProfileImage(), 3);
    EXPECT_EQ(profile->playerImage->sprite, profile->sprites[3]);
    EXPECT_EQ(elsewhere.sprite, profile->sprites[3]) << "told through playerImageUpdate";
}

}  // namespace

namespace {

class ProfileKeyboardTest : public ProfileTest {
protected:
    ScreenKeyboard& Keys(PlayerProfileListner& profile) { return *profile.keyboard; }
    // Finds a key by the label it shows now, so the right page and case have to be chosen first. A
    // missing key is recorded as a failure and returned as false, without touching the null
    // pointer.
    bool Press(PlayerProfileListner& profile, std::string_view label) {
        engine::Button* key = Keys(profile).Key(label);
        EXPECT_NE(key, nullptr) << label;
        return key != nullptr && ui->Tap(*key);
    }
};

// A player with only a controller or a finger types the name on the screen's keyboard.
TEST_F(ProfileKeyboardTest, KeysTypeWholeCharactersAndTheNameIsKeptThroughDone) {
    // An empty name at the start makes playerName exactly what the keys have typed.
    GameConstants::SetPlayerProfileName("");
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(Keys(*profile).isOpen());
    ASSERT_TRUE(Tap(profile->screen, "Panel/KeyboardBtn"));
    ASSERT_TRUE(Keys(*profile).isOpen());
    EXPECT_FALSE(Tap(profile->screen, "Panel/DoneBtn")) << "under the keyboard";

    ASSERT_TRUE(Press(*profile, "Z"));
    // Z comes from the capitals, o needs the small letters. Further down, ACCENTS goes back to the
    // letters and CASE to the capitals before Q.
    ASSERT_TRUE(Press(*profile, "CASE"));
    ASSERT_TRUE(Press(*profile, "o"));
    ASSERT_TRUE(Press(*profile, "ACCENTS"));
    ASSERT_TRUE(Press(*profile, "é"));  // two bytes
    ASSERT_TRUE(Press(*profile, "SPACE"));
    ASSERT_TRUE(Press(*profile, "ACCENTS"));
    ASSERT_TRUE(Press(*profile, "CASE"));
    ASSERT_TRUE(Press(*profile, "Q"));
    EXPECT_EQ(profile->playerName, "Zo\xC3\xA9 Q");
    // Three presses take Q, the space and é. Removing single bytes would leave "Zo" followed by
    // the first half of é.
    ASSERT_TRUE(Press(*profile, "DEL"));
    ASSERT_TRUE(Press(*profile, "DEL"));
    ASSERT_TRUE(Press(*profile, "DEL"));
    EXPECT_EQ(profile->playerName, "Zo") << "DEL took the whole é, both of its bytes";

    // The keyboard's own DONE only closes it. Saving is left to the Done button of the panel,
    // which can be reached again now.
    ASSERT_TRUE(Press(*profile, "DONE"));
    EXPECT_FALSE(Keys(*profile).isOpen());
    ASSERT_TRUE(Tap(profile->screen, "Panel/DoneBtn"));
    Step();
    EXPECT_EQ(GameConstants::GetPlayerProfileName(), "Zo");
}

TEST_F(ProfileKeyboardTest, AFingerOnTheFieldOpensTheKeyboardAMouseClickLeavesItToTheKeys) {
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    engine::Vec2 at;
    ASSERT_TRUE(ui->ScreenCentre(*profile->nameInput, at));
    // Pointer 0 is the mouse and other numbers are fingers. The same press at the same spot
    // therefore differs only in the number.
    ui->PointerDown(0, at);  // the mouse
    ui->PointerUp(0, at);
    EXPECT_FALSE(Keys(*profile).isOpen());
    EXPECT_EQ(ui->focused(), profile->nameInput.Get()) << "typed on the physical keyboard";
    ui->PointerDown(3, at);  // a finger
    ui->PointerUp(3, at);
    EXPECT_TRUE(Keys(*profile).isOpen());
}

// With a controller: the ring reaches the ABC button, A opens the keys with the ring on them,
// B closes the keyboard before it would leave the screen.
TEST_F(ProfileKeyboardTest, AControllerOpensTheKeysAndBackClosesThemFirst) {
    PlayerProfileListner* profile = OpenProfile();
    ASSERT_NE(profile, nullptr);
    ButtonFocus* ring = Header()->focus.Get();
    ASSERT_NE(ring, nullptr);
    engine::Button* abc = ButtonAt(profile->screen, "Panel/KeyboardBtn");
    // Being focusable by hand is not enough: the button has to be among those a controller can get
    // to.
    const auto reachable = ring->Reachable();
    ASSERT_NE(std::find(reachable.begin(), reachable.end(), abc), reachable.end());
    ring->FocusOn(*abc);
    ASSERT_TRUE(ring->Press());
    ASSERT_TRUE(Keys(*profile).isOpen());
    EXPECT_EQ(ring->focused.Get(), Keys(*profile).Key("1")) << "the ring went onto the keys";
    // One step to the right of "1" is "2". Only the last character is checked, so the name the
    // field began with does not matter.
    ASSERT_TRUE(ring->Move({1, 0}));
    ASSERT_TRUE(ring->Press());
    EXPECT_EQ(profile->playerName.back(), '2');

    // Stands for B on the controller. The first press is used up by the open keyboard, so the
    // session stays on the profile.
    ring->onBack();
    EXPECT_FALSE(Keys(*profile).isOpen());
    EXPECT_EQ(session.currentState, MenuState::PlayerProfileMenu) << "still on the profile";
    EXPECT_EQ(ring->focused.Get(), abc) << "the ring back where it came from";
}

// Whatever is typed, the field keeps whole characters within its limit, the save keeps exactly
// that, and what it will not take is said beside the field.
TEST_F(ProfileTest, EveryKindOfTypedNameIsKeptWholeOrRefusedVisibly) {
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
        const char* hint;  // nullptr: taken as typed
    };
    const std::string tenKilobytes(10240, 'x');
    // The limit counts characters, not bytes: 16 x are kept, and so are 16 é, which take 32 bytes.
    // In the invalid text the stray lead byte and \xFF go, while \x28 is a plain bracket and
    // stays. The control text is split into two literals because "\x01c" would be read as one
    // hexadecimal number.
    const Case cases[] = {
        {"empty", "", "", nullptr},
        {"only spaces", "   ", "   ", nullptr},
        {"10 kB", tenKilobytes, std::string(16, 'x'), PlayerProfileListner::kTooLongText},
        {"control characters",
         "a\tb\x01"
         "c\n",
         "abc", PlayerProfileListner::kRefusedCharacterText},
        {"invalid UTF-8", "ok\xC3\x28\xFF!", "ok(!", PlayerProfileListner::kRefusedCharacterText},
        {"right to left", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         nullptr},
        {"emoji", "\xF0\x9F\x98\x80 Ace", "\xF0\x9F\x98\x80 Ace", nullptr},
        {"SQL quotes", "Robert'); DROP TABLE kv;--", "Robert'); DROP T",
         PlayerProfileListner::kTooLongText},
        {"format string", "%s%n%x", "%s%n%x", nullptr},
        {"long multi-byte", "ééééééééééééééééé", "éééééééééééééééé",
         PlayerProfileListner::kTooLongText},
    };
    OpenMenus();
    // Opens the profile without calling OpenMenus again, so all cases run in one menu session and
    // share its save.
    const auto visit = [&]() -> PlayerProfileListner* {
        EXPECT_TRUE(Tap(Menus().currentScreen, "MainMenu/Tabs/PlayerProfileBtn"));
        Step();
        engine::GameObject* screen = Menus().currentScreen.Get();
        return screen != nullptr ? screen->GetComponent<PlayerProfileListner>() : nullptr;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfileListner* profile = visit();
        ASSERT_NE(profile, nullptr);
        // The field comes up with the name kept by the case before, so it is emptied first.
        profile->nameInput->SetText("");
        ui->Focus(*profile->nameInput);
        ui->TypeText(c.typed);
        const engine::Text* hint = profile->nameHint.Get();
        ASSERT_NE(hint, nullptr);
        // The hint has to be hidden when the text was taken as typed. Its wording is compared only
        // while it is shown.
        EXPECT_EQ(hint->gameObject().activeSelf(), c.hint != nullptr);
        if (c.hint != nullptr) {
            EXPECT_EQ(hint->text, c.hint);
        }
        ASSERT_TRUE(Tap(profile->screen, "Panel/DoneBtn"));
        Step();
        EXPECT_EQ(GameConstants::GetPlayerProfileName(), c.kept);
        // The next visit shows it as it was kept.
        profile = visit();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->nameInput->text(), c.kept);
        // Leaving through Done goes back to the main menu, where the next case finds the profile's
        // tab.
        ASSERT_TRUE(Tap(profile->screen, "Panel/DoneBtn"));
        Step();
    }
}

}  // namespace
