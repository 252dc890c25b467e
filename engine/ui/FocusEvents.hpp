// Binds the focus events of its entity to operations by name in scene data: onSelect runs when the entity
// gains the UI focus, onDeselect when it loses it (a menu button's help text, an item slot's description).
#pragma once

#include "engine/scene/Event.hpp"
#include "engine/ui/Selectable.hpp"

namespace engine {

class FocusEvents : public Component, public SelectHandler {
public:
    Event onSelect;
    Event onDeselect;

    static void Register(TypeRegistry& registry);

    void OnSelect() override;
    void OnDeselect() override;
};

}  // namespace engine
