/*
 * Builds the team selection screen and keeps the flag frames, the saved team, the kit and the Play
 * button in step. Awake wires the taps, fills in the flags and passes the saved team through
 * SelectFlag, the same path a tap takes, so both leave the screen in the same state. The choice
 * itself lives in GameConstants, and OnClick_Play reads it back from there to decide where to go.
 * The leaving_ flag takes the answer of LoadMenu, so a refused change leaves the screen in use and
 * a second tap can try again.
 */
#include "game/menus/TeamSelectionListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/MenuManager.h"
#include "game/modes/ModeEntry.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

namespace {

// This colour is also state: SelectFlag compares a frame with it to tell a repeated tap from a
// first one. Tinting a frame elsewhere would break that test.
constexpr engine::Colour kChosen{1, 0.82f, 0.25f, 1};
constexpr engine::Colour kNotChosen{1, 1, 1, 1};

// Does nothing when the reference is empty or the object has no Button, so a layout without one
// needs no check by the caller.
void SetInteractable(const engine::Ref<engine::GameObject>& object, bool on) {
    if (const engine::GameObject* o = object.Get()) {
        if (engine::Button* button = o->GetComponent<engine::Button>()) {
            button->SetInteractable(on);
        }
    }
}

}  // namespace

void TeamSelectionListner::Awake() {
    ScreenLayout::Handlers handlers;
    for (int i = 0; i < kTeams; ++i) {
        // The index is captured by value because the loop variable changes. The Ref is asked again
        // at the tap, when this component may be gone.
        handlers.Add("OnClick_Flag" + std::to_string(i), [ref = engine::Ref(this), i] {
            if (TeamSelectionListner* live = ref.Get()) {
                live->SelectFlag(i);
            }
        });
    }
    handlers.Add("OnClick_Play", this, &TeamSelectionListner::OnClick_Play)
        .Add("OnClick_Exit", this, &TeamSelectionListner::OnClick_Exit);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    engine::GameObject* built = screen.Get();
    if (built == nullptr) {
        return;
    }
    built->transform().SetParent(&transform(), false);
    playBtn = ScreenLayout::Find(screen, "PlayBtn");
    playBtnTxt = ScreenLayout::Find(screen, "PlayBtn/Label");
    selectText = ScreenLayout::Find(screen, "Grid/SelectText");
    // Opened from the settings' team change: the screen only changes the team, so Play loses
    // its label and the chosen flag is marked instead, and Play goes back to the settings.
    fromSettings_ = GameSession::Current().previousState == MenuState::SettingsMenu;
    if (fromSettings_) {
        engine::SetActive(playBtnTxt, false);
    }
    const Catalog& catalog = Catalog::Shared();
    for (int i = 0; i < kTeams; ++i) {
        const std::string path = "Grid/FlagBtn_" + std::to_string(i);
        flagBtn[static_cast<std::size_t>(i)] = ScreenLayout::Find(screen, path);
        // With fewer teams in the catalog than flag buttons, the rest keep the picture and name
        // the layout gave them.
        if (i < static_cast<int>(catalog.teams.size())) {
            const TeamEntry& team = catalog.teams[static_cast<std::size_t>(i)];
            if (engine::Image* flag =
                    ScreenLayout::Find<engine::Image>(screen, path + "/Flag").Get()) {
                flag->sprite = team.flag;
                flag->color = kNotChosen;
            }
            if (engine::Text* name =
                    ScreenLayout::Find<engine::Text>(screen, path + "/Name").Get()) {
                name->text = team.name;
            }
        }
    }
    // The team screen is reported under the profile menu's state: the reports count the two
    // together.
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::player_profile_menu);
    // Play goes off before the saved team is looked at, because SelectFlag is what turns it on. A
    // saved number outside 0 to 15, such as -1, leaves no flag marked and Play off.
    SetInteractable(playBtn, false);
    ResetFlags();
    const int chosen = GameConstants::GetPlayerSelectedTeam();
    if (chosen >= 0 && chosen < kTeams) {
        SelectFlag(chosen);
    }
}

void TeamSelectionListner::ResetFlags() {
    for (const auto& button : flagBtn) {
        if (engine::GameObject* b = button.Get()) {
            if (engine::Image* frame = b->GetComponent<engine::Image>()) {
                frame->color = kNotChosen;
            }
            if (engine::Transform* tick = b->transform().Find("Tick")) {
                tick->gameObject().SetActive(false);
            }
        }
    }
}

void TeamSelectionListner::SelectFlag(int team) {
    if (team < 0 || team >= kTeams) {
        return;
    }
    // The frame has to be read before ResetFlags whitens it. With team 3 saved, Awake has marked
    // flag 3, so the first tap on it already counts as a repeat and shows "YOUR TEAM"; a tap on
    // flag 5 finds a white frame and does not.
    const engine::GameObject* tapped = flagBtn[static_cast<std::size_t>(team)].Get();
    const engine::Image* tappedFrame =
        tapped != nullptr ? tapped->GetComponent<engine::Image>() : nullptr;
    const bool again = tappedFrame != nullptr && tappedFrame->color == kChosen;
    ResetFlags();
    if (engine::GameObject* b = flagBtn[static_cast<std::size_t>(team)].Get()) {
        if (engine::Image* frame = b->GetComponent<engine::Image>()) {
            frame->color = kChosen;
        }
        if (engine::Transform* tick = b->transform().Find("Tick")) {
            tick->gameObject().SetActive(true);
        }
        if (fromSettings_) {
            MarkSelected(*b, "SELECTED");
        } else if (again) {
            // A tap on the flag chosen already answers: it is the team that plays.
            MarkSelected(*b, "YOUR TEAM");
        }
    }
    // The team is stored on a change alone, so the call from Awake with the saved team writes
    // nothing.
    if (GameConstants::GetPlayerSelectedTeam() != team) {
        GameConstants::SetPlayerSelectedTeam(team);
    }
    // The kit goes onto the profile's material by swapping its texture. Without a profile, a
    // material or a kit for this team, the texture stays as it was.
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        if (profile->playerKitMaterial) {
            if (engine::SpriteRef kit = profile->GetTeamKitAtIndex(team)) {
                profile->playerKitMaterial->mainTexture = kit->texture;
            }
        }
    }
    SetInteractable(playBtn, true);
}

// The tag ("SELECTED") moves onto the flag just chosen, over the lower edge of its picture.
void TeamSelectionListner::MarkSelected(engine::GameObject& flag, const char* text) {
    engine::GameObject* tag = selectText.Get();
    if (tag == nullptr) {
        return;
    }
    tag->transform().SetParent(&flag.transform(), false);
    tag->SetActive(true);
    if (engine::Text* label = ScreenLayout::Find<engine::Text>(selectText, "Label").Get()) {
        label->text = text;
    }
}

void TeamSelectionListner::OnClick_Play() {
    // Refuses a second tap while the screen is going, and a Play with no team stored.
    if (leaving_ || GameConstants::GetPlayerSelectedTeam() < 0) {
        return;
    }
    GameSFX::PlayerButtonSound();
    if (fromSettings_) {
        // This object is destroyed after LoadMenu has accepted, otherwise a refusal would leave no
        // screen at all.
        leaving_ = MenuManager::LoadMenu(MenuState::SettingsMenu);
        if (leaving_) {
            engine::Destroy(gameObject());
        }
        return;
    }
    const GameMode mode = GameSession::Current().gameMode;
    MenuState next = MenuState::LoadingMenu;
    if (mode == GameMode::Knockout) {
        next = ModeEntry::Next(MenuState::KnockoutMenu);
        // The tournament starts where the way to the bracket ends: here only when this
        // screen opens the bracket itself, else the stadium screen (or the shop) says it.
        if (next == MenuState::KnockoutMenu) {
            GameAnalytics::ReportMatch(GameAnalytics::MatchType::knockout_mode,
                                       GameAnalytics::GameState::started);
        }
    } else {
        // The opponent of the first match: the lowest team that is not the user's.
        GameConstants::SetOpponentTeam(GameConstants::GetPlayerSelectedTeam() == 0 ? 1 : 0);
        if (mode == GameMode::VSMode) {
            next = MenuState::VSModeMenu;
        }
        // The stadium screen goes on to the mode's screen itself.
        const GameSession& session = GameSession::Current();
        // An empty screenExists cannot be asked, and then the stadium screen is assumed to be
        // there. A versus game therefore goes to StadiumMenu, and to VSModeMenu directly only when
        // screenExists says there is no stadium screen.
        if (!session.screenExists || session.screenExists(MenuState::StadiumMenu)) {
            next = MenuState::StadiumMenu;
        }
    }
    leaving_ = MenuManager::LoadMenu(next);
    if (leaving_) {
        engine::Destroy(gameObject());
    }
}

void TeamSelectionListner::OnClick_Exit() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // The open menus are cleared before the main menu is asked for; without a manager that step is
    // skipped and the request is still made.
    if (MenuManager* menus = MenuManager::instance()) {
        menus->CleanMenus();
    }
    leaving_ = MenuManager::LoadMenu(MenuState::MainMenu);
}
