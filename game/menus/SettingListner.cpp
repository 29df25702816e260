/*
 * Connects the settings screen's buttons to saved values and to the systems that apply them. Awake
 * builds the layout and keeps the nodes that change later; Start then counts the visit, reads the
 * saved sound, team and graphics level, and shows them. Each sound handler changes the audio,
 * isMuted, the save and the two buttons together, so they stay in step. The team reset goes
 * through a confirmation, wipes the knockout data and leaves for the team screen if that can be
 * loaded.
 */
#include "game/menus/SettingListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "game/ads/AdController.h"
#include "game/ads/GameAnalytics.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"

namespace {

constexpr engine::Colour kChosen{1.0f, 0.75f, 0.1f, 1};
constexpr engine::Colour kOther{0.23f, 0.25f, 0.31f, 1};

}  // namespace

void SettingListner::Awake() {
    const engine::Ref<SettingListner> self(this);
    // Builds one handler per level: the level is captured by value, and the screen through a Ref
    // that is looked up when the button is tapped.
    const auto quality = [self](SettingMenu::MyGraphics level) {
        return [self, level] {
            if (SettingListner* live = self.Get()) {
                live->OnClick_Quality(level);
            }
        };
    };
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_SoundOnBtn", this, &SettingListner::OnClick_SoundOnBtn)
        .Add("OnClick_SoundOffBtn", this, &SettingListner::OnClick_SoundOffBtn)
        .Add("OnClick_ChangeTeam", this, &SettingListner::OnClick_ChangeTeam)
        .Add("OnClick_ResetOK", this, &SettingListner::OnClick_ResetOK)
        .Add("OnClick_CloseAlert", this, &SettingListner::OnClick_CloseAlert)
        .Add("OnClick_QualityVeryLow", quality(SettingMenu::MyGraphics::VERYLOW))
        .Add("OnClick_QualityLow", quality(SettingMenu::MyGraphics::LOW))
        .Add("OnClick_QualityMedium", quality(SettingMenu::MyGraphics::MEDIUM));
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;
    }
    screen->transform().SetParent(&transform(), false);
    soundOnBtn = ScreenLayout::Find(screen, "Panel/SoundOnBtn");
    soundOffBtn = ScreenLayout::Find(screen, "Panel/SoundOffBtn");
    flagIcon = ScreenLayout::Find<engine::Image>(screen, "Panel/FlagIcon");
    resetAlert = ScreenLayout::Find(screen, "ResetAlert");
}

void SettingListner::Start() {
    // The new count is saved before it is tested, so visits count even when no ad framework is
    // present. With 2 saved, this visit makes it 3, and 3 % 3 == 0 asks for the ad; the next, 4,
    // does not.
    const int count = GameConstants::GetSettingMenuCount() + 1;
    GameConstants::SetSettingMenuCount(count);
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::settings_menu);
    // Must come before PauseAllAudio, because it loads isMuted from the save and the next line
    // passes that on.
    SoundStatus();
    SoundManager::PauseAllAudio(isMuted);
    // The flag of the chosen team; no box at all before one is chosen.
    const int team = GameConstants::GetPlayerSelectedTeam();
    const PlayerProfile* profile = PlayerProfile::instance();
    if (engine::Image* flag = flagIcon.Get()) {
        // A team of -1 means none is chosen. The profile supplies the sprite, so without one the
        // icon is hidden as well.
        flag->gameObject().SetActive(profile != nullptr && team != -1);
        if (profile != nullptr && team != -1) {
            flag->sprite = profile->GetFlagAtIndex(team);
            flag->color = {1, 1, 1, 1};
        }
    }
    ShowQuality();
    if (AdController* ads = AdController::instance(); ads != nullptr && count % 3 == 0) {
        ads->ShowAd(AdController::AdType::INTERSTITIAL);
    }
}

void SettingListner::SoundStatus() {
    isMuted = GameConstants::GetSoundMute() == 1;
    engine::SetActive(soundOnBtn, !isMuted);
    engine::SetActive(soundOffBtn, isMuted);
}

// The button that reads "ON" shows the present state, so tapping it mutes. The click sound is
// started before the audio is paused.
void SettingListner::OnClick_SoundOnBtn() {
    GameSFX::PlayerButtonSound();
    SoundManager::PauseAllAudio(true);
    isMuted = true;
    GameConstants::SetSoundMute(true);
    engine::SetActive(soundOnBtn, false);
    engine::SetActive(soundOffBtn, true);
}

void SettingListner::OnClick_SoundOffBtn() {
    GameSFX::PlayerButtonSound();
    SoundManager::PauseAllAudio(false);
    isMuted = false;
    GameConstants::SetSoundMute(false);
    engine::SetActive(soundOnBtn, true);
    engine::SetActive(soundOffBtn, false);
}

void SettingListner::OnClick_ChangeTeam() {
    GameSFX::PlayerButtonSound();
    engine::SetActive(resetAlert, true);
}

void SettingListner::OnClick_CloseAlert() {
    GameSFX::PlayerButtonSound();
    engine::SetActive(resetAlert, false);
}

// Confirms the reset. The data is wiped before the team screen is asked for, and leaving_ is set
// only once that screen has loaded, so after a failed load the button can be used again.
void SettingListner::OnClick_ResetOK() {
    if (leaving_) {
        return;  // a second tap while the screen goes
    }
    GameSFX::PlayerButtonSound();
    ClearKOData();
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::knockout_mode,
                               GameAnalytics::GameState::restarted);
    if (MenuManager::LoadMenu(MenuState::TeamSelectionMenu)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    } else {
        engine::SetActive(resetAlert,
                          false);  // no team screen in this build: the reset stands, the menu stays
    }
}

void SettingListner::ClearKOData() {
    GameConstants::WriteTogether([] {
        // One entry per knockout round, each with half the slots of the one before: 16, 8 and 4,
        // which makes 28 keys from "Round1_0" to "Round3_3". The prefixes and counts must match
        // the keys under which the bracket is saved, or old results would outlive the reset.
        const struct {
            const char* prefix;
            int slots;
        } rounds[] = {{"Round1_", 16}, {"Round2_", 8}, {"Round3_", 4}};
        for (const auto& round : rounds) {
            for (int i = 0; i < round.slots; ++i) {
                engine::Prefs::DeleteKey(round.prefix + std::to_string(i));
            }
        }
        GameConstants::SetKORound(1);
        GameConstants::SetPlayerSelectedTeam(0);
        GameConstants::SetPlayerEnterKO(0);
    });
}

void SettingListner::OnClick_Quality(SettingMenu::MyGraphics level) {
    GameSFX::PlayerButtonSound();
    SettingMenu::Choose(level);
    // Repaints from the level now in use rather than from the tapped one, so the pills show what
    // was really applied.
    ShowQuality();
}

void SettingListner::ShowQuality() {
    const SettingMenu::MyGraphics current = SettingMenu::currentGraphics();
    for (const auto level : {SettingMenu::MyGraphics::VERYLOW, SettingMenu::MyGraphics::LOW,
                             SettingMenu::MyGraphics::MEDIUM}) {
        // The pills are found by SettingMenu::Name, so the layout's nodes must bear exactly those
        // names. A pill that is not found is skipped.
        const std::string path = std::string("Panel/Quality/") + SettingMenu::Name(level);
        if (const engine::Ref<engine::Image> pill =
                ScreenLayout::Find<engine::Image>(screen, path)) {
            pill->color = level == current ? kChosen : kOther;
        }
    }
}
