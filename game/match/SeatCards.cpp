/*
 * Keeps the charge and count of one seat's four cards and turns the seat's presses into powers.
 * FromSaveHolders or DefaultSet fills the slots through Stock; after that Update takes a press,
 * lets Fire accept or refuse it, and charges the cards during play. The component must sit on the
 * same object as the ControlSeat, or no press arrives.
 */
#include "game/match/SeatCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/match/GameLogic.h"
#include "game/match/MatchRules.h"
#include "game/state/GameConstants.h"

namespace {

constexpr int kDefaultCount = 3;
// DefaultSet reads one entry for each slot, so this list must be at least ControlSeat::kCards
// long.
constexpr PowerKind kDefaultKinds[] = {PowerKind::Magnet, PowerKind::FreezeOpponent,
                                       PowerKind::Shield, PowerKind::Tornado};

}  // namespace

void SeatCards::Stock(int slot, int kind, int count) {
    Slot& s = slots[static_cast<std::size_t>(slot)];
    s.kind = kind;
    s.count = std::max(0, count);
    s.charge = MatchRules::Current().CardsStartFull() ? 1.0f : 0.0f;
    const auto [shortest, longest] = MatchRules::Current().CardFillTimeRange();
    // This is the time of one step, not of the whole charge: a draw of 2 s means 10 s from empty
    // to full.
    s.fillTime = engine::Random::Float(shortest, longest);
}

void SeatCards::FromSaveHolders() {
    for (int slot = 0; slot < ControlSeat::kCards; ++slot) {
        const int kind = GameConstants::GetMySelectedPowerIndex(slot);
        PowerKind known;
        if (kind == -1) {
            slots[static_cast<std::size_t>(slot)] = Slot{};
        } else if (!ToPowerKind(kind, known)) {
            engine::Log::Error(
                engine::Str("power slot ", slot, " holds unknown power ", kind, "; left empty"));
            slots[static_cast<std::size_t>(slot)] = Slot{};
        } else {
            Stock(slot, kind, GameConstants::GetCardAmountAtIndex(kind));
        }
    }
}

void SeatCards::DefaultSet() {
    for (int slot = 0; slot < ControlSeat::kCards; ++slot) {
        Stock(slot, static_cast<int>(kDefaultKinds[slot]), kDefaultCount);
    }
}

bool SeatCards::Ready(int slot) const {
    if (slot < 0 || slot >= ControlSeat::kCards) {
        return false;
    }
    const Slot& s = slots[static_cast<std::size_t>(slot)];
    return s.kind >= 0 && s.count > 0 && s.charge >= 1.0f;
}

bool SeatCards::Fire(int slot) {
    GameLogic* logic = GameLogic::instance();
    // Ready comes first because it also rejects a slot out of range, which the indexing below
    // relies on. A power running on either side blocks both seats.
    if (!Ready(slot) || logic == nullptr || logic->noPowerUse() || logic->playerIsUnderPower ||
        logic->enemyIsUnderPower) {
        ++refused;
        MatchEvents::CueNow(MatchCue::CardRefused);
        return false;
    }
    Slot& s = slots[static_cast<std::size_t>(slot)];
    --s.count;
    s.charge = 0;
    ++fired;
    logic->PowerInitiate(s.kind, opponentSide);
    return true;
}

void SeatCards::Update() {
    if (auto* seat = gameObject().GetComponent<ControlSeat>()) {
        // Presses are handled before the play check below, so one made while play is stopped goes
        // through Fire at once.
        if (const int pressed = seat->TakeCardPress(); pressed >= 0) {
            Fire(pressed);
        }
    }
    const GameLogic* logic = GameLogic::instance();
    if (logic == nullptr || !logic->isPlayingGame()) {
        return;  // cards charge while the ball is in play
    }
    const float dt = engine::Time::deltaTime();
    for (Slot& s : slots) {
        if (s.kind >= 0 && s.count > 0 && s.charge < 1.0f) {
            // With a fillTime of 2, a frame of 0.02 s adds 0.02 / 10 = 0.002. The cap stops the
            // charge at exactly 1, the value Ready asks for.
            s.charge = std::min(1.0f, s.charge + dt / (s.fillTime * kChargeSteps));
        }
    }
}
