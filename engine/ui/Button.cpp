/*
 * Pointer presses and Submit both end in Press, which fires onClick only while the button is
 * interactable; a press reported through OnLockedPress fires onLockedPress instead, without
 * passing through Press.
 */
#include "engine/ui/Button.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace engine {

void Button::Register(TypeRegistry& registry) {
    registry.Add<Button>("Button").Base("Selectable").Field("onClick", &Button::onClick).Field("onLockedPress", &Button::onLockedPress).Op("Press", &Button::Press);
}

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(Vector2) { Press(); }

void Button::OnSubmit() { Press(); }

void Button::OnLockedPress() { onLockedPress.Invoke(); }

}  // namespace engine
