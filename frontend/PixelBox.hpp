// An integer rectangle of pixels: in a framebuffer with (x, y) at the bottom left, as glViewport takes
// it; in the glyph atlas from the top left, as the atlas's rows are stored.
#pragma once

namespace frontend {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PixelBox&) const = default;
    constexpr bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace frontend
