// Where the game's picture sits inside a window of any size: the largest rectangle of the picture's
// aspect (9:16 portrait, 16:9 landscape) centred in the framebuffer, the rest left as black bars. Also
// the conversion of window cursor positions into the game's screen pixels ((0, 0) at the bottom left of
// the picture), which is what engine::Input expects.
#pragma once

#include "engine/app/App.hpp"
#include "engine/scene/Math.hpp"
#include "frontend/PixelBox.hpp"

namespace frontend {

// The aspect of the picture for an orientation (width over height).
float PictureAspect(engine::ScreenOrientation orientation);

// A window size turned to suit an orientation: its longer side upright for portrait, across for
// landscape, so the picture fills it instead of sitting small between bars.
void TurnWindowSize(int& width, int& height, engine::ScreenOrientation orientation);

// The letterboxed picture inside a framebuffer of the given size; empty for an empty framebuffer.
PixelBox FitPicture(int framebufferWidth, int framebufferHeight, float aspect);

// Window coordinates (what the cursor callbacks report: origin top left, in screen units that may differ
// from framebuffer pixels on high-density displays) to the picture's screen pixels. Returns false when the
// point lies outside the picture; `out` is then the nearest point inside it.
struct CursorMapping {
    int windowWidth = 0, windowHeight = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    PixelBox picture;
};
bool CursorToScreen(const CursorMapping& mapping, double cursorX, double cursorY, engine::Vector2& out);

}  // namespace frontend
