// The twelve items as the story knows them. Texts are stored exactly as players read them.
#include "game/inventory/StatusWindowItemDataBase.hpp"

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RenderAssets.hpp"
#include "engine/scene/Runtime.hpp"

namespace game {

namespace {

struct CatalogueEntry {
    const char* picture;
    const char* name;
    ItemType type;
    const char* information;
};

constexpr CatalogueEntry kCatalogue[StatusWindowItemDataBase::kItemCount] = {
    {"item_cup_water", "みず", ItemType::ChangeItem, "貴重な雨水。"},
    {"seed_moon", "たね", ItemType::UseItem, "何かの種。\n植えられるところを探そう。"},
    {"head_close", "なまくび", ItemType::UseItem, "だれかのあたま。\nしんではいないが、いきてもいない。"},
    {"body", "からだ", ItemType::UseItem, "だれかのからだ。\nしんではいないが、いきてもいない。"},
    {"item_mitu", "みつ", ItemType::UseItem, "宵闇花からとれた蜜。とろみと甘みがある。"},
    {"item_tusinsouti", "通信装置", ItemType::Hintitem, "これがあれば離れていても、\nディアと連絡が取れる。"},
    {"item_book", "記憶1", ItemType::Book, "わたしは以前、だれかと一緒に\n石の台で踊ったことがある。"},
    {"item_book2", "記憶2", ItemType::Book, "わたしは昔、だれかと一緒に\n古井戸から落ちたことがある。"},
    {"item_book3", "記憶3", ItemType::Book, "わたしはかつて、だれかと一緒に\n謎を解いたことがある。"},
    {"item_book4", "記憶4", ItemType::Book, "わたしには、大切な相棒がいた。"},
    // Only the first sentence of the head's text, on purpose: the parts look like a head at first.
    {"item_parts", "ぱーつ", ItemType::UseItem, "だれかのあたま。"},
    {"item_key", "かぎ", ItemType::Hintitem, "封印の間の鍵。"},
};

}  // namespace

void StatusWindowItemDataBase::Register(engine::TypeRegistry& registry) {
    registry.Add<StatusWindowItemDataBase>("StatusWindowItemDataBase")
        .Field("itemLists", &StatusWindowItemDataBase::itemLists, {.sceneSettable = false});
}

void StatusWindowItemDataBase::Awake() {
    itemLists.assign(kItemCount, {});
    for (int i = 0; i < kItemCount; ++i) {
        const CatalogueEntry& e = kCatalogue[i];
        itemLists[static_cast<std::size_t>(i)] =
            StatusWindowItemData(engine::LoadSprite(runtime().resources(), e.picture), e.name, e.type, e.information);
    }
}

}  // namespace game
