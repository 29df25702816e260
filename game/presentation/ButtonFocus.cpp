#include "game/presentation/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/match/UiBuild.h"

using engine::Input;
using engine::Vec2;

namespace {

// The ring stands this far outside the button it marks.
constexpr float kRingMargin = 10;
// A button off the line of the move costs this much more than one along it, so "down" picks
// the button below before one far to the side.
constexpr float kSidewaysCost = 2;

engine::UISystem* Ui() {
    return engine::Engine::Current().GetSystem<engine::UISystem>();
}

bool AnyDown(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (Input::GetKeyDown(key)) {
            return true;
        }
    }
    return false;
}

Vec2 Centre(const engine::Button& button) {
    return engine::RectTransform::Of(button.gameObject()).WorldRect().center();
}

void Collect(const engine::Transform& t, std::vector<engine::Button*>& out) {
    if (!t.gameObject().activeInHierarchy()) {
        return;
    }
    if (engine::Button* b = t.gameObject().GetComponent<engine::Button>()) {
        out.push_back(b);
    }
    for (int i = 0; i < t.childCount(); ++i) {
        Collect(*t.GetChild(i), out);
    }
}

}  // namespace

std::vector<engine::Button*> ButtonFocus::Reachable() const {
    std::vector<engine::Button*> all;
    if (roots.empty()) {
        Collect(transform(), all);
    }
    for (const auto& root : roots) {
        if (const engine::GameObject* r = root.Get()) {
            Collect(r->transform(), all);
        }
    }
    const engine::UISystem* ui = Ui();
    std::vector<engine::Button*> out;
    for (engine::Button* b : all) {
        Vec2 centre;
        // A button under a pop-up, or off screen, is not there for a finger either.
        if (b->interactable() && b->isActiveAndEnabled() &&
            (ui == nullptr || (ui->ScreenCentre(*b, centre) && ui->TargetAt(centre) == b))) {
            out.push_back(b);
        }
    }
    return out;
}

bool ButtonFocus::Move(Vec2 direction) {
    const std::vector<engine::Button*> buttons = Reachable();
    engine::Button* from = focused.Get();
    if (from != nullptr && std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        from = nullptr;  // hidden or covered since
    }
    engine::Button* best = nullptr;
    if (from == nullptr) {
        best = buttons.empty() ? nullptr : buttons.front();
    } else {
        const Vec2 origin = Centre(*from);
        const float length = std::hypot(direction.x, direction.y);
        const Vec2 along{direction.x / length, direction.y / length};
        float bestCost = std::numeric_limits<float>::max();
        for (engine::Button* b : buttons) {
            const Vec2 c = Centre(*b);
            const Vec2 d{c.x - origin.x, c.y - origin.y};
            const float forward = d.x * along.x + d.y * along.y;
            const float sideways = std::abs(d.x * along.y - d.y * along.x);
            // Only buttons ahead, within 45 degrees either side of the move.
            if (b == from || forward <= 0 || sideways > forward) {
                continue;
            }
            const float cost = forward + kSidewaysCost * sideways;
            if (cost < bestCost) {
                bestCost = cost;
                best = b;
            }
        }
    }
    if (best == nullptr) {
        return false;
    }
    focused = best;
    PlaceRing();
    return true;
}

void ButtonFocus::FocusOn(engine::Button& button) {
    focused = engine::Ref<engine::Button>(&button);
    PlaceRing();
}

bool ButtonFocus::Press() {
    engine::Button* button = focused.Get();
    engine::UISystem* ui = Ui();
    return button != nullptr && ui != nullptr && ui->Tap(*button);
}

void ButtonFocus::PlaceRing() {
    engine::Button* button = focused.Get();
    if (button == nullptr) {
        return;
    }
    if (!ring_) {
        engine::GameObject& ring = ui_build::Node("FocusRing", button->gameObject());
        ring.AddComponent<engine::Image>().raycastTarget = false;
        ring_ = ring;
    }
    // Only an outline, drawn outside the button in the button's own shape: the label, the
    // picture and the price on it stay readable under the ring.
    const engine::Image* face = button->gameObject().GetComponent<engine::Image>();
    const engine::Texture* look =
        face != nullptr && face->sprite ? face->sprite->texture.get() : nullptr;
    const std::string shape = look != nullptr ? look->pattern : "panel";
    if (auto* image = ring_->GetComponent<engine::Image>()) {
        image->sprite =
            ui_build::Sprite("FocusRing", kMarkerPattern,
                             {{1, 0.84f, 0.2f, 1}, {0.05f, 0.08f, 0.16f, 0.9f}}, shape.c_str());
    }
    ring_->transform().SetParent(&button->transform(), false);
    engine::RectTransform::Of(*ring_).FillParent(-kRingMargin);
    ring_->SetActive(true);
}

Vec2 ButtonFocus::StepFromInput() {
    // A stick or d-pad step is its lean crossing the threshold; held, it moves no further.
    const Vec2 stick{Input::GetAxis("Horizontal"), -Input::GetAxis("Vertical")};
    const auto crossed = [](float now, float before) {
        return std::abs(now) >= kStickStep && std::abs(before) < kStickStep ? (now > 0 ? 1.f : -1.f)
                                                                            : 0.f;
    };
    Vec2 step{crossed(stick.x, lastStick_.x), crossed(stick.y, lastStick_.y)};
    lastStick_ = stick;
    // Keys first: the arrows also lean the axes, and one press is one step.
    if (AnyDown({"up"})) {
        step = {0, -1};
    } else if (AnyDown({"down"})) {
        step = {0, 1};
    } else if (AnyDown({"left"})) {
        step = {-1, 0};
    } else if (AnyDown({"right"})) {
        step = {1, 0};
    }
    return step;
}

void ButtonFocus::Update() {
    const Vec2 step = StepFromInput();
    if (step.x != 0 || step.y != 0) {
        Move(step);
    }
    if (AnyDown({"return", "keypad enter", "pad_a"})) {
        Press();
    }
    if (AnyDown({"escape", "pad_b"}) && onBack) {
        onBack();
    }
}

void ButtonFocus::OnDisable() {
    if (engine::GameObject* ring = ring_.Get()) {
        ring->SetActive(false);
    }
}
