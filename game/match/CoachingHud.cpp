/*
 * Draws the coaching overlay on the match HUD: pointing hands, text panels, fill rings on the
 * shoot and slide buttons, gauges under a footballer and a bobbing arrow over a target. Build
 * makes the tree with its pieces switched off and copies the HUD's control references. The show
 * and hide methods then switch pieces on or off and note which object a gauge or the arrow belongs
 * to. LateUpdate animates and places whatever is switched on, with one clock driving the motion.
 * Positions in the world reach the canvas through toCanvas, so the gauges and arrow keep their
 * last place while it is unset or fails.
 */
#include "game/match/CoachingHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UISystem.h"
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
using ui_build::Node;

namespace {

constexpr Colour kHandFace{1, 1, 1, 1};
constexpr Colour kHandEdge{0.08f, 0.1f, 0.18f, 1};
constexpr Colour kPanel{0.05f, 0.08f, 0.16f, 0.86f};
constexpr Colour kPanelEdge{1, 0.82f, 0.2f, 0.9f};
// Canvas units. PlaceHands uses it as well, to keep a whole hand above the bottom edge and to
// shift it off a button's face.
constexpr float kHandSize = 140;
constexpr float kFillSweep = 1.4f;  // seconds of one sweep of a fill hint or gauge
constexpr float kGaugeStep = 42;    // from one gauge's top to the next one's

// Null when no engine is current or it has no UI system, so callers must check.
engine::UISystem* Ui() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().GetSystem<engine::UISystem>()
                                        : nullptr;
}

RectTransform& Rect(GameObject& o) {
    return RectTransform::Of(o);
}

Image& Picture(GameObject& o, engine::SpriteRef sprite, Colour colour = {1, 1, 1, 1}) {
    Image& image = o.AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = colour;
    image.raycastTarget = false;  // coaching never takes a touch meant for a control
    return image;
}

// Pops its object in whenever it is shown: the instruction panel's entrance.
class AppearPop : public engine::Component {
protected:
    // Runs at each activation, which is why ShowInstruction switches the panel off and on. The
    // scale starts at 0.4, and the OutBack ease carries it a little past 1 before it settles.
    // Without a UI system the scale is left alone, so the panel is not stuck small.
    void OnEnable() override {
        if (Ui() == nullptr) {
            return;
        }
        GameObject& o = gameObject();
        // A pop still running from an earlier showing would go on writing the scale against the
        // new one.
        engine::Tween::Kill(o);
        o.transform().SetLocalScale({0.4f, 0.4f, 1});
        engine::Tween::Scale(o, engine::Vec3{1, 1, 1}, 0.35f).SetEase(engine::Ease::OutBack);
    }
};

GameObject& Hand(GameObject& root, const char* name) {
    GameObject& o = Node(name, root);
    // Hung from its top middle, so the position given to PlaceAt is where the fingertip goes.
    Rect(o).SetFixed(Anchor::TopLeft, {kHandSize, kHandSize}, {0, 0}, Anchor::Top);
    Picture(o, ui_build::Sprite(name, "glyph", {kHandFace, kHandEdge}, "hand"));
    o.SetActive(false);
    return o;
}

// A label on its own panel; the panel (the label's parent) is what shows and hides.
Text& LabelPanel(GameObject& root, const char* name, Vec2 size, float fontSize) {
    GameObject& panel = Node(name, root);
    Rect(panel).SetFixed(Anchor::TopLeft, size, {0, 0}, Anchor::Center);
    Picture(panel, ui_build::Sprite(name, "panel", {kPanel, kPanelEdge}));
    GameObject& label = Node("Label", panel);
    Rect(label).FillParent(12);
    Text& t = label.AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = Text::Alignment::MiddleCenter;
    t.bold = true;
    t.effect = Text::Effect::Shadow;
    t.color = {1, 1, 1, 1};
    t.raycastTarget = false;
    // The panel is switched, not the label: ShowLabel and HideLabel reach it as the label's
    // parent, so this nesting must stay.
    panel.SetActive(false);
    return t;
}

// The ring is a child of the button, so it moves and hides with it and needs no placing each
// frame. The negative margin lets it stand 10 units outside the button's edge.
Image& Filler(GameObject& button, const char* name) {
    GameObject& o = Node(name, button);
    Rect(o).FillParent(-10);
    Image& image = Picture(o, ui_build::Sprite(name, "ring", {{1, 1, 1, 0.5f}}));
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Radial360;
    image.fillOrigin = Image::RadialTop;
    image.fillAmount = 0;
    o.SetActive(false);
    return image;
}

// Returns the inner fill, whose fillAmount is animated, not the frame that is shown and hidden;
// Frame finds that one again. The y given here is just a starting place, as FollowTargets restacks
// the shown gauges.
Image& Gauge(GameObject& canvas, const char* name, float y, Colour colour) {
    GameObject& frame = Node(name, canvas);
    Rect(frame).SetFixed(Anchor::Top, {240, 34}, {0, y});
    Picture(frame, ui_build::Sprite(name, "panel", {{0, 0, 0, 0.7f}, {1, 1, 1, 0.8f}}));
    GameObject& bar = Node("Fill", frame);
    Rect(bar).FillParent(5);
    Image& fill = Picture(bar, ui_build::Sprite(name, "plain", {colour}));
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.fillAmount = 0;
    frame.SetActive(false);
    return fill;
}

// Steps from a gauge's fill to the frame around it. Null for a gauge that was never built or is
// gone, which lets the show and hide code skip it.
GameObject* Frame(const engine::Ref<Image>& gauge) {
    if (!gauge) {
        return nullptr;
    }
    engine::Transform* parent = gauge->gameObject().transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

// The point is taken as an offset from the object's anchor, so it suits the pieces anchored top
// left directly under the full-size root: hands, label panels, gauge holder and arrow.
void PlaceAt(GameObject& o, Vec2 canvasPoint) {
    Rect(o).anchoredPosition = canvasPoint;
}

// A control's rect on the canvas, or an empty one when it is gone.
engine::Rect ControlRect(const engine::Ref<GameObject>& control) {
    if (!control) {
        return {};
    }
    return Rect(*control).WorldRect();
}

}  // namespace

CoachingHud* CoachingHud::Of() {
    return engine::Engine::HasCurrent() ? engine::Engine::Current().FindObjectOfType<CoachingHud>()
                                        : nullptr;
}

// The HUD's controls must already be set, as their references are copied here once. A missing
// button gets no ring, and the code that drives the rings skips an empty reference.
CoachingHud& CoachingHud::Build(GameObject& hudRoot, HudButtonListener& hud) {
    GameObject& root = Node("Coaching", hudRoot);
    Rect(root).FillParent();
    CoachingHud& c = root.AddComponent<CoachingHud>();
    c.shootBtn_ = hud.shootBtn;
    c.slideBtn_ = hud.slideBtn;
    c.joystick_ = hud.jsFixed ? engine::Ref<GameObject>(hud.jsFixed->gameObject())
                              : engine::Ref<GameObject>{};
    c.cardHolder_ = hud.cardHolder;

    // Under the hands: the gauges, the arrow, the instruction and the labels.
    GameObject& gauges = Node("PlayerCanvas", root);
    // Tall enough for both gauges: the second starts at 42 and is 34 high, so the stack ends at 76
    // of the 80 units.
    Rect(gauges).SetFixed(Anchor::TopLeft, {240, 80}, {0, 0}, Anchor::Top);
    c.playerCanvas = gauges;
    c.powerSlider = Gauge(gauges, "PowerSlider", 0, {1, 0.55f, 0.1f, 1});
    c.hitSlider = Gauge(gauges, "HitSlider", kGaugeStep, {0.25f, 0.7f, 1, 1});
    gauges.SetActive(false);

    GameObject& arrow = Node("EnemyArrowUI", root);
    Rect(arrow).SetFixed(Anchor::TopLeft, {90, 90}, {0, 0}, Anchor::Bottom);
    Picture(arrow, ui_build::Sprite("EnemyArrowUI", "glyph",
                                    {{1, 0.85f, 0.1f, 1}, {0.35f, 0.15f, 0, 1}}, "arrow"));
    arrow.SetActive(false);
    c.enemyArrowUI = arrow;

    GameObject& instruction = Node("MainInstruction", root);
    Rect(instruction).SetFixed(Anchor::Top, {1180, 120}, {0, 180});
    Picture(instruction, ui_build::Sprite("MainInstruction", "panel", {kPanel, kPanelEdge}));
    // Added while the panel is being built; the pop that matters comes from later activations by
    // ShowInstruction.
    instruction.AddComponent<AppearPop>();
    GameObject& instructionLabel = Node("Label", instruction);
    Rect(instructionLabel).FillParent(14);
    Text& text = instructionLabel.AddComponent<Text>();
    text.fontSize = 54;
    text.alignment = Text::Alignment::MiddleCenter;
    text.bold = true;
    text.effect = Text::Effect::Outline;
    text.color = {1, 0.92f, 0.35f, 1};
    text.raycastTarget = false;
    instruction.SetActive(false);
    c.mainInstructionTxt = text;

    c.leftThumbTxt = LabelPanel(root, "LeftThumbPanel", {560, 96}, 44);
    c.rightThumbTxt = LabelPanel(root, "RightThumbPanel", {480, 96}, 44);
    c.slideThumbTxt = LabelPanel(root, "SlideThumbPanel", {480, 96}, 44);

    if (hud.shootBtn) {
        c.shootFiller = Filler(*hud.shootBtn, "ShootFiller");
    }
    if (hud.slideBtn) {
        c.slideFiller = Filler(*hud.slideBtn, "SlideFiller");
    }

    c.leftThumb = Hand(root, "LeftThumb");
    c.shootThumb = Hand(root, "ShootThumb");
    c.slideThumb = Hand(root, "SlideThumb");
    c.cardThumb0 = Hand(root, "CardThumb0");
    c.cardThumb1 = Hand(root, "CardThumb1");
    return c;
}

// ---------------------------------------------------------------- helpers

void CoachingHud::ShowLabel(const engine::Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) {
        // The text goes in before the panel is switched on, so the old words do not show.
        t->text = text;
        if (engine::Transform* panel = t->gameObject().transform().parent()) {
            panel->gameObject().SetActive(true);
        }
    }
}

void CoachingHud::HideLabel(const engine::Ref<Text>& label) {
    if (Text* t = label.Get()) {
        if (engine::Transform* panel = t->gameObject().transform().parent()) {
            panel->gameObject().SetActive(false);
        }
    }
}

// Asks about the whole hierarchy, so a label whose own panel is on still counts as hidden while
// the coaching root is off.
bool CoachingHud::LabelShown(const engine::Ref<Text>& label) {
    const Text* t = label.Get();
    return t != nullptr && t->gameObject().activeInHierarchy();
}

void CoachingHud::ShowInstruction(const std::string& text) {
    // Off and on again, so that the panel pops in afresh.
    HideLabel(mainInstructionTxt);
    ShowLabel(mainInstructionTxt, text);
}

void CoachingHud::HideInstruction() {
    HideLabel(mainInstructionTxt);
}

// Emptied both when starting and when stopping, so no half-filled ring is left behind. While it is
// on, LateUpdate overwrites the amount.
void CoachingHud::SetFiller(const engine::Ref<Image>& filler, bool animating) {
    if (Image* f = filler.Get()) {
        f->fillAmount = 0;
        f->gameObject().SetActive(animating);
    }
}

// Both gauges share one target: showing a second gauge for another footballer moves the first one
// there too. The frame and its holder are switched on before FollowTargets, which passes over
// hidden ones; placing them at once avoids a frame at the old spot.
void CoachingHud::ShowGauge(const engine::Ref<Image>& gauge, GameObject* footballer) {
    gaugeTarget = footballer;
    if (GameObject* frame = Frame(gauge)) {
        gauge->fillAmount = 0;
        frame->SetActive(true);
        engine::SetActive(playerCanvas, true);
        FollowTargets();
    }
}

void CoachingHud::HideGauge(const engine::Ref<Image>& gauge) {
    if (GameObject* frame = Frame(gauge)) {
        frame->SetActive(false);
    }
    // Reads each frame's own switch, not its state in the hierarchy, so the answer does not depend
    // on whether the holder is on. The holder goes off with the last gauge.
    const bool anyShown = (Frame(powerSlider) != nullptr && Frame(powerSlider)->activeSelf()) ||
                          (Frame(hitSlider) != nullptr && Frame(hitSlider)->activeSelf());
    if (!anyShown) {
        engine::SetActive(playerCanvas, false);
    }
}

// A null target hides the arrow. Otherwise height is added to the target's world position before
// it is projected, and the arrow is placed at once instead of waiting for the next LateUpdate.
void CoachingHud::PointArrowAt(GameObject* target, float height) {
    arrowTarget = target;
    arrowHeight_ = height;
    engine::SetActive(enemyArrowUI, target != nullptr);
    FollowTargets();
}

void CoachingHud::HideAll() {
    for (const auto* hand : {&leftThumb, &shootThumb, &slideThumb, &cardThumb0, &cardThumb1}) {
        engine::SetActive(*hand, false);
    }
    for (const auto* label : {&leftThumbTxt, &rightThumbTxt, &slideThumbTxt}) {
        HideLabel(*label);
    }
    HideInstruction();
    SetFiller(shootFiller, false);
    SetFiller(slideFiller, false);
    // With both gauges up, this call leaves the holder on for the other one, and the next call
    // switches it off.
    HideGauge(powerSlider);
    HideGauge(hitSlider);
    PointArrowAt(nullptr);
}

// ---------------------------------------------------------------- every frame

void CoachingHud::LateUpdate() {
    clock_ += engine::Time::deltaTime();
    // Runs from 0 up to 1 and starts again: at 3.5 s the remainder is 0.7, so the fill is 0.5.
    // Rings and gauges share the value and fill in step.
    const float sweep = std::fmod(clock_, kFillSweep) / kFillSweep;
    for (const auto* filler : {&shootFiller, &slideFiller}) {
        if (Image* f = filler->Get(); f != nullptr && f->gameObject().activeSelf()) {
            f->fillAmount = sweep;
        }
    }
    for (const auto* gauge : {&powerSlider, &hitSlider}) {
        if (Image* g = gauge->Get(); g != nullptr && g->gameObject().activeInHierarchy()) {
            g->fillAmount = sweep;
        }
    }
    PlaceHands();
    FollowTargets();
}

// Each hand's fingertip on its control, pressing in and out; the joystick's hand drags to
// and fro instead. Each label sits over its control, kept on the screen.
void CoachingHud::PlaceHands() {
    const engine::Rect area = Rect(gameObject()).LocalRect();
    // Press runs from 0 to 1 and back in about a second; drag swings between -1 and 1 in about
    // two.
    const float press = 0.5f + 0.5f * std::sin(clock_ * 6.0f);
    const float drag = std::sin(clock_ * 3.0f);
    // Looked up every frame, so the hand follows whatever object is in that slot now. Without a
    // slot it points at the holder itself.
    const auto card = [&](int i) -> engine::Ref<GameObject> {
        GameObject* holder = cardHolder_.Get();
        if (holder == nullptr) {
            return {};
        }
        engine::Transform* slot = holder->transform().GetChild(i);
        return slot != nullptr ? engine::Ref<GameObject>(slot->gameObject()) : cardHolder_;
    };
    const Pointer pointers[] = {{leftThumb, joystick_},
                                {shootThumb, shootBtn_},
                                {slideThumb, slideBtn_},
                                {cardThumb0, card(0)},
                                {cardThumb1, card(1)}};
    for (const Pointer& p : pointers) {
        GameObject* hand = p.hand.Get();
        if (hand == nullptr || !hand->activeSelf()) {
            continue;
        }
        const engine::Rect r = ControlRect(p.control);
        Vec2 tip = r.center();
        if (p.hand == leftThumb) {
            // For a joystick 200 units square, the tip swings 44 units to either side. Taking the
            // size of the drag without its sign lifts it up to 20 units at both ends, which makes
            // an arc.
            tip.x += drag * r.width * 0.22f;
            tip.y -= std::abs(drag) * r.height * 0.1f;
        } else if (p.hand == shootThumb || p.hand == slideThumb) {
            // The hand hangs below its fingertip: on the button's face it would cover the
            // label along the button's foot, so it presses in from the left rim.
            tip.x = r.x - kHandSize * 0.25f + press * 10;
            tip.y = r.center().y - r.height * 0.1f;
        } else {
            // A card's hand starts at the card's middle and dips up to 22 units below it.
            tip.y += press * 22;
        }
        // The whole hand stays on the screen, even under a control on the bottom edge.
        tip.y = std::min(tip.y, area.y + area.height - kHandSize);
        PlaceAt(*hand, tip);
    }
    // Takes the label's parent as its panel without a check, relying on LabelPanel's nesting.
    // Hidden labels are skipped, so one just switched on is placed at the next LateUpdate.
    const auto over = [&](const engine::Ref<Text>& label, const engine::Ref<GameObject>& control) {
        const Text* t = label.Get();
        if (t == nullptr || !t->gameObject().activeInHierarchy()) {
            return;
        }
        GameObject& panel = t->gameObject().transform().parent()->gameObject();
        const Vec2 size = Rect(panel).sizeDelta;
        const engine::Rect r = ControlRect(control);
        // The panel is placed by its centre, so half its height plus a gap of 24 lifts it clear of
        // the control's top edge.
        Vec2 at{r.center().x, r.y - size.y * 0.5f - 24};
        // Keeps 16 units free at the sides: on an area from 0 to 1920, the centre of a 560-wide
        // panel is held between 296 and 1624.
        at.x =
            std::clamp(at.x, area.x + size.x * 0.5f + 16, area.x + area.width - size.x * 0.5f - 16);
        // Only the top needs a limit, since the panel sits above its control; a 96-high panel's
        // centre stays at least 64 below the top.
        at.y = std::max(at.y, area.y + size.y * 0.5f + 16);
        PlaceAt(panel, at);
    };
    over(leftThumbTxt, joystick_);
    over(rightThumbTxt, shootBtn_);
    over(slideThumbTxt, slideBtn_);
}

// The gauges under the footballer's feet and the arrow over its target, where the match's
// camera shows them.
void CoachingHud::FollowTargets() {
    // Fails when toCanvas is unset or reports failure; the callers then leave the piece where it
    // was.
    const auto project = [&](GameObject& target, float height, Vec2& out) {
        return toCanvas &&
               toCanvas(target.transform().position() + engine::Vec3{0, height, 0}, out);
    };
    if (GameObject* gauges = playerCanvas.Get(); gauges != nullptr && gauges->activeSelf()) {
        // The gauges shown stack from the top: one alone sits right under the feet.
        float y = 0;
        for (const auto* gauge : {&powerSlider, &hitSlider}) {
            if (GameObject* frame = Frame(*gauge); frame != nullptr && frame->activeSelf()) {
                // With both shown they land at 0 and 42; the hit gauge alone moves up to 0.
                Rect(*frame).anchoredPosition.y = y;
                y += kGaugeStep;
            }
        }
        Vec2 at;
        GameObject* target = gaugeTarget.Get();
        if (target != nullptr && project(*target, 0, at)) {
            PlaceAt(*gauges, at + Vec2{0, 28});
        }
    }
    if (GameObject* arrow = enemyArrowUI.Get(); arrow != nullptr && arrow->activeSelf()) {
        Vec2 at;
        GameObject* target = arrowTarget.Get();
        if (target != nullptr && project(*target, arrowHeight_, at)) {
            // The arrow hangs by its bottom edge, so its foot bobs between the projected point and
            // 12 units above it.
            PlaceAt(*arrow, at + Vec2{0, -12 * (0.5f + 0.5f * std::sin(clock_ * 5.0f))});
        }
    }
}
