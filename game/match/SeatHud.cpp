/*
 * Builds the HUD of a two-person match in code and then redraws it from the match state. Build
 * creates the canvas, one cluster for each seat and two hidden panels, and stores references to
 * the parts that change. From then on LateUpdate pulls goals, gauges and cards from GameLogic and
 * the two footballers, so the match never has to push these values here. When the match is over it
 * fills and opens the result panel, whose button leads back to the menus. Seats are numbered 1 and
 * 2 in calls but 0 and 1 in the arrays.
 */
#include "game/match/SeatHud.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PlayerController.h"
#include "game/match/SeatCards.h"
#include "game/match/UiBuild.h"
#include "game/state/GameSession.h"
#include "game/state/PlayerProfile.h"

using engine::Anchor;
using engine::Colour;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using ui_build::Node;

namespace {

// Each side in the colour of its kit's marker: the user's blue, the opponent's orange.
constexpr Colour kSeatColour[2] = {{0.35f, 0.75f, 1, 1}, {1, 0.6f, 0.2f, 1}};
constexpr Colour kPanel{0.04f, 0.06f, 0.12f, 0.78f};
constexpr float kClusterWidth = 640, kClusterHeight = 250;
// Four cards and three gaps take 4 * 132 + 3 * 12 = 564 units; with the left margin of 20 they end
// at 584 of the cluster's 640. Check this sum before widening a card.
constexpr float kCardWidth = 132, kCardHeight = 120, kCardGap = 12;

RectTransform& Rect(GameObject& o) {
    return RectTransform::Of(o);
}

Image& Panel(GameObject& o, Colour colour, const char* pattern = "panel") {
    Image& image = o.AddComponent<Image>();
    // The colour goes into the sprite and not into Image::color, which leaves that field free for
    // Refresh to mark picked and spent cards.
    image.sprite = ui_build::Sprite(o.name().c_str(), pattern, {colour});
    image.raycastTarget = false;
    return image;
}

using ui_build::Label;

// Returns the moving bar rather than its background, because the bar's fillAmount is what Refresh
// writes each frame.
Image& Gauge(GameObject& parent, const char* name, const char* label, Colour colour,
             engine::Vec2 position) {
    GameObject& back = Node(name, parent);
    Rect(back).SetFixed(Anchor::TopLeft, {250, 26}, position);
    Panel(back, {0.1f, 0.1f, 0.14f, 0.9f}, "pill");
    GameObject& fill = Node("Fill", back);
    Rect(fill).FillParent(3);
    Image& bar = Panel(fill, colour, "pill");
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    Text& caption = Label(back, "Caption", label, 22);
    caption.color = {1, 1, 1, 0.85f};
    return bar;
}

// Fills view in place, so it must be the cluster stored in the SeatHud; a copy would leave Refresh
// with empty references. Index 1 mirrors the position to the right corner, while the contents keep
// the same left-to-right layout.
void BuildCluster(GameObject& root, SeatHud::Cluster& view, int index) {
    const bool right = index == 1;
    GameObject& o = Node(right ? "Seat2" : "Seat1", root);
    Rect(o).SetFixed(right ? Anchor::BottomRight : Anchor::BottomLeft,
                     {kClusterWidth, kClusterHeight}, {right ? -28.0f : 28.0f, -24});
    Panel(o, kPanel);
    view.root = o;
    GameObject& head = Node("Head", o);
    Rect(head).SetFixed(Anchor::TopLeft, {kClusterWidth - 40, 60}, {20, 10});
    view.title =
        Label(head, "Title", right ? "PLAYER 2" : "PLAYER 1", 40, Text::Alignment::MiddleLeft);
    view.title->color = kSeatColour[index];
    view.goals = Label(head, "Goals", "0", 52, Text::Alignment::MiddleRight);
    GameObject& device = Node("Device", o);
    Rect(device).SetFixed(Anchor::TopLeft, {kClusterWidth - 40, 30}, {20, 68});
    view.device = Label(device, "Name", "", 24, Text::Alignment::MiddleLeft);
    view.device->color = {0.8f, 0.82f, 0.88f, 1};

    view.shotGauge = Gauge(o, "ShotGauge", "SHOT", {1, 0.82f, 0.2f, 1}, {20, 100});
    // The second gauge starts at 370 and is 250 wide, so it ends at 620 and leaves the same margin
    // of 20 as the first has on the left.
    view.slideGauge = Gauge(o, "SlideGauge", "SLIDE", {0.5f, 0.9f, 1, 1}, {370, 100});
    for (int i = 0; i < ControlSeat::kCards; ++i) {
        SeatHud::CardView& card = view.cards[static_cast<std::size_t>(i)];
        GameObject& c = Node("Card", o);
        // The left edges fall at 20, 164, 308 and 452, one card width plus one gap apart.
        Rect(c).SetFixed(Anchor::TopLeft, {kCardWidth, kCardHeight},
                         {20 + i * (kCardWidth + kCardGap), 124});
        Panel(c, {0.12f, 0.14f, 0.22f, 0.95f});
        card.root = c;
        GameObject& charge = Node("Charge", c);
        Rect(charge).SetFixed(Anchor::Bottom, {kCardWidth - 12, 10}, {0, -6});
        Image& bar = Panel(charge, kSeatColour[index], "pill");
        bar.type = Image::Type::Filled;
        bar.fillAmount = 0;
        card.charge = bar;
        GameObject& name = Node("Name", c);
        Rect(name).SetFixed(Anchor::Top, {kCardWidth - 8, 60}, {0, 6});
        card.name = Label(name, "Label", "", 22);
        GameObject& count = Node("Count", c);
        Rect(count).SetFixed(Anchor::Bottom, {kCardWidth - 8, 40}, {0, -18});
        card.count = Label(count, "Label", "", 28);
    }
}

}  // namespace

const char* SeatHud::WinnerText(int playerOneGoals, int playerTwoGoals) {
    if (playerOneGoals > playerTwoGoals) {
        return "PLAYER 1 WINS";
    }
    if (playerTwoGoals > playerOneGoals) {
        return "PLAYER 2 WINS";
    }
    return "DRAW";
}

SeatHud* SeatHud::instance() {
    // Find may return null where there is no session, so callers must be ready for a null HUD.
    GameSession* session = GameSession::Find();
    return session != nullptr ? session->Instance<SeatHud>() : nullptr;
}

void SeatHud::Awake() {
    GameSession::Current().Publish(*this);
}

void SeatHud::OnDestroy() {
    // Uses Find rather than Current, since the session may already be gone when the scene is torn
    // down.
    if (GameSession* session = GameSession::Find()) {
        session->Withdraw(*this);
    }
}

SeatHud& SeatHud::Build(Text* playerName, Text* opponentName) {
    GameObject& root = engine::CreateObject("SeatHud");
    root.AddComponent<engine::Canvas>().sortOrder = 5;
    Rect(root).FillParent();
    SeatHud& hud = root.AddComponent<SeatHud>();
    // A missing scoreboard label leaves its reference empty, and LateUpdate then skips it.
    if (playerName != nullptr) {
        hud.scoreboardNames[0] = *playerName;
    }
    if (opponentName != nullptr) {
        hud.scoreboardNames[1] = *opponentName;
    }
    for (int i = 0; i < 2; ++i) {
        BuildCluster(root, hud.clusters[static_cast<std::size_t>(i)], i);
    }

    GameObject& result = Node("ResultPanel", root);
    Rect(result).SetFixed(Anchor::Center, {980, 460}, {0, -20});
    Panel(result, {0.05f, 0.07f, 0.14f, 0.94f});
    GameObject& title = Node("Winner", result);
    Rect(title).SetFixed(Anchor::Top, {940, 150}, {0, 30});
    hud.resultText = Label(title, "Label", "", 96);
    hud.resultText->effect = Text::Effect::Outline;
    GameObject& score = Node("Score", result);
    Rect(score).SetFixed(Anchor::Top, {940, 90}, {0, 180});
    hud.resultScore = Label(score, "Label", "", 64);
    GameObject& menu = Node("MainMenuBtn", result);
    Rect(menu).SetFixed(Anchor::Bottom, {420, 100}, {0, -40});
    // Made without Panel, which would turn raycastTarget off and keep the button from being
    // pressed.
    Image& pill = menu.AddComponent<Image>();
    pill.sprite = ui_build::Sprite("MainMenuBtn", "pill", {{1, 0.75f, 0.1f, 1}});
    menu.AddComponent<engine::Button>().onClick.Add(&hud, &SeatHud::OnClick_MainMenu);
    Label(menu, "Label", "CONTINUE", 42);
    hud.menuBtn = menu;
    // Being inactive is also the sign that the result has not been shown yet: resultShown reads
    // this state, and LateUpdate depends on it.
    result.SetActive(false);
    hud.resultPanel = result;

    GameObject& reconnect = Node("ReconnectPanel", root);
    Rect(reconnect).SetFixed(Anchor::Center, {1100, 300}, {0, -20});
    Panel(reconnect, {0.05f, 0.07f, 0.14f, 0.94f});
    hud.reconnectText = Label(reconnect, "Label", "", 48);
    reconnect.SetActive(false);
    hud.reconnectPanel = reconnect;
    return hud;
}

void SeatHud::SetDeviceName(int seatNumber, const std::string& name) {
    // Seats 1 and 2 map to clusters 0 and 1. Any other number is ignored, which keeps the
    // subtraction below within the array.
    if (seatNumber < 1 || seatNumber > 2) {
        return;
    }
    if (Text* device = clusters[static_cast<std::size_t>(seatNumber - 1)].device.Get()) {
        device->text = name;
    }
}

void SeatHud::ShowReconnect(int seatNumber) {
    if (GameObject* panel = reconnectPanel.Get()) {
        panel->SetActive(seatNumber != 0);
    }
    // On 0 the old text stays in the hidden panel; it is rewritten before it can matter, as each
    // later prompt names its own seat.
    if (Text* text = reconnectText.Get(); text != nullptr && seatNumber != 0) {
        text->text = engine::Str("PLAYER ", seatNumber,
                                 ": reconnect your controller\n(or press a key of a free keyboard "
                                 "half)");
    }
}

bool SeatHud::resultShown() const {
    const GameObject* panel = resultPanel.Get();
    return panel != nullptr && panel->activeSelf();
}

void SeatHud::OnClick_MainMenu() {
    if (continued_) {
        return;  // both people may press at once: one trip back is enough
    }
    // Nothing sets this back, so one SeatHud asks for the menu at most once.
    continued_ = true;
    // Pressed: the panel keeps the result, without a button that does nothing more.
    if (GameObject* button = menuBtn.Get()) {
        button->SetActive(false);
    }
    // The way back must run at normal speed, whatever time scale the match ended with.
    engine::Time::SetTimeScale(1);
    GameSession::Current().RequestMenu(MenuState::LoadingMenu);
}

// Called on each LateUpdate instead of once, so a control that other code switches on again is
// hidden at the next pass.
void SeatHud::HideTouchControls() {
    HudButtonListener* hud = HudButtonListener::instance();
    if (hud == nullptr) {
        return;
    }
    // The loop deduces a single pointer type from this list, so each entry must be the same kind
    // of reference. The joystick is held as a component and is therefore handled separately,
    // through its object.
    for (const auto* part : {&hud->shootBtn, &hud->slideBtn, &hud->cardHolder, &hud->freezeBtn,
                             &hud->freezeGKBtn, &hud->powerSnatchBtn}) {
        if (GameObject* o = part->Get(); o != nullptr && o->activeSelf()) {
            o->SetActive(false);
        }
    }
    if (engine::Joystick* stick = hud->myJoyStick.Get();
        stick != nullptr && stick->gameObject().activeSelf()) {
        stick->gameObject().SetActive(false);
    }
}

// Copies the state of one seat into its cluster and changes nothing in the match. Without
// GameLogic the cluster keeps its last contents; without a footballer the goals are still updated,
// but gauges and cards stay as they were.
void SeatHud::Refresh(Cluster& view, int seatNumber) {
    const GameLogic* logic = GameLogic::instance();
    if (logic == nullptr) {
        return;
    }
    if (Text* goals = view.goals.Get()) {
        goals->text = std::to_string(seatNumber == 1 ? logic->playerGoals : logic->enemyGoals);
    }
    GameObject* footballer = seatNumber == 1 ? logic->player.Get() : logic->enemy.Get();
    if (footballer == nullptr) {
        return;
    }
    if (const auto* controller = footballer->GetComponent<PlayerController>()) {
        // The gauges mirror the fill of the controller's own slider images, so those must keep
        // being updated even though the touch controls are hidden. A missing slider reads as 0.
        const engine::Image* shot = controller->powerSlider.Get();
        const engine::Image* slide = controller->hitSlider.Get();
        if (Image* gauge = view.shotGauge.Get()) {
            gauge->fillAmount = shot != nullptr ? shot->fillAmount : 0;
        }
        if (Image* gauge = view.slideGauge.Get()) {
            gauge->fillAmount = slide != nullptr ? slide->fillAmount : 0;
        }
    }
    const auto* cards = footballer->GetComponent<SeatCards>();
    const auto* seat = footballer->GetComponent<ControlSeat>();
    const PlayerProfile* profile = PlayerProfile::instance();
    for (int i = 0; i < ControlSeat::kCards; ++i) {
        CardView& card = view.cards[static_cast<std::size_t>(i)];
        // A footballer without SeatCards gets default slots, with kind -1 and count 0, and so
        // shows four faded cards named "-" with no count.
        const SeatCards::Slot slot =
            cards != nullptr ? cards->slots[static_cast<std::size_t>(i)] : SeatCards::Slot{};
        if (Text* name = card.name.Get()) {
            name->text =
                slot.kind < 0 || profile == nullptr ? "-" : profile->GetPowerName(slot.kind);
        }
        if (Text* count = card.count.Get()) {
            count->text = slot.kind < 0 ? std::string() : engine::Str("x", slot.count);
        }
        if (Image* charge = card.charge.Get()) {
            // Stock can give a card with no uses a full charge when cards start full; testing the
            // count keeps its bar empty.
            charge->fillAmount = slot.count > 0 ? slot.charge : 0;
        }
        if (GameObject* root = card.root.Get()) {
            // The card a keyboard half has picked stands out; a spent one fades.
            const bool picked = seat != nullptr && seat->picksCards && seat->selectedCard == i;
            if (auto* image = root->GetComponent<Image>()) {
                // The count is tested first, so a spent card looks spent even while it is picked.
                image->color = slot.count == 0 ? Colour{0.5f, 0.5f, 0.55f, 0.6f}
                               : picked        ? kSeatColour[seatNumber - 1]
                                               : Colour{1, 1, 1, 1};
            }
        }
    }
}

void SeatHud::LateUpdate() {
    HideTouchControls();
    for (int i = 0; i < 2; ++i) {
        if (Text* name = scoreboardNames[i].Get()) {
            // Written on every pass, so a name that other code puts on the scoreboard does not
            // last.
            name->text = i == 0 ? "PLAYER 1" : "PLAYER 2";
        }
    }
    for (int i = 0; i < 2; ++i) {
        Refresh(clusters[static_cast<std::size_t>(i)], i + 1);
    }
    const GameLogic* logic = GameLogic::instance();
    // The clusters above go on refreshing after the end, but the part below stops once the panel
    // is open, so the winner and score are written once.
    if (logic == nullptr || logic->phase() != GameLogic::Phase::Over || resultShown()) {
        return;
    }
    // The single player's "YOU WIN" splash would speak to one of two people: this panel says
    // who won instead.
    if (HudButtonListener* hud = HudButtonListener::instance()) {
        if (Image* splash = hud->OnGoalSplash.Get()) {
            splash->gameObject().SetActive(false);
        }
    }
    if (Text* text = resultText.Get()) {
        const bool draw = logic->playerGoals == logic->enemyGoals;
        text->text = WinnerText(logic->playerGoals, logic->enemyGoals);
        // At 3 : 1 the index is 0 and the text is blue; at 1 : 2 it is 1 and orange. A draw must
        // be tested first, because the comparison alone would give it player two's colour.
        text->color =
            draw ? Colour{1, 1, 1, 1} : kSeatColour[logic->playerGoals > logic->enemyGoals ? 0 : 1];
    }
    if (Text* score = resultScore.Get()) {
        score->text = engine::Str(logic->playerGoals, " : ", logic->enemyGoals);
    }
    if (GameObject* panel = resultPanel.Get()) {
        // Opened after both texts are set, so it does not appear with empty labels; this also
        // makes resultShown true.
        panel->SetActive(true);
    }
}
