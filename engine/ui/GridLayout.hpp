// Arranges the active children of its rectangle in a grid of equal cells, left to right and top to
// bottom from the top-left corner (the item page's slots, spawned at run time). Each child is anchored
// to the top left and sized to the cell. It arranges when enabled and again in every LateUpdate, so
// children spawned or shown during a frame are in place when the frame is drawn.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class TypeRegistry;

class GridLayout : public Component {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Vector2 padding{0, 0};   // from the left and from the top
    int constraintCount = 0;  // columns; 0: as many as fit the width

    static void Register(TypeRegistry& registry);
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

    void Arrange();
};

}  // namespace engine
