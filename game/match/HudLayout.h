#pragma once
// Where the match HUD's controls sit for a screen size, and the part of the screen they leave
// to the pitch. The interface scales from its 1920 x 1080 reference by the screen's shorter
// side, never below the scale at which its smallest text still reads; the controls keep to
// bands along the top and the bottom edges, so the pitch (framed by the camera into playArea)
// is never under one of them, from 4:3 to 21:9 and on a tall phone-like screen.
//
// Rects are canvas units, origin top-left, y down.

#include "engine/ui/Rect.h"
#include "engine/ui/Vec2.h"

struct HudLayout {
    // The smallest HUD text, in canvas units, and the size it must keep on screen.
    static constexpr float kSmallestText = 26;
    static constexpr float kLegiblePixels = 12;
    static constexpr float kScoreboardHeight = 140;  // flags and scores, the names under them

    // Screen pixels per canvas unit.
    static float ScaleFor(engine::Vec2 screen);
    // The layout for a screen of this size in pixels.
    static HudLayout For(engine::Vec2 screen);

    engine::Vec2 canvas;  // the screen in canvas units
    float scale = 1;      // screen pixels per canvas unit
    engine::Rect scoreboard, pause, camera;
    engine::Rect joystick, shoot, slide;
    engine::Rect cards;      // the card row at its drawn size
    float cardScale = 1;     // the row's scale against its template size
    engine::Rect powerUps;   // the field power-up buttons, side by side
    float powerUpSize = 96;  // one of them
    engine::Rect playArea;   // clear of every control: where the pitch is framed

    // playArea as fractions of the screen (0..1 both ways).
    engine::Rect PlayAreaOnScreen() const;
};
