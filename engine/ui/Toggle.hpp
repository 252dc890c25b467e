// A toggle: an on/off switch. A press or "Submit" flips it; every change of `isOn` runs onValueChanged
// with the new state (scene bindings, then run-time listeners). `graphic`, if set, is shown while on.
#pragma once

#include "engine/scene/Event.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class Toggle : public Selectable {
public:
    Event onValueChanged;  // bool
    Ref<Graphic> graphic;

    static void Register(TypeRegistry& registry);
    void Awake() override;

    bool isOn() const { return isOn_; }
    // Changes the state and, when it changed, notifies.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerDown(Vector2 screenPoint) override;
    void OnSubmit() override;

private:
    void ShowState();
    bool isOn_ = false;
};

}  // namespace engine
