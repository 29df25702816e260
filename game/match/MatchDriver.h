#pragma once
// What the match's components may ask of the match driver without depending on it: the shared
// match flags and the few calls the footballers make. GameLogic is the driver.

class MatchDriver {
public:
    // The driver of the match being played, or nullptr outside a match.
    static MatchDriver* Of();

    // --- match flags
    bool playerIsUnderPower = false;  // a power effect runs on the user's side
    bool enemyIsUnderPower = false;   // ... on the opponent's side
    bool isPowerUpInScene = false;    // a field pick-up or its HUD button waits
    bool powerShotOn = false;         // the user's power shot window
    bool enemyPowerShot = false;      // the opponent's power shot window

    // Whether the clock ran out at a level score: the next goal wins.
    virtual bool InExtraTime() const = 0;
    // Decides the result from the score and shows it.
    virtual void CheckLevelStatus() = 0;
    // Fires a power of either side (enemyPower: the opponent fired it).
    virtual void PowerInitiate(int powerIndex, bool enemyPower) = 0;

protected:
    ~MatchDriver() = default;
};
