/*
 * Forwards the focus callbacks of SelectHandler to two events registered as fields, so that scene
 * data can bind them.
 */
#include "engine/ui/FocusEvents.hpp"

#include "engine/reflect/TypeRegistry.hpp"

namespace engine {

void FocusEvents::Register(TypeRegistry& registry) {
    registry.Add<FocusEvents>("FocusEvents")
        .Field("onSelect", &FocusEvents::onSelect)
        .Field("onDeselect", &FocusEvents::onDeselect);
}

void FocusEvents::OnSelect() { onSelect.Invoke(); }
void FocusEvents::OnDeselect() { onDeselect.Invoke(); }

}  // namespace engine
