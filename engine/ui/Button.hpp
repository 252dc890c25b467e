// A button: pressing it (a pointer press on it, or "Submit" while it holds the focus) runs `onClick`,
// whose scene bindings call operations by name. A button that is not interactable ignores presses, but
// a pointer press on it runs `onLockedPress`, so a padlocked control can say why it does not open.
// Presses happen in the frame the pointer goes down, so a handler that checks for a fresh press in this
// frame sees it.
#pragma once

#include "engine/scene/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Button : public Selectable {
public:
    Event onClick;
    Event onLockedPress;

    static void Register(TypeRegistry& registry);

    // Runs onClick if the button is interactable; false when it was not.
    bool Press();

    void OnPointerDown(Vector2 screenPoint) override;
    void OnSubmit() override;
    void OnLockedPress() override;
};

}  // namespace engine
