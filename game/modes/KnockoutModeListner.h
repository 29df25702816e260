#pragma once
// The knockout bracket screen (KnockoutMenu). It rebuilds the bracket from the save, shows the
// round's name and counts down to the next match, or, when the tournament is over (the user
// lost a round, or the final is played), waits a moment, shows the final alert and ends the
// tournament in the save. A round's result is saved by the knockout rules when the match ends,
// so the bracket reads the same whether it follows a match or a restart of the game.
//
// A saved bracket that cannot be is reported in one line and replaced by a new draw.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/modes/KnockoutBracket.h"

class KnockoutModeListner : public engine::Component {
public:
    static constexpr const char* kLayout = "KnockoutMenu";
    static constexpr int kCountFrom = 5;
    // Real seconds between the bracket's last result and the final alert.
    static constexpr float kEndDelay = 3;

    engine::Ref<engine::GameObject> screen;
    engine::Ref<engine::Text> countTxt;
    int count = kCountFrom;

    const KnockoutBracket& bracket() const { return bracket_; }
    // The tournament is over and the end routine runs.
    bool ending() const { return ending_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Open();
    void ShowRows();
    engine::Routine CountDown();
    engine::Routine LoadMatch();
    engine::Routine EndTournament(bool win);

    KnockoutBracket bracket_;
    bool ending_ = false;
};

// The alert that ends a tournament: the trophy, or the elimination. Continue opens the result
// screen, which pays the trophy.
class KOFinalAlert : public engine::Component {
public:
    static constexpr const char* kLayout = "KOFinalAlert";
    static constexpr const char* kTemplate = "Menus/KOFinalAlert";

    engine::Ref<engine::GameObject> screen;
    void OnClick_ContinueBtn();

protected:
    void Awake() override;
    void Start() override;

private:
    bool leaving_ = false;
};

// The dialog offered when the user comes back to a tournament in progress (KOAlertMsg).
// Resuming sets the session's resumingKO: that match starts without the power shop.
class KOAlertMsg : public engine::Component {
public:
    static constexpr const char* kLayout = "KOAlertMsg";

    engine::Ref<engine::GameObject> screen;
    void OnClick_ResumeBtn();
    void OnClick_RestartBtn();

protected:
    void Awake() override;
    void Start() override;

private:
    bool leaving_ = false;
};
