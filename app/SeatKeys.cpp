/*
 * Turns keyboard and controller state into the intent of two seats, and holds the match while a
 * seated controller is away. Join seats the device that PressedDevice finds; during a match Update
 * passes each seat's device to Read. If Present fails, Lose stops time and sets lostSeat_, and
 * Update then does nothing but WaitForReturn until Resume restores the time scale that Lose saved.
 */
#include "app/SeatKeys.h"

#include <algorithm>
#include <initializer_list>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/match/ControlSeat.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/SeatHud.h"
#include "game/state/GameSession.h"

using engine::Input;
using Kind = SeatDevice::Kind;

namespace {

constexpr int kResultKeyPointer = 3010;  // clear of the match keys' pointers

// One half of the keyboard.
struct HalfKeys {
    const char *left, *right, *up, *down, *shoot, *slide, *pick, *fire;
};
constexpr HalfKeys kLeftHalf{"a", "d", "w", "s", "f", "g", "r", "t"};
constexpr HalfKeys kRightHalf{"left", "right", "up", "down", "k", "l", "o", "p"};
constexpr const char* kPadButtons[] = {"a", "b", "x", "y", "lb", "rb", "start", "back"};
// The position is the card's index: lb, at 2, fires the third card.
constexpr const char* kPadCards[ControlSeat::kCards] = {"x", "y", "lb", "rb"};

// Held now, or pressed and already let go since the last frame.
bool HeldOrTapped(const std::string& key) {
    return Input::GetKey(key) || Input::GetKeyDown(key);
}

// Opposite keys held together cancel out: 1 - 1 = 0.
float Axis(const char* minus, const char* plus) {
    return (Input::GetKey(plus) ? 1.0f : 0.0f) - (Input::GetKey(minus) ? 1.0f : 0.0f);
}

bool AnyDown(const HalfKeys& half) {
    for (const char* key : {half.left, half.right, half.up, half.down, half.shoot, half.slide,
                            half.pick, half.fire}) {
        if (Input::GetKeyDown(key)) {
            return true;
        }
    }
    return false;
}

// Right and up together give (1, 1); the diagonal is not shortened here.
void ReadHalf(const HalfKeys& half, ControlSeat& seat) {
    seat.horizontal = Axis(half.left, half.right);
    seat.vertical = Axis(half.down, half.up);
    seat.shootHeld = HeldOrTapped(half.shoot);
    seat.slideHeld = HeldOrTapped(half.slide);
    // Two keys for four cards: one picks the next, the other fires the picked one.
    seat.picksCards = true;
    if (Input::GetKeyDown(half.pick)) {
        // Wraps round: from card 3 the next is (3 + 1) % 4 = 0.
        seat.selectedCard = (seat.selectedCard + 1) % ControlSeat::kCards;
    }
    // Comes after the pick, so pressing both keys in one frame fires the newly picked card.
    if (Input::GetKeyDown(half.fire)) {
        seat.cardPressed = seat.selectedCard;
    }
}

void ReadPad(int pad, ControlSeat& seat) {
    seat.picksCards = false;
    seat.horizontal = Input::GetAxis(Input::PadKey(pad, "x"));
    seat.vertical = Input::GetAxis(Input::PadKey(pad, "y"));
    seat.shootHeld = HeldOrTapped(Input::PadKey(pad, "a"));
    seat.slideHeld = HeldOrTapped(Input::PadKey(pad, "b"));
    // A card button both selects and fires. If several go down in one frame, the highest index
    // wins, since later turns of the loop overwrite earlier ones.
    for (int i = 0; i < ControlSeat::kCards; ++i) {
        if (Input::GetKeyDown(Input::PadKey(pad, kPadCards[i]))) {
            seat.selectedCard = i;
            seat.cardPressed = i;
        }
    }
}

// Asks for the key going down, not for it being held, so a shoot button still held from play does
// not press the result panel as it appears.
bool ShootDown(const SeatDevice& device) {
    switch (device.kind) {
        case Kind::KeyboardLeft:
            return Input::GetKeyDown(kLeftHalf.shoot);
        case Kind::KeyboardRight:
            return Input::GetKeyDown(kRightHalf.shoot);
        case Kind::Controller:
            return Input::GetKeyDown(Input::PadKey(device.pad, "a"));
        case Kind::None:
            break;
    }
    return false;
}

// Null when the footballer is gone or has no ControlSeat; callers check before writing.
ControlSeat* SeatOn(const engine::Ref<engine::GameObject>& footballer) {
    engine::GameObject* o = footballer.Get();
    return o != nullptr ? o->GetComponent<ControlSeat>() : nullptr;
}

}  // namespace

// Reports one device per call. The order settles ties: left half, right half, then controllers as
// ConnectedPads lists them. With f and k going down in the same frame, the left half is returned.
SeatDevice SeatKeys::PressedDevice() {
    if (AnyDown(kLeftHalf)) {
        return {Kind::KeyboardLeft};
    }
    if (AnyDown(kRightHalf)) {
        return {Kind::KeyboardRight};
    }
    for (const int pad : Input::ConnectedPads()) {
        for (const char* button : kPadButtons) {
            if (Input::GetKeyDown(Input::PadKey(pad, button))) {
                return {Kind::Controller, pad};
            }
        }
    }
    return {};
}

void SeatKeys::Read(const SeatDevice& device, ControlSeat& seat) {
    switch (device.kind) {
        case Kind::KeyboardLeft:
            ReadHalf(kLeftHalf, seat);
            break;
        case Kind::KeyboardRight:
            ReadHalf(kRightHalf, seat);
            break;
        case Kind::Controller:
            ReadPad(device.pad, seat);
            break;
        case Kind::None:
            // Without a device the seat is cleared on each read, so intent from an earlier device
            // does not linger.
            seat.Clear();
            break;
    }
}

// Only a controller can be missing. Keyboard halves and a seat with no device count as present, so
// an empty seat never stops the match.
bool SeatKeys::Present(const SeatDevice& device) {
    return device.kind != Kind::Controller || Input::PadConnected(device.pad);
}

int SeatKeys::Join(SeatAssignment& seats) {
    // A controller pulled out on the join screen gives its seat back.
    for (int seat = 1; seat <= SeatAssignment::kSeats; ++seat) {
        if (!Present(seats.Device(seat))) {
            seats.Leave(seat);
        }
    }
    // Comes after the seats are given back, so one freed in this call is already open to the
    // device pressed now.
    return seats.Join(PressedDevice());
}

void SeatKeys::Reset() {
    // A new match may begin while the old one is still waiting; without Resume the time scale
    // would stay at 0.
    if (lostSeat_ != 0) {
        Resume();
    }
    lostSeat_ = 0;
}

void SeatKeys::Update(engine::Engine& /*engine*/, SeatAssignment& seats) {
    GameLogic* logic = GameLogic::instance();
    SeatHud* hud = SeatHud::instance();
    if (logic == nullptr || hud == nullptr) {
        return;  // not a two-player match
    }
    // While a seat is lost neither device is read, so the remaining player's keys do not reach the
    // match.
    if (lostSeat_ != 0) {
        WaitForReturn(seats);
        return;
    }
    // Under a pause the match takes no keys: nothing steers, nothing fires.
    const HudButtonListener* matchHud = HudButtonListener::instance();
    const GameSession* session = GameSession::Find();
    // Either source is enough, and one that does not exist counts as not paused.
    const bool paused =
        (matchHud != nullptr && matchHud->paused()) ||
        (session != nullptr && (session->currentState == MenuState::PauseMenu ||
                                session->currentState == MenuState::VSModePauseMenu));
    for (int number = 1; number <= SeatAssignment::kSeats; ++number) {
        ControlSeat* seat = SeatOn(number == 1 ? logic->player : logic->enemy);
        const SeatDevice& device = seats.Device(number);
        hud->SetDeviceName(number, device.Name());
        // Checked before Read, so a missing controller is not polled. If it is seat 2's, seat 1
        // has already been read in this loop, which is why both seats are cleared.
        if (!Present(device)) {
            // Both stop where they stand: the other person must not play on alone.
            for (const auto* footballer : {&logic->player, &logic->enemy}) {
                if (ControlSeat* held = SeatOn(*footballer)) {
                    held->Clear();
                }
            }
            Lose(number);
            // One seat is waited for at a time. If both controllers are gone, seat 1 is handled
            // first and seat 2 is noticed by the first Update after Resume.
            return;
        }
        if (seat != nullptr && paused) {
            seat->Clear();
        } else if (seat != nullptr) {
            Read(device, *seat);
        }
        // Outside the pause check, so shoot still works the result panel when the seats are being
        // cleared.
        if (hud->resultShown() && ShootDown(device)) {
            PressResult();
        }
    }
    if (hud->resultShown() && (Input::GetKeyDown("return") || Input::GetKeyDown("keypad enter"))) {
        PressResult();
    }
}

void SeatKeys::Lose(int seatNumber) {
    lostSeat_ = seatNumber;
    // Must be saved before the scale is set to 0, or Resume would put back 0 and the match would
    // stay frozen.
    scaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    engine::Log::Warning(engine::Str("player ", seatNumber, "'s controller is gone: waiting"));
    if (SeatHud* hud = SeatHud::instance()) {
        hud->ShowReconnect(seatNumber);
    }
}

// The seat goes to the first device not seated elsewhere that presses a button: the same
// controller plugged back in (it comes back with a new id), another one, or a free keyboard
// half.
void SeatKeys::WaitForReturn(SeatAssignment& seats) {
    const SeatDevice pressed = PressedDevice();
    // Assign is tried only with a real device. If it refuses, lostSeat_ is unchanged and the next
    // frame tries again.
    if (pressed.kind == Kind::None || !seats.Assign(lostSeat_, pressed)) {
        return;
    }
    Resume();
}

void SeatKeys::Resume() {
    engine::Time::SetTimeScale(scaleBefore_);
    if (SeatHud* hud = SeatHud::instance()) {
        // Seat 0 means that nobody is waited for, as in lostSeat_.
        hud->ShowReconnect(0);
    }
    lostSeat_ = 0;
}

void SeatKeys::PressResult() {
    SeatHud* hud = SeatHud::instance();
    engine::GameObject* menu = hud != nullptr ? hud->menuBtn.Get() : nullptr;
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    // Does nothing unless the panel's button object exists and is active, so a press that comes
    // too early is simply lost.
    if (menu != nullptr && menu->activeInHierarchy() && ui != nullptr) {
        if (auto* button = menu->GetComponent<engine::Button>()) {
            ui->Tap(*button, kResultKeyPointer);
        }
    }
}
