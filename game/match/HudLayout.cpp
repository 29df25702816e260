#include "game/match/HudLayout.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/match/PowerCardManager.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr float kEdge = 40;     // from the screen's edges to the thumb controls
constexpr float kGap = 24;      // between two controls
constexpr float kTopEdge = 24;  // the small top buttons sit this close to the edge
constexpr float kTopButton = 104;
constexpr float kJoystick = 300, kShoot = 230, kSlide = 180;
constexpr float kScoreboardWidth = 760, kScoreboardTop = 18;
// Below this share of its size the card row no longer fits between the thumb controls and
// moves up above them (tall screens have the height to spare).
constexpr float kSmallestCardRow = 0.75f;

float Bottom(const Rect& r) {
    return r.y + r.height;
}

}  // namespace

float HudLayout::ScaleFor(Vec2 screen) {
    const float shorter = std::max(1.0f, std::min(screen.x, screen.y));
    return std::max(shorter / engine::Canvas::kReferenceHeight, kLegiblePixels / kSmallestText);
}

HudLayout HudLayout::For(Vec2 screen) {
    HudLayout l;
    l.scale = ScaleFor(screen);
    l.canvas = {std::max(1.0f, screen.x) / l.scale, std::max(1.0f, screen.y) / l.scale};
    const float w = l.canvas.x;
    const float h = l.canvas.y;

    // Top: the scoreboard in the middle, pause and camera at the right; on a narrow screen the
    // two buttons go below the scoreboard's band.
    l.scoreboard = {(w - kScoreboardWidth) / 2, kScoreboardTop, kScoreboardWidth,
                    kScoreboardHeight};
    const float buttonsWidth = 2 * kTopButton + 16;
    const bool besideBoard = w - kTopEdge - buttonsWidth >= l.scoreboard.x + kScoreboardWidth + 16;
    const float buttonsTop = besideBoard ? kTopEdge : Bottom(l.scoreboard) + 16;
    l.pause = {w - kTopEdge - kTopButton, buttonsTop, kTopButton, kTopButton};
    l.camera = {l.pause.x - 16 - kTopButton, buttonsTop, kTopButton, kTopButton};
    const float topBand = std::max(Bottom(l.scoreboard), Bottom(l.pause)) + kGap;

    // Bottom: the joystick under the left thumb, shoot and slide under the right one.
    l.joystick = {kEdge, h - kEdge - kJoystick, kJoystick, kJoystick};
    l.shoot = {w - kEdge - kShoot, h - kEdge - kShoot, kShoot, kShoot};
    l.slide = {l.shoot.x - kGap - kSlide, h - kEdge - kSlide, kSlide, kSlide};

    // The cards between the thumbs when they fit there, else in a row above them.
    // The row with the cards' name labels, which hang below them.
    const Vec2 row{4 * PowerCardManager::kCardWidth + 3 * PowerCardManager::kCardGap,
                   PowerCardManager::kCardHeight + PowerCardManager::kNameBelow};
    const float left = l.joystick.x + kJoystick + kGap;
    const float right = l.slide.x - kGap;
    const float between = std::min(1.0f, (right - left) / row.x);
    if (between >= kSmallestCardRow) {
        l.cardScale = between;
        const Vec2 size = row * between;
        l.cards = {(left + right - size.x) / 2, h - kEdge - size.y, size.x, size.y};
    } else {
        l.cardScale = std::min(1.0f, (w - 2 * kEdge) / row.x);
        const Vec2 size = row * l.cardScale;
        l.cards = {(w - size.x) / 2, l.joystick.y - kGap - size.y, size.x, size.y};
    }
    // The field power-up buttons over the middle of the card row, inside the bottom band.
    const float powerRow = 3 * l.powerUpSize + 2 * 12;
    l.powerUps = {l.cards.x + (l.cards.width - powerRow) / 2, l.cards.y - 16 - l.powerUpSize,
                  powerRow, l.powerUpSize};

    const float bottomBand =
        std::min({l.joystick.y, l.shoot.y, l.slide.y, l.cards.y, l.powerUps.y}) - kGap;
    l.playArea = {16, topBand, w - 32, std::max(1.0f, bottomBand - topBand)};
    return l;
}

Rect HudLayout::PlayAreaOnScreen() const {
    return {playArea.x / canvas.x, playArea.y / canvas.y, playArea.width / canvas.x,
            playArea.height / canvas.y};
}
