// The item page's slots, rebuilt at every showing.
#include "game/inventory/CreateItemButton.hpp"

#include <string>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/inventory/ItemButton.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"
#include "game/inventory/StatusWindowStatus.hpp"

namespace game {

// Ties the slots' lifetime to the page's: OnEnable fetches both sources from uiObj, spawns a slot
// per catalogue entry and has FillSlot set it up, and OnDisable destroys what the list holds. One
// number keys it all: it indexes the list, the possession flags and the catalogue, and is handed
// to the slot's ItemButton. Possession is read only during filling, so an item gained while the
// page is open appears at the next showing.
void CreateItemButton::Register(engine::TypeRegistry& registry) {
    registry.Add<CreateItemButton>("CreateItemButton")
        .Field("statusWindowStatus", &CreateItemButton::statusWindowStatus, {.sceneSettable = false})
        .Field("statusWindowItemDataBase", &CreateItemButton::statusWindowItemDataBase, {.sceneSettable = false})
        .Field("itemTemplate", &CreateItemButton::itemTemplate)
        .Field("item", &CreateItemButton::item, {.sceneSettable = false})
        .Field("uiObj", &CreateItemButton::uiObj);
}

void CreateItemButton::OnEnable() {
    statusWindowStatus = uiObj ? uiObj->GetComponent<StatusWindowStatus>() : nullptr;
    statusWindowItemDataBase = uiObj ? uiObj->GetComponent<StatusWindowItemDataBase>() : nullptr;
    if (!statusWindowItemDataBase) return;
    int total = statusWindowItemDataBase->GetItemTotal();
    item.assign(static_cast<std::size_t>(total), nullptr);
    for (int i = 0; i < total; ++i) {
        engine::Entity* slot = entity().scene().Spawn(itemTemplate);
        if (slot == nullptr) continue;  // the scene logged why
        slot->SetName("Item" + std::to_string(i));
        slot->SetParent(&entity(), true);
        // A copy is made at the scene's root, outside any canvas; kept in its world placement under a canvas
        // that scales the screen, it would come out scaled by the inverse. The grid places and sizes it.
        slot->transform().SetLocalScale({1, 1, 1});
        item[static_cast<std::size_t>(i)] = slot;
        FillSlot(*slot, i);
    }
}

void CreateItemButton::FillSlot(engine::Entity& slot, int index) {
    engine::Entity* face = slot.GetChild(0);
    if (face == nullptr) return;
    // With no StatusWindowStatus on uiObj, every item counts as not held.
    bool held = statusWindowStatus && statusWindowStatus->GetItemFlag(index);
    auto* image = face->GetComponent<engine::Image>();
    if (held) {
        // The index is in range because OnEnable counts up to GetItemTotal(), the size of this
        // same vector.
        if (image) image->SetSprite(statusWindowItemDataBase->GetItemData()[static_cast<std::size_t>(index)].GetItemSprite());
    } else {
        if (image) image->SetEnabled(false);
        if (auto* button = face->GetComponent<engine::Button>()) button->SetInteractable(false);
    }
    // Numbered whether held or not, so the number matches the catalogue entry in both cases.
    if (auto* slotButton = face->GetComponent<ItemButton>()) slotButton->SetItemNum(index);
}

void CreateItemButton::OnDisable() {
    // Entries can be null after a failed spawn, hence the test before the reference is followed.
    for (const engine::EntityRef& slot : item)
        if (slot) entity().scene().Destroy(*slot);
    item.clear();
}

}  // namespace game
