/*
 * Plays the challenges through the on-screen stick and buttons. Each frame Update first deals with
 * what blocks play (no challenge loaded, the objective panel, the fade), then either hands the
 * frame to the AutoplayBot on the same object or passes it to Play, which picks the action by
 * challenge and objective number. Running goes from RunTo through Route, a grid search round
 * obstacles, to Steer. The held button, its time left and the slide wait carry over between
 * frames, and the fingers are lifted before control passes to the other bot.
 */
#include "app/ChallengeBot.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "app/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UISystem.h"
#include "game/match/Disc.h"
#include "game/match/GameLogic.h"
#include "game/match/HudButtonListener.h"
#include "game/match/PlayerController.h"
#include "game/modes/ChallengeController.h"
#include "game/modes/ChallengeProps.h"

using engine::GameObject;
using engine::Vec3;

namespace {

// Pointer ids of its own, one for the stick and one for buttons, apart from the +1 and +2 that
// AutoplayBot uses, so lifting one bot's finger doesn't lift the other's.
constexpr int kStickPointer = engine::UISystem::kBotPointer + 11;
constexpr int kButtonPointer = engine::UISystem::kBotPointer + 12;
constexpr float kCell = 0.25f;          // the route grid
constexpr float kConeClearance = 0.8f;  // body radius and a margin round a cone
constexpr float kPileClearance = 1.1f;  // a footballer carrying the ball keeps off a pile

// Gives the button only if its object is shown and it accepts presses, otherwise null, which Hold
// takes as nothing to do.
engine::Button* Usable(const engine::Ref<GameObject>& object) {
    if (!object || !object->activeInHierarchy()) {
        return nullptr;
    }
    engine::Button* b = object->GetComponent<engine::Button>();
    return b != nullptr && b->interactable() ? b : nullptr;
}

// Tells whether the straight line from a to b keeps out of every block. A block is a circle packed
// into a Vec3: x and z are its centre and y is its radius, not a height. For each one it finds the
// point of the segment nearest the centre and compares distances. On a line from (0,0) to (4,0), a
// block at x 2, z 0.5 with radius 0.8 gives t = 0.5 and a distance of 0.5, so the line is blocked.
bool Clear(Vec3 a, Vec3 b, const std::vector<Vec3>& blocks) {
    const Vec3 ab = engine::Flat(b - a);
    const float length = ab.Length();
    for (const Vec3& block : blocks) {
        const Vec3 centre{block.x, 0, block.z};
        float t =
            length > 1e-4f ? engine::Dot(engine::Flat(centre - a), ab) / (length * length) : 0;
        // Keeps the nearest point on the segment, so a block behind a or beyond b counts only if
        // it reaches the end itself.
        t = std::clamp(t, 0.0f, 1.0f);
        if (engine::Flat(a + ab * t - centre).Length() < block.y) {
            return false;
        }
    }
    return true;
}

// The piles still standing: their pennant shows.
std::vector<BoxParent*> StandingPiles() {
    std::vector<BoxParent*> piles;
    for (BoxParent* pile : engine::Engine::Current().FindObjectsOfType<BoxParent>()) {
        const engine::Transform* flag = pile->transform().GetChild(0);
        if (flag != nullptr && flag->gameObject().activeSelf()) {
            piles.push_back(pile);
        }
    }
    return piles;
}

// Packs each cone as Clear and Route expect it, with the clearance radius in y.
std::vector<Vec3> Cones() {
    std::vector<Vec3> blocks;
    for (RedCones* cone : engine::Engine::Current().FindObjectsOfType<RedCones>()) {
        const Vec3 p = cone->transform().position();
        blocks.push_back({p.x, kConeClearance, p.z});
    }
    return blocks;
}

}  // namespace

// Finds waypoints from a to b round the blocks with an A* search over a grid, then thins them to
// the corners. The result always holds at least one point and ends exactly at b. When the straight
// line is clear, or the search finds no way, it is just b.
std::vector<Vec3> ChallengeBot::Route(Vec3 a, Vec3 b, const std::vector<Vec3>& blocks,
                                      float halfLength, float halfWidth) {
    if (Clear(a, b, blocks)) {
        return {b};
    }
    // The extra one counts both border points: a half length of 9 gives 18 / 0.25 + 1 = 73
    // columns, and a half width of 5.5 gives 45 rows.
    const int w = static_cast<int>(2 * halfLength / kCell) + 1;
    const int h = static_cast<int>(2 * halfWidth / kCell) + 1;
    // Rounds to the nearest grid point and clamps, so a position off the pitch maps to the border
    // and the index stays in range. With a half length of 9, x = 0 falls in column 36.
    const auto cellOf = [&](Vec3 p) {
        const int x =
            std::clamp(static_cast<int>(std::lround((p.x + halfLength) / kCell)), 0, w - 1);
        const int z =
            std::clamp(static_cast<int>(std::lround((p.z + halfWidth) / kCell)), 0, h - 1);
        return z * w + x;
    };
    const auto centreOf = [&](int cell) {
        return Vec3{static_cast<float>(cell % w) * kCell - halfLength, 0,
                    static_cast<float>(cell / w) * kCell - halfWidth};
    };
    std::vector<char> blocked(static_cast<std::size_t>(w * h), 0);
    for (int cell = 0; cell < w * h; ++cell) {
        const Vec3 c = centreOf(cell);
        // A strip along the border is closed as well: with a half length of 9, the columns at 8.75
        // and 9 are out.
        const bool edge = std::abs(c.x) > halfLength - 0.4f || std::abs(c.z) > halfWidth - 0.4f;
        bool hit = edge;
        for (const Vec3& block : blocks) {
            hit = hit || engine::Flat(c - Vec3{block.x, 0, block.z}).Length() < block.y;
        }
        blocked[static_cast<std::size_t>(cell)] = hit ? 1 : 0;
    }
    const int start = cellOf(a);
    const int goal = cellOf(b);
    // Both ends are opened whatever covers them. The footballer may already stand inside a
    // clearance circle or by the border, and the target may lie in one; a closed goal cell could
    // never be entered.
    blocked[static_cast<std::size_t>(start)] = 0;
    blocked[static_cast<std::size_t>(goal)] = 0;
    std::vector<float> cost(static_cast<std::size_t>(w * h), 1e9f);
    std::vector<int> from(static_cast<std::size_t>(w * h), -1);
    using Entry = std::pair<float, int>;
    // std::greater puts the lowest estimate on top. A cell may be queued more than once; an
    // outdated entry does no harm, because the cost check below uses the best cost stored for the
    // cell.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    cost[static_cast<std::size_t>(start)] = 0;
    open.push({0, start});
    while (!open.empty()) {
        const auto [f, cell] = open.top();
        open.pop();
        if (cell == goal) {
            break;
        }
        const int cx = cell % w;
        const int cz = cell / w;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = cx + dx;
                const int nz = cz + dz;
                if ((dx == 0 && dz == 0) || nx < 0 || nz < 0 || nx >= w || nz >= h) {
                    continue;
                }
                const int next = nz * w + nx;
                if (blocked[static_cast<std::size_t>(next)] != 0) {
                    continue;
                }
                // Costs are counted in cells, with a diagonal step as the square root of two.
                const float step = (dx != 0 && dz != 0) ? 1.414f : 1.0f;
                const float g = cost[static_cast<std::size_t>(cell)] + step;
                if (g < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = g;
                    from[static_cast<std::size_t>(next)] = cell;
                    // The distance left is divided by the cell size to match the units of g: 1 m
                    // counts as 4 cells.
                    const float guess = engine::Flat(centreOf(next) - b).Length() / kCell;
                    open.push({g + guess, next});
                }
            }
        }
    }
    // No predecessor means that the goal wasn't reached, or that start and goal share a cell.
    // Leaving here also guarantees that the list of cells below isn't empty.
    if (from[static_cast<std::size_t>(goal)] < 0) {
        return {b};
    }
    std::vector<Vec3> cells;
    for (int cell = goal; cell != start && cell >= 0; cell = from[static_cast<std::size_t>(cell)]) {
        cells.push_back(centreOf(cell));
    }
    std::reverse(cells.begin(), cells.end());
    // Only the corners: from each point on to the farthest one seen in a straight line.
    std::vector<Vec3> route;
    Vec3 at = a;
    std::size_t i = 0;
    while (i < cells.size()) {
        // Starts at the next cell so the loop moves on even when no cell is in clear view, as when
        // the start lies inside a block.
        std::size_t far = i;
        for (std::size_t j = i; j < cells.size(); ++j) {
            if (Clear(at, cells[j], blocks)) {
                far = j;
            }
        }
        at = cells[far];
        route.push_back(at);
        i = far + 1;
    }
    // The last waypoint is the centre of the goal's cell, so it is replaced by the exact target.
    route.back() = b;
    return route;
}

void ChallengeBot::OnDisable() {
    if (auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>()) {
        Release(*ui);
    }
}

// Lifts both fingers. The held reference is cleared even if its button no longer exists, otherwise
// Hold could go on refusing new presses.
void ChallengeBot::Release(engine::UISystem& ui) {
    if (engine::Button* b = held_.Get()) {
        ui.Release(*b, kButtonPointer);
    }
    held_.Reset();
    if (joystickDown_) {
        ui.ReleasePointer(kStickPointer);
        joystickDown_ = false;
    }
}

// Switches the match bot on or off, looking it up on first use. SetEnabled is called only on a
// change; switching it off makes that bot let go of its own stick and button in OnDisable.
void ChallengeBot::HandOver(bool toMatchBot) {
    if (!matchBot_) {
        matchBot_ = gameObject().GetComponent<AutoplayBot>();
    }
    if (AutoplayBot* bot = matchBot_.Get(); bot != nullptr && bot->enabled() != toMatchBot) {
        bot->SetEnabled(toMatchBot);
    }
}

void ChallengeBot::Steer(engine::UISystem& ui, HudButtonListener& hud, Vec3 direction) {
    engine::Joystick* stick = hud.myJoyStick.Get();
    if (stick == nullptr || !stick->isActiveAndEnabled()) {
        if (joystickDown_) {
            ui.ReleasePointer(kStickPointer);
            joystickDown_ = false;
        }
        return;
    }
    const Vec3 flat = engine::Flat(direction);
    const engine::Vec2 dir =
        flat.SqrLength() > 1e-6f ? engine::Vec2{flat.x, flat.z}.Normalized() : engine::Vec2{};
    // Skips the drag while the direction stays within about two degrees of the last one (the
    // cosine of 2 degrees is 0.9994). A zero direction isn't skipped, so the stick can be brought
    // back to its centre.
    if (joystickDown_ && engine::Dot(dir, lastDirection_) > 0.9994f && dir.SqrLength() > 0) {
        return;
    }
    joystickDown_ = ui.DragJoystick(*stick, dir, kStickPointer) || joystickDown_;
    lastDirection_ = dir;
}

// Starts a press that Update ends once the seconds run out. One button is held at a time: a call
// during a hold, or with a null button, does nothing.
void ChallengeBot::Hold(engine::UISystem& ui, engine::Button* button, float seconds) {
    if (held_ || button == nullptr) {
        return;
    }
    if (ui.Press(*button, kButtonPointer)) {
        held_ = *button;
        holdLeft_ = seconds;
    }
}

void ChallengeBot::RunTo(engine::UISystem& ui, HudButtonListener& hud, Vec3 target,
                         const std::vector<Vec3>& blocks) {
    const GameLogic* logic = GameLogic::instance();
    if (logic == nullptr || !logic->player) {
        return;
    }
    const Vec3 me = logic->player->transform().position();
    routeAge_ += engine::Time::deltaTime();
    // The route is planned anew when there is none, after half a second, or when the target has
    // moved more than 0.3 m. In between the old one is followed, which spares a grid search every
    // frame.
    if (route_.empty() || routeAge_ > 0.5f || engine::Flat(target - routeTarget_).Length() > 0.3f) {
        route_ = Route(me, target, blocks, 9, 5.5f);
        routeTarget_ = target;
        routeAge_ = 0;
    }
    // Drops waypoints already reached but keeps the last one, so front() below stays valid on
    // arrival.
    while (route_.size() > 1 && engine::Flat(route_.front() - me).Length() < 0.35f) {
        route_.erase(route_.begin());
    }
    Steer(ui, hud, route_.front() - me);
}

void ChallengeBot::Update() {
    auto* ui = engine::Engine::Current().GetSystem<engine::UISystem>();
    ChallengeController* c = ChallengeController::instance();
    HudButtonListener* hud = HudButtonListener::instance();
    if (ui == nullptr || c == nullptr || hud == nullptr || !c->Loaded()) {
        HandOver(true);
        return;
    }
    if (c->ObjectivePanelOpen()) {
        HandOver(false);
        Release(*ui);
        // Counted in real time, so the reading time passes even if the game's clock is stopped. If
        // the tap doesn't land, the count stays and it is tried again next frame.
        panelSeen_ += engine::Time::unscaledDeltaTime();
        engine::Button* go = Usable(c->continueBtn);
        if (go != nullptr && panelSeen_ >= readTime && ui->Tap(*go, kButtonPointer)) {
            panelSeen_ = 0;
        }
        return;
    }
    panelSeen_ = 0;
    // Between attempts the screen fades through black: nothing to see, nothing to do.
    const engine::GameObject* black = c->blackScreen.Get();
    const engine::Image* fade = black != nullptr ? black->GetComponent<engine::Image>() : nullptr;
    if (fade != nullptr && fade->color.a > 0.05f) {
        HandOver(false);
        Release(*ui);
        return;
    }
    const int n = c->challengeNo;
    // A goal to score or a match to win: the match bot knows how.
    if (n == 7 || n == 6 || (n == 3 && c->objectiveNo == 1)) {
        // The fingers go up before the match bot takes over, or this bot's stick and button would
        // stay pressed beside the other's.
        if (held_ || joystickDown_) {
            Release(*ui);
        }
        HandOver(true);
        return;
    }
    HandOver(false);
    const float dt = engine::Time::deltaTime();
    if (held_) {
        holdLeft_ -= dt;
        if (holdLeft_ <= 0) {
            if (engine::Button* b = held_.Get()) {
                ui->Release(*b, kButtonPointer);
            }
            held_.Reset();
        }
    }
    // Reached only while this bot is playing, so the wait stands still during the panel, the fade
    // and the match bot's turns.
    slideWait_ = std::max(0.0f, slideWait_ - dt);
    if (c->endChallengeCalled) {
        Release(*ui);
        return;
    }
    Play(*c, *hud, *ui, dt);
}

// Picks the action by challenge number: 0 and 1 run to the finish round the cones, 2 and 3 shoot
// at piles after a first practice shot in 2, and 4 and 5 slide at the opponent. Update has already
// given 6, 7 and the second objective of 3 to the match bot.
void ChallengeBot::Play(ChallengeController& c, HudButtonListener& hud, engine::UISystem& ui,
                        float dt) {
    const GameLogic* logic = GameLogic::instance();
    if (logic == nullptr || !logic->player) {
        return;
    }
    const int n = c.challengeNo;
    if (n == 0 || n == 1) {
        FinishArea* finish = engine::Engine::Current().FindObjectOfType<FinishArea>();
        if (finish != nullptr) {
            RunTo(ui, hud, finish->transform().position(), Cones());
        }
        return;
    }
    if (n == 2 && c.objectiveNo == 0) {
        // Hold shoot as the hand shows, and let go.
        const Disc* disc = logic->disc ? logic->disc->GetComponent<Disc>() : nullptr;
        if (disc != nullptr && disc->myOwner == Disc::MyOwner::PLAYER && hud.ShootBtnInteract()) {
            Hold(ui, Usable(hud.shootBtn), 0.5f);
        }
        return;
    }
    if (n == 2 || n == 3) {
        ShootPiles(ui, hud);
        return;
    }
    if (n == 4 || n == 5) {
        const Vec3 them = logic->enemy ? logic->enemy->transform().position() : Vec3{};
        const bool ballShown = logic->disc && logic->disc->activeInHierarchy();
        const Disc* disc = ballShown ? logic->disc->GetComponent<Disc>() : nullptr;
        const bool loose = disc != nullptr && disc->myOwner == Disc::MyOwner::Null;
        // With no ball on show its place is taken by the opponent's, so there is a point to run to
        // either way.
        const Vec3 ball = ballShown ? logic->disc->transform().position() : them;
        const engine::Joystick* stick = hud.myJoyStick.Get();
        if (n == 4 && c.objectiveNo == 0 && (stick == nullptr || !stick->isActiveAndEnabled())) {
            // The stick comes on after a first slide, as the hand shows.
            if (hud.SlideBtnInteract() && slideWait_ <= 0) {
                Hold(ui, Usable(hud.slideBtn), 0.2f);
                slideWait_ = 1.0f;
            }
            return;
        }
        // A ball knocked loose is simply run onto; otherwise slide into the opponent.
        SlideInto(ui, hud, loose && n == 4 ? ball : them, dt);
    }
}

// Runs toward the given point but judges the slide by the opponent: close enough, the wait over,
// the button ready and the footballer facing within 35 degrees. So it may chase a loose ball and
// still slide when the opponent comes near.
void ChallengeBot::SlideInto(engine::UISystem& ui, HudButtonListener& hud, Vec3 toward,
                             float /*dt*/) {
    const GameLogic* logic = GameLogic::instance();
    const Vec3 me = logic->player->transform().position();
    const Vec3 them = logic->enemy ? logic->enemy->transform().position() : toward;
    Steer(ui, hud, toward - me);
    const float distance = engine::Flat(them - me).Length();
    const Vec3 facing = logic->player->transform().forward();
    if (distance < slideRange && slideWait_ <= 0 && hud.SlideBtnInteract() &&
        engine::Angle(engine::Flat(facing), engine::Flat(them - me)) < 35) {
        Hold(ui, Usable(hud.slideBtn), 0.2f);
        slideWait_ = 1.2f;
    }
}

// Beside each pile still standing, across the pitch from it, facing it: a shot from there is
// nowhere near the goal's line, so it goes where the footballer faces.
void ChallengeBot::ShootPiles(engine::UISystem& ui, HudButtonListener& hud) {
    const GameLogic* logic = GameLogic::instance();
    const Vec3 me = logic->player->transform().position();
    const std::vector<BoxParent*> piles = StandingPiles();
    if (piles.empty() || !logic->disc || !logic->disc->activeInHierarchy()) {
        // A zero direction centres the stick, so the footballer isn't left running on the last
        // heading.
        Steer(ui, hud, {});
        return;
    }
    const BoxParent* pile = *std::min_element(piles.begin(), piles.end(), [&](auto* a, auto* b) {
        return engine::Flat(a->transform().position() - me).Length() <
               engine::Flat(b->transform().position() - me).Length();
    });
    const Vec3 p = pile->transform().position();
    std::vector<Vec3> blocks;
    for (const BoxParent* each : piles) {
        const Vec3 q = each->transform().position();
        blocks.push_back({q.x, kPileClearance, q.z});
    }
    const Vec3 ball = logic->disc->transform().position();
    const Disc* disc = logic->disc->GetComponent<Disc>();
    if (disc == nullptr || disc->myOwner != Disc::MyOwner::PLAYER) {
        if (!held_) {
            // With no blocks the route is the straight line: the ball may lie within a pile's
            // clearance, where a detour would be no help.
            RunTo(ui, hud, ball, {});
        }
        return;
    }
    // The spot lies on the side of the pile toward the middle of the pitch: a pile at z = 2 is
    // shot at from z = 2 - shotSpot, one at z = -2 from z = -2 + shotSpot.
    const Vec3 spot = p + Vec3{0, 0, p.z > 0 ? -shotSpot : shotSpot};
    // Within 0.45 m counts as there. Once shoot is held it keeps aiming even if the footballer
    // drifts off the spot, rather than running back in the middle of the charge.
    if (engine::Flat(spot - me).Length() > 0.45f && !held_) {
        RunTo(ui, hud, spot, blocks);
        return;
    }
    Steer(ui, hud, p - me);
    const Vec3 facing = engine::Flat(logic->player->transform().forward());
    // The stick turns the footballer over some frames, so the press waits until it faces the pile
    // within 10 degrees.
    if (engine::Angle(facing, engine::Flat(p - me)) < 10 && hud.ShootBtnInteract()) {
        Hold(ui, Usable(hud.shootBtn), 0.3f);
    }
}
