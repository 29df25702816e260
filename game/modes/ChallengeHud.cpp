/*
 * Builds the challenge's part of the match HUD in code and hands its pieces to the
 * ChallengeController to show, hide and fill. Small helpers make the pictures, labels, framed
 * panels and goal barriers; Build calls them in drawing order, wires the buttons to the
 * controller's click methods and leaves everything hidden or clear. ScreenFade sits on the black
 * screen and moves that image's alpha towards a target a little each frame. The barriers take
 * their measures from the pitch, so the pitch has to exist before Build runs.
 */
#include "game/modes/ChallengeHud.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/PitchLook.h"
#include "game/match/PropLook.h"
#include "game/match/UiBuild.h"
#include "game/modes/ChallengeController.h"

using engine::Anchor;
using engine::Colour;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vec2;
using ui_build::Node;

namespace {

constexpr Colour kNavy{0.05f, 0.08f, 0.18f, 0.94f};
constexpr Colour kGold{1, 0.8f, 0.2f, 1};
constexpr Colour kInk{0.05f, 0.05f, 0.08f, 1};

// Leaves raycastTarget as Image sets it, because the button pictures have to receive taps; Panel
// switches it off for its own picture.
Image& Picture(GameObject& o, const char* name, const char* pattern, std::vector<Colour> colours,
               const char* glyph = "") {
    Image& image = o.AddComponent<Image>();
    image.sprite = ui_build::Sprite(name, pattern, std::move(colours), glyph);
    return image;
}

// The text gets a node of its own stretched over the parent, so a caller narrows it afterwards
// with SetInsets. It takes no raycasts, so a tap on a button's caption reaches the button's
// picture below.
Text& Label(GameObject& parent, const char* name, const std::string& text, float size,
            Colour colour = {1, 1, 1, 1},
            Text::Alignment alignment = Text::Alignment::MiddleCenter) {
    GameObject& o = Node(name, parent);
    RectTransform::Of(o).FillParent();
    Text& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = true;
    t.color = colour;
    t.effect = Text::Effect::Shadow;
    t.raycastTarget = false;
    return t;
}

// The picture takes no taps, so a tap on the objective panel beside Continue falls through to the
// cover beneath it.
GameObject& Panel(GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                  Colour back, Colour edge) {
    GameObject& o = Node(name, parent);
    RectTransform::Of(o).SetFixed(anchor, size, position);
    Picture(o, name, "panel", {back, edge}).raycastTarget = false;
    return o;
}

// The end is 1 or -1 and picks the goal on the positive or negative x side. The block's middle
// lies 0.08 past the goal line and it is 0.12 thick, so its near face is 0.08 - 0.06 = 0.02 behind
// the line and it takes no room from the pitch.
GameObject& Barrier(const PitchLook& pitch, float end, const char* name) {
    GameObject& o = engine::CreateObject(name);
    o.transform().SetPosition({end * (pitch.length / 2 + 0.08f), 0, 0});
    // The extra 0.1 of width reaches 0.05 past each side of the mouth, so no gap is left at the
    // posts.
    const engine::Vec3 size{0.12f, pitch.goalHeight + 0.1f, pitch.goalMouthWidth + 0.1f};
    // The barrier's origin is on the ground, so the collider hangs on a child raised by half the
    // height to stand on it.
    GameObject& solid = engine::CreateObject("Solid");
    solid.transform().SetParent(&o.transform(), false);
    solid.transform().SetLocalPosition({0, size.y / 2, 0});
    solid.AddComponent<engine::BoxCollider>(size).SetBounciness(0.4f);
    auto& look = o.AddComponent<PropLook>();
    look.kind = PropLook::Kind::GoalBlock;
    look.size = size;
    o.SetActive(false);
    return o;
}

}  // namespace

// ---------------------------------------------------------------- small widgets

void ScreenFade::SetTrigger(const char* trigger) {
    // A trigger other than "TurnOn" clears the screen. Just the target changes here and Update
    // does the moving, so dark() tells where the fade is heading, not how black the screen is now.
    target_ = std::string_view(trigger) == "TurnOn" ? 1.0f : 0.0f;
}

void ScreenFade::Update() {
    Image* image = gameObject().GetComponent<Image>();
    if (image == nullptr) {
        return;
    }
    // The share of a full fade done in this frame: with seconds at 0.4 and a frame of 0.02 s the
    // step is 0.05, so 20 frames lead from clear to black. The floor of 0.01 keeps a zero or
    // negative duration from dividing by zero or running backwards.
    const float step = engine::Time::unscaledDeltaTime() / std::max(0.01f, seconds);
    float& a = image->color.a;
    // The min and max land exactly on the target: 0.98 + 0.05 towards 1 gives 1. A trigger in
    // mid-fade turns round from the present alpha without a jump.
    a = a < target_ ? std::min(target_, a + step) : std::max(target_, a - step);
    // The screen takes taps while it is more than half black, in either direction, and lets them
    // through again at half or below.
    image->raycastTarget = a > 0.5f;
}

// ---------------------------------------------------------------- the HUD

void ChallengeHud::Build(ChallengeController& c, GameObject& hudRoot) {
    GameObject& root = Node("Challenge", hudRoot);
    RectTransform::Of(root).FillParent();

    // Attempt counter, top middle where the scoreboard would be.
    GameObject& attempts =
        Panel(root, "AttemptHUD", Anchor::Top, {380, 84}, {0, 24}, kNavy, {1, 1, 1, 0.2f});
    Label(attempts, "Caption", "ATTEMPT", 30, {0.85f, 0.88f, 0.95f, 1}, Text::Alignment::MiddleLeft)
        .rectTransform()
        .SetInsets(34, 0, 0, 0);
    // The count and the "/ 3" are both right-aligned in the same panel; the inset of 120 against
    // 40 keeps the count to the left of it.
    c.attemptsCountText = Label(attempts, "Count", "1", 46, kGold, Text::Alignment::MiddleRight);
    c.attemptsCountText->rectTransform().SetInsets(0, 0, 120, 0);
    // No reference to this label is handed on, so another number of attempts means changing the
    // text here too.
    Label(attempts, "OutOf", "/ 3", 34, {0.85f, 0.88f, 0.95f, 1}, Text::Alignment::MiddleRight)
        .rectTransform()
        .SetInsets(0, 0, 40, 0);
    attempts.SetActive(false);
    c.attemptHUD = attempts;

    // The card instructions, where the coaching layer's instruction panel would be.
    GameObject& cardPanel = Panel(root, "CardInstruction", Anchor::Top, {1180, 92}, {0, 124},
                                  {0.02f, 0.05f, 0.12f, 0.88f}, {0.45f, 0.8f, 1, 1});
    // Empty until the controller writes to it. The panel starts at 124, clear of the attempt
    // counter, which ends at 24 + 84 = 108.
    c.cardInstrTxt = Label(cardPanel, "Text", "", 44, {0.8f, 0.93f, 1, 1});
    cardPanel.SetActive(false);

    // The button that reopens the objective, top left.
    GameObject& reopen = Node("CurrentObjBtn", root);
    RectTransform::Of(reopen).SetFixed(Anchor::TopLeft, {250, 84}, {28, 28});
    Picture(reopen, "CurrentObjBtn", "pill", {kNavy, kGold});
    reopen.AddComponent<engine::Button>().onClick.Add(&c,
                                                      &ChallengeController::OnClick_CurrentObjBtn);
    Label(reopen, "Label", "OBJECTIVE", 32, kGold);
    reopen.SetActive(false);
    c.currentObjBtn = reopen;

    // The objective panel, from the left, over a cover that dims the pitch and takes the taps.
    GameObject& cover = Node("CoverPanel", root);
    RectTransform::Of(cover).FillParent();
    // The cover is made before the panel, so it comes earlier among the root's children and is
    // drawn beneath it.
    cover.AddComponent<Image>().color = {0, 0, 0, 0.55f};
    cover.SetActive(false);
    c.coverPanel = cover;
    GameObject& panel =
        Panel(root, "ObjectivePanel", Anchor::Left, {860, 560}, {90, -20}, kNavy, kGold);
    GameObject& badge = Panel(panel, "Badge", Anchor::Top, {420, 78}, {0, 34},
                              {0.9f, 0.65f, 0.1f, 1}, {1, 0.95f, 0.6f, 1});
    c.objectiveTitle = Label(badge, "Title", "CHALLENGE 1", 38, kInk);
    c.objectiveTitle->effect = Text::Effect::None;
    // A Label fills its parent, so the heading and the objective each get a strip of the panel to
    // fill: 140 to 190 and 196 to 396 from the top.
    GameObject& heading = Node("Heading", panel);
    RectTransform::Of(heading).SetFixed(Anchor::Top, {760, 50}, {0, 140});
    Label(heading, "Text", "YOUR OBJECTIVE", 30, {0.7f, 0.78f, 0.95f, 1});
    GameObject& body = Node("Objective", panel);
    RectTransform::Of(body).SetFixed(Anchor::Top, {760, 200}, {0, 196});
    c.objectiveText = Label(body, "Text", "", 54);
    GameObject& go = Node("ContinueBtn", panel);
    RectTransform::Of(go).SetFixed(Anchor::Bottom, {380, 100}, {0, -40});
    Picture(go, "ContinueBtn", "pill", {{0.2f, 0.78f, 0.35f, 1}, {0.8f, 1, 0.8f, 1}});
    go.AddComponent<engine::Button>().onClick.Add(&c, &ChallengeController::OnClick_Continue);
    Label(go, "Label", "CONTINUE", 44);
    c.continueBtn = go;
    panel.SetActive(false);
    c.objectivePanel = panel;

    // The developer's shortcut; hidden in play.
    GameObject& test = Node("TestCompObjBtn", root);
    // Placed right of the reopen button, which spans 28 to 278, so the two do not overlap.
    RectTransform::Of(test).SetFixed(Anchor::TopLeft, {200, 70}, {300, 36});
    Picture(test, "TestCompObjBtn", "pill", {{0.4f, 0.4f, 0.4f, 0.8f}});
    test.AddComponent<engine::Button>().onClick.Add(&c,
                                                    &ChallengeController::OnClick_TestSuccessBtn);
    Label(test, "Label", "SKIP", 30);
    test.SetActive(false);
    c.test_CompObjBtn = test;

    // The fade between attempts, over everything.
    GameObject& black = Node("BlackScreen", hudRoot);
    RectTransform::Of(black).FillParent();
    // The black screen hangs on hudRoot after the Challenge root, not inside it, so it covers the
    // pieces above. ScreenFade needs this Image on the same object, and its target of 0 matches
    // the clear start.
    Image& dark = black.AddComponent<Image>();
    dark.color = {0, 0, 0, 0};
    dark.raycastTarget = false;
    black.AddComponent<ScreenFade>();
    c.blackScreen = black;

    // On the pitch: the barriers that close the goal mouths.
    if (GameObject* pitch = engine::Engine::Current().Find("Pitch")) {
        if (const PitchLook* look = pitch->GetComponent<PitchLook>()) {
            // The opponent's goal is at the positive x end and the player's at the negative one.
            // Without a Pitch object carrying a PitchLook, neither barrier is made and both
            // references stay as they were.
            c.oppGoalBlock = Barrier(*look, 1, "OppGoalBlock");
            c.playerGoalBlock = Barrier(*look, -1, "PlayerGoalBlock");
        }
    }
}
