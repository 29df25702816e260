/*
 * Keeps one shared set of single-match rules, picks the rules a match asks, and carries a result
 * on to the next screen. A win raises the stored level and opens the chest or the summary; a loss
 * requests the lose summary.
 */
#include "game/match/MatchRules.h"

#include "game/ads/GameAnalytics.h"
#include "game/match/HudButtonListener.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

const MatchRules kPlain;

}  // namespace

const MatchRules& MatchRules::Plain() { return kPlain; }

// Falls back to kPlain when there is no session as well as when rulesFor is empty, so callers need
// no null check.
const MatchRules& MatchRules::Current() {
    const GameSession* session = GameSession::Find();
    return session != nullptr && session->rulesFor ? session->rulesFor(session->gameMode) : kPlain;
}

int MatchRules::OpponentIndex() const { return GameConstants::GetOpponentImage(); }

void MatchRules::AfterResult(HudButtonListener& hud, bool win) const {
    if (win) {
        GameConstants::SetLevel(GameConstants::GetLevel() + 1);
        // A win that unlocks a power kind shows the chest first; its button goes on to the
        // summary.
        if (!hud.DoProvidePower()) {
            hud.ShowWinSummaryMenu();
        }
    } else {
        GameSession::Current().RequestMenu(MenuState::LoseSummaryMenu);
    }
    GameAnalytics::ReportMatch(GameAnalytics::MatchType::vsmatch_mode,
                               win ? GameAnalytics::MatchState::win : GameAnalytics::MatchState::lose);
}

void MatchRules::AfterPowerChest(HudButtonListener& hud) const { hud.ShowWinSummaryMenu(); }
