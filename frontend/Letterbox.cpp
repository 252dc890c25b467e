/*
 * Pure arithmetic between three sizes: window units, framebuffer pixels and the picture's own
 * pixels. FitPicture's box is what CursorToScreen expects in its mapping, with y counted from the
 * bottom.
 */
#include "frontend/Letterbox.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace frontend {

float PictureAspect(engine::ScreenOrientation orientation) {
    float w = engine::App::kReferenceWidth, h = engine::App::kReferenceHeight;
    return orientation == engine::ScreenOrientation::Portrait ? w / h : h / w;
}

void TurnWindowSize(int& width, int& height, engine::ScreenOrientation orientation) {
    bool wantPortrait = orientation == engine::ScreenOrientation::Portrait;
    // A square counts as portrait. For example, 1280x720 wanted as portrait becomes 720x1280;
    // 720x1280 stays.
    if ((height >= width) != wantPortrait) std::swap(width, height);
}

PixelBox FitPicture(int framebufferWidth, int framebufferHeight, float aspect) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || aspect <= 0) return {};
    int w = framebufferWidth;
    // Full width is tried first, then full height if that is too tall. With 1920x1080 and aspect
    // 0.5625, h comes to 3413, so h becomes 1080 and w 608, placed at x 656, y 0.
    int h = static_cast<int>(std::lround(w / aspect));
    if (h > framebufferHeight) {
        h = framebufferHeight;
        w = std::min(framebufferWidth, static_cast<int>(std::lround(h * aspect)));
    }
    // Rounding can give 0 for a very thin framebuffer; a side stays at least one pixel.
    w = std::max(w, 1);
    h = std::max(h, 1);
    return {(framebufferWidth - w) / 2, (framebufferHeight - h) / 2, w, h};
}

bool CursorToScreen(const CursorMapping& m, double cursorX, double cursorY, engine::Vector2& out) {
    if (m.windowWidth <= 0 || m.windowHeight <= 0 || m.picture.width <= 0 || m.picture.height <= 0) {
        out = {0, 0};
        return false;
    }
    double sx = static_cast<double>(m.framebufferWidth) / m.windowWidth;
    double sy = static_cast<double>(m.framebufferHeight) / m.windowHeight;
    // Framebuffer pixels with the origin at the bottom left, then relative to the picture.
    double fx = cursorX * sx;
    // With a window 800 high on a framebuffer of 1600, cursorY 100 gives 1600 - 200 = 1400.
    double fy = m.framebufferHeight - cursorY * sy;
    double px = fx - m.picture.x;
    double py = fy - m.picture.y;
    bool inside = px >= 0 && py >= 0 && px <= m.picture.width && py <= m.picture.height;
    out = {static_cast<float>(std::clamp(px, 0.0, static_cast<double>(m.picture.width))),
           static_cast<float>(std::clamp(py, 0.0, static_cast<double>(m.picture.height)))};
    return inside;
}

}  // namespace frontend
