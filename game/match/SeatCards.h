#pragma once
// The power cards of one seat in a match on a shared machine: four slots, each a kind with a
// count, charging between two uses. The seat's card presses fire them on the footballer's side
// through the match's one power dispatcher. Counts are kept for this match only: a friend's
// match on the user's machine spends nothing of the save.
//
// Player one brings the save's holders (FromSaveHolders); player two a default set.

#include <array>

#include "engine/core/Component.h"
#include "game/match/ControlSeat.h"
#include "game/match/PowerKind.h"

class SeatCards : public engine::Component {
public:
    struct Slot {
        int kind = -1;       // the power kind index, -1 for an empty holder
        int count = 0;       // uses left in this match
        float charge = 0;    // 0..1; the card fires when full
        float fillTime = 1;  // seconds of one of the charge's steps
    };
    static constexpr int kChargeSteps = 5;  // a card charges in five steps, like the HUD's

    bool opponentSide = false;  // fires as the opponent (its powers land on the user's side)
    std::array<Slot, ControlSeat::kCards> slots{};
    int fired = 0;    // cards fired this match
    int refused = 0;  // presses that found the card empty, charging or powers refused

    // The user's four holders from the save, read only.
    void FromSaveHolders();
    // The set of a second person who has no save here: magnet, freeze, shield, tornado.
    void DefaultSet();
    // Fires the card in slot if it is ready and the match takes powers; false otherwise.
    bool Fire(int slot);
    bool Ready(int slot) const;

protected:
    void Update() override;

private:
    void Stock(int slot, int kind, int count);
};
