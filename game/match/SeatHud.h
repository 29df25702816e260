#pragma once
// The HUD of a match between two people on one machine: a cluster in each bottom corner for
// its seat (the player's number and goals, the four cards with their counts and charge, and
// the shot and slide gauge), a panel that names the winner at the end with a button back to
// the menus, and the prompt that waits for a lost controller. The single player's touch
// controls and card row are kept hidden: nobody here plays with a finger.
//
// Built by the match scene over the HUD when a person plays the opponent.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/ControlSeat.h"

class SeatHud : public engine::Component {
public:
    static SeatHud* instance();
    // Over the match HUD; the scoreboard's name labels then read "PLAYER 1" and "PLAYER 2".
    static SeatHud& Build(engine::Text* playerName, engine::Text* opponentName);
    // "PLAYER 1 WINS", "PLAYER 2 WINS", or "DRAW" for a match ended early at a level score.
    static const char* WinnerText(int playerOneGoals, int playerTwoGoals);

    struct CardView {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> name, count;
        engine::Ref<engine::Image> charge;
    };
    struct Cluster {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Text> title, goals, device;
        std::array<CardView, ControlSeat::kCards> cards;
        engine::Ref<engine::Image> shotGauge, slideGauge;
    };
    std::array<Cluster, 2> clusters;
    engine::Ref<engine::GameObject> resultPanel, menuBtn, reconnectPanel;
    engine::Ref<engine::Text> resultText, resultScore, reconnectText;
    engine::Ref<engine::Text> scoreboardNames[2];

    // The devices' names under each title ("KEYBOARD LEFT", "CONTROLLER"...), set by the app.
    void SetDeviceName(int seatNumber, const std::string& name);
    // The prompt over a match paused for a lost controller; seatNumber 0 hides it.
    void ShowReconnect(int seatNumber);
    bool resultShown() const;
    // The panel's button: on, back to the menus.
    void OnClick_MainMenu();

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void Refresh(Cluster& view, int seatNumber);
    void HideTouchControls();

    bool continued_ = false;
};
