// Reading colours out of rendered pictures with tolerances (never golden files).
#pragma once

#include <cmath>
#include <string>

#include "engine/scene/Math.hpp"
#include "frontend/Image.hpp"

namespace frontend::test {

// The pixel at (x, y) with y from the bottom, as the game's screen counts.
inline engine::Color At(const Image& image, int x, int yFromBottom) {
    const std::uint8_t* p = image.Pixel(x, image.height - 1 - yFromBottom);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

inline float Difference(engine::Color a, engine::Color b) {
    return std::fmax(std::fabs(a.r - b.r), std::fmax(std::fabs(a.g - b.g), std::fabs(a.b - b.b)));
}

inline std::string Show(engine::Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

}  // namespace frontend::test

#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                         \
    EXPECT_LE(frontend::test::Difference((actual), (expected)), (tolerance))                                   \
        << "got " << frontend::test::Show(actual) << ", expected " << frontend::test::Show(expected)
