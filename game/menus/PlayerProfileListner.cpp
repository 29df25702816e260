#include "game/menus/PlayerProfileListner.h"

#include "engine/core/Engine.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

namespace {

constexpr int kChoices = 6;  // the avatar buttons of the layout

}  // namespace

void PlayerProfileListner::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_Exit", this, &PlayerProfileListner::OnClick_Exit)
        .Add("OnClick_CustomizationMenu", this, &PlayerProfileListner::OnClick_CustomizationMenu);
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
    for (int i = 0; i < kChoices; ++i) {
        const engine::Ref<engine::Image> image =
            ScreenLayout::Find<engine::Image>(screen, "Panel/Avatars/" + std::to_string(i));
        profileImages.push_back(image);
        engine::Ref<PlayerImageButton> choice;
        if (engine::Image* shown = image.Get()) {
            auto& button = shown->gameObject().AddComponent<PlayerImageButton>();
            button.profileListner = engine::Ref<PlayerProfileListner>(this);
            choice = button;
        }
        shared->push_back(choice);
    }
    if (engine::InputField* field = nameInput.Get()) {
        field->onValueChanged.Add(
            [self = engine::Ref<PlayerProfileListner>(this)](const std::string&) {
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
        field->SetText(playerName);
        playerName = field->text();  // what the field accepts of a stored name
    }
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        sprites = profile->playerSprites;
    }
    if (engine::Image* image = playerImage.Get()) {
        const int chosen = GameConstants::GetPlayerProfileImage();
        if (chosen >= 0 && chosen < static_cast<int>(sprites.size())) {
            image->sprite = sprites[static_cast<std::size_t>(chosen)];
        }
    }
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
    for (std::size_t i = 0; i < profileImages.size() && i < sprites.size(); ++i) {
        if (profileImages[i].Get() != &imageBtn) {
            continue;
        }
        if (engine::Image* image = playerImage.Get()) {
            image->sprite = sprites[i];
        }
        GameConstants::SetPlayerProfileImage(static_cast<int>(i));
        GameSession::Current().playerImageUpdate.Raise();
        return;
    }
}

void PlayerProfileListner::OnClick_Exit() {
    if (leaving_) {
        return;
    }
    leaving_ = true;
    GameSFX::PlayerButtonSound();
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
    menu->SetPlayerImage(*own);
    GameSFX::PlayerButtonSound();
}
