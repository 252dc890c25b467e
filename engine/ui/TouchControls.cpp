/*
 * Turns touches into axis values and key presses, and moves, fades and scales the on-screen
 * controls to match. TouchControlsSystem calls ReadTouches for each enabled control during the
 * input step; it records which finger holds the stick and which button each finger went down on.
 * LateUpdate then draws from that record. Fingers are told apart by id, so the stick and several
 * buttons can be held at once.
 */
#include "engine/ui/TouchControls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/App.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScreenSpace.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TouchControlsSystem.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {
namespace {

// A held button shrinks this much, the way a pressed key gives under the thumb.
constexpr float kHeldScale = 0.9f;

// Climbs from `e` to its root, counting `e` itself; a null `e` gives false.
bool IsWithin(const Entity* e, const Entity* root) {
    for (; e != nullptr; e = e->parent())
        if (e == root) return true;
    return false;
}

// An alpha of exactly one half does not count as showing.
bool PromptShows(const Entity* prompt) {
    return prompt && prompt->activeInHierarchy() && CombinedGroupState(*prompt).alpha > 0.5f;
}

// Setting a transform, even to where it stands, makes everything under it work out its world values anew.
void SetLocalPositionIfMoved(Transform& t, Vector3 p) {
    if (!(t.localPosition() == p)) t.SetLocalPosition(p);
}

// Keeps the direction and shortens only what is too long: (30, 40) capped at 25 has length 50 and
// becomes (15, 20). The second test keeps a zero vector from being divided by its own length.
Vector2 CapLength(Vector2 v, float length) {
    float l = std::sqrt(v.x * v.x + v.y * v.y);
    if (l <= length || l <= 0) return v;
    return {v.x * length / l, v.y * length / l};
}

}  // namespace

Vector2 StickValue(Vector2 origin, Vector2 point, float radius, float deadZone) {
    if (radius <= 0) return {};
    Vector2 d{(point.x - origin.x) / radius, (point.y - origin.y) / radius};
    if (std::sqrt(d.x * d.x + d.y * d.y) < deadZone) return {};
    return CapLength(d, 1.0f);
}

void TouchControls::Register(TypeRegistry& registry) {
    registry.Add<TouchControls>("TouchControls")
        .Field("stick", &TouchControls::stick)
        .Field("stickKnob", &TouchControls::stickKnob)
        .Field("stickRadius", &TouchControls::stickRadius)
        .Field("deadZone", &TouchControls::deadZone)
        .Field("stickRest", &TouchControls::stickRest)
        .Field("restAlpha", &TouchControls::restAlpha)
        .Field("jumpButton", &TouchControls::jumpButton)
        .Field("actionButton", &TouchControls::actionButton)
        .Field("actionLabel", &TouchControls::actionLabel)
        .Field("actionPrompts", &TouchControls::actionPrompts)
        .Field("actionWords", &TouchControls::actionWords)
        .Field("menuButton", &TouchControls::menuButton)
        .Property("stickHeld", [](const TouchControls& c) { return c.stickHeld(); })
        .Property("stickValue", [](const TouchControls& c) { return c.stickValue(); });
}

void TouchControls::OnEnable() { runtime().system<TouchControlsSystem>().Add(*this); }

// The holds are cleared before drawing, so these last draws put the stick at rest and the buttons
// back to full size, and no hold survives until the next enable.
void TouchControls::OnDisable() {
    runtime().system<TouchControlsSystem>().Remove(*this);
    ReleaseStick();
    heldButtons_.clear();
    DrawStick();
    DrawHeldButtons();
}

// Unset buttons are left out, so `count` runs from 0 to 3. The entries are plain pointers looked
// up afresh on each call; do not keep them beyond the step that asked.
TouchControls::Bindings TouchControls::Buttons() const {
    Bindings out;
    if (jumpButton) out.items[out.count++] = {jumpButton.get(), Key::Space};
    if (actionButton) out.items[out.count++] = {actionButton.get(), Key::Enter};  // "Submit"
    if (menuButton) out.items[out.count++] = {menuButton.get(), Key::Escape};     // "Start"
    return out;
}

// The result points into `buttons`, which must outlive it. If one button lies inside another, the
// earlier entry wins.
const TouchControls::Binding* TouchControls::ButtonUnder(const Bindings& buttons, const Entity* hit) const {
    for (const Binding& b : buttons)
        if (b.button->activeInHierarchy() && IsWithin(hit, b.button)) return &b;
    return nullptr;
}

// Measures in the parent's rectangle because the stick itself moves to the finger, which would
// shift the origin under the drag.
bool TouchControls::ToStickSpace(Vector2 screenPoint, Vector2& local) const {
    if (!stick) return false;
    Entity* parent = stick->entity().parent();
    auto* area = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return area && ScreenPointToLocalPointInRectangle(*area, screenPoint, nullptr, local);
}

void TouchControls::ReadTouches(Input& input, UiSystem& ui) {
    const Bindings buttons = Buttons();
    bool stickFingerSeen = false;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        // Runs before the phase is looked at, so a tap that starts and ends within one frame still
        // presses its button. It may also make this touch the stick's finger, which the next test
        // must see.
        if (t.downThisFrame) BeginTouch(input, t, buttons, ui);
        if (t.fingerId != stickFinger_) {
            if (t.phase == TouchPhase::Ended) heldButtons_.erase(t.fingerId);
            continue;
        }
        stickFingerSeen = true;
        if (t.phase == TouchPhase::Ended) {
            ReleaseStick();
            continue;
        }
        ToStickSpace(t.position, stickPoint_);
        stickValue_ = StickValue(stickOrigin_, stickPoint_, stickRadius, deadZone);
    }
    // The stick's finger can drop out of the list without an Ended phase; without this the stick
    // would go on steering.
    if (!stickFingerSeen) ReleaseStick();
    // An idle stick writes no axis at all, while a held one writes both, even zeros inside the
    // dead zone.
    if (stickHeld()) {
        input.SetFrameAxis("Horizontal", stickValue_.x);
        input.SetFrameAxis("Vertical", stickValue_.y);
    }
}

void TouchControls::BeginTouch(Input& input, const Touch& touch, const Bindings& buttons, UiSystem& ui) {
    // The same finger down again between two frames starts afresh.
    if (touch.fingerId == stickFinger_) ReleaseStick();
    // Otherwise a finger that now lands elsewhere would leave its earlier button drawn as held.
    heldButtons_.erase(touch.fingerId);
    // The same cast as the event system's press of this touch later in the frame.
    const Graphic* hit = ui.TouchHit(touch.position);
    if (hit) {
        if (const Binding* b = ButtonUnder(buttons, &hit->entity())) {
            input.PressThisFrame(b->key);
            heldButtons_[touch.fingerId] = EntityRef(b->button);
        }
        return;
    }
    // The held test must come first: ToStickSpace writes straight into stickOrigin_, and a second
    // finger would move the origin of a stick in use.
    if (stickHeld() || !ToStickSpace(touch.position, stickOrigin_)) return;
    stickFinger_ = touch.fingerId;
    stickPoint_ = stickOrigin_;
    stickValue_ = {};
}

// The origin and point keep their old values, as they are read only while a finger holds the
// stick.
void TouchControls::ReleaseStick() {
    stickFinger_ = -1;
    stickValue_ = {};
}

void TouchControls::LateUpdate() {
    DrawStick();
    DrawActionButton();
    DrawHeldButtons();
}

// `stick` must be set; DrawStick checks it before calling.
TouchControls::RestPlacement TouchControls::RestNow() const {
    const App& app = runtime().app();
    return {.stick = stick.get(),
            .parent = stick->entity().parent(),
            .anchored = stickRest,
            .local = stick->entity().transform().localPosition(),
            .screenWidth = app.screenWidth(),
            .screenHeight = app.screenHeight(),
            .orientation = static_cast<int>(app.orientation())};
}

void TouchControls::DrawStick() {
    if (!stick) return;
    auto* group = stick->entity().GetComponent<CanvasGroup>();
    Vector2 knob;
    if (stickHeld()) {
        stick->SyncLayout();  // the scene's own placement is taken before this one replaces it
        stick->entity().transform().SetLocalPosition({stickOrigin_.x, stickOrigin_.y, 0});
        Vector2 drag{stickPoint_.x - stickOrigin_.x, stickPoint_.y - stickOrigin_.y};
        knob = CapLength(drag, stickRadius);
        if (group) group->SetAlpha(1);
        // Makes the first idle frame after a hold put the stick back at its rest place.
        restPlaced_ = false;
    } else {
        if (!restPlaced_ || !(RestNow() == rest_)) {
            stick->SetAnchoredPosition(stickRest);
            // Taken after the placing, so that it records where the stick ended up; taken before,
            // the next comparison would see a moved stick and place it again.
            rest_ = RestNow();
            restPlaced_ = true;
        }
        if (group) group->SetAlpha(restAlpha);
    }
    if (stickKnob) SetLocalPositionIfMoved(stickKnob->entity().transform(), {knob.x, knob.y, 0});
}

// The first showing prompt wins: with prompt 0 hidden and 1 and 2 showing, the label takes word 1.
// A prompt with no word at its index still shows the button and leaves the label's text as it was.
void TouchControls::DrawActionButton() {
    if (!actionButton) return;
    int shown = -1;
    for (std::size_t i = 0; i < actionPrompts.size() && shown < 0; ++i)
        if (PromptShows(actionPrompts[i].get())) shown = static_cast<int>(i);
    if (shown >= 0 && actionLabel && static_cast<std::size_t>(shown) < actionWords.size())
        actionLabel->SetText(actionWords[static_cast<std::size_t>(shown)]);
    if (actionButton->activeSelf() != (shown >= 0)) actionButton->SetActive(shown >= 0);
}

// Any finger is enough, so a button held by two stays small until both lift. Released buttons are
// set to scale 1, whatever scale the scene gave them.
void TouchControls::DrawHeldButtons() {
    for (const Binding& b : Buttons()) {
        bool held = std::any_of(heldButtons_.begin(), heldButtons_.end(),
                                [&](const auto& h) { return h.second.get() == b.button; });
        float s = held ? kHeldScale : 1.0f;
        // Only when it changes: setting a scale makes everything under the button work out its world values anew.
        if (!(b.button->transform().localScale() == Vector3{s, s, 1})) b.button->transform().SetLocalScale({s, s, 1});
    }
}

}  // namespace engine
