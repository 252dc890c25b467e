// Post-processing profiles: the screen effects a view is drawn with. A profile holds at most one
// depth-of-field effect; the effect object lives as long as its profile, so a component may fetch it
// once and switch its mode later. Profiles are shared assets like materials: "profile:NAME", defined
// inline in a scene's "assets" section or in content/profiles/NAME.json:
//   {"depthOfField": {"mode": "bokeh", "focusDistance": 4, "aperture": 5.6, "focalLength": 50}}
#pragma once

#include <array>
#include <memory>
#include <utility>

#include "engine/reflect/FieldContext.hpp"
#include "engine/reflect/FieldTraits.hpp"
#include "engine/reflect/Value.hpp"
#include "engine/scene/Asset.hpp"

namespace engine {

enum class DepthOfFieldMode { Off, Bokeh };

template <>
struct EnumNames<DepthOfFieldMode> {
    static constexpr std::array<std::pair<DepthOfFieldMode, const char*>, 2> kNames{
        {{DepthOfFieldMode::Off, "off"}, {DepthOfFieldMode::Bokeh, "bokeh"}}};
};

struct DepthOfField {
    DepthOfFieldMode mode = DepthOfFieldMode::Off;
    float focusDistance = 10;  // world units from the camera
    float aperture = 5.6f;     // f-number: smaller blurs more
    float focalLength = 50;    // millimetres
};

class PostProcessProfile : public Asset {
public:
    static constexpr const char* kAssetKind = "profile";

    // Null when the profile has no depth-of-field effect.
    DepthOfField* depthOfField() const { return depthOfField_.get(); }
    bool TryGetDepthOfField(DepthOfField*& out) const {
        out = depthOfField_.get();
        return out != nullptr;
    }
    DepthOfField& AddDepthOfField();

    static std::shared_ptr<PostProcessProfile> FromValue(const Value& data, FieldContext& ctx);

private:
    std::unique_ptr<DepthOfField> depthOfField_;
};

}  // namespace engine
