/*
 * Loads pictures by path into GL textures and keeps them until Clear. Get and MinAlpha share Load,
 * so whichever asks first pays for the decoding and the other finds the entry. An empty path skips
 * the map: Get answers with a one-pixel white texture and MinAlpha with 1. The soft dot is
 * computed in memory but cached like a picture.
 */
#include "frontend/TextureCache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Log.hpp"
#include "frontend/DrawList.hpp"
#include "frontend/Image.hpp"

namespace frontend {

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // One-byte formats need this: a GL_ALPHA row 5 texels wide is 5 bytes, but GL's default
    // alignment of 4 would step 8 bytes per row and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Pictures are of any size (GL ES 2 allows that only without mipmaps and with edge clamping).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

void TextureCache::Clear() {
    for (auto& [path, t] : textures_)
        if (t.id) glDeleteTextures(1, &t.id);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint TextureCache::White() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = MakeTexture(1, 1, GL_RGBA, px);
    }
    return white_;
}

namespace {

// White with an alpha that falls off smoothly from the centre to nothing at the rim, so a particle
// without a picture reads as a soft glow (embers, sparks) rather than a square.
GLuint MakeSoftDot() {
    constexpr int kSize = 32;
    std::vector<unsigned char> px(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
            // Halfway to the rim t is 0.5 and the curve below gives 0.25 * 2, half alpha. Corners
            // lie farther out than 1; unclamped, their negative t would be squared and show again.
            float t = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            px[static_cast<std::size_t>(y * kSize + x) * 4 + 3] = static_cast<unsigned char>(std::lround(255 * t * t * (3 - 2 * t)));
        }
    return MakeTexture(kSize, kSize, GL_RGBA, px.data());
}

}  // namespace

TextureCache::Loaded& TextureCache::Load(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    Loaded t;
    if (path == kSoftDotTexture) {
        t.id = MakeSoftDot();
    } else {
        Image image;
        std::string why;
        if (LoadPng(path, image, why)) {
            t.id = MakeTexture(image.width, image.height, GL_RGBA, image.rgba.data());
            unsigned char least = 255;
            // Alpha is every fourth byte, from index 3; a least value of 51 becomes 0.2.
            for (std::size_t k = 3; k < image.rgba.size(); k += 4) least = std::min(least, image.rgba[k]);
            t.minAlpha = static_cast<float>(least) / 255.0f;
        } else {
            engine::Log("texture: " + why);
        }
    }
    // A failed load is stored too, with its id unset, so a bad path is logged once and not tried
    // again until Clear.
    return textures_.emplace(path, t).first->second;
}

GLuint TextureCache::Get(const std::string& path) { return path.empty() ? White() : Load(path).id; }

float TextureCache::MinAlpha(const std::string& path) {
    if (path.empty()) return 1;
    const Loaded& t = Load(path);
    return t.id ? t.minAlpha : 0.0f;
}

}  // namespace frontend
