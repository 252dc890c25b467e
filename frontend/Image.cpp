/*
 * Moves RGBA pictures between PNG files and memory through the stb libraries, and turns their rows
 * upside down in place. Failures come back as false with a reason in `whyNot`, and LoadPng leaves
 * `out` as it was in that case.
 */
#include "frontend/Image.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace frontend {

bool LoadPng(const std::string& path, Image& out, std::string& whyNot) {
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb deliver four channels whatever the file holds; `channels`
    // receives the file's own count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        whyNot = "cannot read the picture " + path + ": " + (reason ? reason : "unknown fault");
        return false;
    }
    out.width = w;
    out.height = h;
    // The cast comes first so that the whole product is computed in size_t and not in int. The
    // pixels are copied because stb's buffer has to go back through stbi_image_free.
    out.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool WritePng(const std::string& path, const Image& image, std::string& whyNot) {
    // A buffer shorter than the dimensions claim would be read past its end by the encoder, so it
    // is refused; a longer one is accepted and its tail ignored.
    if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
        whyNot = "no picture to write to " + path;
        return false;
    }
    std::string temp = path + ".part";
    if (!stbi_write_png(temp.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        whyNot = "cannot write " + temp;
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        whyNot = "cannot rename " + temp + " to " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

void FlipRows(Image& image) {
    std::size_t row = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Stopping at half the height swaps each pair once. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = &image.rgba[static_cast<std::size_t>(y) * row];
        std::uint8_t* b = &image.rgba[static_cast<std::size_t>(image.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace frontend
