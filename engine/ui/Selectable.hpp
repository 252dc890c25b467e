// Elements that can hold the UI focus (buttons, toggles, sliders, input fields) and the interface that
// receives focus events.
//
// Focus events: when the focus moves (UiSystem::SetSelected), every active and enabled component of the
// old entity that is a SelectHandler gets OnDeselect, then those of the new entity get OnSelect, each in
// component order. (A page hidden before the focus leaves it hears nothing.)
// A selectable is interactable when its own flag is on and every canvas group above it allows it; one that
// is not ignores presses and Submit and is skipped by arrow-key navigation.
//
// Arrow-key navigation ("Automatic"): from the centre of the focused element's screen rectangle, the next
// element is the interactable selectable (active, under a live canvas) whose centre lies in the pressed
// direction and scores best by (offset · direction) / |offset|², that is near and straight ahead.
// "Explicit" uses the selectOn* entities; "None" never leaves by arrows.
#pragma once

#include <array>
#include <utility>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

class TypeRegistry;

enum class NavigationMode { None, Automatic, Explicit };

template <>
struct EnumNames<NavigationMode> {
    static constexpr std::array<std::pair<NavigationMode, const char*>, 3> kNames{{
        {NavigationMode::None, "None"}, {NavigationMode::Automatic, "Automatic"}, {NavigationMode::Explicit, "Explicit"}}};
};

enum class MoveDirection { Left, Right, Up, Down };

class Selectable : public Component, public SelectHandler {
public:
    bool interactable = true;
    NavigationMode navigation = NavigationMode::Automatic;
    EntityRef selectOnUp, selectOnDown, selectOnLeft, selectOnRight;

    // Buttons, toggles, sliders and input fields register with Base("Selectable") and so share these.
    static void Register(TypeRegistry& registry);

    bool GetInteractable() const { return interactable; }
    void SetInteractable(bool on) { interactable = on; }
    // Its own flag, the canvas groups above it, and active and enabled.
    bool IsInteractable() const;
    // Whether its entity holds the focus now.
    bool IsSelected() const;

    // The event system calls these on the focused (or pressed) element.
    virtual void OnPointerDown(Vector2 screenPoint) { (void)screenPoint; }
    virtual void OnDrag(Vector2 screenPoint) { (void)screenPoint; }
    virtual void OnSubmit() {}
    // A pointer press on it while it is not interactable (a padlocked entry): it may answer, or not.
    virtual void OnLockedPress() {}
    // True when an arrow key acts on the element itself (a horizontal slider keeps Left and Right).
    virtual bool KeepsMove(MoveDirection direction) const { (void)direction; return false; }

    // The element the focus moves to from here, or null.
    Selectable* FindSelectable(MoveDirection direction) const;
};

}  // namespace engine
