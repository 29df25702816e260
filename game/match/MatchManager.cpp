#include "game/match/MatchManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/match/HudButtonListener.h"
#include "game/match/MatchRules.h"
#include "game/state/GameConstants.h"
#include "game/state/PlayerProfile.h"

namespace {

std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void ShowTeam(const PlayerProfile& profile, int team, engine::Image* flag, engine::Text* code) {
    if (flag != nullptr) {
        flag->sprite = profile.GetFlagAtIndex(team);
    }
    // The code is the name's first three bytes, so "Brazil" gives "Bra"; a shorter name is kept
    // whole.
    if (code != nullptr) {
        code->text = profile.GetTeamNameAtIndex(team).substr(0, 3);
    }
}

constexpr int kTeams = 16;

// The team a flag shows: the stored one, or, where none was chosen yet (a match started on its
// own, a tournament entered without a team), the first team that is not `other`. Nothing is
// drawn at random and nothing is stored: the match plays exactly as it would have.
int ShownTeam(int stored, int other) {
    if (stored >= 0 && stored < kTeams) {
        return stored;
    }
    return other == 0 ? 1 : 0;
}

}  // namespace

void MatchManager::Start() {
    SpawnStadium();
    using Scoreboard = MatchRules::Scoreboard;
    const Scoreboard shown = MatchRules::Current().ScoreboardKind();
    if (shown == Scoreboard::Hidden) {
        if (flagHolder) {
            flagHolder->SetActive(false);
        }
        // Nor a score or a clock to tell (the tutorial): a standing "00 : 00" reads as time up.
        if (HudButtonListener* hud = HudButtonListener::instance();
            hud != nullptr && hud->scoreboard && !MatchRules::Current().RunsClock()) {
            hud->scoreboard->SetActive(false);
        }
        return;
    }
    // Every mode that shows a scoreboard shows both sides' flags and names: who plays whom.
    SetupTeamsFlags();
    const PlayerProfile* profile = PlayerProfile::instance();
    const auto name = [&](engine::Text* label, std::string stored, int team) {
        if (label == nullptr) {
            return;
        }
        if (stored.empty() && profile != nullptr) {
            stored = profile->GetTeamNameAtIndex(team);
        }
        label->gameObject().SetActive(true);
        label->richText = false;  // a typed '<' is a letter, not markup
        label->text = Upper(stored);
    };
    const int team = ShownTeam(GameConstants::GetPlayerSelectedTeam(), -1);
    name(playerNameText.Get(), GameConstants::GetPlayerProfileName(), team);
    // Only the versus mode has a named opponent; elsewhere it is the team it plays for.
    name(opponentNameText.Get(),
         shown == Scoreboard::Names ? GameConstants::GetOpponenteName() : std::string(),
         ShownTeam(GameConstants::GetOpponentTeam(), team));
}

void MatchManager::SpawnStadium() {
    int index = GameConstants::GetSelectedStadium();
    if (index == -1) {
        index = engine::Random::Int(0, 2);
    }
    const PlayerProfile* profile = PlayerProfile::instance();
    const engine::Prefab* prefab = profile != nullptr ? profile->LoadStadium(index) : nullptr;
    if (prefab == nullptr && index != 0 && profile != nullptr) {
        engine::Log::Error(engine::Str("stadium ", index, " does not exist; using 0"));
        prefab = profile->LoadStadium(0);
    }
    if (prefab != nullptr) {
        stadium = engine::Instantiate(*prefab);
    }
}

void MatchManager::SetupTeamsFlags() {
    const PlayerProfile* profile = PlayerProfile::instance();
    if (profile == nullptr) {
        return;
    }
    const int team = GameConstants::GetPlayerSelectedTeam();
    ShowTeam(*profile, ShownTeam(team, -1), playerFlag.Get(), playerCountryText.Get());
    if (MatchRules::Current().DrawsOpponentTeam()) {
        int opponent;
        do {
            opponent = engine::Random::Int(0, 15);
        } while (opponent == team);
        GameConstants::SetOpponentTeam(opponent);
        if (profile->enemyKiMatrial) {
            if (engine::SpriteRef kit = profile->GetTeamKitAtIndex(opponent)) {
                profile->enemyKiMatrial->mainTexture = kit->texture;
            }
        }
    }
    ShowTeam(*profile, ShownTeam(GameConstants::GetOpponentTeam(), ShownTeam(team, -1)),
             opponentFlag.Get(), opponentCountryText.Get());
    for (engine::Image* flag : {playerFlag.Get(), opponentFlag.Get()}) {
        if (flag != nullptr) {
            flag->gameObject().SetActive(true);
        }
    }
}
