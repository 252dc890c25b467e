// Builds the item page's slots each time the page is shown and removes them when it is hidden, so the
// page always reflects possession as of the moment it was shown.
//
//   OnEnable   takes the possession and the catalogue from uiObj ("UI_script"), then for each catalogue
//              entry i in order spawns a copy of itemTemplate named "Item<i>" under this entity (keeping
//              its world placement). A held item's slot shows the item's picture; any other slot has its
//              image disabled and its button non-interactable, so it can never take the focus. Each
//              slot's ItemButton gets its number i.
//   OnDisable  destroys the slots (at the end of the frame, as every destroy).
// Slot hierarchy: page -> this entity -> "Item<i>" -> its first child (image, button, ItemButton).
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Template.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class StatusWindowItemDataBase;
class StatusWindowStatus;

class CreateItemButton : public engine::Component {
public:
    engine::Ref<StatusWindowStatus> statusWindowStatus;
    engine::Ref<StatusWindowItemDataBase> statusWindowItemDataBase;
    engine::TemplateRef itemTemplate;
    std::vector<engine::EntityRef> item;
    engine::EntityRef uiObj;

    static void Register(engine::TypeRegistry& registry);

    void OnEnable() override;
    void OnDisable() override;

private:
    void FillSlot(engine::Entity& slot, int index);
};

}  // namespace game
