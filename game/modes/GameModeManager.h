#pragma once
// The way of playing chosen by the menus before a match; read by every match component.

class GameModeManager {
public:
    enum class Mode { Match = 0, VSMode = 1, Tutorial = 2, Knockout = 3, Challenges = 4 };

    static inline Mode gameMode = Mode::Match;

    static const char* Name(Mode mode);
    // Accepts the names above; false for anything else.
    static bool Parse(const char* text, Mode& out);
};
