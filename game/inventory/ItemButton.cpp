// An item slot's description on focus.
#include "game/inventory/ItemButton.hpp"

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Runtime.hpp"
#include "engine/ui/Text.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"

namespace game {

// Shows the description of item itemNum in a label outside the slot and empties that label when
// the focus leaves. CreateItemButton supplies the number after spawning the slot. FindTargets
// looks up the catalogue and the label, called from Start or, when the focus comes sooner, from
// OnSelected.
void ItemButton::Register(engine::TypeRegistry& registry) {
    registry.Add<ItemButton>("ItemButton")
        .Field("informationText", &ItemButton::informationText, {.sceneSettable = false})
        .Field("itemDataBase", &ItemButton::itemDataBase, {.sceneSettable = false})
        .Field("itemNum", &ItemButton::itemNum, {.sceneSettable = false})
        .Op("OnSelected", &ItemButton::OnSelected)
        .Op("OnDeselected", &ItemButton::OnDeselected)
        .Op("SetItemNum", &ItemButton::SetItemNum);
}

void ItemButton::Start() { FindTargets(); }

void ItemButton::FindTargets() {
    engine::Entity* catalogue = entity().scene().Find("UI_script");
    itemDataBase = catalogue ? catalogue->GetComponent<StatusWindowItemDataBase>() : nullptr;
    engine::Entity* page = entity().parent();
    for (int up = 1; up < 3 && page != nullptr; ++up) page = page->parent();
    engine::Entity* label = page ? page->Find("Information/Text") : nullptr;
    informationText = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!informationText && !warned_) {
        warned_ = true;  // the slots of one page share the fault: say it once a slot, not once a focus
        engine::Log("ItemButton on '" + entity().Path() + "': no text at 'Information/Text' under '" +
                    (page ? page->Path() : std::string("(no great-grandparent)")) +
                    "', the slot's great-grandparent; the item page shows no description");
    }
}

void ItemButton::OnSelected() {
    // The focus can reach a slot in the frame it was spawned, before its start step.
    if (!informationText || !itemDataBase) FindTargets();
    // If a target is still missing, this focus shows no text and the next one searches again.
    if (!informationText || !itemDataBase) return;
    const auto& items = itemDataBase->GetItemData();
    // With twelve entries, 0 to 11 pass; -1 or 12 leaves the label's text as it was.
    if (itemNum < 0 || static_cast<std::size_t>(itemNum) >= items.size()) return;
    informationText->SetText(items[static_cast<std::size_t>(itemNum)].GetItemInformation());
}

void ItemButton::OnDeselected() {
    if (informationText) informationText->SetText("");
}

}  // namespace game
