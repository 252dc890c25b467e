// Materials: a shader name for the front end and named colour and float properties ("_TopColor",
// "_UnderColor", "_Progress"). A material asset is shared: every renderer and component that names
// "material:sky" holds the same object, so a colour set by the game shows wherever it is drawn.
//
// Property names map to ids once (PropertyToId) so that code setting a property every frame can keep
// the id; names and ids work alike in every call. Reading a property the material does not have gives
// the default (white, 0) and leaves the material unchanged.
//
// Defined inline in a scene's "assets" section or in content/materials/NAME.json:
//   {"shader": "sky", "colors": {"_TopColor": "#3366cc"}, "floats": {"_Progress": 0}}
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"
#include "engine/scene/Math.hpp"

namespace engine {

class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";

    // The same id for the same name for the whole run.
    static int PropertyToId(std::string_view name);
    static const std::string& PropertyName(int id);

    std::string shader;

    bool HasColor(std::string_view name) const { return HasColor(PropertyToId(name)); }
    bool HasColor(int id) const { return colors_.count(id) > 0; }
    Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
    Color GetColor(int id) const;
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToId(name), c); }
    void SetColor(int id, Color c) { colors_[id] = c; }

    bool HasFloat(std::string_view name) const { return HasFloat(PropertyToId(name)); }
    bool HasFloat(int id) const { return floats_.count(id) > 0; }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToId(name), v); }
    void SetFloat(int id, float v) { floats_[id] = v; }

    const std::map<int, Color>& colors() const { return colors_; }
    const std::map<int, float>& floats() const { return floats_; }

    // Reads the JSON form above; faults go to `ctx` and null is returned.
    static std::shared_ptr<Material> FromValue(const Value& data, FieldContext& ctx);
    Value ToValue() const;

private:
    std::map<int, Color> colors_;
    std::map<int, float> floats_;
};

}  // namespace engine
