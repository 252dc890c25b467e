// A padlocked menu entry that answers a tap: bound to its button's onLockedPress (beside a sound), it
// shakes the entry sideways and shows `hint`, the line of what opens it, in `hintText` on the plate
// `hintPlate` for `hintSeconds`. Once the unlock makes the button interactable, presses open it instead
// and this never runs. A second tap while the entry shakes shows the hint again without a second shake.
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Text;
class TypeRegistry;
}  // namespace engine

namespace game {

class LockedEntry : public engine::Component {
public:
    std::string hint;
    engine::EntityRef hintPlate;
    engine::Ref<engine::Text> hintText;
    float hintSeconds = 2.5f;

    static void Register(engine::TypeRegistry& registry);

    void Refuse();
    void Update() override;

private:
    double hideAt_ = -1;  // game time at which the plate goes, or < 0 while this entry does not show it
    double shakeEnds_ = -1;
};

}  // namespace game
