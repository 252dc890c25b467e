// RGBA8 pictures in memory: textures read from the PNG files the build makes from the art, and
// screenshots written back out. Rows run top to bottom, as PNG files store them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// False with a reason naming the file when it cannot be read or is not a picture.
bool LoadPng(const std::string& path, Image& out, std::string& whyNot);
// Writes atomically enough for tools that watch for the file: to a temporary name, then renamed.
bool WritePng(const std::string& path, const Image& image, std::string& whyNot);
// GL reads the framebuffer bottom row first; pictures are stored top row first.
void FlipRows(Image& image);

}  // namespace frontend
