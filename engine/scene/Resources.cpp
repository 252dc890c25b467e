/*
 * Finds, builds and caches assets under a "kind:name" key, and turns content-relative names into
 * file paths. Load answers from the cache first and otherwise runs the kind's file loader, while
 * AddFromValue and Add write to the cache directly, so what they put there is what a later Load of
 * that key returns. ReadJson goes through ResolvePath, so the path is checked before a file is
 * opened.
 */
#include "engine/scene/Resources.hpp"

#include "engine/reflect/Json.hpp"

namespace engine {

void Resources::RegisterKind(std::string kind, FileLoader fromFile, ValueLoader fromValue) {
    kinds_[std::move(kind)] = Kind{std::move(fromFile), std::move(fromValue)};
}

std::shared_ptr<Asset> Resources::Load(std::string_view kind, std::string_view name, std::string& whyNot) {
    std::string key = std::string(kind) + ":" + std::string(name);
    // The cache is asked before the kind, so an asset put in by Add is found even when its kind
    // was never registered.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto k = kinds_.find(kind);
    if (k == kinds_.end()) {
        whyNot = "unknown asset kind '" + std::string(kind) + "'";
        return nullptr;
    }
    if (!k->second.fromFile) {
        whyNot = "asset \"" + key + "\" is not defined in the scene's assets";
        return nullptr;
    }
    auto asset = k->second.fromFile(*this, name, whyNot);
    // A failure leaves no cache entry, so the next Load of the same key runs the loader again.
    if (!asset) {
        if (whyNot.empty()) whyNot = "asset \"" + key + "\" not found";
        return nullptr;
    }
    asset->SetKey(key);
    cache_[key] = asset;
    return asset;
}

std::shared_ptr<Asset> Resources::AddFromValue(std::string_view kind, std::string_view name, const Value& data,
                                               FieldContext& ctx) {
    auto k = kinds_.find(kind);
    if (k == kinds_.end() || !k->second.fromValue) {
        ctx.Error("assets of kind '" + std::string(kind) + "' cannot be defined inline");
        return nullptr;
    }
    auto asset = k->second.fromValue(data, ctx);
    if (!asset) return nullptr;
    std::string key = std::string(kind) + ":" + std::string(name);
    asset->SetKey(key);
    cache_[key] = asset;
    return asset;
}

void Resources::Add(std::string_view kind, std::string_view name, std::shared_ptr<Asset> asset) {
    std::string key = std::string(kind) + ":" + std::string(name);
    // The asset is used before it is moved into the cache, so it must not be null.
    asset->SetKey(key);
    cache_[key] = std::move(asset);
}

bool Resources::ResolvePath(std::string_view relative, std::string& out) const {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    std::string_view rest = relative;
    // Each part between slashes is compared whole: "a..b" passes, while "ui/../x.png" is refused
    // at its second part even though it would end up inside the folder. A colon is refused in any
    // part, which stops drive prefixes such as "C:".
    while (!rest.empty()) {
        auto slash = rest.find_first_of("/\\");
        std::string_view part = rest.substr(0, slash);
        if (part == ".." || part.find(':') != std::string_view::npos) return false;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    out = contentDir_.empty() ? std::string(relative) : contentDir_ + "/" + std::string(relative);
    return true;
}

bool Resources::ReadJson(std::string_view relative, Value& out, std::string& path, std::string& whyNot) const {
    if (!ResolvePath(relative, path)) {
        whyNot = "'" + std::string(relative) + "' must stay inside the content folder";
        return false;
    }
    std::string text;
    if (!ReadTextFile(path, text, whyNot)) return false;
    JsonError error;
    if (!ParseJson(text, out, error)) {
        whyNot = path + ": not valid JSON: " + error.ToString();
        return false;
    }
    return true;
}

}  // namespace engine
