// GL textures of the PNG pictures the build made from the art, loaded on first use and kept. A picture
// that cannot be read is reported once in the log and then drawn as nothing.
#pragma once

#include <map>
#include <string>

#include <GLES2/gl2.h>

namespace frontend {

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The 1x1 white texture plain-colour quads use.
    GLuint White();
    // 0 when the file cannot be loaded.
    GLuint Get(const std::string& path);
    // The smallest alpha of the texture's texels (loading it if need be): 1 for a plain colour, 0 for
    // one with see-through parts or that cannot be loaded (drawn as nothing).
    float MinAlpha(const std::string& path);
    // Deletes every texture; each loads again on its next use (and a failure logs again).
    void Clear();

private:
    GLuint white_ = 0;
    struct Loaded {
        GLuint id = 0;  // 0 kept for failures, so they log once
        float minAlpha = 0;
    };
    Loaded& Load(const std::string& path);
    std::map<std::string, Loaded, std::less<>> textures_;
};

GLuint MakeTexture(int width, int height, GLenum format, const void* pixels);

}  // namespace frontend
