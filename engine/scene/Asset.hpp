// Assets are shared, immutable-by-convention resources named "kind:name" (a sprite "sprite:item_book", a
// sound "clip:splash", a material "material:sky"). The layer that owns a kind registers how it is loaded.
#pragma once

#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // "kind:name", as scene files write it.
    const std::string& key() const { return key_; }
    void SetKey(std::string key) { key_ = std::move(key); }

private:
    std::string key_;
};

}  // namespace engine
