// The dump form of a catalogue entry.
#include "game/inventory/StatusWindowItemData.hpp"

namespace engine {

// Makes catalogue entries one-way for reflection: Read reports an error and returns false without
// touching its target, while Write copies the four values into an object.
bool FieldTraits<game::StatusWindowItemData>::Read(const Value&, game::StatusWindowItemData&, FieldContext& ctx) {
    ctx.Error("the item catalogue is built by the game and cannot be set from scene data");
    return false;
}

Value FieldTraits<game::StatusWindowItemData>::Write(const game::StatusWindowItemData& item) {
    Value v = Value::MakeObject();
    // The sprite can be null here, when its picture could not be loaded, and is passed on as it
    // is.
    v.Set("itemSprite", FieldTraits<std::shared_ptr<Sprite>>::Write(item.GetItemSprite()));
    v.Set("itemName", Value(item.GetItemName()));
    v.Set("itemType", FieldTraits<game::ItemType>::Write(item.GetItemType()));
    v.Set("itemInformation", Value(item.GetItemInformation()));
    return v;
}

}  // namespace engine
