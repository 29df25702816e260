#pragma once
// A new player at the keyboard, for measuring how a first match goes for a person. Unlike the
// skilled bots it has only what a person has:
//
// - Hands: it types. Every press is an SDL key event pushed into SDL's event queue, read back
//   by the same event path the window uses (InputRouter, then MatchKeys onto the HUD), so it
//   steers with WASD (eight ways, no analogue stick), shoots with J, slides with K and fires
//   cards with 1-4.
// - Eyes: it sees the picture. Ten times a second at most it notes where the ball, the two
//   footballers and the two goals are on the screen (the match camera's projection of them, a
//   little off, as an eye judges), and nothing else: not who holds the ball, not the clock, not
//   the HUD's state. Whether it has the ball it judges from the ball being at its feet.
// - Reaction: it acts on what it saw a quarter to two fifths of a second ago (its own figure,
//   drawn at the start), so it runs on past a turning ball and overshoots before it turns.
//
// Three beginner styles: `idle` touches nothing; `rusher` runs at the ball and at the
// opponent's goal, taps shoot and slide and never aims; `casual` chases the ball, shoots when
// running roughly at the goal in the opponent's half, slides at an opponent near it with the
// ball and fires a card now and then.

#include <cstdint>
#include <deque>
#include <random>
#include <string>

#include <SDL.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Vec2.h"

class CameraMotion;

class PersonBot : public engine::Component {
public:
    enum class Style { Idle, Rusher, Casual };

    // Parses "idle", "rusher" or "casual"; false for anything else.
    static bool ParseStyle(const std::string& text, Style& out);
    static const char* StyleName(Style style);
    static bool IsStyle(const std::string& text) {
        Style s{};
        return ParseStyle(text, s);
    }

    void Setup(Style style, std::uint64_t seed);
    Style style() const { return style_; }

    int shots() const { return shots_; }
    int slides() const { return slides_; }
    int cards() const { return cards_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // One look at the screen: positions in pixels of a 1280-wide picture, y down.
    struct Sight {
        double at = 0;
        bool seen = false;
        engine::Vec2 ball, me, them, theirGoal, ourGoal;
    };
    bool Look(Sight& out);  // the eye's errors come off its own dice
    void Decide(const Sight& now, const Sight& before, float dt);
    void Steer(engine::Vec2 screenDirection);
    void Key(SDL_Keycode key, bool down);
    void Tap(SDL_Keycode key, float seconds);
    float Uniform(float lo, float hi);

    Style style_ = Style::Idle;
    std::mt19937_64 rng_;
    float reaction_ = 0.3f;  // seconds between seeing and acting
    engine::Ref<CameraMotion> camera_;
    std::deque<Sight> seen_;  // recent looks, oldest first
    double lastLook_ = -1;
    double lastDecide_ = -1;
    // Keys held now: steering (w, a, s, d) and the timed taps.
    bool up_ = false, down_ = false, left_ = false, right_ = false;
    engine::Vec2 heading_;  // the direction the held steering keys give
    SDL_Keycode tapKey_ = 0;
    float tapLeft_ = 0;
    float carried_ = 0;    // seconds it has seen the ball at its feet
    float slideWait_ = 0;  // seconds until it slides again
    float cardWait_ = 0;   // seconds until it tries a card
    float wobble_ = 0;     // a casual player's drift off the straight line, degrees
    float wobbleWait_ = 0;
    float carryBeforeShot_ = 0;
    int shots_ = 0, slides_ = 0, cards_ = 0;
    bool reported_ = false;
    float overFor_ = 0;  // seconds since the match ended
};
