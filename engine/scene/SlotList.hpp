// Slots that are reused after they are freed: the storage behind generation-checked handles (entities,
// tweens, routines). Freed indices are taken again before the list grows.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

template <class Slot>
std::uint32_t TakeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        std::uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace engine
