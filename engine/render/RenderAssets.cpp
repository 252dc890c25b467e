/*
 * Supplies the loaders that turn a sprite, material or profile name into an asset read from the
 * content folder. Registration hands Resources one loader per kind, and it calls them back with
 * the bare name when an asset is wanted. A sprite gets its size from a small text scan of its SVG
 * and only a path for its picture, while the other two kinds are parsed from JSON through one
 * shared template. A failed step returns null or false and leaves the reason in whyNot, which
 * callers extend with the path or asset key. LoadSprite goes back in through Resources, so it
 * relies on that registration.
 */
#include "engine/render/RenderAssets.hpp"

#include <cctype>
#include <cmath>

#include "engine/reflect/Json.hpp"
#include "engine/reflect/NumberText.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/PostProcessProfile.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Resources.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The attribute text of the document's root element (between "<svg" and its closing '>').
bool RootSvgAttributes(std::string_view svg, std::string_view& out) {
    // Walks from one '<' to the next, passing over what may stand before the root element. The
    // first ordinary tag decides: if it is not <svg>, the text is rejected without looking deeper.
    std::size_t pos = 0;
    while ((pos = svg.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = svg.substr(pos);
        if (rest.substr(0, 4) == "<!--") {
            // Jumps to the end of the comment, so that a tag written inside it is not taken for
            // the root; an unclosed comment fails the scan.
            pos = svg.find("-->", pos);
            if (pos == std::string_view::npos) return false;
            continue;
        }
        if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            // Steps past this '<' only; the next search then finds the following tag, or a
            // declaration nested in a DOCTYPE, which is skipped the same way.
            ++pos;
            continue;
        }
        // The character after "<svg" must end the name, so "<svgfoo" is refused. The size test
        // comes first because it guards the read of rest[4].
        if (rest.substr(0, 4) != "<svg" || rest.size() < 5 || !(IsSpace(rest[4]) || rest[4] == '>' || rest[4] == '/'))
            return false;
        std::size_t end = rest.find('>');
        if (end == std::string_view::npos) return false;
        out = rest.substr(4, end - 4);
        return true;
    }
    return false;
}

// The value of attribute `name` among `attrs`, matching whole names only ("stroke-width" is not "width").
bool FindAttribute(std::string_view attrs, std::string_view name, std::string_view& value) {
    // Each turn reads one name="value" pair. Skipping whole quoted values keeps text inside a
    // value from matching: in id="width" the word width is never seen as a name.
    std::size_t i = 0;
    while (i < attrs.size()) {
        while (i < attrs.size() && IsSpace(attrs[i])) ++i;
        std::size_t nameStart = i;
        while (i < attrs.size() && attrs[i] != '=' && !IsSpace(attrs[i])) ++i;
        std::string_view attr = attrs.substr(nameStart, i - nameStart);
        while (i < attrs.size() && IsSpace(attrs[i])) ++i;
        // A name without '=' has no value and is passed over, as is the '/' left by a self-closing
        // tag.
        if (i >= attrs.size() || attrs[i] != '=') {
            if (attr.empty()) ++i;
            continue;
        }
        ++i;
        while (i < attrs.size() && IsSpace(attrs[i])) ++i;
        // A value without quotes ends the whole search, even if the wanted attribute stands
        // further on.
        if (i >= attrs.size() || (attrs[i] != '"' && attrs[i] != '\'')) return false;
        char quote = attrs[i++];
        std::size_t close = attrs.find(quote, i);
        if (close == std::string_view::npos) return false;
        if (attr == name) {
            value = attrs.substr(i, close - i);
            return true;
        }
        i = close + 1;
    }
    return false;
}

// Reads one side of the picture as a whole number of pixels. On failure whyNot quotes the original
// text, including any "px".
bool ReadPixels(std::string_view attrs, std::string_view name, int& out, std::string& whyNot) {
    std::string_view text;
    if (!FindAttribute(attrs, name, text)) {
        whyNot = "the root <svg> element has no " + std::string(name) + " attribute";
        return false;
    }
    std::string_view number = text;
    // Only "px" is taken off; another unit such as "50%" or "10mm" stays in the text and has to
    // get past ParseDouble.
    if (number.size() > 2 && number.substr(number.size() - 2) == "px") number.remove_suffix(2);
    double v = 0;
    // The range check comes before the conversion, so lround works on a finite value from above 0
    // to 16384 and the result fits an int.
    if (!ParseDouble(number, v) || !std::isfinite(v) || v <= 0 || v > 16384) {
        whyNot = "the root <svg> element's " + std::string(name) + " \"" + std::string(text) +
                 "\" is not a size in pixels";
        return false;
    }
    // Rounds to the nearest pixel: "63.5" gives 64, while "0.4" passes the check above yet gives 0
    // and is refused below.
    out = static_cast<int>(std::lround(v));
    if (out > 0) return true;
    whyNot = "the root <svg> element's " + std::string(name) + " rounds to 0 pixels";
    return false;
}

// Reads the SVG for its size alone. The PNG path is composed from the same name and not opened
// here, so a picture that is absent does not make this load fail.
std::shared_ptr<Asset> LoadSpriteFile(Resources& res, const std::string& generatedDir, std::string_view name,
                                      std::string& whyNot) {
    std::string path;
    if (!res.ResolvePath("art/" + std::string(name) + ".svg", path)) {
        whyNot = "sprite path \"" + std::string(name) + "\" is not inside the content folder";
        return nullptr;
    }
    std::string text, readWhy;
    if (!ReadTextFile(path, text, readWhy)) {
        whyNot = "asset \"sprite:" + std::string(name) + "\" not found (" + readWhy + ")";
        return nullptr;
    }
    int w = 0, h = 0;
    std::string sizeWhy;
    if (!ReadSvgPixelSize(text, w, h, sizeWhy)) {
        whyNot = path + ": " + sizeWhy;
        return nullptr;
    }
    // With generatedDir "out" and name "ui/book" this gives "out/art/ui/book.png"; with an empty
    // folder the path starts at "art/".
    std::string image = (generatedDir.empty() ? std::string() : generatedDir + "/") + "art/" + std::string(name) + ".png";
    return std::make_shared<Sprite>(std::string(name), w, h, std::move(image));
}

// A JSON asset file under content/<folder>/NAME.json, read with `fromValue`.
template <class FromValue>
std::shared_ptr<Asset> LoadJsonAsset(Resources& res, const char* kind, const char* folder, std::string_view name,
                                     std::string& whyNot, FromValue fromValue) {
    std::string path;
    std::string key = std::string(kind) + ":" + std::string(name);
    Value data;
    std::string readWhy;
    if (!res.ReadJson(std::string(folder) + "/" + std::string(name) + ".json", data, path, readWhy)) {
        // ReadJson reports an absent file and a malformed one through the same string, so the two
        // are told apart by its wording. Changing the phrase "not valid JSON" there would turn
        // syntax errors into "not found" messages.
        whyNot = readWhy.find("not valid JSON") != std::string::npos ? readWhy
                                                                      : "asset \"" + key + "\" not found (" + readWhy + ")";
        return nullptr;
    }
    FieldContext ctx;
    auto asset = fromValue(data, ctx);
    // Joins each field error to the file's path, with its pointer when it has one, so one message
    // lists them together. Errors are looked at only when fromValue returns null.
    if (!asset) {
        whyNot = path;
        for (const auto& f : ctx.errors) whyNot += (f.pointer.empty() ? ": " : " at " + f.pointer + ": ") + f.message;
        return nullptr;
    }
    return asset;
}

}  // namespace

// Width is read first and height only if that succeeds, so after a failure width may already be
// set; use the two only when the result is true.
bool ReadSvgPixelSize(std::string_view svg, int& width, int& height, std::string& whyNot) {
    std::string_view attrs;
    if (!RootSvgAttributes(svg, attrs)) {
        whyNot = "not an SVG document (no root <svg> element)";
        return false;
    }
    return ReadPixels(attrs, "width", width, whyNot) && ReadPixels(attrs, "height", height, whyNot);
}

// The sprite loader keeps its own copy of generatedDir. Sprites get no reader for inline data,
// unlike materials and profiles, whose second function builds the asset straight from a scene's
// Value.
void RegisterRenderAssetKinds(Resources& resources, std::string generatedDir) {
    resources.RegisterKind(Sprite::kAssetKind,
                           [dir = std::move(generatedDir)](Resources& res, std::string_view name, std::string& why) {
                               return LoadSpriteFile(res, dir, name, why);
                           });
    resources.RegisterKind(
        Material::kAssetKind,
        [](Resources& res, std::string_view name, std::string& why) {
            return LoadJsonAsset(res, Material::kAssetKind, "materials", name, why, Material::FromValue);
        },
        [](const Value& data, FieldContext& ctx) -> std::shared_ptr<Asset> { return Material::FromValue(data, ctx); });
    resources.RegisterKind(
        PostProcessProfile::kAssetKind,
        [](Resources& res, std::string_view name, std::string& why) {
            return LoadJsonAsset(res, PostProcessProfile::kAssetKind, "profiles", name, why,
                                 PostProcessProfile::FromValue);
        },
        [](const Value& data, FieldContext& ctx) -> std::shared_ptr<Asset> {
            return PostProcessProfile::FromValue(data, ctx);
        });
}

// Splits at the first colon: "sprite:item_book" gives the name "item_book", "material:x" returns
// null at once, and a path with no colon is taken whole. The reason for a failed load is dropped,
// so a caller that wants to report it must do so itself.
std::shared_ptr<Sprite> LoadSprite(Resources& resources, std::string_view path) {
    std::string_view name = path;
    if (auto colon = path.find(':'); colon != std::string_view::npos) {
        if (path.substr(0, colon) != Sprite::kAssetKind) return nullptr;
        name = path.substr(colon + 1);
    }
    std::string why;
    return std::dynamic_pointer_cast<Sprite>(resources.Load(Sprite::kAssetKind, name, why));
}

}  // namespace engine
