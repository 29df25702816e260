/*
 * Runs the screens around a knockout tournament: the bracket, the alert that ends it and the
 * dialog for coming back to one. The bracket screen loads or draws a tournament, paints its rows,
 * then takes one of two ways: count down and request the loading menu, or wait and raise the final
 * alert. The screens pass on what happened through GameSession flags such as loadKOScene and
 * playerWinTrophy. Menu changes are requests that may be refused, so a screen destroys itself only
 * after RequestMenu returns true, apart from the bracket when it gives way to the final alert.
 */
#include "game/modes/KnockoutModeListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "game/ads/GameAnalytics.h"
#include "game/modes/ModeEntry.h"
#include "game/modes/ModeStory.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

using engine::Log;
using engine::Str;

namespace {

constexpr engine::Colour kWhite{1, 1, 1, 1};
constexpr engine::Colour kDefeated{0.5f, 0.5f, 0.5f, 1};
// The user's way through the bracket stands out in gold.
constexpr engine::Colour kUserPath{1, 0.82f, 0.25f, 1};

void ReportKnockout(GameAnalytics::GameState state) {
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::knockout_mode, state);
}

// The profile, when there is one, is asked without a range check here; the catalog fallback
// answers an empty name for a number outside its list.
std::string TeamName(int team) {
    const PlayerProfile* profile = PlayerProfile::instance();
    if (profile != nullptr) {
        return profile->GetTeamNameAtIndex(team);
    }
    const Catalog& catalog = Catalog::Shared();
    return team >= 0 && team < static_cast<int>(catalog.teams.size())
               ? catalog.teams[static_cast<std::size_t>(team)].name
               : std::string();
}

engine::SpriteRef TeamFlag(int team) {
    const Catalog& catalog = Catalog::Shared();
    return team >= 0 && team < static_cast<int>(catalog.teams.size())
               ? catalog.teams[static_cast<std::size_t>(team)].flag
               : nullptr;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) {
        t->text = text;
    }
}

}  // namespace

// ---------------------------------------------------------------- the bracket

void KnockoutModeListner::Awake() {
    screen = ScreenLayout::Load(kLayout).Build({});
    if (engine::GameObject* built = screen.Get()) {
        built->transform().SetParent(&transform(), false);
        countTxt = ScreenLayout::Find<engine::Text>(screen, "CountDown/Count");
    }
}

void KnockoutModeListner::Start() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::ko_menu);
    Open();
}

// Runs once, from Start. Load leaves bracket_ alone unless the save is good, so the two other
// cases must fill it by a draw before ShowRows reads it.
void KnockoutModeListner::Open() {
    std::string problem;
    switch (KnockoutBracket::Load(bracket_, problem)) {
        case KnockoutBracket::Saved::Ok:
            break;
        case KnockoutBracket::Saved::Impossible:
            Log::Error("knockout: the saved tournament cannot be (" + problem +
                       "); a new tournament starts");
            KnockoutBracket::Clear();
            [[fallthrough]];
        case KnockoutBracket::Saved::None: {
            int team = GameConstants::GetPlayerSelectedTeam();
            // The number goes straight into Draw, which uses it as an array index.
            if (team < 0 || team >= KnockoutBracket::kTeams) {
                team = 0;
            }
            bracket_ = KnockoutBracket::Draw(team);
            // The draw and the entered flag are kept together: a tournament exists from here.
            bracket_.Save();
            break;
        }
    }
    ShowRows();
    const int round = bracket_.round;
    if (engine::GameObject* label = ScreenLayout::Find(screen, "RoundName").Get()) {
        label->SetActive(round > 1);
    }
    SetText(ScreenLayout::Find<engine::Text>(screen, "RoundName/Label"),
            KnockoutBracket::RoundName(round));
    // Tested before UserOut because a lost final meets both conditions. playerWinTrophy is written
    // either way here, so a lost final also clears an old true value; the final alert and the
    // result screen read it.
    if (round == KnockoutBracket::kFinalPlayed) {
        const bool won = bracket_.UserWonFinal();
        GameSession::Current().playerWinTrophy = won;
        StartCoroutine(EndTournament(won));
        return;
    }
    if (bracket_.UserOut()) {
        StartCoroutine(EndTournament(false));
        return;
    }
    // The tournament is not over here, so round is 1..4, its row is decided and Opponent() is a
    // real team, not -1.
    const int opponent = bracket_.Opponent();
    GameConstants::SetOpponentTeam(opponent);
    if (const PlayerProfile* profile = PlayerProfile::instance()) {
        if (profile->enemyKiMatrial) {
            if (engine::SpriteRef kit = profile->GetMaterialIndex(TeamName(opponent))) {
                profile->enemyKiMatrial->mainTexture = kit->texture;
            }
        }
    }
    Log::Debug("Opponent Name: " + TeamName(opponent));
    // Gives "knockout round 2 (QUARTER FINAL): A v B"; round 1 has an empty name, so its brackets
    // are dropped.
    ModeStory::Tell(Str("knockout round ", round, KnockoutBracket::RoundName(round)[0] ? " (" : "",
                        KnockoutBracket::RoundName(round),
                        KnockoutBracket::RoundName(round)[0] ? ")" : "", ": ",
                        TeamName(bracket_.order[0]), " v ", TeamName(opponent)));
    if (engine::GameObject* box = ScreenLayout::Find(screen, "CountDown").Get()) {
        box->SetActive(true);
    }
    SetText(countTxt, std::to_string(count));
    // Two routines run side by side: one only changes the number on screen, the other leaves after
    // kCountFrom seconds whatever the label shows. They keep in step because count starts at
    // kCountFrom and both wait in real time, which also runs while the match scene is paused.
    StartCoroutine(CountDown());
    StartCoroutine(LoadMatch());
}

void KnockoutModeListner::ShowRows() {
    for (int r = 1; r <= KnockoutBracket::kRounds; ++r) {
        // Whether the row's round was played (its winners are known), and the user's slot 0
        // reached it.
        const bool played = bracket_.round > r;
        // won[r - 2][0] says whether the user won the round before; row 1 has none before it and
        // always counts as reached.
        const bool userReached = r == 1 || bracket_.won[static_cast<std::size_t>(r - 2)][0];
        for (int slot = 0; slot < KnockoutBracket::RowSize(r); ++slot) {
            const std::string path = Str("Bracket/R", r, "_", slot);
            const int team = bracket_.TeamAt(r, slot);
            engine::Image* back = ScreenLayout::Find<engine::Image>(screen, path).Get();
            engine::Image* flag = ScreenLayout::Find<engine::Image>(screen, path + "/Flag").Get();
            SetText(ScreenLayout::Find<engine::Text>(screen, path + "/Name"),
                    team >= 0 ? TeamName(team) : "");
            if (flag != nullptr) {
                flag->sprite = team >= 0 ? TeamFlag(team) : nullptr;
                flag->color = team >= 0 ? kWhite : engine::Colour{0.25f, 0.28f, 0.4f, 1};
            }
            if (back == nullptr || team < 0) {
                continue;
            }
            const bool wonHere =
                bracket_.won[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(slot)];
            const bool defeated = played && !wonHere;
            // Slot 0 alone does not mean the user. After a loss in round 1 the opponent moves to
            // slot 0 of row 2; userReached is false there, so that slot stays white while the
            // user's slot in row 1 is greyed.
            const bool userPath = slot == 0 && userReached && !defeated;
            back->color = userPath ? kUserPath : defeated ? kDefeated : kWhite;
            // The user's team's name in gold too, so its way reads from across the room.
            if (engine::Text* name =
                    ScreenLayout::Find<engine::Text>(screen, path + "/Name").Get()) {
                name->color = userPath ? kUserPath : defeated ? kDefeated : kWhite;
            }
            if (flag != nullptr && defeated) {
                flag->color = kDefeated;
            }
        }
    }
}

engine::Routine KnockoutModeListner::CountDown() {
    while (count > 0) {
        co_await engine::WaitForSecondsRealtime(1);
        --count;
        SetText(countTxt, std::to_string(count));
    }
}

engine::Routine KnockoutModeListner::LoadMatch() {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(kCountFrom));
    // The match scene stands paused under a bracket that follows a match.
    engine::Time::SetTimeScale(1);
    // Set before the request so that it already stands when the loading menu opens. If the request
    // is refused the bracket stays on screen.
    GameSession::Current().loadKOScene = true;
    if (GameSession::Current().RequestMenu(MenuState::LoadingMenu)) {
        engine::Destroy(gameObject());
    }
}

engine::Routine KnockoutModeListner::EndTournament(bool win) {
    ending_ = true;
    GameSession::Current().loadKOScene = false;
    // RecordRound has already moved the round on: a loss in round 2 leaves round at 3, and 3 - 1
    // is reported.
    ModeStory::Tell(win ? "knockout: trophy won"
                        : Str("knockout: out in round ", bracket_.round - 1));
    co_await engine::WaitForSecondsRealtime(kEndDelay);
    engine::Time::SetTimeScale(1);
    engine::Instantiate(KOFinalAlert::kTemplate);
    // The alert takes its outcome from playerWinTrophy, not from the save, so the bracket can be
    // cleared once the alert exists. Until this line the save still holds the finished tournament,
    // and a game stopped during the wait shows the ending again the next time this screen opens.
    KnockoutBracket::Clear();
    engine::Destroy(gameObject());
}

void KnockoutModeListner::OnDestroy() {
    GameSession* session = GameSession::Find();
    if (session == nullptr) {
        return;  // the run is ending
    }
    // These flags describe the match that led here and are dropped with the screen, whichever way
    // it closes.
    session->fromKOMatch = false;
    session->playerWonKOMatch = false;
    GameConstants::SetPlayerWin(0);
}

// ---------------------------------------------------------------- the final alert

void KOFinalAlert::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_ContinueBtn", this, &KOFinalAlert::OnClick_ContinueBtn);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (engine::GameObject* built = screen.Get()) {
        built->transform().SetParent(&transform(), false);
    }
}

void KOFinalAlert::Start() {
    const bool trophy = GameSession::Current().playerWinTrophy;
    if (engine::GameObject* win = ScreenLayout::Find(screen, "Panel/Win").Get()) {
        win->SetActive(trophy);
    }
    if (engine::GameObject* lose = ScreenLayout::Find(screen, "Panel/Lose").Get()) {
        lose->SetActive(!trophy);
    }
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::ko_summary_menu);
    // Each ended tournament is reported twice: as completed here, then as a win or a loss below.
    ReportKnockout(GameAnalytics::GameState::completed);
    GameSFX::SetBGMusic(true);
    if (trophy) {
        GameSFX::CrowdCheeringSound();
        GameConstants::UpdateDiffculty();
        ReportKnockout(GameAnalytics::GameState::win);
    } else {
        ReportKnockout(GameAnalytics::GameState::lose);
    }
}

void KOFinalAlert::OnClick_ContinueBtn() {
    // leaving_ holds what RequestMenu answered, so a refused request leaves the button working and
    // an accepted one ignores further presses.
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession& session = GameSession::Current();
    session.loadKOScene = false;
    // After a match the result screen follows (it pays the trophy). A tournament that ended
    // while the game was closed is shown over the menus, which go home from here.
    const bool overMatch = engine::Engine::Current().scenes().activeSceneName() == "Match";
    MenuState next = overMatch ? MenuState::MatchEndMenu : MenuState::MainMenu;
    if (!overMatch && session.playerWinTrophy) {
        // The result screen is skipped on this way, so the prize is paid here. The flag is cleared
        // before the request, so pressing again after a refusal does not pay a second time. After
        // a match the flag is left set, because the result screen reads it.
        GameConstants::AddCoinsInTotal(1000);
        session.playerWinTrophy = false;
    }
    leaving_ = session.RequestMenu(next);
    if (leaving_) {
        engine::Destroy(gameObject());
    }
}

// ---------------------------------------------------------------- the resume dialog

void KOAlertMsg::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_ResumeBtn", this, &KOAlertMsg::OnClick_ResumeBtn)
        .Add("OnClick_RestartBtn", this, &KOAlertMsg::OnClick_RestartBtn);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (engine::GameObject* built = screen.Get()) {
        built->transform().SetParent(&transform(), false);
    }
}

void KOAlertMsg::Start() {
    GameAnalytics::ReportMenu(GameAnalytics::MenuState::ko_alert_menu);
}

void KOAlertMsg::OnClick_ResumeBtn() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession& session = GameSession::Current();
    session.resumingKO = true;
    leaving_ = session.RequestMenu(ModeEntry::Next(MenuState::KnockoutMenu));
    if (leaving_) {
        engine::Destroy(gameObject());
    }
}

void KOAlertMsg::OnClick_RestartBtn() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // Cleared before team selection is requested, so a new choice starts with no tournament in the
    // save. Clear also resets the selected team to 0.
    KnockoutBracket::Clear();
    ReportKnockout(GameAnalytics::GameState::restarted);
    leaving_ = GameSession::Current().RequestMenu(MenuState::TeamSelectionMenu);
    if (leaving_) {
        engine::Destroy(gameObject());
    }
}
