/*
 * Mirrors the session's SeatAssignment on the join screen and turns a full pair of seats into a
 * two-player match. Awake builds the screen and empties the seats, LateUpdate copies their state
 * to the labels and the play button, and the two click handlers write the session before asking
 * for the next menu. The screen keeps no copy of the seats, so the assignment stays the one place
 * that says who sits where.
 */
#include "game/menus/TwoPlayerJoinListner.h"

#include <string>

#include "engine/core/Engine.h"
#include "game/menus/MenuManager.h"
#include "game/presentation/GameSFX.h"
#include "game/presentation/ScreenLayout.h"
#include "game/state/GameSession.h"
#include "game/state/SeatAssignment.h"

namespace {

// The keys of a device, as its person needs to know them before the whistle.
const char* KeysOf(const SeatDevice& device) {
    // An empty seat breaks out of the switch to the text below, which tells how to take a seat
    // instead of listing keys.
    switch (device.kind) {
        case SeatDevice::Kind::KeyboardLeft:
            return "WASD move   F shoot   G slide\nR picks a card   T fires it";
        case SeatDevice::Kind::KeyboardRight:
            return "Arrows move   K shoot   L slide\nO picks a card   P fires it";
        case SeatDevice::Kind::Controller:
            return "Stick move   A shoot   B slide\nX  Y  LB  RB fire the cards";
        case SeatDevice::Kind::None:
            break;
    }
    return "F on the left half, K on the right\nor A on a controller";
}

}  // namespace

void TwoPlayerJoinListner::Awake() {
    ScreenLayout::Handlers handlers;
    handlers.Add("OnClick_Play", this, &TwoPlayerJoinListner::OnClick_Play)
        .Add("OnClick_Back", this, &TwoPlayerJoinListner::OnClick_Back);
    screen = ScreenLayout::Load(kLayout).Build(handlers);
    if (!screen) {
        return;  // the builder said why
    }
    screen->transform().SetParent(&transform(), false);
    for (int i = 0; i < 2; ++i) {
        const std::string seat = "Seat" + std::to_string(i + 1);
        deviceText[static_cast<std::size_t>(i)] =
            ScreenLayout::Find<engine::Text>(screen, seat + "/Device");
        keysText[static_cast<std::size_t>(i)] =
            ScreenLayout::Find<engine::Text>(screen, seat + "/Keys");
    }
    playBtn = ScreenLayout::Find<engine::Button>(screen, "PlayBtn");
    // A new pair of people: nobody sits yet.
    GameSession::Current().Own<SeatAssignment>().Clear();
}

// The seats are polled here rather than announced, so a change made during the frame's updates
// shows in the same frame.
void TwoPlayerJoinListner::LateUpdate() {
    const SeatAssignment& seats = GameSession::Current().Own<SeatAssignment>();
    for (int i = 0; i < 2; ++i) {
        // Seats are numbered from 1 while the label arrays start at 0: i = 0 shows seat 1.
        const SeatDevice& device = seats.Device(i + 1);
        if (engine::Text* text = deviceText[static_cast<std::size_t>(i)].Get()) {
            text->text = device.kind == SeatDevice::Kind::None ? "PRESS A BUTTON" : device.Name();
        }
        if (engine::Text* text = keysText[static_cast<std::size_t>(i)].Get()) {
            text->text = KeysOf(device);
        }
    }
    // The button is touched only when its state differs from the seats, not on each frame.
    if (engine::Button* play = playBtn.Get();
        play != nullptr && play->interactable() != seats.Full()) {
        play->SetInteractable(seats.Full());
    }
}

void TwoPlayerJoinListner::OnClick_Play() {
    GameSession& session = GameSession::Current();
    // Full is asked again at the click, so the match cannot start on a button state left from an
    // earlier frame.
    if (leaving_ || !session.Own<SeatAssignment>().Full()) {
        return;
    }
    GameSFX::PlayerButtonSound();
    // Mode and twoPlayer are written before LoadMenu, so whatever the loading screen starts finds
    // them already set.
    session.gameMode = GameMode::Match;
    session.twoPlayer = true;
    if (MenuManager::LoadMenu(MenuState::LoadingMenu)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}

void TwoPlayerJoinListner::OnClick_Back() {
    if (leaving_) {
        return;
    }
    GameSFX::PlayerButtonSound();
    GameSession& session = GameSession::Current();
    // Emptying the seats and clearing twoPlayer keeps a later match from the main menu from
    // starting with two people.
    session.Own<SeatAssignment>().Clear();
    session.twoPlayer = false;
    if (MenuManager::LoadMenu(MenuState::MainMenu)) {
        leaving_ = true;
        engine::Destroy(gameObject());
    }
}
