/*
 * Turns the frame's input into calls on UI elements, with the focus kept in UiSystem and shared by
 * all steps. Update runs pointer, text editing, navigation and Submit in that order, and each step
 * asks for the focus anew, so it sees what the one before changed.
 */
#include "engine/ui/EventSystem.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/UiSystem.hpp"

namespace engine {

void EventSystem::Register(TypeRegistry& registry) {
    registry.Add<EventSystem>("EventSystem").Field("firstSelected", &EventSystem::firstSelected);
}

void EventSystem::Start() {
    UiSystem& ui = runtime().system<UiSystem>();
    if (firstSelected && !ui.currentSelected()) ui.SetSelected(firstSelected.get());
}

void EventSystem::Update() {
    Input& input = runtime().input();
    UiSystem& ui = runtime().system<UiSystem>();
    HandlePointer();
    if (Entity* focused = ui.currentSelected())
        if (auto* field = focused->GetComponent<InputField>()) {
            if (!input.typedText().empty()) field->Type(input.typedText());
            // Left and Right reach the field as edits and afterwards HandleNavigation too, where
            // KeepsMove decides whether the focus may also leave.
            for (Key key : {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End})
                if (input.GetKeyDown(key)) field->Edit(key);
        }
    HandleNavigation();
    // An arrow key and Submit in the same frame act on the newly focused element, because
    // navigation has already run.
    if (input.GetButtonDown("Submit") && !input.pressClaimed())
        if (Entity* focused = ui.currentSelected())
            if (auto* s = focused->GetComponent<Selectable>(); s && s->IsInteractable()) s->OnSubmit();
}

void EventSystem::HandlePointer() {
    Input& input = runtime().input();
    UiSystem& ui = runtime().system<UiSystem>();
    // A press already claimed elsewhere hits nothing here, but still ends the current drag.
    if (input.PointerWentDown() && input.pressClaimed()) {
        dragging_ = nullptr;
    } else if (input.PointerWentDown()) {
        dragging_ = nullptr;
        Vector2 p = input.PointerPosition();
        Graphic* hit = ui.TouchHit(p);
        Selectable* s = hit ? hit->entity().GetComponentInParent<Selectable>() : nullptr;
        if (s && s->IsInteractable()) {
            Ref<Selectable> pressed(s);
            ui.SetSelected(&s->entity());
            // The focus callbacks may have changed or removed it.
            if (pressed && pressed->IsInteractable()) {
                pressed->OnPointerDown(p);
                dragging_ = pressed;
            }
        } else if (s) {
            s->OnLockedPress();
        }
    } else if (dragging_ && input.PointerHeld()) {
        // Reached only in frames without a new press, so OnDrag never runs in the same frame as
        // OnPointerDown.
        dragging_->OnDrag(input.PointerPosition());
    }
    // Also covers a press released within its own frame, which leaves no drag behind.
    if (!input.PointerHeld()) dragging_ = nullptr;
}

void EventSystem::HandleNavigation() {
    Input& input = runtime().input();
    UiSystem& ui = runtime().system<UiSystem>();
    const std::pair<Key, MoveDirection> keys[] = {
        {Key::Up, MoveDirection::Up}, {Key::Down, MoveDirection::Down},
        {Key::Left, MoveDirection::Left}, {Key::Right, MoveDirection::Right}};
    for (const auto& [key, direction] : keys) {
        if (!input.GetKeyDown(key)) continue;
        Entity* current = ui.currentSelected();
        if (!current) {
            // Without a focus the key only brings back firstSelected; it does not move on from
            // there as well.
            if (firstSelected) ui.SetSelected(firstSelected.get());
            return;
        }
        auto* s = current->GetComponent<Selectable>();
        // Up, Down, Left, Right is also the priority: if Up is refused here, a Left pressed in the
        // same frame is not tried.
        if (!s || s->KeepsMove(direction)) return;
        if (Selectable* next = s->FindSelectable(direction)) ui.SetSelected(&next->entity());
        return;  // one move a frame
    }
}

}  // namespace engine
