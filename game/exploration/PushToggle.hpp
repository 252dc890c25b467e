// Mirrors the nine on-screen toggles of the puzzle into the story's booleans "T1" … "T9". The solution
// lives in the story; this only reports. Each toggle's value-changed event calls its own pushToggleN by
// name, which copies that toggle's state into `pushItN` and its story boolean and touches nothing else.
// At start the mirrors are cleared; neither the toggles nor the story are written until a toggle changes.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/story/Flowchart.hpp"
#include "engine/ui/Toggle.hpp"

namespace engine {
class TypeRegistry;
}

namespace game {

class PushToggle : public engine::Component {
public:
    static constexpr int kToggleCount = 9;

    engine::Ref<engine::Flowchart> flowchart;
    bool pushIt1 = false, pushIt2 = false, pushIt3 = false, pushIt4 = false, pushIt5 = false, pushIt6 = false,
         pushIt7 = false, pushIt8 = false, pushIt9 = false;
    engine::Ref<engine::Toggle> toggle1, toggle2, toggle3, toggle4, toggle5, toggle6, toggle7, toggle8, toggle9;

    static void Register(engine::TypeRegistry& registry);

    // What pushToggle1 … pushToggle9 do, for toggle `number` (1 to 9).
    void PushToggleNumber(int number);

    void Start() override;
};

}  // namespace game
