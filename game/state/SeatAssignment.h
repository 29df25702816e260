#pragma once
// Who plays with what in a match between two people on one machine: each of the two seats
// holds one device, a half of the keyboard or one game controller. The join screen fills it
// as each person presses a button of theirs; the match reads it when the footballers spawn.
// Kept by the session for the run (GameSession::Own).

#include <array>
#include <string>

struct SeatDevice {
    enum class Kind { None, KeyboardLeft, KeyboardRight, Controller };
    Kind kind = Kind::None;
    int pad = -1;  // the controller's id, for Kind::Controller

    bool operator==(const SeatDevice& other) const {
        return kind == other.kind && (kind != Kind::Controller || pad == other.pad);
    }
    // "KEYBOARD LEFT", "KEYBOARD RIGHT", "CONTROLLER", or "" for none.
    std::string Name() const;
};

class SeatAssignment {
public:
    static constexpr int kSeats = 2;

    // The device of seat 1 or 2 (none outside that range).
    const SeatDevice& Device(int seatNumber) const;
    // The seat a device sits in, 0 for none.
    int SeatOf(const SeatDevice& device) const;
    // Gives the device the first free seat; its seat number, or 0 when it has one already or
    // both are taken.
    int Join(const SeatDevice& device);
    // Puts a device in a given seat (a controller plugged back in for a lost one); false when
    // the device sits elsewhere.
    bool Assign(int seatNumber, const SeatDevice& device);
    void Leave(int seatNumber);
    void Clear();
    bool Full() const;
    // Two people who never joined play on the keyboard's two halves.
    void DefaultToKeyboard();

private:
    std::array<SeatDevice, kSeats> seats_{};
};
