// The catalogue of the twelve story items, built when its entity ("UI_script") is created, before any
// component starts: the index of an entry is the item number everywhere else (possession flags, the
// story's "HaveItem" variables, the ItemGet/ItemRemove operations, the status window's slots).
#pragma once

#include <vector>

#include "engine/scene/Component.hpp"
#include "game/inventory/StatusWindowItemData.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class StatusWindowItemDataBase : public engine::Component {
public:
    using Item = ItemType;
    static constexpr int kItemCount = 12;

    StatusWindowItemDataBase() : itemLists(kItemCount) {}

    static void Register(engine::TypeRegistry& registry);

    // A picture that cannot be loaded leaves its entry's sprite null; the entry is complete otherwise.
    void Awake() override;

    const std::vector<StatusWindowItemData>& GetItemData() const { return itemLists; }
    int GetItemTotal() const { return static_cast<int>(itemLists.size()); }

    std::vector<StatusWindowItemData> itemLists;
};

}  // namespace game
