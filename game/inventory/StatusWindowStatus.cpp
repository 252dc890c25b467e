// Possession of the story items: restored from the story at start, changed by the story by name.
#include "game/inventory/StatusWindowStatus.hpp"

#include <array>

#include "engine/app/Log.hpp"
#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/story/Flowchart.hpp"

namespace game {

// These copies are static, so one set serves every instance and outlives a scene. Start overwrites
// all twelve, so no value from an earlier scene survives it.
bool StatusWindowStatus::haveItem0 = false;
bool StatusWindowStatus::haveItem1 = false;
bool StatusWindowStatus::haveItem2 = false;
bool StatusWindowStatus::haveItem3 = false;
bool StatusWindowStatus::haveItem4 = false;
bool StatusWindowStatus::haveItem5 = false;
bool StatusWindowStatus::haveItem6 = false;
bool StatusWindowStatus::haveItem7 = false;
bool StatusWindowStatus::haveItem8 = false;
bool StatusWindowStatus::haveItem9 = false;
bool StatusWindowStatus::haveItem10 = false;
bool StatusWindowStatus::haveItem11 = false;

namespace {

// Position i holds the address of haveItem i. Register and Start both rely on that order, so a
// swapped pair would expose or restore the wrong item.
std::array<bool*, StatusWindowStatus::kItemCount> HaveItemCopies() {
    return {&StatusWindowStatus::haveItem0, &StatusWindowStatus::haveItem1,  &StatusWindowStatus::haveItem2,
            &StatusWindowStatus::haveItem3, &StatusWindowStatus::haveItem4,  &StatusWindowStatus::haveItem5,
            &StatusWindowStatus::haveItem6, &StatusWindowStatus::haveItem7,  &StatusWindowStatus::haveItem8,
            &StatusWindowStatus::haveItem9, &StatusWindowStatus::haveItem10, &StatusWindowStatus::haveItem11};
}

// The display names by which possession comes back at start, as the story's authors know them.
constexpr std::array<const char*, StatusWindowStatus::kItemCount> kRestoreNames = {
    "みず", "たね", "なまくび", "からだ", "みつ", "通信装置", "記憶1", "記憶2", "記憶3", "記憶4", "ぱーつ", "かぎ"};

// Start reads and SetHeld writes through this one spelling, so both reach the same story variable:
// 3 gives "HaveItem3".
std::string VariableName(int num) { return "HaveItem" + std::to_string(num); }

}  // namespace

void StatusWindowStatus::Register(engine::TypeRegistry& registry) {
    auto type = registry.Add<StatusWindowStatus>("StatusWindowStatus");
    type.Field("itemFlags", &StatusWindowStatus::itemFlags)
        .Field("statusWindowItemDataBase", &StatusWindowStatus::statusWindowItemDataBase, {.sceneSettable = false})
        .Field("flowchart", &StatusWindowStatus::flowchart);
    auto copies = HaveItemCopies();
    for (int i = 0; i < kItemCount; ++i) type.Static("haveItem" + std::to_string(i), copies[static_cast<std::size_t>(i)]);
    type.Op("SetItemData", &StatusWindowStatus::SetItemData);
    using Op = void (StatusWindowStatus::*)();
    // The position in the table decides the number in the registered name, so entry 3 must be
    // ItemGet3. If kItemCount grew without new entries here, the last ones would be null member
    // pointers.
    constexpr std::array<Op, kItemCount> gets = {
        &StatusWindowStatus::ItemGet0, &StatusWindowStatus::ItemGet1,  &StatusWindowStatus::ItemGet2,
        &StatusWindowStatus::ItemGet3, &StatusWindowStatus::ItemGet4,  &StatusWindowStatus::ItemGet5,
        &StatusWindowStatus::ItemGet6, &StatusWindowStatus::ItemGet7,  &StatusWindowStatus::ItemGet8,
        &StatusWindowStatus::ItemGet9, &StatusWindowStatus::ItemGet10, &StatusWindowStatus::ItemGet11};
    constexpr std::array<Op, kItemCount> removes = {
        &StatusWindowStatus::ItemRemove0, &StatusWindowStatus::ItemRemove1,  &StatusWindowStatus::ItemRemove2,
        &StatusWindowStatus::ItemRemove3, &StatusWindowStatus::ItemRemove4,  &StatusWindowStatus::ItemRemove5,
        &StatusWindowStatus::ItemRemove6, &StatusWindowStatus::ItemRemove7,  &StatusWindowStatus::ItemRemove8,
        &StatusWindowStatus::ItemRemove9, &StatusWindowStatus::ItemRemove10, &StatusWindowStatus::ItemRemove11};
    for (int i = 0; i < kItemCount; ++i) type.Op("ItemGet" + std::to_string(i), gets[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kItemCount; ++i) type.Op("ItemRemove" + std::to_string(i), removes[static_cast<std::size_t>(i)]);
}

// The resize keeps the stored flags and appends false ones: five stored flags gain seven more.
// SetHeld indexes without a check and depends on this having run.
void StatusWindowStatus::Awake() {
    // A scene that stored fewer flags than there are items still gets one flag per item.
    if (itemFlags.size() < static_cast<std::size_t>(kItemCount)) itemFlags.resize(kItemCount, false);
}

void StatusWindowStatus::Start() {
    // The catalogue must be fetched before the second loop below, because SetItemData returns at
    // once without it.
    statusWindowItemDataBase = entity().GetComponent<StatusWindowItemDataBase>();
    auto copies = HaveItemCopies();
    // Without a flowchart every copy becomes false, so nothing is restored and itemFlags keeps
    // what the scene stored.
    for (int i = 0; i < kItemCount; ++i)
        *copies[static_cast<std::size_t>(i)] = flowchart ? flowchart->GetBooleanVariable(VariableName(i)) : false;
    // The copy is chosen by number but the flag by name: a true haveItem0 passes the first restore
    // name, and the flag raised is at whatever position the catalogue lists that name.
    for (int i = 0; i < kItemCount; ++i)
        if (*copies[static_cast<std::size_t>(i)]) SetItemData(kRestoreNames[static_cast<std::size_t>(i)]);
}

// Both limits count: with fifteen stored flags, number 12 still answers false because kItemCount
// is 12.
bool StatusWindowStatus::GetItemFlag(int num) const {
    if (num < 0 || static_cast<std::size_t>(num) >= itemFlags.size() || num >= kItemCount) return false;
    return itemFlags[static_cast<std::size_t>(num)];
}

// The loop does not stop at the first match, and a name that matches nothing changes nothing.
// Unlike SetHeld, this neither writes the story variable nor logs.
void StatusWindowStatus::SetItemData(const std::string& name) {
    if (!statusWindowItemDataBase) return;
    const auto& items = statusWindowItemDataBase->GetItemData();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].GetItemName() == name && i < itemFlags.size()) itemFlags[i] = true;
}

// All ItemGet and ItemRemove operations end here with a fixed number from 0 to 11, which is why
// num is not checked. The flag changes even when there is no flowchart to tell.
void StatusWindowStatus::SetHeld(int num, bool held) {
    itemFlags[static_cast<std::size_t>(num)] = held;
    if (flowchart) flowchart->SetBooleanVariable(VariableName(num), held);
    engine::Log("item" + std::to_string(num) + (held ? "を取得した" : "を削除した"));
}

}  // namespace game
