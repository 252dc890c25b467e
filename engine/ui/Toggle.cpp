/*
 * Holds an on/off state, shows it by enabling or disabling a graphic, and reports changes. Presses
 * and Submit both go through SetIsOn, so they notify.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace engine {

void Toggle::Register(TypeRegistry& registry) {
    registry.Add<Toggle>("Toggle")
        .Base("Selectable")
        .Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Op("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::Awake() { ShowState(); }

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    // Runs last, so listeners already find the new state and graphic in place.
    onValueChanged.Invoke(Arg::Bool(on));
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerDown(Vector2) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnSubmit() {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace engine
