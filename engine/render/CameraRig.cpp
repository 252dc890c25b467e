/*
 * Shapes blend fractions with easing curves and keeps the RenderWorld's list of rigs in step with
 * which rigs are enabled. CameraRigBlender picks the live rig from that list and runs its blend
 * through EaseBlend. The Register functions give the type registry the fields by name.
 */
#include "engine/render/CameraRig.hpp"

#include <algorithm>

#include "engine/reflect/TypeRegistry.hpp"
#include "engine/render/RenderWorld.hpp"
#include "engine/scene/Runtime.hpp"

namespace engine {

float EaseBlend(BlendEasing easing, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (easing) {
        case BlendEasing::Cut: return 1.0f;
        case BlendEasing::Linear: return t;
        case BlendEasing::InQuad: return t * t;
        case BlendEasing::OutQuad: return t * (2.0f - t);
        case BlendEasing::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // The second half mirrors the first: t = 0.25 gives 0.125, and t = 0.75 gives u = 0.5
            // and so 0.875.
            float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * 0.5f;
        }
    }
    return t;
}

void CameraRig::Register(TypeRegistry& registry) {
    registry.Add<CameraRig>("CameraRig")
        .Field("priority", &CameraRig::priority)
        .Field("blendTime", &CameraRig::blendTime)
        .Field("blendEasing", &CameraRig::blendEasing)
        .Field("fieldOfView", &CameraRig::fieldOfView);
}

void CameraRig::OnEnable() {
    RenderWorld& world = runtime().system<RenderWorld>();
    // Taken anew at each enabling, so a rig switched off and on again wins ties.
    activationStamp_ = world.NextActivationStamp();
    world.AddRig(*this);
}

void CameraRig::OnDisable() { runtime().system<RenderWorld>().RemoveRig(*this); }

void CameraRigPostProcessing::Register(TypeRegistry& registry) {
    registry.Add<CameraRigPostProcessing>("CameraRigPostProcessing").Field("profile", &CameraRigPostProcessing::profile);
}

}  // namespace engine
