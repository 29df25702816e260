/*
 * Lets the player edit a display name and pick a picture, working on copies of the stored
 * settings. Awake builds the layout and wires the field, the screen keyboard and the avatar
 * buttons; Start then fills them from the stored values and the catalog. Typing reaches playerName
 * through SetNameText at each change, and the two ways out store it. An avatar click goes through
 * PlayerImageButton to SetPlayerImage, which stores the index and raises an event. The field's
 * callbacks hold a Ref instead of a bare pointer, so one that outlives the screen does nothing.
 */
#include "game/menus/PlayerProfileListner.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/MenuManager.h"
#include "game/modes/ModeStory.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

namespace {

// Has to match the layout: Awake registers OnClick_Avatar0 to OnClick_Avatar5 and looks up
// Panel/Avatars/0 to 5 from it.
constexpr int kChoices = 6;       // the avatar buttons of the layout
constexpr int kMousePointer = 0;  // the window's mouse; fingers have ids above it
constexpr float kHintSeconds = 3;

}  // namespace

void PlayerProfileListner::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_Exit", this, &PlayerProfileListner::OnClick_Exit)
        .Add("OnClick_CustomizationMenu", this, &PlayerProfileListner::OnClick_CustomizationMenu)
        .Add("OnClick_Keyboard", this, &PlayerProfileListner::OnClick_Keyboard);
    // Build wants the click handlers before the buttons exist. They therefore share this list,
    // which is filled after the build, and look their entry up only when clicked.
    auto shared = std::make_shared<std::vector<engine::Ref<PlayerImageButton>>>();
    for (int i = 0; i < kChoices; ++i) {
        handlers.Add("OnClick_Avatar" + std::to_string(i), [shared, i] {
            if (static_cast<std::size_t>(i) < shared->size()) {
                if (PlayerImageButton* choice = (*shared)[static_cast<std::size_t>(i)].Get()) {
                    choice->OnClick_ImageBtn();
                }
            }
        });
    }
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    playerImage = ScreenLayout::Find<engine::Image>(screen, "Panel/PlayerImage");
    nameInput = ScreenLayout::Find<engine::InputField>(screen, "Panel/NameInput");
    nameHint = ScreenLayout::Find<engine::Text>(screen, "Panel/NameHint");
    for (int i = 0; i < kChoices; ++i) {
        const engine::Ref<engine::Image> image =
            ScreenLayout::Find<engine::Image>(screen, "Panel/Avatars/" + std::to_string(i));
        // Added even when the image was not found, so that position i means the same choice here,
        // in the shared list and in sprites.
        profileImages.push_back(image);
        engine::Ref<PlayerImageButton> choice;
        if (engine::Image* shown = image.Get()) {
            // The component sits on the image's own object, which is how OnClick_ImageBtn later
            // finds the image to report.
            auto& button = shown->gameObject().AddComponent<PlayerImageButton>();
            button.profileListner = engine::Ref<PlayerProfileListner>(this);
            choice = button;
        }
        shared->push_back(choice);
    }
    if (engine::InputField* field = nameInput.Get()) {
        if (engine::Text* shown = field->textComponent.Get()) {
            shown->overflow = engine::Text::Overflow::Ellipsis;
        }
    }
    auto& keys = gameObject().AddComponent<ScreenKeyboard>();
    keys.target = nameInput;
    keys.returnTo = ScreenLayout::Find<engine::Button>(screen, "Panel/KeyboardBtn");
    keys.Build(*screen);
    keyboard = keys;
    if (engine::InputField* field = nameInput.Get()) {
        // A finger on the field: the player has no keyboard to hand.
        field->onPress.Add([self = engine::Ref<PlayerProfileListner>(this)](int pointer) {
            PlayerProfileListner* live = self.Get();
            if (live != nullptr && pointer != kMousePointer) {
                if (ScreenKeyboard* k = live->keyboard.Get()) {
                    k->Open();
                }
            }
        });
        // What the field would not take is said beside it, for a few seconds.
        field->onRefused.Add(
            [self = engine::Ref<PlayerProfileListner>(this)](engine::InputField::Refusal why) {
                if (PlayerProfileListner* live = self.Get()) {
                    live->ShowNameHint(why == engine::InputField::Refusal::Limit
                                           ? kTooLongText
                                           : kRefusedCharacterText);
                }
            });
        field->onValueChanged.Add(
            [self = engine::Ref<PlayerProfileListner>(this)](const std::string&) {
                // Keeps playerName level with the field at each change, so the exits can store it
                // without reading the field.
                if (PlayerProfileListner* live = self.Get()) {
                    live->SetNameText();
                }
            });
    }
}

void PlayerProfileListner::Start() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::player_profile_menu);
    playerName = GameConstants::GetPlayerProfileName();
    if (engine::InputField* field = nameInput.Get()) {
        // If the field alters the stored name, playerName follows what is shown, and leaving then
        // stores that form.
        field->SetText(playerName);
        playerName = field->text();  // what the field accepts of a stored name
    }
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        sprites = profile->playerSprites;
    }
    if (engine::Image* image = playerImage.Get()) {
        const int chosen = GameConstants::GetPlayerProfileImage();
        // The stored index may not fit the present catalog: 7 with six pictures, or a negative
        // one, leaves the layout's own picture in place.
        if (chosen >= 0 && chosen < static_cast<int>(sprites.size())) {
            image->sprite = sprites[static_cast<std::size_t>(chosen)];
        }
    }
    // The character who plays, on the way to the character cards.
    const Catalog& catalog = Catalog::Shared();
    // Checked against the character list in the same way, as this index is stored too.
    const int playing = GameConstants::GetSelectedPlayer();
    if (engine::Image* portrait =
            ScreenLayout::Find<engine::Image>(screen, "Panel/CharactersBtn/Portrait").Get();
        portrait != nullptr && playing >= 0 &&
        playing < static_cast<int>(catalog.characters.size())) {
        portrait->sprite = catalog.characters[static_cast<std::size_t>(playing)].portrait;
    }
    // With four sprites, buttons 0 to 3 get a picture and 4 and 5 are hidden.
    for (std::size_t i = 0; i < profileImages.size(); ++i) {
        if (engine::Image* image = profileImages[i].Get()) {
            // Fewer pictures in the catalog than buttons: the rest are not offered.
            image->gameObject().SetActive(i < sprites.size());
            if (i < sprites.size()) {
                image->sprite = sprites[i];
            }
        }
    }
}

void PlayerProfileListner::SetNameText() {
    if (const engine::InputField* field = nameInput.Get()) {
        playerName = field->text();
    }
}

void PlayerProfileListner::SetPlayerImage(const engine::Image& imageBtn) {
    // The choice is recognised by the address of its image, and its position is the index to
    // store. The loop stops at the shorter list, so sprites[i] stays in range; an image that is
    // not in the list changes nothing.
    for (std::size_t i = 0; i < profileImages.size() && i < sprites.size(); ++i) {
        if (profileImages[i].Get() != &imageBtn) {
            continue;
        }
        if (engine::Image* image = playerImage.Get()) {
            image->sprite = sprites[i];
        }
        GameConstants::SetPlayerProfileImage(static_cast<int>(i));
        // Raised after the index is stored, so that a listener reading the setting gets the new
        // picture.
        GameSession::Current().playerImageUpdate.Raise();
        return;
    }
}

void PlayerProfileListner::ShowNameHint(const char* text) {
    engine::Text* hint = nameHint.Get();
    if (hint == nullptr) {
        return;
    }
    hint->text = text;
    hint->gameObject().SetActive(true);
    // Restarts the countdown. Without it, a second refusal two seconds after the first would have
    // its hint hidden after one second instead of three.
    CancelInvoke(&PlayerProfileListner::HideNameHint);
    Invoke(&PlayerProfileListner::HideNameHint, kHintSeconds);
}

void PlayerProfileListner::HideNameHint() {
    if (engine::Text* hint = nameHint.Get()) {
        hint->gameObject().SetActive(false);
    }
}

void PlayerProfileListner::OnClick_Keyboard() {
    GameSFX::PlayerButtonSound();
    if (ScreenKeyboard* k = keyboard.Get()) {
        k->Open();
    }
}

void PlayerProfileListner::OnClick_Exit() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameSFX::PlayerButtonSound();
    // Compared before the store below, after which the two names would be equal and no change
    // would be told.
    if (playerName != GameConstants::GetPlayerProfileName()) {
        ModeStory::Tell("name '" + playerName + "'");
    }
    GameConstants::SetPlayerProfileName(playerName);
    if (MenuManager* menus = MenuManager::instance()) {
        menus->CleanMenus();
    }
    MenuManager::LoadMenu(MenuState::MainMenu);
}

void PlayerProfileListner::OnClick_CustomizationMenu() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameConstants::SetPlayerProfileName(playerName);
    // Only a successful load marks the screen as leaving and destroys it, so after a refusal the
    // player can go on here. The name has been stored by then in either case.
    if (MenuManager::LoadMenu(MenuState::CustomizationMenu)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}

void PlayerImageButton::OnClick_ImageBtn() {
    PlayerProfileListner* menu = profileListner.Get();
    const engine::Image* own = gameObject().GetComponent<engine::Image>();
    if (menu == nullptr || own == nullptr) {
        return;
    }
    // This must be the very image object Awake put in profileImages, since SetPlayerImage compares
    // addresses and not pictures.
    menu->SetPlayerImage(*own);
    GameSFX::PlayerButtonSound();
}
