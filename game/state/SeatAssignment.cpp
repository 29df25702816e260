/*
 * Keeps which device sits in which of the two seats. Callers use seat numbers 1 and 2, with 0
 * meaning no seat, while the array is indexed from 0, hence the shifts by one. A seat is free when
 * its kind is None, and Join and Assign both ask SeatOf first so that a device never sits in two
 * seats.
 */
#include "game/state/SeatAssignment.h"

std::string SeatDevice::Name() const {
    switch (kind) {
        case Kind::KeyboardLeft:
            return "KEYBOARD LEFT";
        case Kind::KeyboardRight:
            return "KEYBOARD RIGHT";
        case Kind::Controller:
            return "CONTROLLER";
        case Kind::None:
            break;
    }
    return "";
}

const SeatDevice& SeatAssignment::Device(int seatNumber) const {
    // Static, so the reference returned for a bad seat number stays valid after the call.
    static const SeatDevice kNone;
    return seatNumber >= 1 && seatNumber <= kSeats
               ? seats_[static_cast<std::size_t>(seatNumber - 1)]
               : kNone;
}

int SeatAssignment::SeatOf(const SeatDevice& device) const {
    // Free seats hold a None device too, so without this test None would be reported as sitting in
    // the first free seat.
    if (device.kind == SeatDevice::Kind::None) {
        return 0;
    }
    for (int i = 0; i < kSeats; ++i) {
        if (seats_[static_cast<std::size_t>(i)] == device) {
            return i + 1;
        }
    }
    return 0;
}

int SeatAssignment::Join(const SeatDevice& device) {
    if (device.kind == SeatDevice::Kind::None || SeatOf(device) != 0) {
        return 0;
    }
    for (int i = 0; i < kSeats; ++i) {
        if (seats_[static_cast<std::size_t>(i)].kind == SeatDevice::Kind::None) {
            seats_[static_cast<std::size_t>(i)] = device;
            return i + 1;
        }
    }
    return 0;
}

bool SeatAssignment::Assign(int seatNumber, const SeatDevice& device) {
    if (seatNumber < 1 || seatNumber > kSeats) {
        return false;
    }
    const int current = SeatOf(device);
    // The device's own seat is accepted again. SeatOf gives 0 for a None device, so assigning one
    // empties the seat.
    if (current != 0 && current != seatNumber) {
        return false;
    }
    seats_[static_cast<std::size_t>(seatNumber - 1)] = device;
    return true;
}

void SeatAssignment::Leave(int seatNumber) {
    if (seatNumber >= 1 && seatNumber <= kSeats) {
        // The other seat does not move up; the next Join fills the gap.
        seats_[static_cast<std::size_t>(seatNumber - 1)] = {};
    }
}

void SeatAssignment::Clear() {
    seats_ = {};
}

bool SeatAssignment::Full() const {
    for (const SeatDevice& seat : seats_) {
        if (seat.kind == SeatDevice::Kind::None) {
            return false;
        }
    }
    return true;
}

void SeatAssignment::DefaultToKeyboard() {
    // Join fills the first free seat and never seats a half twice.
    Join({SeatDevice::Kind::KeyboardLeft});
    // If seat 1 already held a controller, the left half has just taken seat 2, and this call
    // changes nothing.
    Join({SeatDevice::Kind::KeyboardRight});
}
