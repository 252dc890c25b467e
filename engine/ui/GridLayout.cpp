/*
 * Lays out child rectangles by first settling the column count, then numbering the usable children
 * in order and deriving column and row from that number. Each pass rewrites anchors, size and
 * position, so values other code sets on them last only until the next pass.
 */
#include "engine/ui/GridLayout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/scene/Entity.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

void GridLayout::Register(TypeRegistry& registry) {
    registry.Add<GridLayout>("GridLayout")
        .Field("cellSize", &GridLayout::cellSize)
        .Field("spacing", &GridLayout::spacing)
        .Field("padding", &GridLayout::padding)
        .Field("constraintCount", &GridLayout::constraintCount)
        .Op("Arrange", &GridLayout::Arrange);
}

void GridLayout::Arrange() {
    const auto* own = entity().GetComponent<RectTransform>();
    if (!own) return;
    int columns = constraintCount;
    if (columns <= 0) {
        float step = cellSize.x + spacing.x;
        // N columns need only N - 1 gaps, so one spacing is added back: width 320, cell 100,
        // spacing 10 and no padding give 330 / 110 = 3 columns.
        float room = own->rect().width - padding.x + spacing.x;
        columns = step > 0 ? static_cast<int>(std::floor(room / step)) : 1;
    }
    columns = std::max(columns, 1);
    int index = 0;
    for (Entity* child : entity().children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        int col = index % columns, row = index / columns;
        // Only placed children advance the index, so hidden ones leave no hole.
        ++index;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {0, 1};
        rt->sizeDelta = cellSize;
        // The anchors must be set first, since this position is measured from them. Y is negated
        // because it grows upwards.
        rt->SetAnchoredPosition({padding.x + col * (cellSize.x + spacing.x) + rt->pivot.x * cellSize.x,
                                 -(padding.y + row * (cellSize.y + spacing.y) + (1 - rt->pivot.y) * cellSize.y)});
    }
}

}  // namespace engine
