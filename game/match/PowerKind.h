#pragma once
// The nine powers, by the index they keep in saved state, the catalog and the HUD.

enum class PowerKind {
    FreezeKeeper = 0,
    Magnet = 1,
    FreezeOpponent = 2,
    Shield = 3,
    TimeFreeze = 4,
    KeeperBomb = 5,
    Tornado = 6,
    OpponentBomb = 7,
    PowerShot = 8,
};

constexpr int kPowerKinds = 9;

// The kind of a stored index; false when the index names none.
constexpr bool ToPowerKind(int index, PowerKind& out) {
    if (index < 0 || index >= kPowerKinds) {
        return false;
    }
    out = static_cast<PowerKind>(index);
    return true;
}
