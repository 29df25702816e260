/*
 * Picks the rule object that a match consults for its mode, and implements the versus, knockout,
 * challenge and tutorial rules. The rule objects are shared constants, so what must last between
 * calls lives in GameSession for the running session and in GameConstants for saved values. The
 * versus and knockout result hooks save the outcome and ask for the screen that follows, while a
 * challenge hands it to its controller. Versus spreads its result over two steps: AfterResult
 * raises the level on a win and records what is owed, then Settle clears that record and pays the
 * pot.
 */
#include "game/modes/ModeRules.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ads/GameAnalytics.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/KnockoutBracket.h"
#include "game/modes/ModeStory.h"
#include "game/modes/TutorialManger.h"
#include "game/modes/TwoPlayerRules.h"
#include "game/state/Catalog.h"
#include "game/state/GameConstants.h"

using engine::Log;

namespace {

// ModeRules::For hands out references to these objects, so they have to live as long as the
// program does.
const VersusRules kVersus;
const KnockoutRules kKnockout;
const ChallengeRules kChallenges;
const TutorialRules kTutorial;

void ReportVersus(GameAnalytics::GameState state) {
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::vsmatch_mode, state);
}

GameAnalytics::GameState Outcome(bool win) {
    return win ? GameAnalytics::GameState::win : GameAnalytics::GameState::lose;
}

// Shared by the normal end of a versus match and by the end of its power chest. The HUD may be
// null, in which case there is no gameplay canvas to hide.
void OpenVersusSummary(HudButtonListener* hud) {
    GameSession& session = GameSession::Current();
    session.RequestMenu(MenuState::VSModeSummary);
    session.afterVsMatch = true;
    if (hud != nullptr) {
        hud->SetGameplayCavas(false);
    }
}

}  // namespace

// A mode without a case of its own ends at the plain rules below the switch, so the caller gets a
// usable reference for every value.
const MatchRules& ModeRules::For(GameMode mode) {
    switch (mode) {
        case GameMode::VSMode:
            return kVersus;
        case GameMode::Knockout:
            return kKnockout;
        case GameMode::Challenges:
            return kChallenges;
        case GameMode::Tutorial:
            return kTutorial;
        case GameMode::Match:
            break;
    }
    return MatchRules::Plain();  // the single match
}

void ModeRules::Install(GameSession& session) {
    // The lambda holds the session by reference and is stored inside it, so a copied session would
    // still consult the original. The twoPlayer flag is read on each call and overrides every
    // mode, so it may change after installation.
    session.rulesFor = [&session](GameMode mode) -> const MatchRules& {
        return session.twoPlayer ? TwoPlayerRules::Shared() : For(mode);
    };
}

// ---------------------------------------------------------------- versus

VersusRules::Opponent VersusRules::Draw(int lastShown, int portraits, int userCharacter,
                                        int userTeam, int userRank) {
    Opponent o;
    // The last portrait shown is kept unless it is the user's own. With five portraits, lastShown
    // 2 and userCharacter 2, the loop draws from 0 to 4 until the result is not 2; with lastShown
    // 3 nothing is drawn.
    o.image = lastShown;
    // A single portrait has no other to draw; the redraw would never end.
    while (portraits > 1 && o.image == userCharacter) {
        o.image = engine::Random::Int(0, portraits - 1);
    }
    o.name = kNames[engine::Random::Int(0, static_cast<int>(std::size(kNames)) - 1)];
    o.team = engine::Random::Int(0, 15);
    while (o.team == userTeam) {
        o.team = engine::Random::Int(0, 15);
    }
    // The upper bound is one above the user's rank, with ranks below 1 treated as 1: rank 5 gives
    // the bounds 1 and 6, rank 0 gives 1 and 2.
    o.rank = engine::Random::Int(1, std::max(1, userRank) + 1);
    return o;
}

void VersusRules::SaveOpponent(const Opponent& opponent) {
    // Grouped so that the saved opponent is not left with the rank of one draw and the name of
    // another.
    GameConstants::WriteTogether([&] {
        GameConstants::SetOpponentRank(opponent.rank);
        GameConstants::SetOpponentTeam(opponent.team);
        GameConstants::SetOpponentImage(opponent.image);
        GameConstants::SetOpponentName(opponent.name);
    });
}

VersusRules::Opponent VersusRules::SavedOpponent() {
    Opponent o;
    o.image = GameConstants::GetOpponentImage();
    o.team = GameConstants::GetOpponentTeam();
    o.rank = GameConstants::GetOpponentRank();
    o.name = GameConstants::GetOpponenteName();
    return o;
}

bool VersusRules::Online() {
    const GameSession& session = GameSession::Current();
    // Without a networkReachable callback the session counts as online, so versus is not refused
    // for lack of a check.
    return !session.networkReachable || session.networkReachable();
}

void VersusRules::RefuseOffline() {
    GameSession& session = GameSession::Current();
    // A counter rather than a flag, so a second refusal in a row still shows as a change.
    ++session.versusRefusedOffline;
    ModeStory::Tell("versus: NO INTERNET");
}

// Takes the stake only when the balance covers it; on false the coins are untouched.
bool VersusRules::TakeStake() {
    const int coins = GameConstants::GetCoins();
    if (!CanStake(coins)) {
        return false;
    }
    GameConstants::SetCoins(coins - kStake);
    return true;
}

VersusRules::Rematch VersusRules::MayRematch(int coins, int rematchesTaken) {
    // Coins are tested first, so a user who is both short of coins and out of rematches is told
    // about the coins.
    if (!CanStake(coins)) {
        return Rematch::CoinsShort;
    }
    return rematchesTaken < kRematches ? Rematch::Go : Rematch::SeriesOver;
}

bool VersusRules::Settle(bool win) {
    // AfterResult has already raised the level for this win, so the test includes the match being
    // settled. If the step were 3, a win at level 5 would arrive here as 6 and make the game
    // harder.
    const bool harder = win && GameConstants::GetLevel() % kWinsPerStep == 0;
    GameConstants::WriteTogether([&] {
        GameConstants::SetWonLastMatch(win ? 1 : 0);
        // Only a versus record is cleared; one owed by another mode stays. Clearing it in the same
        // group as the pot keeps an interrupted settlement from being paid again at the next
        // start.
        if (const GameConstants::Owed owed = GameConstants::GetOwed();
            owed == GameConstants::Owed::VersusWin || owed == GameConstants::Owed::VersusLoss) {
            GameConstants::SetOwed(GameConstants::Owed::None);
        }
        if (!win) {
            // Leaves only the lambda: a loss still saves its outcome and the cleared record, and
            // Settle goes on to return false.
            return;
        }
        if (harder) {
            // The match under the summary gets harder too, should it be played again.
            if (GameLogic* logic = GameLogic::instance()) {
                logic->UpgradeDifficultyLevel();
            } else {
                // No match is alive, for example when the debt is settled at a start, so the
                // stored difficulty is changed directly.
                GameConstants::UpdateDiffculty();
            }
        }
        GameConstants::SetVSWinCount(GameConstants::GetVSWinCount() + 1);
        GameConstants::AddCoinsInTotal(kPot);
    });
    return harder;
}

void VersusRules::OnMatchStart() const {
    ReportVersus(GameAnalytics::GameState::started);
}

void VersusRules::AfterResult(bool win) const {
    if (MatchEvents* events = MatchEvents::Of()) {
        events->vsmodeEnd.Raise();
    }
    ReportVersus(GameAnalytics::GameState::completed);
    Log::Debug("yz: vsmode end");
    // Written with the result (the caller's group): the summary settles the pot a moment later,
    // or, should the game stop before it, the next start does.
    if (win) {
        // The level rises here and not in Settle, whose difficulty step depends on the raised
        // value.
        GameConstants::AddLevel(1);
    }
    GameConstants::SetOwed(win ? GameConstants::Owed::VersusWin : GameConstants::Owed::VersusLoss);
    OpenVersusSummary(HudButtonListener::instance());
    ReportVersus(Outcome(win));
}

void VersusRules::AfterPowerChest(HudButtonListener& hud) const {
    OpenVersusSummary(&hud);
}

// ---------------------------------------------------------------- knockout

int KnockoutRules::OpponentIndex() const {
    return engine::Random::Int(0, 7);
}

int KnockoutRules::OpponentExtraRounds() const {
    return GameConstants::GetKORound();
}

int KnockoutRules::KeeperConfusionBonus() const {
    return 2 * GameConstants::GetKORound();
}

void KnockoutRules::OnCardsStart() const {
    GameSession& session = GameSession::Current();
    if (GameConstants::GetKORound() > 1 && !session.resumingKO) {
        // The user restocks before every later round. Only an open shop stops the match: a
        // build without one plays on rather than standing still.
        const bool shop = !session.screenExists || session.screenExists(MenuState::PowerShopMenu);
        // Time stops only once the menu request is accepted; a refused request lets the match run
        // on.
        if (shop && session.RequestMenu(MenuState::PowerShopMenu)) {
            Log::Debug("openning power shop");
            session.fromPowerCardManager = true;
            engine::Time::SetTimeScale(0);
        }
    }
}

namespace {

std::string TeamName(int team) {
    const Catalog& catalog = Catalog::Shared();
    return team >= 0 && team < static_cast<int>(catalog.teams.size())
               ? catalog.teams[static_cast<std::size_t>(team)].name
               : engine::Str("team ", team);
}

}  // namespace

void KnockoutRules::AfterResult(bool win) const {
    // The round's result, the other pairings' coin tosses, the next round and the rank are one
    // write: a process killed now keeps the round whole or not at all.
    KnockoutBracket bracket;
    std::string problem;
    // The bracket is used only when it loaded properly and still has a round to play. Otherwise
    // the saved round number and opponent team carry the result.
    const bool tracked =
        KnockoutBracket::Load(bracket, problem) == KnockoutBracket::Saved::Ok && !bracket.Over();
    const int played = tracked ? bracket.round : GameConstants::GetKORound();
    // Read before RecordRound moves the bracket on, so the story line below names the team just
    // played.
    const int opponent = tracked ? bracket.Opponent() : GameConstants::GetOpponentTeam();
    const int round = played + 1;
    GameConstants::WriteTogether([&] {
        if (tracked) {
            bracket.RecordRound(win);
            bracket.Write();
        } else {
            GameConstants::SetKORound(round);
        }
        // The rank rises on every second round won, counted by the round that comes next: winning
        // round 1 gives 2 and a rank, winning round 2 gives 3 and none, winning round 3 gives 4
        // and another.
        if (win && round % 2 == 0) {
            GameConstants::AddPlayerRank(1);
        }
    });
    if (win && round % 2 == 0) {
        Log::Debug("increasing player rank");
    }
    ModeStory::Tell(engine::Str("knockout round ", played, ": ",
                                TeamName(GameConstants::GetPlayerSelectedTeam()), " v ",
                                TeamName(opponent), ", ", win ? "won" : "lost"));
    GameSession& session = GameSession::Current();
    // The flags are set before the request, so the outcome is already in the session when the
    // knockout menu opens.
    session.fromKOMatch = true;
    session.playerWonKOMatch = win;
    session.RequestMenu(MenuState::KnockoutMenu);
}

// ---------------------------------------------------------------- challenges

bool ChallengeRules::PlaysAsMatch() {
    // 7 is the final challenge and 8 is the number saved once all are won, so a finished set still
    // counts as a match.
    const int challenge = GameConstants::GetChallengeNo();
    return challenge == 7 || challenge == 8;
}

bool ChallengeRules::EndsAsMatch() {
    // A live controller's own end point decides; the saved challenge number is only the fallback
    // while no controller exists.
    if (const ChallengeController* controller = ChallengeController::instance()) {
        return controller->GetEndPoint() == ChallengeScriptable::EndPoint::Match;
    }
    return PlaysAsMatch();
}

void ChallengeRules::OnSpawned(GameLogic& /*logic*/) const {
    // An existing controller is kept, so a repeated spawn does not add a second one.
    if (ChallengeController::instance() == nullptr) {
        engine::CreateObject("ChallengeController").AddComponent<ChallengeController>();
    }
}

// The HUD decided the match challenge: the challenge's end routine takes it from there.
bool ChallengeRules::TakesResult(bool win) const {
    ChallengeController* controller = ChallengeController::instance();
    if (controller == nullptr) {
        // Without a controller the result is declined and stays with the caller.
        return false;
    }
    // A challenge that has already ended is not ended twice, yet the result still counts as taken.
    if (!controller->endChallengeCalled) {
        controller->EndChallenge(win);
    }
    return true;
}

// Only the challenge that ends as a match is played with cards on both sides.
bool ChallengeRules::OpponentFiresCards() const {
    return EndsAsMatch();
}
bool ChallengeRules::ExhaustedCardOffersAd() const {
    return EndsAsMatch();
}
bool ChallengeRules::ReportsCardsShown() const {
    return EndsAsMatch();
}

bool ChallengeRules::OpponentRunsToRedArea() const {
    return GameConstants::GetChallengeNo() == 4;
}

// ---------------------------------------------------------------- tutorial

void TutorialRules::OnSpawned(GameLogic& logic) const {
    // A tutorial already in the scene is reused and given this match's objects; one is created
    // only when none is found.
    TutorialManger* tutorial = engine::Engine::Current().FindObjectOfType<TutorialManger>();
    if (tutorial == nullptr) {
        tutorial = &engine::CreateObject("Tutorial").AddComponent<TutorialManger>();
    }
    tutorial->SetObjectsRef(logic.player.Get(), logic.enemy.Get(), logic.disc.Get(),
                            logic.gkEnemy.Get(), logic.gkPlayer.Get(), logic.playerPool.Get(),
                            logic.enemyPoolArrow.Get(), logic.enemyArrowUI.Get());
    // The tutorial starts without the opponent and its keeper.
    if (logic.enemy) {
        logic.enemy->SetActive(false);
    }
    if (logic.gkEnemy) {
        logic.gkEnemy->SetActive(false);
    }
}

bool TutorialRules::UserMayTakeBall() const {
    const TutorialState step = GameSession::Current().tutorialState;
    // The ball is withheld only in these four steps, so any other tutorial state allows taking it.
    return step != TutorialState::Idle && step != TutorialState::Movement &&
           step != TutorialState::Slide && step != TutorialState::HitEnemy;
}

bool TutorialRules::IgnoresSlideRelease() const {
    return GameSession::Current().tutorialState == TutorialState::Shoot;
}
