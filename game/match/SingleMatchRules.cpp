/*
 * Supplies the default rules and the ones the running session asks for, and carries out what
 * follows a result. A win adds a level and goes on to the power step or the end menu, a loss opens
 * the lose summary, and both are reported.
 */
#include "game/match/SingleMatchRules.h"

#include "game/ads/GameAnalytics.h"
#include "game/match/HudButtonListener.h"
#include "game/state/GameConstants.h"
#include "game/state/GameSession.h"

namespace {

const SingleMatchRules kPlain;

}  // namespace

const MatchRules& MatchRules::Plain() {
    return kPlain;
}

const MatchRules& MatchRules::Current() {
    const GameSession* session = GameSession::Find();
    return session != nullptr && session->rulesFor ? session->rulesFor(session->gameMode) : kPlain;
}

void SingleMatchRules::AfterResult(bool win) const {
    if (win) {
        GameConstants::AddLevel(1);
        // Its button goes on to the summary.
        HudButtonListener* hud = HudButtonListener::instance();
        // The end menu is requested here just when no HUD exists or DoProvidePower returns false.
        if (hud == nullptr || !hud->DoProvidePower()) {
            GameSession::Current().RequestMenu(MenuState::MatchEndMenu);
        }
    } else {
        GameSession::Current().RequestMenu(MenuState::LoseSummaryMenu);
    }
    GameAnalytics::ReportMatch(
        GameAnalytics::MatchType::vsmatch_mode,
        win ? GameAnalytics::GameState::win : GameAnalytics::GameState::lose);
}

void SingleMatchRules::AfterPowerChest(HudButtonListener& hud) const {
    hud.ShowWinSummaryMenu();
}
