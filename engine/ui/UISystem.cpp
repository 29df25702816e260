/*
 * Flattens the canvases' object trees into one back-to-front list of graphics and reads that same
 * list backwards to find what a pointer hits, so drawing and hit-testing share one order. A press
 * settles text focus and hover first, then is offered to the widget, which may capture the
 * pointer. Later moves go to the captor as drags, unless HandOverDrag passes the press to a
 * drag-handling ancestor. Widget handlers may call back in here and change the pointer list, so
 * PointerDown and HandOverDrag look the record up by id again after them. The bot helpers feed the
 * same pointer calls as real input.
 */
#include "engine/ui/UISystem.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Accepts null, so the result of a Ref's Get can be passed straight in. A component being
// destroyed counts as gone even while it is still enabled.
bool Live(const Component* c) {
    return c != nullptr && c->isActiveAndEnabled() && !c->IsDestroying();
}

// Depth first, parents before children, children in order: back to front.
void Collect(const Transform& t, const LayoutFrame& parent, const Rect& clip, Canvas& canvas,
             bool isRoot, std::vector<DrawItem>& out) {
    const GameObject& o = t.gameObject();
    // Stopping here drops the whole subtree, so children of an inactive or dying object are
    // neither drawn nor hit.
    if (!o.activeInHierarchy() || o.destroyPending()) {
        return;
    }
    const RectTransform* rt = o.GetComponent<RectTransform>();
    // An object without a RectTransform passes its parent's frame through unchanged, so its
    // children are laid out against the nearest ancestor that has one.
    const LayoutFrame frame =
        isRoot ? canvas.RootFrame() : (rt != nullptr ? rt->FrameIn(parent) : parent);
    const Rect world = frame.WorldRect();
    for (Graphic* g : o.GetComponents<Graphic>()) {
        if (g->IsVisible()) {
            out.push_back(
                {Ref<Graphic>(g), Ref<Canvas>(&canvas), world, clip, canvas.ScaleFactor()});
        }
    }
    // Only the children get the narrowed clip; the object's own graphics above used the inherited
    // one. A clip spanning x 0 to 100 and a clipping rect spanning 50 to 150 leave the children 50
    // to 100.
    const Rect childClip = rt != nullptr && rt->clipChildren ? clip.Intersect(world) : clip;
    for (int i = 0; i < t.childCount(); ++i) {
        Collect(*t.GetChild(i), frame, childClip, canvas, false, out);
    }
}

// The nearest live widget on or above the object.
PointerTarget* TargetOf(const GameObject& object) {
    // The walk starts at the object itself, so a label inside a button leads to the button. A
    // widget that is not live is passed over rather than ending the search.
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        for (PointerTarget* target : t->gameObject().GetComponents<PointerTarget>()) {
            if (Live(target)) {
                return target;
            }
        }
    }
    return nullptr;
}

}  // namespace

void UISystem::SetScreenSize(float width, float height) {
    // Written as !(x > 0) so that NaN fails too; infinity would pass that test and needs isfinite.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        Log::Error(Str("screen size ", width, " x ", height, " is not valid; keeping ",
                       screenSize_.x, " x ", screenSize_.y));
        return;
    }
    screenSize_ = {width, height};
}

// ---------------------------------------------------------------- drawing and hit-testing

std::vector<DrawItem> UISystem::DrawList() const {
    std::vector<DrawItem> out;
    // Canvases later in this order end up on top, both when drawn and when hit. Each starts with
    // an infinite clip, so one canvas never clips another.
    for (Canvas* canvas : Canvas::RootCanvases()) {
        Collect(canvas->transform(), canvas->RootFrame(), Rect::Infinite(), *canvas, true, out);
    }
    return out;
}

// Each call rebuilds the full draw list, so the cost grows with the whole interface and not with
// the area under the point.
UISystem::Hit UISystem::HitAt(Vec2 screenPosition) const {
    const std::vector<DrawItem> items = DrawList();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Graphic* g = it->graphic.Get();
        if (g == nullptr || !g->raycastTarget) {
            continue;
        }
        // Rects are in canvas units, so the point is converted per canvas: at scaleFactor 2,
        // screen (300, 200) is tested as (150, 100). The clip test keeps parts cut off by a
        // clipping ancestor from being hit.
        const Vec2 p = screenPosition / it->scaleFactor;
        if (it->rect.Contains(p) && it->clip.Contains(p)) {
            // The first graphic hit ends the search even when no widget is found above it. The
            // target is then null, and a plain panel blocks the widgets behind it.
            return {g, TargetOf(g->gameObject())};
        }
    }
    return {};
}

Graphic* UISystem::Raycast(Vec2 screenPosition) const {
    return HitAt(screenPosition).graphic;
}

PointerTarget* UISystem::TargetAt(Vec2 screenPosition) const {
    return HitAt(screenPosition).target;
}

// ---------------------------------------------------------------- pointers

UISystem::Pointer* UISystem::Find(int pointerId) {
    // The result points into pointers_, so adding or erasing a record invalidates it. Do not keep
    // it across a call that may run handlers.
    for (Pointer& p : pointers_) {
        if (p.id == pointerId) {
            return &p;
        }
    }
    return nullptr;
}

const UISystem::Pointer* UISystem::Find(int pointerId) const {
    return const_cast<UISystem*>(this)->Find(pointerId);
}

bool UISystem::IsPointerDown(int pointerId) const {
    const Pointer* p = Find(pointerId);
    return p != nullptr && p->down;
}

PointerTarget* UISystem::CapturedBy(int pointerId) const {
    const Pointer* p = Find(pointerId);
    // A capture counts only while the pointer is down, and a widget switched off during the press
    // is reported as nullptr.
    PointerTarget* target = p != nullptr && p->down ? p->captured.Get() : nullptr;
    return Live(target) ? target : nullptr;
}

// With a null target no hit test is made and overTarget is false; callers that already know the
// pointer is on the widget set it themselves.
PointerEvent UISystem::MakeEvent(const Pointer& p, const PointerTarget* target) const {
    PointerEvent e;
    e.pointerId = p.id;
    e.screenPosition = p.position;
    e.pressScreenPosition = p.pressPosition;
    // Only press-and-release widgets ask whether the pointer is still over them; a drag
    // handler (joystick, scroll view) would pay a hit test of the whole tree per move for nothing.
    e.overTarget = target != nullptr && !target->HandlesDrag() && TargetAt(p.position) == target;
    return e;
}

void UISystem::Hover(Pointer& p, PointerTarget* target) {
    PointerTarget* old = p.hovered.Get();
    if (old == target) {
        return;
    }
    // Recorded before the handlers run, so a nested call already sees the new target. A null
    // target means the pointer has left all widgets.
    p.hovered = Ref<PointerTarget>(target);
    // Enter first: an exit handler that changes the tree must not cost the new target its enter.
    if (target != nullptr) {
        target->OnPointerEnter(p.id);
    }
    if (Live(old)) {
        old->OnPointerExit(p.id);
    }
}

void UISystem::PointerDown(int pointerId, Vec2 screenPosition) {
    if (pointerId < 0) {
        Log::Error(Str("pointer id ", pointerId, " is negative; pointer ignored"));
        return;
    }
    if (IsPointerDown(pointerId)) {
        Log::Warning(Str("pointer ", pointerId, " went down twice; releasing it first"));
        // PointerUp erases the record, so the press below starts with a fresh one and the old
        // captor still gets its release.
        PointerUp(pointerId, Find(pointerId)->position);
    }
    if (Find(pointerId) == nullptr) {
        pointers_.push_back({pointerId});
    }
    Pointer& p = *Find(pointerId);
    p.position = screenPosition;
    p.pressPosition = screenPosition;
    p.down = true;
    p.dragHandedOver = false;
    p.captured.Reset();

    const Hit hit = HitAt(screenPosition);
    // ClearFocus and Hover run handlers that may change the tree, so the target is held in a Ref
    // and tested again with Live before it gets the press.
    Ref<PointerTarget> target(hit.target);
    auto* field = dynamic_cast<InputField*>(hit.target);
    // Pressing the field that already has focus skips this, so editing goes on without an
    // onEndEdit.
    if (field == nullptr || field != focused()) {
        ClearFocus();  // a press anywhere else ends editing
    }
    if (field != nullptr && Live(field)) {
        Focus(*field);
    }
    Hover(*Find(pointerId), target.Get());
    PointerTarget* t = target.Get();
    if (Live(t)) {
        PointerEvent e = MakeEvent(*Find(pointerId), nullptr);
        e.overTarget = true;
        const bool captures = t->OnPointerDown(e);
        // A handler may have sent pointers of its own: look the pointer up afresh.
        if (Pointer* again = Find(pointerId); again != nullptr && again->down && captures) {
            again->captured = target;
        }
    }
}

// Returns true once the old widget has been cancelled, even if the new one then refuses the press,
// so that PointerMove sends the old one no further drag.
bool UISystem::HandOverDrag(Pointer& p, PointerTarget& from) {
    const Canvas* canvas = from.canvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // The distance is in screen pixels and the threshold in canvas units. At scale 2 and threshold
    // 10, a move of 20 pixels stays with the widget and 21 hands it over. The flag allows one
    // hand-over per press.
    if (p.dragHandedOver || Distance(p.position, p.pressPosition) / scale <= dragThreshold) {
        return false;
    }
    for (const Transform* t = from.transform().parent(); t != nullptr; t = t->parent()) {
        for (PointerTarget* above : t->gameObject().GetComponents<PointerTarget>()) {
            if (!Live(above) || !above->HandlesDrag()) {
                continue;
            }
            Ref<PointerTarget> next(above);
            p.dragHandedOver = true;
            const int id = p.id;
            from.OnPointerCancel(MakeEvent(p, &from));
            Pointer* again = Find(id);
            // The cancel handler may have lifted the pointer or switched off the next widget. The
            // press is over for the old widget all the same.
            if (again == nullptr || !again->down || !Live(next.Get())) {
                return true;
            }
            PointerEvent e = MakeEvent(*again, nullptr);
            e.overTarget = true;
            again->captured.Reset();
            // The new holder gets its press and first drag within the same move. The event still
            // carries the original press position.
            if (next->OnPointerDown(e)) {
                again->captured = next;
                next->OnPointerDrag(e);
            }
            return true;
        }
    }
    return false;
}

void UISystem::PointerMove(int pointerId, Vec2 screenPosition) {
    if (pointerId < 0) {
        Log::Error(Str("pointer id ", pointerId, " is negative; pointer ignored"));
        return;
    }
    if (Find(pointerId) == nullptr) {
        pointers_.push_back({pointerId});  // a hovering mouse
    }
    Pointer& p = *Find(pointerId);
    p.position = screenPosition;
    if (!p.down) {
        Hover(p, TargetAt(screenPosition));
        return;
    }
    PointerTarget* captured = p.captured.Get();
    // The rest of the press is dropped; it does not pass to whatever widget now lies under the
    // pointer.
    if (!Live(captured)) {
        p.captured.Reset();  // its widget went away during the press
        return;
    }
    if (!captured->HandlesDrag() && HandOverDrag(p, *captured)) {
        return;
    }
    captured->OnPointerDrag(MakeEvent(p, captured));
}

void UISystem::PointerUp(int pointerId, Vec2 screenPosition) {
    Pointer* p = Find(pointerId);
    if (p == nullptr || !p->down) {
        Log::Warning(Str("pointer ", pointerId, " went up without going down; ignored"));
        return;
    }
    p->position = screenPosition;
    p->down = false;
    Ref<PointerTarget> captured = p->captured;
    Ref<PointerTarget> hovered = p->hovered;
    // Built after the position is updated, so overTarget is judged where the pointer was lifted,
    // and before the erase below, which invalidates p.
    const PointerEvent e = MakeEvent(*p, captured.Get());
    // Forget the pointer before the handlers run, so a handler may press it again.
    std::erase_if(pointers_, [pointerId](const Pointer& q) { return q.id == pointerId; });
    if (PointerTarget* t = captured.Get(); Live(t)) {
        t->OnPointerUp(e);
    }
    if (PointerTarget* h = hovered.Get(); Live(h)) {
        h->OnPointerExit(pointerId);
    }
}

// ---------------------------------------------------------------- keys and focus

InputField* UISystem::focused() const {
    InputField* f = focused_.Get();
    // The system's reference and the field's own flag must agree; otherwise the field does not
    // count as focused.
    return Live(f) && f->focused_ ? f : nullptr;
}

void UISystem::Focus(InputField& field) {
    if (focused() == &field) {
        return;
    }
    ClearFocus();
    // Checked after ClearFocus because an onEndEdit handler may have just switched this field off.
    if (!Live(&field)) {
        Log::Warning(
            Str("input field '", field.gameObject().name(), "' is not active; not focused"));
        return;
    }
    focused_ = Ref<InputField>(&field);
    field.focused_ = true;
}

void UISystem::ClearFocus() {
    InputField* f = focused();
    // Both sides of the focus are cleared before the event is raised, so a handler may focus
    // another field without this call undoing it. A field that is no longer live loses focus
    // without an onEndEdit.
    focused_.Reset();
    if (f != nullptr) {
        f->focused_ = false;
        f->onEndEdit.Raise(f->text());
    }
}

bool UISystem::TypeText(std::string_view utf8) {
    InputField* f = focused();
    if (f == nullptr) {
        return false;
    }
    f->TypeText(utf8);
    return true;
}

bool UISystem::Backspace() {
    InputField* f = focused();
    if (f == nullptr) {
        return false;
    }
    f->Backspace();
    return true;
}

bool UISystem::Submit() {
    if (focused() == nullptr) {
        return false;
    }
    // Submitting ends editing exactly as a press elsewhere does; listeners get the same onEndEdit.
    ClearFocus();
    return true;
}

// ---------------------------------------------------------------- tests and bots

bool UISystem::ScreenCentre(const Component& widget, Vec2& out) const {
    const GameObject& o = widget.gameObject();
    const Canvas* canvas = Canvas::RootOf(o);
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (canvas == nullptr || rt == nullptr) {
        return false;
    }
    out = canvas->CanvasToScreen(rt->WorldRect().center());
    return true;
}

bool UISystem::Reachable(const PointerTarget& widget, Vec2& centre) const {
    if (!ScreenCentre(widget, centre)) {
        Log::Warning(
            Str("'", widget.gameObject().name(), "' is on no canvas; it cannot be reached"));
        return false;
    }
    if (TargetAt(centre) != &widget) {
        Log::Warning(Str("'", widget.gameObject().name(),
                         "' cannot be reached at its centre: covered, hidden or switched off"));
        return false;
    }
    return true;
}

bool UISystem::Tap(Button& button, int pointerId) {
    Vec2 centre;
    if (!Reachable(button, centre)) {
        return false;
    }
    PointerDown(pointerId, centre);
    PointerUp(pointerId, centre);
    return true;
}

bool UISystem::Press(Button& button, int pointerId) {
    Vec2 centre;
    if (!Reachable(button, centre)) {
        return false;
    }
    PointerDown(pointerId, centre);
    return true;
}

bool UISystem::Release(Button& button, int pointerId) {
    Vec2 centre;
    if (!IsPointerDown(pointerId)) {
        return false;
    }
    if (!ScreenCentre(button, centre)) {
        // The button has left its canvas, so the pointer goes up where it last was.
        centre = Find(pointerId)->position;
    }
    PointerUp(pointerId, centre);
    return true;
}

bool UISystem::DragJoystick(Joystick& joystick, Vec2 direction, int pointerId) {
    Vec2 centre;
    if (!IsPointerDown(pointerId)) {
        if (!Reachable(joystick, centre)) {
            return false;
        }
        PointerDown(pointerId, centre);
    }
    // A pointer that was already down may be held by another widget, and the joystick may have
    // refused the press just sent.
    if (CapturedBy(pointerId) != &joystick || !ScreenCentre(joystick, centre)) {
        Log::Warning(Str("pointer ", pointerId, " does not hold joystick '",
                         joystick.gameObject().name(), "'"));
        return false;
    }
    const Canvas* canvas = joystick.canvas();
    const float pixels =
        joystick.CanvasRadius() * (canvas != nullptr ? canvas->ScaleFactor() : 1.0f);
    // Screen y grows downwards, so direction's y is negated: with radius 50 and scale 2, direction
    // (0, 1) moves to 100 pixels above the centre.
    PointerMove(pointerId, centre + Vec2{direction.x, -direction.y} * pixels);
    return true;
}

void UISystem::ReleasePointer(int pointerId) {
    if (const Pointer* p = Find(pointerId); p != nullptr && p->down) {
        PointerUp(pointerId, p->position);
    }
}

// ---------------------------------------------------------------- frame

void UISystem::FrameEnd(float dt) {
    const TimeState& time = Engine::Current().time();
    tweens_.Advance(dt, time.unscaledDeltaTime, time.frameCount);
}

}  // namespace engine
