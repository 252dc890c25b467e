// On-screen controls for touch and the mouse: a floating stick that steers the "Horizontal" and
// "Vertical" axes, and buttons that press a key or named input, so that a scene made for the keyboard
// plays by touch with no change to the components that read the input. A scene opts in by placing one
// of these on a UI entity and pointing it at the images it moves and shows.
//
// Contract, per frame (the touch part runs at the end of Input::BeginFrame, so what it presses or steers
// is read in the same frame as any key):
// - A touch that begins over a shown button (the button's entity or a child is the topmost UI hit) presses
//   that button's input for exactly that frame: `jumpButton` Space, `actionButton` "Submit", `menuButton`
//   "Start". Holding the finger presses nothing more.
// - A touch that begins where no raycast-target UI lies takes the stick, unless another finger holds it.
//   The stick's origin is where that finger went down; its value is the drag from there divided by
//   `stickRadius` (reference pixels), its length capped at 1, and zero within `deadZone` (a fraction of
//   the radius). It lets go when that finger lifts (or every touch is released).
// - Any other touch (a second finger while the stick is held, a touch on other UI) is left alone here:
//   the stick keeps following its own finger only.
// Drawn in LateUpdate: the stick's base ring at the finger's place with the knob at the drag, capped at
// the radius; when idle, at `stickRest` with `restAlpha` as a hint. The action button is shown only while
// one of `actionPrompts` shows (active and its canvas groups' alpha above one half), labelled with the
// word of the same index in `actionWords`; it is hidden otherwise. A held button is drawn a little smaller.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class RectTransform;
class Text;
class TypeRegistry;
class UiSystem;

// The stick's value for a drag (both in the same pixels): the direction of the drag, its length over
// `radius` capped at 1, zero inside `deadZone` × radius.
Vector2 StickValue(Vector2 origin, Vector2 point, float radius, float deadZone);

class TouchControls : public Component {
public:
    Ref<RectTransform> stick;      // the base ring; its parent's rectangle is where it moves
    Ref<RectTransform> stickKnob;  // a child of the base
    float stickRadius = 150;
    float deadZone = 0.12f;
    Vector2 stickRest{250, 450};  // anchored position of the idle stick
    float restAlpha = 0.4f;
    EntityRef jumpButton;
    EntityRef actionButton;
    Ref<Text> actionLabel;
    std::vector<EntityRef> actionPrompts;
    std::vector<std::string> actionWords;
    EntityRef menuButton;

    static void Register(TypeRegistry& registry);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // The touch part of the frame (called by TouchControlsSystem from the input step).
    void ReadTouches(Input& input, UiSystem& ui);

    bool stickHeld() const { return stickFinger_ >= 0; }
    Vector2 stickValue() const { return stickValue_; }

private:
    struct Binding {
        Entity* button;
        Key key;
    };
    // The buttons that are set, at most the three above; held in place, as it is asked twice a frame.
    struct Bindings {
        Binding items[3];
        int count = 0;
        const Binding* begin() const { return items; }
        const Binding* end() const { return items + count; }
    };
    Bindings Buttons() const;
    const Binding* ButtonUnder(const Bindings& buttons, const Entity* hit) const;
    bool ToStickSpace(Vector2 screenPoint, Vector2& local) const;
    void BeginTouch(Input& input, const Touch& touch, const Bindings& buttons, UiSystem& ui);
    void ReleaseStick();
    void DrawStick();
    void DrawActionButton();
    void DrawHeldButtons();

    // The idle stick as last placed, with what its placement came from: while all of it still holds,
    // placing it again would set the same values (the layout follows the screen, and a moved stick or
    // a new parent shows here), so the frame leaves it standing.
    struct RestPlacement {
        const RectTransform* stick = nullptr;
        const Entity* parent = nullptr;
        Vector2 anchored;
        Vector3 local;
        int screenWidth = 0, screenHeight = 0;
        int orientation = 0;
        bool operator==(const RestPlacement&) const = default;
    };
    RestPlacement RestNow() const;
    bool restPlaced_ = false;
    RestPlacement rest_;

    int stickFinger_ = -1;
    Vector2 stickOrigin_;   // in the stick's parent's pixels
    Vector2 stickPoint_;
    Vector2 stickValue_;
    std::map<int, EntityRef> heldButtons_;  // finger -> the button it went down on
};

}  // namespace engine
