// Which of the twelve story items the player holds. Possession lives in three places: the flags here
// (what the status window draws), the story's booleans "HaveItem0" ... "HaveItem11" (what the story
// reads and writes), and the class-wide copies haveItem0 ... haveItem11 of those booleans taken at start.
//
// When things happen:
//   Start        takes the catalogue of its own entity, copies the twelve story booleans in order, then
//                marks as held (SetItemData) the entry of each one that is true. This only ever raises
//                flags: one the scene stored as true stays true.
//   ItemGetN     raises flag N and "HaveItemN", logs "itemNを取得した"; ItemRemoveN lowers both and logs
//                "itemNを削除した". Neither touches the class-wide copies.
// The game's own saved state keeps no possession: after a restart the flags come back from whatever the
// story's variables hold at start.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/inventory/StatusWindowItemDataBase.hpp"

namespace engine {
class Flowchart;
class TypeRegistry;
}  // namespace engine

namespace game {

class StatusWindowStatus : public engine::Component {
public:
    static constexpr int kItemCount = StatusWindowItemDataBase::kItemCount;

    std::vector<bool> itemFlags = std::vector<bool>(kItemCount, false);
    engine::Ref<StatusWindowItemDataBase> statusWindowItemDataBase;
    engine::Ref<engine::Flowchart> flowchart;

    static bool haveItem0, haveItem1, haveItem2, haveItem3, haveItem4, haveItem5;
    static bool haveItem6, haveItem7, haveItem8, haveItem9, haveItem10, haveItem11;

    static void Register(engine::TypeRegistry& registry);

    void Awake() override;
    void Start() override;

    // False for a number outside 0 to 11 (or beyond the flags the scene stored).
    bool GetItemFlag(int num) const;
    // Marks as held every catalogue entry whose display name is exactly `name`.
    void SetItemData(const std::string& name);

    void ItemGet0() { SetHeld(0, true); }
    void ItemGet1() { SetHeld(1, true); }
    void ItemGet2() { SetHeld(2, true); }
    void ItemGet3() { SetHeld(3, true); }
    void ItemGet4() { SetHeld(4, true); }
    void ItemGet5() { SetHeld(5, true); }
    void ItemGet6() { SetHeld(6, true); }
    void ItemGet7() { SetHeld(7, true); }
    void ItemGet8() { SetHeld(8, true); }
    void ItemGet9() { SetHeld(9, true); }
    void ItemGet10() { SetHeld(10, true); }
    void ItemGet11() { SetHeld(11, true); }
    void ItemRemove0() { SetHeld(0, false); }
    void ItemRemove1() { SetHeld(1, false); }
    void ItemRemove2() { SetHeld(2, false); }
    void ItemRemove3() { SetHeld(3, false); }
    void ItemRemove4() { SetHeld(4, false); }
    void ItemRemove5() { SetHeld(5, false); }
    void ItemRemove6() { SetHeld(6, false); }
    void ItemRemove7() { SetHeld(7, false); }
    void ItemRemove8() { SetHeld(8, false); }
    void ItemRemove9() { SetHeld(9, false); }
    void ItemRemove10() { SetHeld(10, false); }
    void ItemRemove11() { SetHeld(11, false); }

private:
    void SetHeld(int num, bool held);
};

}  // namespace game
