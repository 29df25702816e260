/*
 * Ties resource paths to functions that fill an empty root object, so the rest of the game can ask
 * for effects, pitch pick-ups and the HUD's power card by name. Register hands over the functions,
 * and nothing is built until a template is used. Effects and pick-ups are an EffectLook told which
 * kind to show, plus a trigger and a feature for pick-ups. The card is a small tree of UI nodes
 * whose two labels are passed on to its PowerCard.
 */
#include "game/match/PowerTemplates.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/EffectLook.h"
#include "game/match/HudLayout.h"
#include "game/match/PowerCard.h"
#include "game/match/PowerCardManager.h"
#include "game/match/PowerUp.h"
#include "game/match/UiBuild.h"

using engine::Anchor;
using engine::Colour;
using engine::GameObject;

namespace {

void Effect(const char* path, EffectLook::Kind kind) {
    // The builder outlives this call, so it holds its own copy of kind; a reference to the
    // parameter would dangle.
    engine::Resources::Register(
        path, [kind](GameObject& root) { root.AddComponent<EffectLook>().kind = kind; });
}

void PickUp(const char* path, PowerUp::Feature feature, EffectLook::Kind kind) {
    engine::Resources::Register(path, [feature, kind](GameObject& root) {
        root.SetTag("PowerUp");
        auto& trigger = root.AddComponent<engine::SphereCollider>(PowerTemplates::kPickUpRadius);
        // A trigger reports contact without blocking the runner, which leaves
        // PowerUp::OnTriggerEnter to decide who takes the pick-up.
        trigger.SetTrigger(true);
        root.AddComponent<PowerUp>().myFeature = feature;
        auto& look = root.AddComponent<EffectLook>();
        look.kind = kind;
        look.lifetime = 0;  // lies there until it is taken
    });
}

using ui_build::Node;
using ui_build::Sprite;

engine::Text& Label(GameObject& o, float size) {
    auto& t = o.AddComponent<engine::Text>();
    t.fontSize = size;
    t.bold = true;
    t.alignment = engine::Text::Alignment::MiddleCenter;
    t.effect = engine::Text::Effect::Outline;
    t.raycastTarget = false;
    return t;
}

// The card: the power's picture dimmed, the same picture filling in from the bottom as the
// card refills (child 0), its name (1), how many are left (2) and the ad marker (3).
void BuildCard(GameObject& root) {
    using engine::RectTransform;
    RectTransform::Of(root).SetFixed(Anchor::Center,
                                     {PowerCardManager::kCardWidth, PowerCardManager::kCardHeight});
    // raycastTarget is left alone here because the Button on this object is pressed through this
    // image. The parts laid over it switch theirs off, so a tap on them still reaches the card.
    auto& back = root.AddComponent<engine::Image>();
    back.color = {0.32f, 0.34f, 0.4f, 0.85f};
    root.AddComponent<engine::Button>();

    GameObject& fillObject = Node("Fill", root);
    RectTransform::Of(fillObject).FillParent();
    auto& fill = fillObject.AddComponent<engine::Image>();
    fill.type = engine::Image::Type::Filled;
    fill.fillMethod = engine::Image::FillMethod::Vertical;
    fill.fillOrigin = 0;  // from the bottom
    fill.fillAmount = 0;
    fill.raycastTarget = false;

    GameObject& name = Node("Name", root);
    // Offsets grow downwards: a label 40 high, moved 40 down from the bottom edge, starts right
    // under the card. It is 158 wide on a card of 150, so with a gap of 22 two neighbouring names
    // stay 14 apart.
    RectTransform::Of(name).SetFixed(
        Anchor::Bottom, {PowerCardManager::kCardWidth + 8, PowerCardManager::kNameBelow},
        {0, PowerCardManager::kNameBelow});
    engine::Text& nameText = Label(name, HudLayout::kSmallestText);

    GameObject& count = Node("Count", root);
    RectTransform::Of(count).SetFixed(Anchor::TopRight, {54, 54}, {14, -14});
    auto& badge = count.AddComponent<engine::Image>();
    badge.sprite = Sprite("CardCount", "circle", {{0.9f, 0.15f, 0.15f, 1}});
    badge.raycastTarget = false;
    engine::Text& countText = Label(count, 30);

    GameObject& ad = Node("AdTag", root);
    RectTransform::Of(ad).SetFixed(Anchor::Center, {110, 56}, {0, -10});
    auto& adBack = ad.AddComponent<engine::Image>();
    adBack.sprite = Sprite("AdTag", "pill", {{1, 0.78f, 0.1f, 1}});
    adBack.raycastTarget = false;
    GameObject& adLabel = Node("Label", ad);
    RectTransform::Of(adLabel).FillParent();
    Label(adLabel, 30).text = "AD";
    ad.SetActive(false);

    // Added last, when all four children exist. Keep their order when adding nodes, since the
    // numbers 0 to 3 above are their child indices.
    auto& card = root.AddComponent<PowerCard>();
    card.powerNameTxt = nameText;
    card.totalAmountTxt = countText;
}

}  // namespace

void PowerTemplates::Register() {
    using Kind = EffectLook::Kind;
    Effect("Vfx/Ice", Kind::Ice);
    Effect("Vfx/Magnet", Kind::Magnet);
    Effect("Vfx/Dizzy", Kind::Dizzy);
    Effect("Vfx/BallFire", Kind::BallFire);
    Effect("Vfx/Shield", Kind::Shield);
    Effect("Vfx/Tornado", Kind::Tornado);
    Effect("Vfx/Bomb", Kind::Bomb);
    Effect("Vfx/Confetti", Kind::Confetti);
    PickUp("PowerUps/FreezePlayer", PowerUp::Feature::FreezePlayer, Kind::PickUpFreezePlayer);
    PickUp("PowerUps/FreezeGK", PowerUp::Feature::FreezeGK, Kind::PickUpFreezeGK);
    PickUp("PowerUps/Dash", PowerUp::Feature::Dash, Kind::PickUpDash);
    engine::Resources::Register("UI/PowerCard", BuildCard);
}
