/*
 * Builds a post-processing profile from parsed data. FromValue walks the top-level members and
 * passes the effect's object to ReadDepthOfField, which fills the one effect that AddDepthOfField
 * creates on demand. Errors gather in the shared FieldContext, and one bad member makes the whole
 * result null, so a caller never gets a half-read profile.
 */
#include "engine/render/PostProcessProfile.hpp"

namespace engine {

// Later calls return the same object with its settings kept, so pointers to it stay good.
DepthOfField& PostProcessProfile::AddDepthOfField() {
    if (!depthOfField_) depthOfField_ = std::make_unique<DepthOfField>();
    return *depthOfField_;
}

namespace {

bool ReadDepthOfField(const Value& v, DepthOfField& dof, FieldContext& ctx) {
    if (!v.IsObject()) return detail::TypeError(ctx, "a depth-of-field object", v), false;
    bool ok = true;
    for (const auto& [name, value] : v.Members()) {
        FieldPointerGuard g(ctx, name);
        // The read stands before `&& ok` so that it runs even after an earlier failure, and every
        // bad member is reported in one pass.
        if (name == "mode") ok = FieldTraits<DepthOfFieldMode>::Read(value, dof.mode, ctx) && ok;
        else if (name == "focusDistance") ok = FieldTraits<float>::Read(value, dof.focusDistance, ctx) && ok;
        else if (name == "aperture") ok = FieldTraits<float>::Read(value, dof.aperture, ctx) && ok;
        else if (name == "focalLength") ok = FieldTraits<float>::Read(value, dof.focalLength, ctx) && ok;
        else if (name != "comment") {
            ctx.Error("unknown member '" + name + "'; depth of field has mode, focusDistance, aperture and focalLength");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

std::shared_ptr<PostProcessProfile> PostProcessProfile::FromValue(const Value& data, FieldContext& ctx) {
    if (!data.IsObject()) {
        detail::TypeError(ctx, "a profile object", data);
        return nullptr;
    }
    auto p = std::make_shared<PostProcessProfile>();
    bool ok = true;
    for (const auto& [name, value] : data.Members()) {
        FieldPointerGuard g(ctx, name);
        if (name == "depthOfField") {
            ok = ReadDepthOfField(value, p->AddDepthOfField(), ctx) && ok;
        } else if (name != "comment") {
            ctx.Error("unknown member '" + name + "'; a profile has depthOfField");
            ok = false;
        }
    }
    return ok ? p : nullptr;
}

}  // namespace engine
