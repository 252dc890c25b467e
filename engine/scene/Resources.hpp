// Assets by "kind:name", loaded once and shared. Each layer registers how its kinds load: from a file
// under the content folder, or from inline scene data (a scene's "assets" section). No resource path may
// leave the content folder.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/TextFile.hpp"
#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"

namespace engine {

class Resources {
public:
    explicit Resources(std::string contentDir) : contentDir_(std::move(contentDir)) {}

    using FileLoader = std::function<std::shared_ptr<Asset>(Resources&, std::string_view name, std::string& whyNot)>;
    using ValueLoader = std::function<std::shared_ptr<Asset>(const Value& data, FieldContext& ctx)>;
    void RegisterKind(std::string kind, FileLoader fromFile, ValueLoader fromValue = {});
    bool HasKind(std::string_view kind) const { return kinds_.count(std::string(kind)) > 0; }

    // Cached; null with a reason when the kind is unknown or the asset cannot be loaded.
    std::shared_ptr<Asset> Load(std::string_view kind, std::string_view name, std::string& whyNot);
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        std::string why;
        return std::dynamic_pointer_cast<T>(Load(T::kAssetKind, name, why));
    }
    // Builds an asset from inline data and caches it under kind:name (replacing an older one).
    std::shared_ptr<Asset> AddFromValue(std::string_view kind, std::string_view name, const Value& data, FieldContext& ctx);
    // Puts a ready asset in the cache (tests, generated assets).
    void Add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> asset);

    // `relative` joined to the content folder; false when it is absolute or climbs out with "..".
    bool ResolvePath(std::string_view relative, std::string& out) const;
    // Reads and parses a JSON file of the content folder (e.g. "anim/avatar.json"). On failure, false and
    // a reason: outside the content folder, not found, or "<path>: not valid JSON: line L, column C: ...".
    // `path` is set to the full path whenever it could be resolved.
    bool ReadJson(std::string_view relative, Value& out, std::string& path, std::string& whyNot) const;
    const std::string& contentDir() const { return contentDir_; }

private:
    struct Kind {
        FileLoader fromFile;
        ValueLoader fromValue;
    };
    std::string contentDir_;
    std::map<std::string, Kind, std::less<>> kinds_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> cache_;
};

}  // namespace engine
