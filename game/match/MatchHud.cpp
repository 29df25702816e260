/*
 * Builds the whole match HUD in one pass, stores the widgets in the HudButtonListener that runs
 * them, and returns in MatchHudParts those that others fill or use. BuildControls and
 * BuildScoreboard fill the gameplay node, to which Build adds the pause and camera buttons and the
 * card holder; the coaching hints, countdown, splash and chest hang on the root after it. The
 * order of creation matters, since it settles what lies over what. Widgets that wait for their
 * moment are built inactive, and the joystick is switched off at the end, once its references are
 * set.
 */
#include "game/match/MatchHud.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/match/CoachingHud.h"
#include "game/match/HudButtonListener.h"
#include "game/match/HudLayout.h"
#include "game/match/UiBuild.h"

using engine::Anchor;
using engine::Colour;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;

namespace {

// Two functions share this name: this one makes a sprite from a pattern, its colours and an
// optional glyph or wording, and the other puts a sprite on an object. Hence the nested calls,
// Picture(o, Picture(...)).
engine::SpriteRef Picture(const char* name, const char* pattern, std::vector<Colour> colours,
                          const char* glyph = "") {
    return ui_build::Sprite(name, pattern, std::move(colours), glyph);
}

using ui_build::Node;

RectTransform& Rect(GameObject& o) {
    return RectTransform::Of(o);
}

// The sprite may be nullptr for a picture chosen later, as with the flags and the splash. The
// image is returned so that the caller can adjust it, for instance to let touches through.
Image& Picture(GameObject& o, engine::SpriteRef sprite, Colour colour = {1, 1, 1, 1}) {
    Image& image = o.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = colour;
    return image;
}

using ui_build::Label;

// A round action button with a label, relaying press and release to the HUD.
GameObject& ActionButton(GameObject& parent, const char* name, const char* label, Vec2 position,
                         float size, Colour colour, const char* glyph) {
    GameObject& o = Node(name, parent);
    Rect(o).SetFixed(Anchor::BottomRight, {size, size}, position);
    Picture(o, Picture(name, "circle", {colour, {1, 1, 1, 0.9f}}, glyph));
    // Carries no handler yet; BuildControls adds press and release for shoot and slide once both
    // exist.
    o.AddComponent<engine::Button>();
    // Text and inset grow with the button: 250 gives text of 42.5 and an inset of 155, 190 gives
    // 32.3 and 117.8.
    Label(o, "Label", label, size * 0.17f).rectTransform().SetInsets(0, size * 0.62f, 0, 0);
    return o;
}

// Splits its results: scores, clock and extra-time label go to the HUD, while flags, codes and
// names go out through parts.
void BuildScoreboard(GameObject& root, HudButtonListener& hud, MatchHudParts& parts) {
    GameObject& board = Node("Scoreboard", root);
    // Flags, codes, scores and the clock along the top; both names in a strip under them.
    Rect(board).SetFixed(Anchor::Top, {760, HudLayout::kScoreboardHeight}, {0, 18});
    // Measured from the board's middle, with y growing downwards: a row 104 high at the top sits
    // half the remaining height above it. A board 140 high would give -18.
    constexpr float kRowY = -(HudLayout::kScoreboardHeight - 104) / 2;  // the top row's middle
    Picture(board,
            Picture("Scoreboard", "panel", {{0.05f, 0.08f, 0.16f, 0.82f}, {1, 1, 1, 0.15f}}));
    // The board is for reading only, so touches pass through it.
    board.GetComponent<Image>()->raycastTarget = false;
    hud.scoreboard = board;

    GameObject& flags = Node("FlagHolder", board);
    Rect(flags).FillParent();
    parts.flagHolder = &flags;
    // Starts hidden and without a sprite; MatchManager::SetupTeamsFlags supplies the flag and then
    // activates it. With preserveAspect off, the flag fills the 84 x 56 box whatever its own
    // proportions.
    const auto flag = [&](const char* name, Vec2 anchor, Vec2 position) {
        GameObject& f = Node(name, flags);
        Rect(f).SetFixed(anchor, {84, 56}, position);
        Image& image = Picture(f, nullptr);
        image.preserveAspect = false;
        image.raycastTarget = false;
        f.SetActive(false);
        return &image;
    };
    parts.playerFlag = flag("PlayerFlag", Anchor::Left, {22, kRowY});
    parts.opponentFlag = flag("OpponentFlag", Anchor::Right, {-22, kRowY});
    // Left empty here; MatchManager writes the first three characters of the team's name into it.
    const auto code = [&](const char* name, Vec2 anchor, Vec2 position) {
        GameObject& c = Node(name, flags);
        Rect(c).SetFixed(anchor, {110, 60}, position);
        return &Label(c, "Code", "", 34);
    };
    parts.playerCountryText = code("PlayerCountry", Anchor::Left, {112, kRowY});
    parts.opponentCountryText = code("OpponentCountry", Anchor::Right, {-112, kRowY});
    // Each name starts 22 in from its side and is 340 wide, so the pair leaves 36 free in the
    // middle of the 760 board.
    const auto name = [&](const char* n, Vec2 anchor, Vec2 position, Text::Alignment align) {
        GameObject& c = Node(n, flags);
        Rect(c).SetFixed(anchor, {340, 36}, position);
        Text& t = Label(c, "Name", "", HudLayout::kSmallestText, align);
        t.overflow = Text::Overflow::Ellipsis;  // a long name ends in "…" inside its strip
        t.gameObject().SetActive(false);        // the match manager shows the label's own object
        return &t;
    };
    parts.playerNameText =
        name("PlayerName", Anchor::BottomLeft, {22, -2}, Text::Alignment::MiddleLeft);
    parts.opponentNameText =
        name("OpponentName", Anchor::BottomRight, {-22, -2}, Text::Alignment::MiddleRight);

    const auto score = [&](const char* n, Vec2 anchor, Vec2 position) {
        GameObject& s = Node(n, board);
        Rect(s).SetFixed(anchor, {90, 90}, position);
        return &Label(s, "Score", "0", 64);
    };
    hud.playerGoalText = score("PlayerGoals", Anchor::Center, {-150, kRowY});
    hud.enemyGoalText = score("EnemyGoals", Anchor::Center, {150, kRowY});
    GameObject& clock = Node("Clock", board);
    Rect(clock).SetFixed(Anchor::Center, {200, 70}, {0, kRowY});
    Picture(clock, Picture("ClockBack", "panel", {{0, 0, 0, 0.55f}})).raycastTarget = false;
    hud.timePassedText = Label(clock, "Time", "00 : 00", 46);
    // In the clock's place, which it takes over: nothing new over the pitch.
    GameObject& extra = Node("ExtraTime", board);
    // Centred on 380 of the board's 760, this spans 275 to 485 and just meets the score boxes,
    // which span 185 to 275 and 485 to 575. A wider label would run into the scores.
    Rect(extra).SetFixed(Anchor::Center, {210, 70}, {0, kRowY});
    // The HUD shows and hides the label's own object.
    Text& extraLabel = Label(extra, "Label", "EXTRA TIME", 28);
    extraLabel.color = {1, 0.85f, 0.2f, 1};
    extraLabel.gameObject().SetActive(false);
    hud.extraTimeText = extraLabel;
}

void BuildControls(GameObject& gameplay, HudButtonListener& hud) {
    GameObject& base = Node("Joystick", gameplay);
    Rect(base).SetFixed(Anchor::BottomLeft, {330, 330}, {90, -80});
    hud.jsFixed = Picture(
        base, Picture("JoystickBase", "ring", {{1, 1, 1, 0.35f}, {0, 0, 0, 0.25f}}), {1, 1, 1, 1});
    GameObject& handle = Node("Handle", base);
    Rect(handle).SetFixed(Anchor::Center, {140, 140}, {0, 0});
    hud.jsHandle = Picture(handle, Picture("JoystickHandle", "circle", {{1, 1, 1, 0.9f}}));
    // A touch on the handle must reach the base beneath it, which carries the Joystick. It also
    // means SetMyJoy has just the base's touch area to switch.
    hud.jsHandle->raycastTarget = false;
    auto& stick = base.AddComponent<engine::Joystick>();
    stick.handle = Rect(handle);
    hud.myJoyStick = stick;

    hud.shootBtn = ActionButton(gameplay, "ShootBtn", "SHOOT", {-90, -90}, 250,
                                {0.93f, 0.33f, 0.16f, 1}, "ball");
    hud.slideBtn = ActionButton(gameplay, "SlideBtn", "SLIDE", {-390, -70}, 190,
                                {0.16f, 0.55f, 0.95f, 1}, "slide");
    // Used without a null check because ActionButton has just added the Button.
    auto* shoot = hud.shootBtn->GetComponent<engine::Button>();
    // Press and release are relayed separately, where the pause button needs just a click, so the
    // HUD learns both when a finger goes down and when it lifts.
    shoot->onPress.Add(&hud, &HudButtonListener::ShootButtonDownEvent);
    shoot->onRelease.Add(&hud, &HudButtonListener::ShootButtonUpEvent);
    auto* slide = hud.slideBtn->GetComponent<engine::Button>();
    slide->onPress.Add(&hud, &HudButtonListener::SlideButtonDownEvent);
    slide->onRelease.Add(&hud, &HudButtonListener::SlideButtonUpEvent);
    hud.shootBtn->SetActive(false);
    hud.slideBtn->SetActive(false);

    const auto powerUp = [&](const char* name, const char* glyph, float y, Colour colour) {
        GameObject& o = ActionButton(gameplay, name, "", {-40, y}, 130, colour, glyph);
        // Replaces the bottom-right anchor that ActionButton set, so y now counts from the middle
        // of the right edge. The three buttons stand 150 apart and are 130 high, which leaves gaps
        // of 20.
        Rect(o).SetFixed(Anchor::Right, {130, 130}, {-40, y});
        o.SetActive(false);
        return &o;
    };
    hud.freezeBtn = powerUp("FreezeBtn", "ice", -170, {0.55f, 0.85f, 1, 1});
    hud.freezeGKBtn = powerUp("FreezeGKBtn", "snowflake", -20, {0.4f, 0.75f, 1, 1});
    hud.powerSnatchBtn = powerUp("PowerSnatchBtn", "bolt", 130, {1, 0.8f, 0.2f, 1});
}

}  // namespace

// The pointers in the result refer to objects of the tree and hold only as long as the HUD exists.
MatchHudParts MatchHud::Build() {
    MatchHudParts parts;
    GameObject& root = engine::CreateObject("HUD");
    root.AddComponent<engine::Canvas>();
    Rect(root).FillParent();
    auto& hud = root.AddComponent<HudButtonListener>();
    parts.hud = &hud;

    GameObject& gameplay = Node("Gameplay", root);
    Rect(gameplay).FillParent();
    // Controls, scoreboard, pause, camera and cards share this parent, so they can be hidden at
    // once while the countdown, splash and chest on the root stay up.
    hud.gameplayCanvas = gameplay;
    BuildControls(gameplay, hud);
    BuildScoreboard(gameplay, hud, parts);

    GameObject& pause = Node("PauseBtn", gameplay);
    Rect(pause).SetFixed(Anchor::TopRight, {104, 104}, {-28, 28});
    Picture(pause, Picture("PauseBtn", "circle", {{0.05f, 0.08f, 0.16f, 0.8f}}, "pause"));
    pause.AddComponent<engine::Button>().onClick.Add(&hud, &HudButtonListener::OnClick_PauseBtn);
    Label(pause, "Label", "II", 44);
    pause.SetActive(false);
    hud.pauseBtn = pause;

    GameObject& camera = Node("CameraBtn", gameplay);
    // Pause takes up 28 to 132 from the right edge, so starting at 150 leaves a gap of 18.
    Rect(camera).SetFixed(Anchor::TopRight, {104, 104}, {-150, 28});
    Picture(camera, Picture("CameraBtn", "circle", {{0.05f, 0.08f, 0.16f, 0.8f}}));
    camera.AddComponent<engine::Button>();
    Text& camLabel = Label(camera, "Label", "CAM", 26);
    camLabel.rectTransform().SetInsets(0, 58, 0, 8);
    parts.camNumber = &Label(camera, "Number", "1", 46);
    parts.camNumber->rectTransform().SetInsets(0, 0, 0, 30);
    parts.cameraBtn = &camera;
    hud.cameraBtn = camera;

    GameObject& cards = Node("PowerCards", gameplay);
    // On the 1920 canvas the holder spans 610 to 1310. The joystick ends at 420 and the slide
    // button begins at 1340, so widening the holder by more than 60 would put cards under that
    // button.
    Rect(cards).SetFixed(Anchor::Bottom, {700, 200}, {0, -70});
    parts.cardHolder = &cards;
    hud.cardHolder = cards;

    // Over the controls it points at, under the countdown and the splashes.
    parts.coaching = &CoachingHud::Build(root, hud);

    GameObject& countdown = Node("Countdown", root);
    Rect(countdown).SetFixed(Anchor::Center, {400, 300}, {0, -60});
    parts.timerText = &Label(countdown, "Digits", "3", 220);
    parts.timerText->color = {1, 0.92f, 0.3f, 1};
    parts.timerText->effect = Text::Effect::Outline;
    // The match driver shows and hides the label's own object.
    parts.timerText->gameObject().SetActive(false);

    GameObject& splash = Node("Splash", root);
    Rect(splash).SetFixed(Anchor::Center, {980, 360}, {0, -40});
    // One image serves all four splashes: the sprites made below are kept on the HUD, and this one
    // stays empty until one is put in.
    hud.OnGoalSplash = Picture(splash, nullptr);
    // The splash lies across the middle of the screen and must not swallow touches meant for what
    // is under it.
    hud.OnGoalSplash->raycastTarget = false;
    splash.SetActive(false);
    hud.goalImage =
        Picture("GoalSplash", "banner", {{1, 0.8f, 0.1f, 1}, {0.6f, 0.1f, 0.0f, 1}}, "GOAL!");
    hud.concededImage = Picture("ConcededSplash", "banner",
                                {{0.42f, 0.47f, 0.58f, 1}, {0.1f, 0.12f, 0.2f, 1}}, "THEY SCORE");
    hud.winImage =
        Picture("WinSplash", "banner", {{0.2f, 0.85f, 0.35f, 1}, {0.0f, 0.3f, 0.1f, 1}}, "YOU WIN");
    hud.loseImage = Picture("LoseSplash", "banner", {{0.85f, 0.2f, 0.2f, 1}, {0.3f, 0.0f, 0.0f, 1}},
                            "YOU LOSE");

    GameObject& chest = Node("PowerCollectChest", root);
    Rect(chest).SetFixed(Anchor::Center, {640, 480}, {0, 0});
    Picture(chest, Picture("Chest", "panel", {{0.1f, 0.1f, 0.2f, 0.95f}, {1, 0.8f, 0.2f, 1}}));
    GameObject& icon = Node("Icon", chest);
    Rect(icon).SetFixed(Anchor::Center, {200, 200}, {0, -40});
    // Icon and name are left blank, since they depend on the power collected.
    hud.powerIcone = Picture(icon, nullptr);
    GameObject& powerLabel = Node("Name", chest);
    Rect(powerLabel).SetFixed(Anchor::Bottom, {600, 80}, {0, -120});
    hud.powerName = Label(powerLabel, "Label", "", 44);
    GameObject& collect = Node("CollectBtn", chest);
    Rect(collect).SetFixed(Anchor::Bottom, {300, 90}, {0, -20});
    Picture(collect, Picture("CollectBtn", "pill", {{1, 0.75f, 0.1f, 1}}));
    collect.AddComponent<engine::Button>().onClick.Add(&hud,
                                                       &HudButtonListener::OnClick_CollectPowerBtn);
    Label(collect, "Label", "COLLECT", 40);
    chest.SetActive(false);
    hud.PowerCollectChest = chest;
    // Has to follow BuildControls: SetMyJoy skips references that are not set, so an earlier call
    // would leave the stick on.
    hud.SetMyJoy(false);  // nobody steers before the first whistle
    // Comes last, when the widgets handed to the HUD have all been created.
    hud.Layout();
    return parts;
}
