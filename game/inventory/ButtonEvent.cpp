// Behaviour of a status-window menu button.
#include "game/inventory/ButtonEvent.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"
#include "game/inventory/OperationStatusWindow.hpp"

namespace game {

// Connects one menu button to the UI focus, its help text and the status window. Awake looks up
// the canvas group and the "Exit" button once; OnSelected, DisableWindow and WindowOnOff then ask
// GateOpen before they act. Page changes are handed to the OperationStatusWindow on uiObj, which
// does the actual switching.
void ButtonEvent::Register(engine::TypeRegistry& registry) {
    registry.Add<ButtonEvent>("ButtonEvent")
        .Field("informationString", &ButtonEvent::informationString)
        .Field("informationText", &ButtonEvent::informationText)
        .Field("canvasGroup", &ButtonEvent::canvasGroup, {.sceneSettable = false})
        .Field("returnButton", &ButtonEvent::returnButton, {.sceneSettable = false})
        .Field("uiObj", &ButtonEvent::uiObj)
        .Op("OnSelected", &ButtonEvent::OnSelected)
        .Op("OnDeselected", &ButtonEvent::OnDeselected)
        .Op("DisableWindow", &ButtonEvent::DisableWindow)
        .Op("WindowOnOff", &ButtonEvent::WindowOnOff)
        .Op("SelectReturnButton", &ButtonEvent::SelectReturnButton);
}

void ButtonEvent::Awake() {
    canvasGroup = entity().GetComponentInParent<engine::CanvasGroup>();
    engine::Entity* parent = entity().parent();
    returnButton = parent != nullptr ? parent->Find("Exit") : nullptr;
}

void ButtonEvent::OnEnable() {
    if (auto* button = entity().GetComponent<engine::Button>()) button->SetInteractable(true);
}

// The group's flag is read at each call, so closing or opening the group takes effect at the next
// request.
bool ButtonEvent::GateOpen() const { return !canvasGroup || canvasGroup->interactable; }

void ButtonEvent::OnSelected() {
    if (!GateOpen()) return;
    auto& ui = runtime().system<engine::UiSystem>();
    // When the button already holds the focus, as it can when its own focus event calls this, it
    // is not selected a second time.
    if (ui.currentSelected() != &entity()) ui.SetSelected(&entity());
    if (informationText) informationText->SetText(informationString);
}

// Not gated, so the help text is cleared even if the group was closed while the button held the
// focus.
void ButtonEvent::OnDeselected() {
    if (informationText) informationText->SetText("");
}

void ButtonEvent::DisableWindow() {
    if (GateOpen()) entity().root()->SetActive(false);
}

void ButtonEvent::WindowOnOff(engine::EntityRef window) {
    if (!GateOpen() || !uiObj) return;
    if (auto* status = uiObj->GetComponent<OperationStatusWindow>()) status->ChangeWindow(window);
}

// If Awake found no "Exit", this passes null, the value OperationStatusWindow uses to clear the
// focus.
void ButtonEvent::SelectReturnButton() { runtime().system<engine::UiSystem>().SetSelected(returnButton.get()); }

}  // namespace game
