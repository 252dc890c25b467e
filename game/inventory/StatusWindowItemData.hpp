// One entry of the item catalogue: picture, display name, type and description. Entries are made once,
// when the catalogue is built, and never change; the status window reads them to draw the item page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/reflect/FieldTraits.hpp"
#include "engine/render/Sprite.hpp"

namespace game {

// The item's kind. Nothing in the game branches on it; it is catalogue data for the story's authors.
enum class ItemType : std::int32_t { Book = 0, Hintitem = 1, ChangeItem = 2, UseItem = 3 };

class StatusWindowItemData {
public:
    StatusWindowItemData() = default;
    StatusWindowItemData(std::shared_ptr<engine::Sprite> image, std::string itemName, ItemType itemType,
                         std::string information)
        : itemSprite(std::move(image)), itemName(std::move(itemName)), itemType(itemType),
          itemInformation(std::move(information)) {}

    const std::shared_ptr<engine::Sprite>& GetItemSprite() const { return itemSprite; }
    const std::string& GetItemName() const { return itemName; }
    ItemType GetItemType() const { return itemType; }
    const std::string& GetItemInformation() const { return itemInformation; }

private:
    std::shared_ptr<engine::Sprite> itemSprite;  // null when the picture is missing
    std::string itemName;
    ItemType itemType = ItemType::Book;
    std::string itemInformation;
};

}  // namespace game

namespace engine {

template <>
struct EnumNames<game::ItemType> {
    static constexpr std::array<std::pair<game::ItemType, const char*>, 4> kNames{{
        {game::ItemType::Book, "Book"},
        {game::ItemType::Hintitem, "Hintitem"},
        {game::ItemType::ChangeItem, "ChangeItem"},
        {game::ItemType::UseItem, "UseItem"},
    }};
};

// Catalogue entries show in dumps; they are built in code, never read from scene data.
template <>
struct FieldTraits<game::StatusWindowItemData> {
    static std::string KindName() { return "item data"; }
    static bool Read(const Value& v, game::StatusWindowItemData& out, FieldContext& ctx);
    static Value Write(const game::StatusWindowItemData& item);
};

}  // namespace engine
