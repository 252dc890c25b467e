/*
 * Turns the two raw input axes into a flat vector with y at 0.
 */
#include "game/exploration/StoryLink.hpp"

#include "engine/scene/Runtime.hpp"

namespace game {

engine::Vector3 RawMovement(engine::Runtime& runtime) {
    const engine::Input& input = runtime.input();
    return {input.GetAxisRaw("Horizontal"), 0, input.GetAxisRaw("Vertical")};
}

}  // namespace game
